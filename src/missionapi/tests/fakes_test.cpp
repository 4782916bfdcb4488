// The recording doubles where they carry logic: the player's death rule and its hand-over to the
// mission manager's death routine in game time, the popups' buttons, the agent's stun in game
// time, the registry's counts, and the call log.
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "engine/World.h"
#include "missionapi/MissionApi.h"
#include "missionapi/testing/MissionFakes.h"

namespace game {
namespace {

using namespace game::testing;

// Checks the behaviour the recording doubles have of their own. Each fixture test starts with a
// new World holding a manager and a player; a fatal hit on the player starts a delayed call on the
// manager, so the tests step frames between the hit and the expectation and read the outcome from
// the call logs. Popups, agents, the target registry and guns are made inside the tests that need
// them, and the call recorder is tested alone without a World.
class MissionFakes : public ::testing::Test {
protected:
    // Must stay above the two pointers: members are initialised in declaration order, and both
    // Create calls take no World, so they need this one to be current already.
    engine::World world;
    FakeGameManager* gm = FakeGameManager::Create();
    FakeTavikFPSController* player = FakeTavikFPSController::Create();

    // The default frame of 1/30 s is about 0.033 s, slightly longer than the player's death delay
    // of 0.03 s.
    void Frames(int n, double seconds = 1.0 / 30.0) { world.StepFrames(n, seconds); }
};

TEST_F(MissionFakes, PlayerDeathIsHandedToTheManagerAfterItsDelayInGameTime) {
    // One point of damage from team 1 is enough to kill when no shield, win or lost match stands
    // in the way.
    BulletInfo hit(1.f, 1);
    player->Damage(&hit);
    EXPECT_TRUE(player->DeadAlready());
    EXPECT_EQ(gm->log.Last("MainPlayDieDelay"), "MainPlayDieDelay(0.03, null, false)");
    EXPECT_FALSE(gm->log.Called("OnMainPlayDie")) << "the routine waits 0.03 s of game time first";
    // Two frames are about 0.067 s of game time, past the 0.03 s delay.
    Frames(2);
    EXPECT_EQ(gm->log.Count("OnMainPlayDie"), 1);

    player->Damage(&hit);
    Frames(2);
    EXPECT_EQ(gm->log.Count("MainPlayDieDelay"), 1) << "a dead player dies once";
}

TEST_F(MissionFakes, DeathRoutineStandsStillWhileTimeIsStopped) {
    // Time stops before the hit, so the death delay begins with no game time passing.
    engine::Time::SetTimeScale(0);
    player->DamageWithReason(1000, "Death_C3L7_SapNha");
    // Thirty frames are 1 s of real time but 0 s of game time, so the 0.03 s wait gets no nearer
    // its end.
    Frames(30);
    EXPECT_FALSE(gm->log.Called("OnMainPlayDie"));
    engine::Time::SetTimeScale(1);
    Frames(2);
    EXPECT_TRUE(gm->log.Called("OnMainPlayDie"));
}

TEST_F(MissionFakes, HitsThatDoNotKill) {
    struct Case {
        const char* what;
        float shield;
        bool win;
        bool lostMatch;
    };
    // Each row switches on one protection alone, so a row that fails names the rule that broke. In
    // the second, for example, the shield is 0 and the match is not lost, which leaves the win as
    // the sole reason to survive.
    for (Case c : {Case{"shield up", 2, false, false}, Case{"mission won", 0, true, false},
                   Case{"match lost", 0, false, true}}) {
        // The rows share one player and one manager, so all the state a row depends on is set
        // again here; a death in one row must not spill into the next.
        player->deadAlready = false;
        player->shieldTimer = c.shield;
        gm->winAlready = c.win;
        gm->losePvp = c.lostMatch;
        player->Damage(5.f);
        EXPECT_FALSE(player->DeadAlready()) << c.what;
    }
    // The log is not cleared between rows, so this one check covers all of them.
    EXPECT_FALSE(gm->log.Called("MainPlayDieDelay"));
}

TEST_F(MissionFakes, DeathBoxPiercesTheRevivalProtectionWhenAsked) {
    player->shieldTimer = 3;
    engine::GameObject* reborn = engine::GameObject::Create("Checkpoint");
    player->StartCoroutine(player->MainPlayerDieByDeathBox("Death_Water", reborn->transform(), true, false));
    EXPECT_FALSE(player->DeadAlready());
    // Differs from the call above in its last argument alone, with the shield still at 3. The
    // check follows without a frame, so the death has to be set before the routine first waits.
    player->StartCoroutine(player->MainPlayerDieByDeathBox("Death_Water", reborn->transform(), true, true));
    EXPECT_TRUE(player->DeadAlready());
    EXPECT_EQ(gm->log.Last("MainPlayDieDelay"), "MainPlayDieDelay(0.03, ptr, true)");
    Frames(2);
    EXPECT_EQ(gm->log.Last("OnMainPlayDie"), "OnMainPlayDie(ptr, true)");
}

TEST_F(MissionFakes, PopupButtonsRunTheActionsTheManagerHandedOver) {
    FakeMissionPopups* popups = FakeMissionPopups::Install();
    IMissionPopups* service = IMissionPopups::Get();
    ASSERT_EQ(service, popups);

    int back = 0, restart = 0, revive = 0;
    // The actions capture the counters by reference, which holds because the buttons are pressed
    // while this test is still running.
    service->PopupMissionLose_Create(12, [&] { ++back; }, [&] { ++restart; }, [&] { ++revive; }, false);
    EXPECT_TRUE(popups->loseOpen);
    EXPECT_EQ(popups->log.Last("PopupMissionLose_Create"), "PopupMissionLose_Create(12, false)");
    EXPECT_FALSE(popups->PressLoseRevive()) << "no revive button without isHoiSinh";
    EXPECT_TRUE(popups->PressLoseRestart());
    EXPECT_TRUE(popups->PressLoseBackToMenu());
    // Restart and back each ran once although both were pressed on the same popup, and the refused
    // revive left its counter at 0.
    EXPECT_EQ(std::make_tuple(back, restart, revive), std::make_tuple(1, 1, 0));

    service->PopupMissionVictory_Create([this] { gm->OnWinGUIProcess(); });
    EXPECT_TRUE(popups->PressVictoryOk());
    EXPECT_EQ(gm->log.Count("OnWinGUIProcess"), 1);
    service->PopupHoanThanh_Create(MISSION_TYPE::ENDLESS, 30, 20, 50, 50, 7, 4, 1);
    EXPECT_FALSE(popups->victoryOpen) << "the mission-complete popup closes the victory popup";
    EXPECT_EQ(popups->log.Last("PopupHoanThanh_Create"), "PopupHoanThanh_Create(ENDLESS, 30, 20, 50, 50, 7, 4, 1)");

    service->PopupBossRevival_Create(nullptr);
    EXPECT_FALSE(popups->PressBossBackToMenu()) << "an absent action runs nothing";
}

TEST_F(MissionFakes, StunLastsItsDurationInGameTime) {
    auto* brain = engine::GameObject::Create("Zombie")->AddComponent<FakeBaseScript>();
    brain->StartCoroutine(brain->StunAI(1.0f, false));
    EXPECT_TRUE(brain->IsStunning());
    engine::Time::SetTimeScale(0.1f);
    world.RunFor(2.0);
    EXPECT_TRUE(brain->IsStunning()) << "2 real seconds at 0.1 are 0.2 s of game time";
    engine::Time::SetTimeScale(1);
    // At full speed this adds 1 s to the 0.2 s already counted, so 1.2 s of game time have passed
    // against a stun of 1 s.
    world.RunFor(1.0);
    EXPECT_FALSE(brain->IsStunning());
}

TEST_F(MissionFakes, RegistryCountsItsTargetsByTeamAndKind) {
    auto* registry = engine::GameObject::Create("AIController")->AddComponent<FakeControllerScript>();
    // The kind is stored on the brain and the team on the record, and the record's link to its
    // brain lets the registry count by kind. All are filled in before the target is added; the
    // result is the identifier the registry gave out.
    auto agent = [&](const char* name, int team, AgentType kind) {
        engine::GameObject* go = engine::GameObject::Create(name);
        auto* brain = go->AddComponent<FakeBaseScript>();
        auto* record = go->AddComponent<FakeTargetScript>();
        brain->agentType = kind;
        record->brain = brain;
        record->teamID = team;
        return registry->AddTarget(team, record->transform(), record);
    };
    int soldier = agent("Soldier", 1, AgentType::SOLIDER);
    agent("Zombie", 1, AgentType::ZOMBIE);
    agent("Ally", 2, AgentType::SOLIDER);
    int playerId = registry->AddTarget(0, player->transform(), nullptr);

    EXPECT_EQ(std::make_tuple(soldier, playerId), std::make_tuple(1, 4)) << "numbered from 1 in order";
    EXPECT_EQ(registry->GetTargetCountByTeam(1), 2);
    EXPECT_EQ(registry->GetTargetCountByTeamAndAgentType(1, AgentType::SOLIDER), 1);
    EXPECT_EQ(registry->GetTargetCountByTeamAndAgentType(0, AgentType::NONE), 0) << "the player has no brain";
    // Takes the identifier returned by AddTarget, not a position in the list. Of team 1 the Zombie
    // is left.
    registry->RemoveTargetFromTargetList(soldier);
    EXPECT_EQ(registry->GetTargetCountByTeam(1), 1);
    EXPECT_EQ(IControllerScript::currentController(), registry);
}

TEST_F(MissionFakes, GunAnswersFromWhatItWasGiven) {
    auto* gun = engine::GameObject::Create("FirstWeapon")->AddComponent<FakeFirstBaseGun>();
    IFirstBaseGun* g = gun;
    g->InitGun(player, 30, 2, "Golden");
    EXPECT_EQ(std::make_tuple(g->GetAmmo(), g->m_SecondaryAmmo(), gun->customSkinName, gun->controller),
              std::make_tuple(30, 2, std::string("Golden"), static_cast<ITavikFPSController*>(player)));
    g->SetAmmo(1000, 0);
    EXPECT_EQ(g->GetAmmo(), names::kUnlimitedAmmo);
    gun->fireResult = false;
    EXPECT_FALSE(g->Fire(true));
    // The list is exact, so it also shows that reading the ammo leaves no entry, while a shot that
    // returns false does.
    EXPECT_EQ(gun->log.Names(), (std::vector<std::string>{"InitGun", "SetAmmo", "Fire"}));
}

TEST(CallRecorderText, WritesEachArgumentInItsOwnForm) {
    CallRecorder log;
    int x = 0;
    // The empty string at the end writes nothing, which leaves a comma and a space before the
    // closing bracket.
    log.Record("AddBattlePoint", BattlePointType::HEAD_SHOT, 1.5f, 0, std::string());
    // A pointer is written as ptr or null rather than as an address, so expected texts stay the
    // same from run to run.
    log.Record("Set", true, &x, static_cast<IHitBox*>(nullptr), "text", engine::Vector3(1, 2, 3));
    log.Record("NoArgs");
    EXPECT_EQ(log.Last("AddBattlePoint"), "AddBattlePoint(HEAD_SHOT, 1.5, 0, )");
    EXPECT_EQ(log.Last("Set"), "Set(true, ptr, null, text, " + fmt::format("{}", engine::Vector3(1, 2, 3)) + ")");
    EXPECT_EQ(log.Last("NoArgs"), "NoArgs()");
    EXPECT_EQ(log.Last("Missing"), "");
    EXPECT_EQ(log.Count("Set"), 1);
}

}  // namespace
}  // namespace game
