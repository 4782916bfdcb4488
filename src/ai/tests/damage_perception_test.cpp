// The registry of fighting participants and the agents' senses: numbers, team lists, noises and
// their radius, cover spots, setting replacement; sight by range, angle and walls, hearing, the
// target choice and its tie-breaks, forgetting, and melee damage.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <utility>

#include "ai/tests/damage_fixture.h"

namespace game {
namespace {

using namespace game::testing;
using engine::GameObject;
using engine::Vector3;

// Follows how fighting participants find each other, from registering to choosing a target. The
// controller numbers each participant and hands enemy lists to the records whose enemies changed;
// a record notices entries of its list by sight or while searching, chooses one and tells its
// brain. Sounds take another path, from a place through the controller to the records of the named
// teams. The first suite checks the controller's bookkeeping, the second what a record makes of
// it. Brains log the calls they get, so counts of those calls show the behaviour.
class Registry : public DamageFixture {};

TEST_F(Registry, NumbersAreNeverReused) {
    EXPECT_EQ(playerRecord->GetUniqueID(), 1);
    AgentParts a = MakeAgent("A", {0, 0, 10}, 1, {0});
    EXPECT_EQ(a.record->GetUniqueID(), 2);
    EXPECT_EQ(a.go->name(), "A_UID2") << "an agent's object carries its number";
    engine::DestroyImmediate(a.go);
    // A's number 2 is free again but is not given out: B becomes 3, so a number kept from A cannot
    // point at B.
    AgentParts b = MakeAgent("B", {0, 0, 10}, 1, {0});
    EXPECT_EQ(b.record->GetUniqueID(), 3);
    EXPECT_EQ(controller->GetTargetCountByTeam(1), 1);
    controller->RemoveTargetFromTargetList(42);
    EXPECT_EQ(controller->GetCurrentTargets().size(), 2u) << "an unknown number changes nothing";
}

TEST_F(Registry, NegativePriorityHidesFromEveryListButCounts) {
    MakeAgent("Hidden", {0, 0, 10}, 1, {0}, [](AgentParts& p) { p.record->targetPriority_ = -1; });
    AgentParts seen = MakeAgent("Seen", {0, 0, 12}, 1, {0});
    AgentParts hunter = MakeAgent("Hunter", {0, 0, -10}, 3, {1});
    EXPECT_EQ(controller->GetTargetCountByTeam(1), 2);
    EXPECT_EQ(controller->GetTargetCountByTeamAndAgentType(1, AgentType::SOLIDER), 2);
    EXPECT_EQ(controller->GetTargetCountByTeamAndAgentType(1, AgentType::DOG), 0);
    ASSERT_EQ(hunter.record->enemyTargets().size(), 1u);
    EXPECT_EQ(hunter.record->enemyTargets()[0].uniqueIdentifier, seen.record->GetUniqueID());
    // Nobody of team 1 is returned, for two reasons: Seen is too far away, and Hidden, at 10 m, is
    // inside the radius but has a negative priority.
    EXPECT_EQ(controller->GetCurrentAIsWithinRadius({1}, 11, {0, 0, 0}).size(), 0u) << "12 m is outside 11";
}

TEST_F(Registry, AParticipantThatIsGoneIsDroppedNotRead) {
    AgentParts a = MakeAgent("A", {0, 0, 10}, 1, {0});
    MakeAgent("B", {0, 0, 11}, 1, {0});
    // The record goes without unregistering (its object stays).
    a.record->OnApplicationQuit();
    engine::Destroy(a.record);
    Frames(1);
    EXPECT_EQ(controller->GetTargetCountByTeam(1), 1);
    controller->CreateSound({0, 0, 10}, 5, {1});
    controller->UpdateAllEnemiesEnemyLists();
    EXPECT_EQ(controller->GetCurrentTargets().size(), 2u) << "the player and B";
}

// Participants on the same teams share one enemy list per walk of the registry: a participant on
// other teams gets its own, and a priority changed by a participant's update during the walk
// reaches the lists of the participants after it.
TEST_F(Registry, EnemyListsFollowEachParticipantsTeamsAndChangesMadeDuringTheWalk) {
    // Runs a callback in the middle of a registry walk. It is moved out of the member before the
    // call, so it runs once even if it leads to another engagement.
    struct Trigger : FakeBaseScript {
        std::function<void()> onEngage;
        void StartEngage() override {
            FakeBaseScript::StartEngage();
            if (auto f = std::exchange(onEngage, nullptr)) f();
        }
    };
    auto searcher = [](AgentParts& p) { p.brain->idleBehaviour = IdleBehaviour::Search; };
    // This agent's record gets a second brain in place of the one MakeAgent made, so the callback
    // has to be set through the record; first.brain is not the one it talks to.
    AgentParts first = MakeAgent("First", {0, 0, 5}, 1, {0}, [&](AgentParts& p) {
        auto* brain = p.go->AddComponent<Trigger>();
        brain->idleBehaviour = IdleBehaviour::Search;
        p.record->myAIBaseScript_ = brain;
    });
    AgentParts second = MakeAgent("Second", {0, 0, 6}, 1, {0}, searcher);
    AgentParts other = MakeAgent("Other", {0, 0, 7}, 3, {1});
    AgentParts both = MakeAgent("Both", {0, 0, 8}, 1, {0, 3}, searcher);
    auto ids = [](const TargetScript* r) {
        std::vector<int> out;
        for (const Target& t : r->enemyTargets()) out.push_back(t.uniqueIdentifier);
        return out;
    };
    const int playerID = playerRecord->GetUniqueID(), otherID = other.record->GetUniqueID();
    EXPECT_EQ(ids(first.record), std::vector<int>{playerID});
    EXPECT_EQ(ids(second.record), std::vector<int>{playerID});
    EXPECT_EQ(ids(other.record), (std::vector<int>{first.record->GetUniqueID(), second.record->GetUniqueID(),
                                                   both.record->GetUniqueID()}));
    EXPECT_EQ(ids(both.record), (std::vector<int>{playerID, otherID}));

    // The first one notices the player again in the next walk and hides the player meanwhile.
    first.record->ForgetAllTarget();
    static_cast<Trigger*>(first.record->myAIBaseScript())->onEngage = [&] {
        playerRecord->SetTargetPriority(-1);
    };
    // First's turn hides the player after First got its list. Second fights the same teams, so a
    // list shared unchanged would still hold the player; it has to be made again.
    controller->UpdateAllEnemiesEnemyLists();
    EXPECT_EQ(ids(first.record), std::vector<int>{playerID}) << "its list was made before the change";
    EXPECT_TRUE(ids(second.record).empty());
    EXPECT_EQ(ids(both.record), std::vector<int>{otherID});
}

// A registration or removal hands a new list (and with it a new target choice) only to the
// participants whose enemies it changed, and the lists all hold what a walk of every participant
// would give them; a priority changed or a participant's enemy teams changed since hand it one at
// the next change, UpdateAllEnemiesEnemyLists every one.
TEST_F(Registry, ChangesHandNewListsOnlyToTheParticipantsTheyTouch) {
    AgentParts a = MakeAgent("A", {0, 0, 10}, 1, {0});
    AgentParts b = MakeAgent("B", {5, 0, 10}, 3, {1});
    AgentParts c = MakeAgent("C", {-5, 0, 10}, 1, {0, 3});
    const std::pair<const char*, AgentParts*> agents[] = {{"A", &a}, {"B", &b}, {"C", &c}};
    // A new list leads to a target choice, and a choice ends in one of these two calls, so a
    // higher sum shows that a list was handed over.
    auto choices = [](const AgentParts& p) {
        return p.brain->log.Count("SetMyTarget") + p.brain->log.Count("RemoveMyTarget");
    };
    // Gives the letters of the agents that got a list during the change, such as AC, and compares
    // each held list, order included, with one asked for afresh.
    auto handed = [&](const std::function<void()>& change) {
        std::vector<int> before;
        for (const auto& [name, p] : agents) before.push_back(choices(*p));
        change();
        std::string out;
        for (size_t i = 0; i < std::size(agents); ++i)
            if (choices(*agents[i].second) != before[i]) out += agents[i].first;
        for (const auto& [name, p] : agents) {
            std::vector<int> held, full;
            for (const Target& t : p->record->enemyTargets()) held.push_back(t.uniqueIdentifier);
            for (const Target& t : controller->GetCurrentTargetsWithIDs(p->record->GetEnemyTeamIDs()))
                full.push_back(t.uniqueIdentifier);
            EXPECT_EQ(held, full) << name << "'s list";
        }
        return out;
    };
    AgentParts added, gone;
    // The cases run in order on the same registry and build on each other; if one is moved or left
    // out, the later ones may expect something else.
    const struct {
        const char* what;
        std::function<void()> change;
        const char* expected;
    } cases[] = {
        {"an agent of team 1",
         [&] {
             added = MakeAgent("D", {0, 0, 20}, 1, {0});
         },
         "B"},
        {"one of team 3",
         [&] {
             MakeAgent("E", {0, 0, 21}, 3, {});
         },
         "C"},
        {"an ally of the player",
         [&] {
             MakeAgent("F", {0, 0, 22}, 0, {});
         },
         "AC"},
        {"a team nobody fights",
         [&] {
             // Team 7 is in nobody's enemy list. Registering more of it later serves as a change
             // that touches no one by itself and brings out what was still pending.
             MakeAgent("G", {0, 0, 23}, 7, {});
         },
         ""},
        {"team 1's removed", [&] { controller->RemoveTargetFromTargetList(added.record->GetUniqueID()); },
         "B"},
        {"a priority changed, then a registration",
         [&] {
             // The new priority waits for the registration after it, which then hands lists to all
             // three, even to B, which does not fight the player's team.
             playerRecord->SetTargetPriority(2);
             MakeAgent("H", {0, 0, 24}, 7, {});
         },
         "ABC"},
        {"A's enemies changed, then a registration",
         [&] {
             // Written straight to the field, so it takes effect at the next registration. From
             // here on A fights team 3 and no longer the player, which is why the next agent of
             // team 3 touches A as well as C.
             a.record->enemyTeamsIDs = {3};
             MakeAgent("I", {0, 0, 25}, 7, {});
         },
         "A"},
        {"one of team 3 again",
         [&] {
             gone = MakeAgent("J", {0, 0, 26}, 3, {});
         },
         "AC"},
        {"that one gone unregistered, then a registration",
         [&] {
             // J goes without unregistering, as in the earlier test with a destroyed record; at
             // K's registration its entry is dropped and those who fight team 3 get new lists.
             gone.record->OnApplicationQuit();
             engine::DestroyImmediate(gone.go);
             MakeAgent("K", {0, 0, 27}, 7, {});
         },
         "AC"},
        {"every list asked for", [&] { controller->UpdateAllEnemiesEnemyLists(); }, "ABC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(handed(c.change), c.expected);
    }
}

TEST_F(Registry, NoiseReachesWithinItsRadiusAndOnlyActiveAgentsOfItsTeams) {
    AgentParts near = MakeAgent("Near", {0, 0, 4.9f}, 1, {0});
    AgentParts edge = MakeAgent("Edge", {5, 0, 0}, 1, {0});
    AgentParts asleep = MakeAgent("Inactive", {0, 0, 1}, 1, {0});
    AgentParts other = MakeAgent("Other", {1, 0, 0}, 3, {0});
    asleep.go->SetActive(false);
    controller->CreateSound(Vector3::zero, 5, {1});
    // Each of the other three misses by one condition: Edge by distance, since 5 is not less than
    // 5, Inactive by its switched-off object, Other by its team.
    EXPECT_EQ(near.brain->log.Count("HearSound"), 1);
    EXPECT_EQ(edge.brain->log.Count("HearSound"), 0) << "exactly 5 away";
    EXPECT_EQ(asleep.brain->log.Count("HearSound"), 0);
    EXPECT_EQ(other.brain->log.Count("HearSound"), 0) << "not one of the teams";
}

// A sound to some teams walks only theirs, yet reaches whom a walk of the whole registry did: in
// registry order across teams, twice for a team listed twice, only active ones, strictly inside the
// radius; a participant that registers while the sound is heard hears the next one, one removed
// hears none.
TEST_F(Registry, SoundsToTeamsReachTheSameListenersInRegistryOrder) {
    std::vector<std::string> heard;
    // Writes its name down when it hears something, in a journal shared by all listeners, so the
    // order shows too. The callback is cleared before it runs and so fires once.
    struct Listener : FakeTargetScript {
        std::vector<std::string>* journal = nullptr;
        std::function<void()> onHear;
        void HearSound(Vector3) override {
            journal->push_back(name());
            if (auto f = std::exchange(onHear, nullptr)) f();
        }
    };
    auto listen = [&](const char* name, int team, Vector3 at) {
        auto* l = GameObject::Create(name)->AddComponent<Listener>();
        l->journal = &heard;
        l->teamID = team;
        l->transform()->SetPosition(at);
        l->uniqueID = controller->AddTarget(team, l->transform(), l);
        return l;
    };
    // Distances from the sound: A 1 m, B 2 m, C exactly 5 m and so outside, D 4.9 m, E 0 m; F is 1
    // m away but inactive.
    Listener* a = listen("A", 1, {1, 0, 0});
    listen("B", 3, {0, 2, 0});
    listen("C", 1, {0, 0, 5});
    listen("D", 3, {0, 0, -4.9f});
    listen("E", 2, {0, 0, 0});
    listen("F", 1, {0, 1, 0})->gameObject()->SetActive(false);
    using V = std::vector<std::string>;
    // Asking for {3, 1} still gives A, B, D, the order of registration. An empty list reaches
    // nobody, unlike the call without a list further down, which reaches every team.
    const struct {
        std::vector<int> teams;
        V expected;
    } cases[] = {
        {{1}, {"A"}}, {{3}, {"B", "D"}}, {{3, 1}, {"A", "B", "D"}}, {{1, 3, 1}, {"A", "A", "B", "D"}},
        {{}, {}},     {{7}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.teams));
        heard.clear();
        controller->CreateSound(Vector3::zero, 5, c.teams);
        EXPECT_EQ(heard, c.expected);
    }
    heard.clear();
    controller->CreateSound(Vector3::zero, 5);
    EXPECT_EQ(heard, (V{"A", "B", "D", "E", "F"})) << "every team, inactive ones too";

    Listener* g = nullptr;
    // A registers G while the controller is still walking its listeners, so the registry grows
    // during the walk; G stands 1 m away and would hear the sound if the walk picked it up.
    a->onHear = [&] { g = listen("G", 1, {0, 0, 1}); };
    heard.clear();
    controller->CreateSound(Vector3::zero, 5, {1});
    EXPECT_EQ(heard, V{"A"});
    heard.clear();
    controller->CreateSound(Vector3::zero, 5, {1});
    EXPECT_EQ(heard, (V{"A", "G"}));
    controller->RemoveTargetFromTargetList(a->uniqueID);
    heard.clear();
    controller->CreateSound(Vector3::zero, 5, {1});
    EXPECT_EQ(heard, V{"G"});
    ASSERT_NE(g, nullptr);
}

TEST_F(Registry, DynamicCoverSpotsWithinThreeMetresAreTheSame) {
    controller->AddACoverSpot({0, 0, 0});
    EXPECT_TRUE(controller->isDynamicCoverSpotCurrentlyUsed({2.9f, 0, 0}));
    EXPECT_FALSE(controller->isDynamicCoverSpotCurrentlyUsed({3, 0, 0}));
    controller->RemoveACoverSpot({0, 0, 0});
    EXPECT_FALSE(controller->isDynamicCoverSpotCurrentlyUsed({0, 0, 0}));
}

TEST_F(Registry, ReplacementAtRegistrationChangesTheSightTestLaterOnesDoNot) {
    controller->ShouldReplaceAISetting = true;
    controller->ReplaceFOVAngle = 60;
    controller->ReplaceLOSRange = 20;
    controller->ReplaceCombatBehaviour = AIType::Hold;
    // Made after the settings above, since they are applied when an agent registers. The sight
    // test uses half the field of view: 60 gives 30 to each side.
    AgentParts a = MakeAgent("A", {0, 0, 10}, 1, {0});
    EXPECT_EQ(a.brain->log.Last("ChangeBehaviour"), "ChangeBehaviour(Hold, Custom)");
    EXPECT_FLOAT_EQ(a.record->effectiveFOV(), 30);
    EXPECT_FLOAT_EQ(a.record->RangeLOS, 20);
    controller->ReplaceFOVAngle = 100;
    controller->ReplaceAllAISetting();
    EXPECT_FLOAT_EQ(a.record->myFieldOfView, 100);
    // The later replacement reaches the stored field of view but not the half angle, which is
    // still 30 from 60 rather than 50 from 100.
    EXPECT_FLOAT_EQ(a.record->effectiveFOV(), 30);
}

TEST_F(Registry, NamedCoverGroupsAreFoundBelowTheControllerAndKept) {
    GameObject* group = GameObject::Create("GroupA");
    group->transform()->SetParent(controller->transform(), false);
    group->SetActive(false);
    EXPECT_EQ(controller->GetCoverNodeGroupObject("GroupA"), group) << "inactive ones too";
    EXPECT_EQ(controller->GetCoverNodeGroupObject("Nowhere"), nullptr);
    EXPECT_EQ(controller->GetCoverNodeGroupObject(""), nullptr);
}

class Perception : public DamageFixture {
protected:
    // An agent at the origin facing +z with an enemy of team 3 (no brain of its own) placed at `at`.
    AgentParts Watcher(int fov = 130) {
        return MakeAgent("Watcher", {0, 0, 0}, 1, {3},
                         [fov](AgentParts& p) { p.record->myFieldOfView = float(fov); });
    }
    // A bare record without brain or health, set up while inactive so that team and priority are
    // in place when it registers. A sound distance of 0 keeps its own noises out of the tests.
    TargetScript* Enemy(const char* name, Vector3 at, float priority = 1) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        go->transform()->SetPosition(at);
        auto* record = go->AddComponent<TargetScript>();
        record->myTeamID_ = 3;
        record->targetPriority_ = priority;
        record->MakeSoundDistance = 0;
        go->SetActive(true);
        return record;
    }
    // The registry's entry of `e` as `watcher` last received it.
    static Target EntryOf(const TargetScript* watcher, const TargetScript* e) {
        for (const Target& t : watcher->enemyTargets())
            if (t.uniqueIdentifier == e->GetUniqueID()) return t;
        return {};
    }
    // 0 degrees is straight ahead along +z and positive angles turn towards +x: Dir(90, 10) is
    // (10, 0, 0).
    static Vector3 Dir(float degrees, float distance) {
        const float r = degrees * engine::Mathf::Deg2Rad;
        return {distance * std::sin(r), 0, distance * std::cos(r)};
    }
};

TEST_F(Perception, SightByRangeAngleAndWalls) {
    struct Case {
        const char* what;
        Vector3 at;
        bool wall;
        bool seen;
    };
    // A field of 130 degrees gives 65 to each side. That edge is outside, while the range's edge
    // of 100 m is inside.
    const Case cases[] = {
        {"100 m ahead", {0, 0, 100}, false, true},         {"100.1 m ahead", {0, 0, 100.1f}, false, false},
        {"64.9 degrees off", Dir(64.9f, 20), false, true}, {"65 degrees off", Dir(65, 20), false, false},
        {"behind a wall", {0, 0, 20}, true, false},
    };
    for (const Case& c : cases) {
        AgentParts w = Watcher();
        GameObject* wall = c.wall ? MakeWall({0, 0, 10}, {4, 4, 0.5f}) : nullptr;
        TargetScript* e = Enemy("Enemy", c.at);
        w.record->CheckForLOSAwareness(false);
        EXPECT_EQ(!w.record->listOfCurrentlyNoticedTargets().empty(), c.seen) << c.what;
        EXPECT_EQ(w.brain->log.Called("StartEngage"), c.seen) << c.what;
        engine::DestroyImmediate(e->gameObject());
        engine::DestroyImmediate(w.go);
        if (wall) engine::DestroyImmediate(wall);
    }
}

// The same line asked again answers for the world as it stands: a wall of the sight mask moved
// into it or out of it, or the enemy moved, counts at once; a box on another layer never does.
TEST_F(Perception, TheSameSightLineAskedAgainFollowsWhatMoved) {
    AgentParts w = Watcher();
    TargetScript* e = Enemy("Enemy", {0, 0, 20});
    GameObject* wall = MakeWall({30, 0, 10}, {4, 4, 0.5f});
    GameObject* box = GameObject::Create("Box");
    box->AddComponent<engine::BoxCollider>()->size = {4, 4, 0.5f};
    box->transform()->SetPosition({-30, 0, 10});
    // The rows run in order on one scene, so an answer wrongly kept from the row before would
    // show. The enemy at (30, 0, 30) is 45 degrees off and 42 m away, inside both limits, so only
    // the wall at (25, 0, 25) on that line hides it.
    const struct {
        const char* what;
        Vector3 wallAt, boxAt, enemyAt;
        bool seen;
    } cases[] = {
        {"clear", {30, 0, 10}, {-30, 0, 10}, {0, 0, 20}, true},
        {"asked again", {30, 0, 10}, {-30, 0, 10}, {0, 0, 20}, true},
        {"wall moved in", {0, 0, 10}, {-30, 0, 10}, {0, 0, 20}, false},
        {"wall moved out", {30, 0, 10}, {-30, 0, 10}, {0, 0, 20}, true},
        {"box of another layer in", {30, 0, 10}, {0, 0, 10}, {0, 0, 20}, true},
        {"enemy behind the wall", {25, 0, 25}, {0, 0, 10}, {30, 0, 30}, false},
        {"enemy back", {25, 0, 25}, {0, 0, 10}, {0, 0, 20}, true},
    };
    for (const auto& c : cases) {
        wall->transform()->SetPosition(c.wallAt);
        box->transform()->SetPosition(c.boxAt);
        e->transform()->SetPosition(c.enemyAt);
        // Without forgetting, a target noticed in an earlier row could pass for a new sighting.
        w.record->ForgetAllTarget();
        w.record->CheckForLOSAwareness(false);
        EXPECT_EQ(!w.record->listOfCurrentlyNoticedTargets().empty(), c.seen) << c.what;
    }
}

TEST_F(Perception, ASearchingAgentNoticesBehindWallsWithinRange) {
    MakeWall({0, 0, 10}, {4, 4, 0.5f});
    AgentParts w = MakeAgent("Searcher", {0, 0, 0}, 1, {3},
                             [](AgentParts& p) { p.brain->idleBehaviour = IdleBehaviour::Search; });
    // No sight check is asked for: registering the enemy updates the agent's list, and for a
    // searching agent that is enough to notice even what is behind its back.
    Enemy("Behind", {0, 0, -20});
    EXPECT_EQ(w.record->listOfCurrentlyNoticedTargets().size(), 1u)
        << "the registry's update looks all round";
}

TEST_F(Perception, TargetChoiceAmongThreeEnemies) {
    struct Case {
        const char* what;
        float priorities[3];
        bool hidden[3];
        int chosen;
    };
    // The enemies stand at 10, 12 and 14 m, noticed in that order.
    const Case cases[] = {
        {"nearest visible", {1, 1, 1}, {false, false, false}, 0},
        {"scores 100, 72, 196: the second", {1, 2, 1}, {false, false, false}, 1},
        {"the one visible beats nearer hidden ones", {1, 1, 1}, {true, true, false}, 2},
        {"all hidden: the last one", {1, 1, 1}, {true, true, true}, 2},
        {"priority 0 counts as hidden", {0, 1, 1}, {false, true, true}, 2},
    };
    // The score is the squared distance divided by the priority, and the lowest wins: 10 x 10 / 1
    // = 100, 12 x 12 / 2 = 72, 14 x 14 / 1 = 196. A visible enemy beats nearer hidden ones. If
    // none counts as visible, the last one noticed is chosen, and an enemy of priority 0 does not
    // count even in plain view.
    for (const Case& c : cases) {
        AgentParts w = Watcher();
        std::vector<TargetScript*> enemies;
        std::vector<GameObject*> walls;
        for (int i = 0; i < 3; ++i) {
            const Vector3 at = Dir(-20.f + 20.f * i, 10.f + 2.f * i);
            if (c.hidden[i]) walls.push_back(MakeWall(at * 0.5f, {1, 4, 1}));
            enemies.push_back(Enemy("Enemy", at, c.priorities[i]));
        }
        // Noticed by hand, since a sight check would leave out the hidden ones; the order decides
        // who is last.
        for (TargetScript* e : enemies) w.record->NoticeATarget(EntryOf(w.record, e));
        ASSERT_EQ(w.record->listOfCurrentlyNoticedTargets().size(), 3u) << c.what;
        w.record->ChooseTarget();
        ASSERT_NE(w.record->currentEnemyTarget(), nullptr) << c.what;
        EXPECT_EQ(w.record->currentEnemyTarget()->uniqueIdentifier, enemies[c.chosen]->GetUniqueID())
            << c.what;
        EXPECT_EQ(w.brain->target.get(), enemies[c.chosen]->transform()) << c.what;
        for (TargetScript* e : enemies) engine::DestroyImmediate(e->gameObject());
        for (GameObject* wall : walls) engine::DestroyImmediate(wall);
        engine::DestroyImmediate(w.go);
    }
}

TEST_F(Perception, ASearchingAgentFollowsARandomEnemyButNeverTheLast) {
    AgentParts w = MakeAgent("Searcher", {0, 0, 0}, 1, {3}, [](AgentParts& p) {
        p.brain->idleBehaviour = IdleBehaviour::Search;
        p.record->RangeLOS = 1;  // sees nothing
        p.record->shouldReactToNewSound = false;
    });
    std::vector<TargetScript*> enemies = {Enemy("E1", {0, 0, 10}), Enemy("E2", {0, 0, 20}),
                                          Enemy("E3", {0, 0, 30})};
    std::set<int> picked;
    // With nothing noticed, the choice is random among the listed enemies except the last. If both
    // remaining picks are equally likely, 40 draws miss one of them with a chance of about 2 in
    // 2^40.
    for (int i = 0; i < 40; ++i) {
        w.record->ChooseTarget();
        ASSERT_NE(w.record->currentEnemyTarget(), nullptr);
        picked.insert(w.record->currentEnemyTarget()->uniqueIdentifier);
    }
    EXPECT_EQ(picked, (std::set<int>{enemies[0]->GetUniqueID(), enemies[1]->GetUniqueID()}));
    EXPECT_FALSE(w.record->engaging()) << "a random pick does not engage";
}

TEST_F(Perception, AnEnemyThatGetsAwayIsForgotten) {
    AgentParts w = Watcher();
    TargetScript* runner = Enemy("Runner", {0, 0, 10});
    TargetScript* stayer = Enemy("Stayer", {0, 0, 15});
    w.record->CheckForLOSAwareness(true);
    ASSERT_EQ(w.record->listOfCurrentlyNoticedTargets().size(), 2u);
    MakeWall({0, 0, 5}, {20, 20, 0.5f});
    // Moved from the 10 m where it was seen to 46.5 m, with the new wall across the view: it is
    // out of sight and 36.5 m off its last known place. Stayer has not moved and so remains
    // noticed.
    runner->transform()->SetPosition({0, 0, 46.5f});
    w.record->ChooseTarget();
    EXPECT_EQ(w.record->listOfCurrentlyNoticedTargets().size(), 1u) << "36.5 m from where it was last seen";
    EXPECT_EQ(w.record->targetIDs().size(), 2u) << "its number stays while another is noticed";
    w.record->CheckForLOSAwareness(true);
    EXPECT_EQ(w.record->listOfCurrentlyNoticedTargets().size(), 1u) << "not noticed again";
    // 45 m from its last known place, and the only one left: once it is forgotten, the numbers are
    // cleared and the engagement ends.
    stayer->transform()->SetPosition({0, 0, 60});
    w.record->ChooseTarget();
    EXPECT_TRUE(w.record->targetIDs().empty());
    EXPECT_FALSE(w.record->engaging());
    EXPECT_TRUE(w.brain->log.Called("EndEngage"));
}

TEST_F(Perception, HearingAShotWithinItsRadius) {
    // The player's shot is heard by its enemies within the weapon's noise radius of 30 m.
    AgentParts near = MakeAgent("Near", {0, 0, 29}, 1, {0});
    AgentParts far = MakeAgent("Far", {0, 0, 31}, 1, {0});
    controller->CreateSound(player->transform()->position(), 30, playerRecord->GetEnemyTeamIDs());
    EXPECT_EQ(near.brain->log.Last("HearSound"), "HearSound((0.0, 0.0, 0.0))");
    EXPECT_EQ(near.brain->log.Count("SetAlertSpeed()"), 1);
    EXPECT_FALSE(far.brain->log.Called("HearSound"));
}

TEST_F(Perception, SoundsAreIgnoredWhileEngagingAndForFifteenSecondsAfterOne) {
    AgentParts a = MakeAgent("A", {0, 0, 10}, 1, {});
    controller->CreateSound(Vector3::zero, 30, {1});
    controller->CreateSound(Vector3::zero, 30, {1});
    EXPECT_EQ(a.brain->log.Count("HearSound"), 1);
    Seconds(14.8);
    // This sound is ignored and does not start the 15 s anew; otherwise the one after waking, at
    // 15.2 s, would be ignored too.
    controller->CreateSound(Vector3::zero, 30, {1});
    EXPECT_EQ(a.brain->log.Count("HearSound"), 1);
    Seconds(0.4);
    a.brain->engaging = true;
    controller->CreateSound(Vector3::zero, 30, {1});
    EXPECT_EQ(a.brain->log.Count("HearSound"), 1) << "engaging";
    a.brain->engaging = false;
    a.record->setBlind(true);
    controller->CreateSound(Vector3::zero, 30, {1});
    EXPECT_EQ(a.brain->log.Count("HearSound"), 1) << "asleep";
    a.record->SetAIWakeUp();
    controller->CreateSound(Vector3::zero, 30, {1});
    EXPECT_EQ(a.brain->log.Count("HearSound"), 2);
}

TEST_F(Perception, AnAgentWithoutFieldOfViewForgetsAHitOneSecondLater) {
    AgentParts a = MakeAgent("A", {0, 0, 10}, 1, {0}, [](AgentParts& p) { p.record->myFieldOfView = 0; });
    // With a field of view of 0 the agent cannot see the shooter again, so the target noticed
    // through the hit is lost after 1 s, between the checks at 0.9 s and 1.1 s.
    a.health->Damage(DamageInfo(10, 0, DamageType::GUN, nullptr, false));
    EXPECT_TRUE(a.record->engaging()) << "a hit looks all round";
    Seconds(0.9);
    EXPECT_TRUE(a.record->engaging());
    Seconds(0.2);
    EXPECT_FALSE(a.record->engaging());
    EXPECT_TRUE(a.record->listOfCurrentlyNoticedTargets().empty());
}

TEST_F(Perception, FootstepsAreHeardButNotThroughTheGoggles) {
    // It has no enemy teams, so it does not start to engage the player, which would keep it from
    // hearing.
    AgentParts a = MakeAgent("A", {0, 0, 3}, 1, {});
    playerRecord->MakeSoundDistance = 5;
    Frames(4);
    EXPECT_EQ(a.brain->log.Count("HearSound"), 1) << "the player's first step, then deaf for a while";
    player->usingKinhHongNgoai = true;
    // Set by hand instead of waiting out the 15 s, so that usingKinhHongNgoai is what silences the
    // steps. As no sound is heard meanwhile, the agent is still ready to react when that goes off
    // again, and the next step counts.
    a.record->shouldReactToNewSound = true;
    Frames(10);
    EXPECT_EQ(a.brain->log.Count("HearSound"), 1);
    player->usingKinhHongNgoai = false;
    Frames(4);
    EXPECT_EQ(a.brain->log.Count("HearSound"), 2);
}

}  // namespace
}  // namespace game
