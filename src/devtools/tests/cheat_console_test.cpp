// The cheat console in a shipped mission: woken from its dormant template, opened and closed by
// its keys, and each command typed through the engine's input into its command line, acting on the
// real player, its gun and the real pickups.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "devtools/DevToolsHelpers.h"
#include "devtools/TavikCheatConsole.h"
#include "devtools_support.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "missionapi/testing/MissionFakes.h"

namespace game::devtoolstest {
namespace {

using engine::GameObject;
using engine::KeyCode;
using engine::Vector3;

// Adds the console's object and component to the mission fixture. Both stay null until a test
// fills them, either by hand or through OpenConsole, which has to come before the first typed
// command.
class CheatConsoleTest : public MissionTest {
protected:
    GameObject* root = nullptr;
    TavikCheatConsole* console = nullptr;

    // The console brought to life and opened by its key.
    void OpenConsole() {
        // The ASSERT macros leave only the function they stand in and need one that returns void,
        // so the results go into the fixture's fields instead of being returned.
        root = OnHud("Prefabs/DevTools/CheatConsole");
        ASSERT_NE(root, nullptr);
        console = root->GetComponent<TavikCheatConsole>();
        ASSERT_NE(console, nullptr);
        // The copy switched itself off when it first woke, and asleep it ignores C, so it has to
        // be made active again before the key is pressed.
        root->SetActive(true);
        Key(KeyCode::C);
        ASSERT_TRUE(console->isOpening);
    }

