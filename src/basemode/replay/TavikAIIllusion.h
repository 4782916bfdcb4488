#pragma once
// The ghost opponent of a player-versus-player match: the recorded run of another player, walked,
// turned, jumped and armed as that player did, on the mission's real-time clock (it runs on while
// the time freeze slows the world and while the game is paused). The mission manager makes it from
// "Prefabs/Illusion/Illusion" when the start reply is of a match and hands it the reply's run.
//
//   playing --scheduled death (the draw of OtherConfig.LosePvPMode)--> dead: WinPvp, 4 s, the win
//           --the run's EndTime--> run ended: LosePvp, 4 s, the mission's death path (a loss)
//           --the player won first--> Lose: the object goes
//
// Ten seconds before the run ends a speaker line warns the player, once. A recording without a
// first position and rotation sample is not played: the ghost stands where the player started and
// the match ends by its other rules (the player's win or death). So does a recording that no match
// run can be (times, counts, steps or positions out of bounds, see foundation/RecordChecks.h; a
// text larger than any match run is refused before it is read): a log line says why and the HUD's
// warning line tells the player.
#include <optional>
#include <string>

#include "basemode/replay/ReplayPlayback.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/MissionReplayData.h"
#include "missionapi/Handle.h"
#include "missionapi/IHud.h"
#include "missionapi/IModes.h"

namespace engine {
class Animator;
}

namespace game {

class TavikAIIllusion : public engine::Behaviour, public ITavikAIIllusion {
public:
    static constexpr const char* kIndicatorTemplate = "Prefabs/GUI/OpponentIndicator";
    static constexpr const char* kWeaponFolder = "Prefabs/Illusion/";
    // Seconds before the run's end at which the warning shows, and the marker's height.
    static constexpr float kWarningLead = 10;
    static constexpr float kIndicatorHeight = 1.25f;
    // Real seconds the warning of a refused run stays up.
    static constexpr float kRefusedWarningSeconds = 5;

    // The current position segment (_Pos1 to _Pos2 over _P1Time to _P2Time, m_NextPos_Index) and
    // rotation segment (_Rot1 to _Rot2 over _R1Time to _R2Time, m_NextRot_Index).
    replay::Segment<engine::Vector3> positions;
    replay::Segment<engine::Quaternion> rotations;
    engine::Ref<engine::Animator> animator;  // set in the template
    int m_NextOther_Index = 0;
    // The recording; none before set-up and again once the recorded run has ended.
    std::optional<MissionReplayData> m_ReplayData;
    int dieRandomHash = 0, jumpHash = 0, sidewaysMoveHash = 0, forwardsMoveHash = 0, speedHash = 0;
    bool setHashes = false;
    engine::Ref<engine::GameObject> GUIPanel, NameLbl;  // set in the template, not used
    std::string AgentName;
    engine::Ref<engine::Transform> GunRoot;  // set in the template
    Handle<IOpponentIndicator> mOpponentIndicator;
    bool illusionLose = false;
    float mLoseTime = 0;  // the scheduled death on the ghost's clock; 0: none
    WeaponMode m_CurrentMode = WeaponMode::HAND;
    WeaponName m_CurrentName = WeaponName::NONE;
    bool alreadyShowWarning = false;
    bool isJumping = false;

    void Awake() override { SetHashes(); }
    void Start() override;
    void Update() override;

    // ---- ITavikAIIllusion
    void SetReplayData(const MissionReplayData& data) override;
    void SetReplayText(const MissionReplayBinaryString& text) override;
    void Lose() override;
    void SetPlayerDieTrack(bool value) override { playerDieTrack_ = value; }
    bool PlayerDieTrack() const { return playerDieTrack_; }

    void ChangeWeaponEvent(WeaponMode mode, WeaponName name);
    void CreateMessagePvpWeeklyMode();
    engine::Routine LosePvp();
    engine::Routine WinPvp();
    engine::Routine PauseJumpAnimation(float delay);
    engine::Routine UnpauseJumpAnimation(float delay);
    void SetHashes();

private:
    // Set-up; `refused` says why the run is not played when its text already told.
    void Bind(const MissionReplayData& data, std::optional<std::string> refused);
    void HandleEvent(const OtherData& event, float now);
    bool playerDieTrack_ = false;
};

}  // namespace game
