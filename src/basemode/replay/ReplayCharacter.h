#pragma once
// The attacker in the replay viewer of the base-attack mode: a character made from
// "Prefabs/ReplayCharacter" that plays the attacker's recorded run in the defender's base map. It
// walks and turns along the recorded samples, jumps and changes weapons at the recorded events,
// shows each recorded shot as a short line, and applies the recorded changes of the time scale, so
// the slow motion of the run comes back and the replayed defenders, on the same scaled clock, keep
// in step with it.
//
// Clocks: positions, headings, events and shots on the mission manager's scaled time since the
// level loaded (the base-attack recorder writes scaled times), the time-scale changes on its real
// time. Every recorded height is lowered by yOffset. Replayed shots deal no damage.
#include <optional>

#include "basemode/replay/ReplayPlayback.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/MissionReplayData.h"
#include "missionapi/DamageRecords.h"

namespace engine {
class Animator;
class Collider;
class LineRenderer;
struct RaycastHit;
}  // namespace engine

namespace game {

class ReplayCharacter : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "Prefabs/ReplayCharacter";
    static constexpr const char* kWeaponFolder = "Prefabs/AIWeapon/";

    // The recording; none until SetReplayData (the frame step does nothing then).
    std::optional<MissionReplayData> replayData;
    // The current position segment (pos1 to pos2 over pos1Time to pos2Time, nextPosIndex) and
    // rotation segment (rot1 to rot2 over rot1Time to rot2Time, nextRotIndex).
    replay::Segment<engine::Vector3> positions;
    replay::Segment<engine::Quaternion> rotations;
    int nextOtherIndex = 0, nextTimeScaleIndex = 0, nextFireIndex = 0;
    bool isJumping = false;
    WeaponMode currentMode = WeaponMode::HAND;
    WeaponName currentName = WeaponName::NONE;
    int dieRandomHash = 0, jumpHash = 0, sidewaysMoveHash = 0, forwardsMoveHash = 0, speedHash = 0,
        fireHash = 0;
    engine::Ref<engine::Animator> animator;  // set in the template
    engine::Ref<engine::Transform> gunRoot;  // set in the template
    float yOffset = 0;                       // set in the template
    float fireEffectLifeTime = 0.1f;         // real seconds a shot line stays, set in the template
    float defaultFixedDeltaTime = 0, defaultTimeScale = 0;  // the engine's when created; kept
    engine::Ref<engine::LineRenderer> lineRenderer;

    void Awake() override;
    void Update() override;

    // Binds the recording, primes the cursors and disguises the character as the scene's player.
    // A recording without a first position and rotation sample is not bound (logged).
    void SetReplayData(const MissionReplayData& data);
    void InitializeReplayVariable();
    // The player controller on the character answers with the character's own target record and
    // does nothing itself.
    void DisguiseAsMainPlayer();
    // The run ended without a win: the frame step stops and a death animation (1 to 3) plays.
    void PlayDieAnimation();
    void ChangeWeapon(WeaponMode mode, WeaponName name);
    // Loads the controller at that resource path; a path that names none leaves the current one.
    void SetAnimator(const std::string& controller);
    void Fire(const FireData& fire);
    void GenerateBullet(const FireData& fire);
    engine::Routine HideFireEffect();
    engine::Routine PauseJumpAnim(float delay);
    engine::Routine UnpauseJumpAnimation(float delay);
    static bool IsShield(const engine::Collider* col);
    BulletInfo GetSniperBulletInfo(float damage);
    void ProcessHit(const engine::RaycastHit& hit, float damage);

private:
    void HandleEvent(const OtherData& event, float now);
    // The line from `from` to what a ray along `direction` hits (to `from` itself when it hits nothing).
    void DrawShotTo(const engine::Vector3& from, const engine::Vector3& direction);
};

}  // namespace game