    // A snapshot of the pickups lying in the world. Taking one before and one after a command
    // shows what the command dropped.
    std::vector<GameObject*> Pickups() const {
        std::vector<GameObject*> out;
        for (IPickableItem* p : world.FindObjectsOfType<IPickableItem>()) out.push_back(GameObjectOf(p));
        return out;
    }
};

TEST_F(CheatConsoleTest, WakesDormantThenItsKeysOpenAndCloseItAndPauseTheMission) {
    root = OnHud("Prefabs/DevTools/CheatConsole");
    ASSERT_NE(root, nullptr);
    console = root->GetComponent<TavikCheatConsole>();
    EXPECT_FALSE(root->activeSelf()) << "it switches itself off when it first wakes";
    Key(KeyCode::C);
    EXPECT_FALSE(console->isOpening) << "asleep, its key does nothing";

    root->SetActive(true);
    // An active root and an open console are two separate states: waking the root leaves this
    // child hidden until C is pressed.
    GameObject* panel = Child(root, "Console");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    Key(KeyCode::C);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(gm->IsPause());
    // Frames still step at time scale 0, which is why the Escape below is seen while the mission
    // is paused.
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(console->InputConsole->isSelected()) << "the command line has the focus";

    Key(KeyCode::C);
    EXPECT_TRUE(panel->activeSelf()) << "C does not close it";
    Key(KeyCode::Escape);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(console->isOpening);
    EXPECT_FALSE(gm->IsPause()) << "closing resumes the mission";

    Key(KeyCode::F9);
    EXPECT_TRUE(gm->IsPause()) << "F9 pauses with the console closed";
    Key(KeyCode::F9);
    EXPECT_FALSE(gm->IsPause());
}

TEST_F(CheatConsoleTest, GodModeTypedInStopsEveryHitUntilSwitchedOff) {
    OpenConsole();
    // The rows share one player, so each godMode is the state after that line and all those above
    // it. "Godmode on" follows an off and expects false; "godmode maybe" follows an on and expects
    // true. Reordering rows changes what they prove.
    struct Case {
        const char* line;
        bool godMode;
    } cases[] = {
        {"godmode on", true},    {"godmode off", false}, {"Godmode on", false},  // words compare exactly
        {"godmode", false},      {"godmode  on", false}, {"godmode on", true},   // two blanks: an empty word
        {"godmode maybe", true},                                                 // any other word: no change
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TypeLine(c.line);
        EXPECT_EQ(player->GodModeCheat(), c.godMode);
        EXPECT_EQ(console->InputConsole->value(), "") << "a submit clears the line";
        EXPECT_TRUE(console->InputConsole->isSelected()) << "and keeps the focus";
    }

    // The table's last rows leave god mode on, and the two hits below depend on that.
    GameObject* body = GameObjectOf(player);
    BulletInfo shot(100.f, names::kEnemyTeam);
    SendDamage(body, shot);
    SendDamage(body, 100.f);
    EXPECT_FALSE(player->DeadAlready()) << "god mode: a bullet and a blow are ignored";

    TypeLine("godmode off");
    // The same bullet as before, so the only difference between surviving and dying is the mode.
    SendDamage(body, shot);
    EXPECT_TRUE(player->DeadAlready()) << "without it one bullet kills";
}

TEST_F(CheatConsoleTest, GunDropsLieAheadOfThePlayerWithTheirRounds) {
    OpenConsole();
    // A plain "smg" names a kind and not one gun, so a drop from any of these three templates
    // passes.
    const std::vector<std::string> smgs{"DropSMG_BIZON", "DropSMG_UMP45", "DropSMG_VITYAZ"};
    // With no number typed the pickup holds 10 rounds; a word that is no number, or a negative
    // one, gives 0. So "gun smg" expects 10, "gun smg 30" expects 30, and "gun smg x" and "gun smg
    // -4" expect 0. For the hook, as for the crossbow, the typed number changes nothing.
    struct Case {
        const char* line;
        std::vector<std::string> templates;  // the pickup is one of these; none: nothing drops
        int rounds;
    } cases[] = {
        {"gun smg", smgs, 10},
        {"gun smg 30", smgs, 30},
        {"gun smg x", smgs, 0},
        {"gun crossbow 50", {"DropCrossBow"}, 10},  // its rounds are always 10
        {"gun jetpack", {"DropJetPack"}, 10},
        {"gun hook 3", {"DropHooker"}, 10},
        {"gun m4a1 5", {"DropAR_M4A1"}, 5},
        {"gun ak", {"DropAR_AK12"}, 10},  // the first gun in list order whose path holds "_AK"
        {"gun laser", {}, 0},
        {"gun", {}, 0},
        {"gun  smg", {}, 0},  // an empty kind names no gun
        {"gun smg -4", smgs, 0},
    };
    engine::Transform* at = TransformOf(player);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The mission may have pickups of its own, and drops of earlier rows may still lie about,
        // so every row compares against a fresh snapshot and not against a fixed total.
        const std::vector<GameObject*> before = Pickups();
        TypeLine(c.line);
        std::vector<GameObject*> added;
        // Compared by pointer, not by name: a second drop from the same template still counts as
        // new.
        for (GameObject* go : Pickups())
            if (std::find(before.begin(), before.end(), go) == before.end()) added.push_back(go);
        // The row ends here when nothing may drop, so its rounds value is not read.
        if (c.templates.empty()) {
            EXPECT_TRUE(added.empty());
            continue;
        }
        ASSERT_EQ(added.size(), 1u);
        const std::string name = added[0]->name();
        EXPECT_TRUE(std::any_of(c.templates.begin(), c.templates.end(), [&](const std::string& t) {
            return name == t + "(Clone)";
        })) << name;
        // The drop lies 2.5 units along the player's forward direction: a player at the origin
        // facing +z would get it at (0, 0, 2.5). The small tolerance absorbs float rounding.
        const Vector3 expected = at->position() + at->forward() * 2.5f;
        EXPECT_LT(Vector3::Distance(added[0]->transform()->position(), expected), 1e-3f);
        EXPECT_EQ(added[0]->GetComponent<IPickableItem>()->Ammo(), c.rounds);
    }
}

TEST_F(CheatConsoleTest, AmmunitionAndGrenadesAreSetTheGrenadesNoMoreThanTheCap) {
    OpenConsole();
    GameObject* weapon = player->WeaponObj();
    ASSERT_NE(weapon, nullptr) << "the mission's player holds a gun";
    IFirstBaseGun* gun = weapon->GetComponent<IFirstBaseGun>();
    ASSERT_NE(gun, nullptr);
    const int cap = player->MAX_GRENADE_AMOUNT();
    // With a cap of 2 or less, "grenade 2" could not be told apart from a count cut down to the
    // cap.
    ASSERT_GT(cap, 2);

    // State carries over from row to row: "ammo x" and a bare "ammo" keep the 45 set before them,
    // "ammo -3" gives 0, and the 12 from "ammo +12" stays through the grenade rows. Likewise
    // "grenade two" keeps the cap reached by "grenade 99".
    struct Case {
        const char* line;
        int ammo, grenades;
    } cases[] = {
        {"ammo 45", 45, -1},     {"ammo x", 45, -1},       {"ammo", 45, -1},
        {"ammo -3", 0, -1},      {"ammo +12", 12, -1},     {"grenade 2", 12, 2},
        {"grenade 99", 12, cap}, {"grenade two", 12, cap}, {"grenade -1", 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TypeLine(c.line);
        EXPECT_EQ(gun->GetAmmo(), c.ammo);
        EXPECT_EQ(gun->m_SecondaryAmmo(), 0);
        // Grenades of -1 mark the rows before the first grenade command, where the count the
        // mission started with is not checked.
        if (c.grenades >= 0) {
            EXPECT_EQ(player->m_CurrentGrenadeAmount(), c.grenades);
        }
    }
}

// Drops by weapon kind, on a stand-in player: the kind's template or none, and no crash for a
// template that loads nothing.
TEST(CheatConsoleDrops, EachWeaponKindDropsItsPickupAndTheRestNothing) {
    // Declared first because the fakes and objects below are created in the current world; it is
    // also destroyed last.
    engine::World world{engine::WorldOptions{TAVIK_TEST_ASSETS, {}, nullptr, 7}};
    testing::FakeGameManager::Create();
    testing::FakeTavikFPSController* player = testing::FakeTavikFPSController::Create();
    player->transform()->SetPosition(Vector3(1, 0, 1));
    GameObject* go = GameObject::Create("Console");
    // Switched off before the component is added, so that the console wakes at the SetActive(true)
    // below, when the player it takes already exists.
    go->SetActive(false);
    auto* console = go->AddComponent<TavikCheatConsole>();
    go->SetActive(true);  // wakes: takes the player, switches itself off
    EXPECT_FALSE(go->activeSelf());

    // Where a row lists several names, any one of them passes, since the kind does not fix which
    // template is picked.
    struct Case {
        WeaponMode mode;
        std::set<std::string> names;  // empty: nothing drops
    } cases[] = {
        {WeaponMode::THROWABLE, {"DropWhiskey", "DropWine"}},
        {WeaponMode::PISTOL, {"DropPISTOL_GLOCK17", "DropPISTOL_MAKAROV", "DropPISTOL_P228"}},
        {WeaponMode::RPG7, {"DropAT_RPG7", "DropAT_SMAW"}},
        {WeaponMode::SHOTGUN, {"DropSHOTGUN_KS23", "DropSHOTGUN_MOSSBERG500", "DropSHOTGUN_SAIGA12"}},
        {WeaponMode::ASSAULT_RIFLE, {"DropAR_AK12", "DropAR_AK47", "DropAR_M4A1"}},
        {WeaponMode::LIGHTSABER, {"DropLightSaber"}},
        {WeaponMode::GRENADE, {"DropGrenade"}},
        {WeaponMode::SNIPER, {"DropSniper"}},
        {WeaponMode::HOOKER, {"DropHooker"}},
        {WeaponMode::BOOMERANG, {}},
        {WeaponMode::HAND, {}},  // refused
        {WeaponMode::BLINK, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.mode));
        const auto before = world.FindObjectsOfType<IPickableItem>();
        // Called directly, because the console is inactive here and would get no keys. The 7
        // differs from the 10 that a gun command gives by default, so finding it on the pickup
        // shows that the argument was used.
        console->DropPickableStuff(c.mode, 7);
        const auto after = world.FindObjectsOfType<IPickableItem>();
        if (c.names.empty()) {
            EXPECT_EQ(after.size(), before.size());
            continue;
        }
        ASSERT_EQ(after.size(), before.size() + 1);
        // Relies on the search listing the newest object last.
        IPickableItem* dropped = after.back();
        std::string name = GameObjectOf(dropped)->name();
        // "DropWine(Clone)" is cut to "DropWine". Without the suffix, find gives npos and the
        // whole name is compared.
        EXPECT_TRUE(c.names.count(name.substr(0, name.find("(Clone)")))) << name;
        EXPECT_EQ(dropped->Ammo(), 7);
    }

    // With a single path in the list, the choice has to fall on the template that does not exist.
    console->ListSMG = {"Prefabs/Pickable/NoSuchGun"};
    const auto before = world.FindObjectsOfType<IPickableItem>().size();
    console->HandleConsoleCommand("gun smg 5");
    EXPECT_EQ(world.FindObjectsOfType<IPickableItem>().size(), before)
        << "a template that loads nothing drops nothing";
}

// Zero and no value are different answers: "-3" is a number and counts as 0, while "x" or "3.5" is
// no whole number at all. "99999999999" is beyond a 32-bit int, whose largest value is 2147483647,
// and gives no value instead of a wrapped one.
TEST(DevToolsCount, ReadsWholeNumbersAsTyped) {
    struct Case {
        const char* word;
        std::optional<int> value;
    } cases[] = {
        {"30", 30},
        {"+7", 7},
        {"0", 0},
        {"-3", 0},  // a negative count is none
        {"x", std::nullopt},
        {"", std::nullopt},
        {"3.5", std::nullopt},
        {"12a", std::nullopt},
        {"+-1", std::nullopt},
        {"+", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(devtools::Count(c.word), c.value) << "'" << c.word << "'";
}

}  // namespace
}  // namespace game::devtoolstest
