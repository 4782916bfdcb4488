/*
 * Declares the sender of analytics events together with the texts used as event and parameter
 * names. Callers fetch the object through Instance, which can be null, and pass one of the names
 * with its values. The names go to the service unchanged, so the constants keep the spelling the
 * same at every place that uses them.
 */
#pragma once
// Named analytics events with optional parameters, sent only while `available`.
//
//   TavikAnalytics::Instance()->TavikTrackingEvent("StartBattle", {{"Mode", "Story"}, {"Mission", "1-2"}});
#include <string>

#include "engine/Component.h"
#include "platform/Analytics.h"

namespace game {

class TavikAnalytics : public engine::Behaviour {
public:
    // Instance searches the scene by this text, so a scene object meant to be found has to carry
    // exactly this name.
    static constexpr const char* kObjectName = "TavikAnalytics";
    // A resource path; the object loaded from it must have this component, or Instance logs a
    // warning and returns null.
    static constexpr const char* kTemplate = "Prefabs/TavikAnalytics";

    // Event and parameter names raised in the game.
    static constexpr const char* EVENTNAME_START_BATTLE = "StartBattle";
    // The text is what gets sent, so changing it makes the service receive a different event,
    // while renaming the constant changes nothing there.
    static constexpr const char* EVENTNAME_END_BATTLE = "EndBattle";
    static constexpr const char* EVENTNAME_HOI_SINH = "HoiSinh";
    static constexpr const char* EVENTNAME_LEVEL_UP = "LevelUp";
    static constexpr const char* EVENTNAME_RANK_PVP_UP = "RankPvpUp";
    static constexpr const char* EVENTNAME_UNLOCK_SYSTEM_UP = "UnlockSystemUp";
    // The text here does not follow the constant's name; it is sent as spelled.
    static constexpr const char* EVENTNAME_GEM_BUY_EXP_IN_ARMORY = "TieuGemMuaExpTrongAmory";
    static constexpr const char* EVENTNAME_UNLOCK_SYSTEM_RESET_ALL = "UnlockSystemResetAll";
    static constexpr const char* EVENTNAME_THE_LUC_OPEN = "TheLucOpen";
    static constexpr const char* EVENTNAME_FARM_OPEN = "FarmOpen";
    static constexpr const char* EVENTNAME_BOSS_OPEN = "BossOpen";
    static constexpr const char* EVENTNAME_WEEKLY_EVENT_OPEN = "WeeklyEventOpen";
    static constexpr const char* EVENTNAME_PVP_OPEN = "PvpOpen";
    static constexpr const char* EVENTNAME_PVP_VIEW_REWARD = "PvpViewReward";
    static constexpr const char* EVENTNAME_THE_LUC_BUY_FULL = "TheLucBuyFull";
    // Its own event, not a parameter of the one above: the two texts differ by the ending
    // "Success".
    static constexpr const char* EVENTNAME_THE_LUC_BUY_FULL_SUCCESS = "TheLucBuyFullSuccess";
    static constexpr const char* EVENTNAME_THE_LUC_WATCH_VIDEO = "TheLucWatchVideo";
    static constexpr const char* EVENTNAME_GEM_WATCH_VIDEO = "GemWatchVideo";
    static constexpr const char* EVENTNAME_BSN_EXCHANGE_GEMS_FOR_GOLD = "BSNExchangeGemsForGold";
    static constexpr const char* EVENTNAME_BSN_UPGRADE_GUN = "BSNUpgradeGun";
    static constexpr const char* EVENTNAME_BSN_UPGRADE_SOLDIER = "BSNUpgradeSoldier";
    static constexpr const char* EVENTNAME_BSN_UNLOCK_SLOT = "BSNUnlockSlot";
    static constexpr const char* EVENTNAME_BSN_UNLOCK_WAVE = "BSNUnlockWave";
    static constexpr const char* EVENTNAME_BSN_UNLOCK_LAYOUT = "BSNUnlockLayout";
    static constexpr const char* EVENTNAME_BSN_WATCH_REVENGE_LIST = "BSNWatchRevengeList";
    static constexpr const char* EVENTNAME_BSN_REVENGE = "BSNRevenge";
    static constexpr const char* EVENTNAME_BSN_WATCH_REPLAY = "BSNWatchReplay";
    static constexpr const char* EVENTNAME_OPEN_GOLD_CHEST = "OpenGoldChest";
    // From here on the texts are keys of the parameter list, as "Mode" is in {"Mode", "Story"},
    // and not event names.
    static constexpr const char* PARAMNAME_BATTLE_MODE = "Mode";
    static constexpr const char* PARAMNAME_MISSION = "Mission";
    static constexpr const char* PARAMNAME_WIN = "Win";
    static constexpr const char* PARAMNAME_X5 = "X5";
    static constexpr const char* PARAMNAME_REVIVAL = "Revival";
    static constexpr const char* PARAMNAME_LEVEL = "Level";
    static constexpr const char* PARAMNAME_RANK_NAME = "RankName";
    static constexpr const char* PARAMNAME_NAME = "Name";
    static constexpr const char* PARAMNAME_GEMS_SPENT = "GemsSpent";
    // A separate key from "GemsSpent" above; the two are not interchangeable in what the service
    // receives.
    static constexpr const char* PARAMNAME_USED_GEMS = "UsedGems";
    static constexpr const char* PARAMNAME_GOLD_RECEIVED = "GoldReceived";
    static constexpr const char* PARAMNAME_TYPE = "Type";
    static constexpr const char* PARAMNAME_TARGET_LEVEL = "TargetLevel";
    static constexpr const char* PARAMNAME_SLOT_ID = "SlotID";

    // The cached object; else the scene object named "TavikAnalytics"; else a new instance of the
    // template. Null only without a World or when the template cannot be built.
    static TavikAnalytics* Instance();

    // The gate for sending. Registered as a field, so a template can carry a value, but Awake sets
    // it to true on the instance that stays.
    bool available = false;

    void Awake() override;
    void OnApplicationPause(bool paused) override;

    // Leaving out the parameters gives an empty list, which goes to the service's call that takes
    // a name alone.
    void TavikTrackingEvent(const std::string& eventName, const platform::AnalyticsParams& parameters = {});

private:
    // Set in Awake on a later copy, which then sends nothing.
    bool duplicate_ = false;
};

}  // namespace game
