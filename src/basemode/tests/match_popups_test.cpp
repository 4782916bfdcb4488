// The way into a base attack against the game server, by taps: the mode selection's attack, the
// finding popup, the match popup with the defender found among the server's real accounts, another
// opponent for gold, and the attack that starts the mission with the defender's map.
#include "basemode/BaseAttackOperations.h"
#include "basemode/popups/PopupBSNMatchFinding.h"
#include "basemode/popups/PopupBSNMatchInfo.h"
#include "basemode/popups/PopupBSNModeSelection.h"
#include "missionapi/BaseModeRun.h"
#include "modes/PopupBuyGoldToUnlock.h"
#include "popups_support.h"

namespace game::basemodetest {
namespace {

// These tests play both sides of an attack on one client. MakeDefender logs in and stores a base,
// then a second LogIn switches the client to the attacker, so user data read afterwards belongs to
// the attacker. Popups are reached through their instances and driven by taps, and results are
// read from labels, from the user data and from the scenes loaded.
class MatchPopupsTest : public PopupServerTest {
protected:
    PopupBSNMatchInfo* Match() const { return PopupBSNMatchInfo::instance().get(); }
    // A defender made as a player would: a login and a saved map with units on the open slots.
    int MakeDefender(const std::string& device) {
        // The defender stays logged in after this helper returns, so a test has to log its
        // attacker in afterwards.
        LogIn(device);
        HTTPBSNSaveMapRequest save;
        save.Type = SaveMapType::SAVE;
        for (const BSNMapInfo& map : *http->UserInfo().BSNMapInfoList)
            if (map.ID == Gamer().BaseMapID) save.Map = map;
        save.Map->listWaveInfo.resize(2);
        // Waves are counted from 0 in the list but slots from 1, so this fills slots 1 and 2 of
        // the first wave and slot 3 of the second. "1_1" is unit 1 at level 1.
        save.Map->listWaveInfo[0].SetSlotData(1, "1_1");
        save.Map->listWaveInfo[0].SetSlotData(2, "1_1");
        save.Map->listWaveInfo[1].SetSlotData(3, "1_1");
        bsn::RequestBSNSaveMap(save);
        EXPECT_TRUE(PumpReply());
        EXPECT_TRUE(popups->messages.empty());
        return http->UserInfo().GID;
    }
};

// The attacker's gold is followed through the whole path: from G it goes to G - GoldPerRematch
// after the search, G - 2 * GoldPerRematch after the rematch, and loses GoldPerAttack more at the
// start.
TEST_F(MatchPopupsTest, AnOpponentIsFoundShownRefoundAndAttacked) {
    const int defender = MakeDefender("defender-device");
    LogIn("attacker-device");
    const auto& cfg = *ConfigManager::instance().BsnCfg;
    // Read after the second login, so this is the attacker's gold and not the defender's.
    const int gold = Gamer().Gold;

    ASSERT_NE(PopupBSNModeSelection::Create(), nullptr);
    TapAndWait(PopupBSNModeSelection::instance().get(), "BtnAttack");
    EXPECT_FALSE(PopupBSNModeSelection::instance()) << "the selection closes";
    EXPECT_FALSE(PopupBSNMatchFinding::instance()) << "the reply closes the finding popup";
    PopupBSNMatchInfo* match = Match();
    ASSERT_NE(match, nullptr) << (popups->messages.empty() ? "" : popups->messages[0].message);
    EXPECT_EQ(match->MapDef.GID, defender);
    EXPECT_EQ(Label(match, "Title"), "Attack a base");
    EXPECT_EQ(Label(match, "Waves"), "2");
    const auto [low, high] = PopupBSNMatchInfo::PossibleGold(BaseModeRun::Current()->DefUserGold(), cfg.MaxAchievedGoldPercentage,
                                                             cfg.HeadshotGoldBonusRate);
    EXPECT_EQ(Label(match, "PossibleOutcome"), std::to_string(low) + "-" + std::to_string(high));
    EXPECT_EQ(Label(match, "AttackBtn/Gold"), std::to_string(cfg.GoldPerAttack));
    EXPECT_EQ(Label(match, "GunBtn/GunName"), "GLOCK 17");
    EXPECT_TRUE(Shown(match, "RematchBtn"));
    EXPECT_FALSE(Shown(match, "RevengeBtn"));
    EXPECT_EQ(Gamer().Gold, gold - cfg.GoldPerRematch) << "the search is paid";

    TapAndWait(match, "RematchBtn");
    // The same pointer also means that `match` can still be used for the taps below.
    EXPECT_EQ(Match(), match) << "refilled in place, not reopened";
    EXPECT_FALSE(PopupBSNMatchInfo::Refinding());
    EXPECT_TRUE(Shown(match, "AttackBtn")) << "still the attack form";
    EXPECT_EQ(Gamer().Gold, gold - 2 * cfg.GoldPerRematch);

    TapAndWait(match, "AttackBtn");
    // An assertion that stops the test, because the response is dereferenced next.
    ASSERT_TRUE(http->PreviousStartMissionResponse)
        << (popups->messages.empty() ? "" : popups->messages[0].message);
    EXPECT_EQ(http->PreviousStartMissionResponse->Type, MISSION_TYPE::BSN);
    ASSERT_FALSE(scenes->loaded.empty());
    EXPECT_EQ(scenes->loaded.back(), cfg.GetLayoutConfig(match->MapDef.Layout)->UnitySceneName);
    EXPECT_EQ(Gamer().Gold, gold - 2 * cfg.GoldPerRematch - cfg.GoldPerAttack);
}

// Each case lacks exactly one unit of one resource and has enough of the other, so only the
// resource named can hold the attack back.
TEST_F(MatchPopupsTest, AnAttackShortOfGoldOrEnergySendsNothing) {
    MakeDefender("defender-device");
    LogIn("attacker-device");
    PopupBSNMatchInfo::Create(http->UserInfo().BSNMapInfoList->front(), "Someone", 1000, false);
    const auto& cfg = *ConfigManager::instance().BsnCfg;
    struct Case {
        const char* name;
        int gold, energy;
    } const cases[] = {
        {"gold one short", cfg.GoldPerAttack - 1, 60},
        {"energy one short", cfg.GoldPerAttack, ConfigManager::instance().OtherCfg()->BSNTheLuc - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the client's copy is changed and the server is not told, so what is tested here is
        // the client's own check before sending.
        http->UserInfo().Gamer->Gold = c.gold;
        http->UserInfo().Gamer->TheLuc = c.energy;
        const int replies = popups->waitCloses;
        // A plain tap followed by two frames, since no reply is expected that could be waited for.
        Tap(Match(), "AttackBtn");
        Frames(2);
        EXPECT_EQ(popups->waitCloses, replies) << "no start request";
        EXPECT_FALSE(http->PreviousStartMissionResponse);
        // Short of gold, the gem exchange offers the missing gold; the player declines it.
        PopupBuyGoldToUnlock* exchange = PopupBuyGoldToUnlock::instance().get();
        EXPECT_EQ(exchange != nullptr, c.gold < cfg.GoldPerAttack);
        if (exchange) {
            EXPECT_EQ(exchange->GoldNeed, cfg.GoldPerAttack - c.gold);
            // Declining also clears the exchange away before the energy case, which expects none
            // to be open.
            Tap(exchange, "BtnNo");
        }
    }
}

// At 30 frames a second, 10 frames are 0.33 s, inside the 0.5 s life time, and 8 more make 0.6 s,
// past it.
TEST_F(MatchPopupsTest, TheFindingPopupIgnoresTheBackKeyAndEndsByItsLifeTime) {
    LogIn("waiting-device");
    http->DeviceID = "waiting-device";  // the device's identifier, as the start-up keeps it
    struct Case {
        PopupBSNMatchFinding::PopupType kind;
        int logins;  // sent when the time runs out
    } const cases[] = {{PopupBSNMatchFinding::PopupType::NORMAL, 0},
                       {PopupBSNMatchFinding::PopupType::NATIVE_LOGIN, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Drops the logins counted so far, LogIn's and the previous case's, so that only this
        // popup's login is compared.
        login->accepted = 0;
        ASSERT_NE(PopupBSNMatchFinding::Create("Finding Match", 0.5f, false, c.kind), nullptr);
        EXPECT_EQ(Label(PopupBSNMatchFinding::instance().get(), "Msg"), "Finding Match");
        PopupBSNMatchFinding::instance()->OnBackBtnClick();
        Frames(10);
        EXPECT_TRUE(PopupBSNMatchFinding::instance()) << "still waiting after a third of a second";
        Frames(8);
        EXPECT_FALSE(PopupBSNMatchFinding::instance());
        Settle(2);  // the login's reply, when one was sent
        EXPECT_EQ(login->accepted, c.logins);
    }
}

// For 999 gold, 30 percent is 299.7, which rounds up to 300, and the rate of 1.5 gives 450. The
// last row guards the arithmetic: 2000000000 * 30 does not fit a 32-bit int although both results
// do.
TEST(PossibleGold, IsTheCeilingOfThePercentThenTheHeadShotRate) {
    struct Case {
        int gold, percent;
        float rate;
        int low, high;
    } const cases[] = {{1000, 30, 1.5f, 300, 450},
                       {999, 30, 1.5f, 300, 450},
                       {0, 30, 1.5f, 0, 0},
                       {2000000000, 30, 1.5f, 600000000, 900000000}};
    for (const Case& c : cases) {
        const auto [low, high] = PopupBSNMatchInfo::PossibleGold(c.gold, c.percent, c.rate);
        EXPECT_EQ(low, c.low) << c.gold;
        EXPECT_EQ(high, c.high) << c.gold;
    }
}

}  // namespace
}  // namespace game::basemodetest
