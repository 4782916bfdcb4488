#pragma once
// The side modes (src/modes) and the base-attack mode (src/basemode) as the mission's subsystems
// call them. Their implementers come with those libraries; until then the lookups give null and
// callers log once and take their documented fallback.
#include <functional>
#include <optional>
#include <string>

#include "foundation/BossHitInfo.h"
#include "foundation/GameEnums.h"
#include "missionapi/MissionFwd.h"
#include "platform/DateTime.h"

namespace game {

// The class-level creators of the side modes' popups that the mission opens, as one service the
// side-mode library installs (SetDefaultService) and tests replace (InstallService).
class ISideModePopups {
public:
    virtual ~ISideModePopups() = default;
    // The installed service, or null.
    static ISideModePopups* Get();

    // The player-versus-player result popup as a win or a loss with the text; its button runs action.
    virtual void PopupPVPMissionResult_Create(bool isMainWin, const std::string& message,
                                              std::function<void()> action) = 0;
    // Closes the mission-complete popup and opens the reward-multiplier offer.
    virtual void PopupX5Bounus_Create(MISSION_TYPE missionType, int battlePoint, int bpThuong, int bpTong,
                                      int exp) = 0;

    // What the server client's mission replies ask of the side modes' menu popups (through the
    // mission's hooks, src/mission/MissionHooks).
    // The older farm popup is open.
    virtual bool IsFarmPopupOpen() const = 0;
    // The farm popup's rolling picture stops on that scene, which the popup then loads; nothing for
    // an empty name.
    virtual void StopFarmRollingAt(const std::string& sceneName) = 0;
    virtual void CloseFarmPopup() = 0;
    virtual void CloseFarmCyclePopup() = 0;
    // The pre-match popup shows both players, then loads the match's scene.
    virtual void OpenPvpPreMatch(const std::string& sceneName) = 0;
    virtual void ClosePvpInfoPopup() = 0;
    virtual void OpenEnergyPopup() = 0;
    virtual void OpenPurchasePopup() = 0;  // the gem shop
    // The challenge popup asks for its next mission.
    virtual void ChallengeNextRandomMission() = 0;
    // The boss-fight popup for the boss record (possibly none).
    virtual void OpenBossPopup(const std::optional<BossHitInfo>& boss) = 0;
    // The daily-event button counts down from that time.
    virtual void SetDailyEventCooldown(platform::DateTime from) = 0;
    virtual void CloseDailyEventPopup() = 0;
};

// The base-mode attacker's gun record on the player object (BSNAttackInfo, added by class name).
class IBSNAttackInfo {
public:
    virtual ~IBSNAttackInfo() = default;
    // The purchased level of the gun (0 by default, 1 for PISTOL_GLOCK17); −1 when not in its list.
    virtual int GetPurchasedGunLevel(WeaponName name) const = 0;
    // −1 for modes other than PISTOL, SMG, SHOTGUN, ASSAULT_RIFLE and SNIPER; else the base-attack damage.
    virtual int GetBulletDamage(WeaponMode mode, WeaponName name, int level) const = 0;
    // The gun's special upgrade is unlocked at its purchased level.
    virtual bool SpecialUnlocked(WeaponName name) const = 0;
};

// The recorded opponent of a player-versus-player match (TavikAIIllusion).
class ITavikAIIllusion {
public:
    virtual ~ITavikAIIllusion() = default;
    // Binds the recording and starts the opponent.
    virtual void SetReplayData(const MissionReplayData& data) = 0;
    // The same for the recording as the start reply brought it: a text larger than any match run
    // is refused before it is read.
    virtual void SetReplayText(const MissionReplayBinaryString& text) = 0;
    // The opponent loses and its object goes.
    virtual void Lose() = 0;
    // The player died.
    virtual void SetPlayerDieTrack(bool value) = 0;
};

// The stun marker on a player bullet in base attacks (BsnSpecialBullet, added by class name).
class IBsnSpecialBullet {
public:
    virtual ~IBsnSpecialBullet() = default;
    virtual void Init(bool stunEnemy, float stunDuration) = 0;
    // When armed and the box belongs to an active agent, stuns it for the duration.
    virtual void StunEnemy(IHitBox* hitBox) = 0;
};

// A base-attack defender (BsnEnemy).
class IBsnEnemy {
public:
    virtual ~IBsnEnemy() = default;
    // Marks the defender as killed by a head shot.
    virtual void Headshot() = 0;
    // Reports the defender's death to the base-attack mode (not while a replay plays).
    virtual void OnKillBsnEnemy() = 0;
};

// The base battle's waves and gold (BSNSpawningManager).
class IBSNSpawningManager {
public:
    virtual ~IBSNSpawningManager() = default;
    // The kept manager while it lives, else the first one in the scene; null without.
    static IBSNSpawningManager* Instance();
    // Closes the replay records of the units still alive (the player died).
    virtual void LogRemainingEnemies() = 0;
    // The gold weight of the defenders killed.
    virtual float TotalWeight() const = 0;
};

}  // namespace game
