/*
 * Forwards the player's questions to whoever owns the answer: the config tables, the signed-in
 * profile, the localized texts, the mission manager or the engine. Owners are looked up again at
 * each call, so an answer changes once a profile or manager appears. The unlock, rank and clock
 * queries test for a missing owner themselves, so their callers need no null check; callers of
 * Profile do.
 */
#include "player/PlayerServices.h"

#include "engine/Layers.h"
#include "engine/Time.h"
#include "foundation/ConfigManager.h"
#include "foundation/GamerInfo.h"
#include "foundation/LocalizedText.h"
#include "missionapi/Directory.h"
#include "missionapi/IMission.h"
#include "net/HTTP.h"

namespace game::player {

const OtherConfig& Other() {
    if (const auto& t = ConfigManager::instance().OtherCfg()) return *t;
    // Static, because the function returns a reference that must outlive the call.
    static const OtherConfig empty;
    LogMissingOnce("OtherConfig", "the \"Other\" table is not read; the player's tunables are 0");
    return empty;
}

const GamerInfo* Profile() { return HTTP::CurrentProfile(); }

bool CharacterUnlocked(CharacterUnlockEnum e) {
    const GamerInfo* p = Profile();
    return p && p->CheckCharacterUnlock(e);
}
bool GunBasicUnlocked(GunBasicUnlockEnum e) {
    const GamerInfo* p = Profile();
    return p && p->CheckGunBasicUnlock(e);
}
bool GunAdvanceUnlocked(GunAdvanceUnlockEnum e) {
    const GamerInfo* p = Profile();
    return p && p->CheckGunAdvanceUnlock(e);
}
int PvpRank() {
    const GamerInfo* p = Profile();
    // Rank 0 lies below the lowest golden-skin threshold in SetWeaponMode, which is 1, so a player
    // without a profile gets plain weapons.
    return p ? static_cast<int>(p->PVPRank) : 0;
}

std::string L(std::string_view key) { return LocalizedText::Get(key); }

namespace {
IGameManager* Manager(const char* what) {
    IGameManager* gm = IGameManager::Instance();
    if (!gm) LogMissingOnce("GameManager", std::string("no mission manager: the player takes the engine's ") + what);
    return gm;
}
}  // namespace

float RealDelta() {
    IGameManager* gm = Manager("clocks");
    return gm ? gm->RealDeltaTime() : engine::Time::unscaledDeltaTime();
}
float RealLevelTime() {
    IGameManager* gm = Manager("clocks");
    return gm ? gm->RealTimeSinceLevelLoad() : engine::Time::realtimeSinceStartup();
}
float ScaledLevelTime() {
    IGameManager* gm = Manager("clocks");
    return gm ? gm->ScaledTimeSinceLevelLoad() : engine::Time::timeSinceLevelLoad();
}
MISSION_TYPE MissionType() {
    IGameManager* gm = IGameManager::Instance();
    // Without a manager the mission counts as STORY, which also puts replay stamps on the real
    // clock.
    return gm ? gm->MissionType() : MISSION_TYPE::STORY;
}

uint32_t Layers(std::initializer_list<std::string_view> names) { return engine::LayerMask::GetMask(names); }

}  // namespace game::player
