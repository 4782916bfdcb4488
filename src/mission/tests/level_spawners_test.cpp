// Spawners: requests, pauses and the off-screen hold of the enemy spawner, its corpses, the
// anything-spawners' delays, caps and weights, and the group spawners' waves, bags and caps on the
// living, against a recording registry of the living enemies.
#include <gtest/gtest.h>

#include <set>

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/Camera.h"
#include "mission/level/AISpawner.h"
#include "mission/level/GroupSpawners.h"
#include "mission/tests/level_support.h"

namespace game {
namespace {

using namespace engine;
using namespace game::testing;
using leveltest::LevelScene;

// Sends requests, pauses and frames to each kind of spawner and counts the objects that then exist
// in the scene. The fixture registers three prefab templates and puts a recording fake in place of
// the registry of living enemies. SyncRegistry refills that fake from the soldiers in the scene,
// and LiveFrames does so before each frame, so a test of a cap on the living must advance with
// LiveFrames; plain Frames would leave the registry stale. Lengths given in frames assume 30
// frames per second.
constexpr const char* kSoldier = R"({"prefab": {"name": "Soldier", "scale": [1, 2, 1], "components": [
  {"type": "FakeBaseScript"}, {"type": "FakeHealthScript"}, {"type": "FakeTargetScript", "fields": {"teamID": 1}},
  {"type": "FakeAIDrop", "fields": {"weaponName": 15, "dropAmmo": 30}}]}})";
// Gravity is off, so falling adds nothing to a crate's speed and the push from the spawner can be
// measured.
constexpr const char* kCrate = R"({"prefab": {"name": "Crate", "components": [{"type": "BoxCollider"},
  {"type": "Rigidbody", "fields": {"useGravity": false}}]}})";
constexpr const char* kBarrel = R"({"prefab": {"name": "Barrel"}})";

class Spawners : public LevelScene {
protected:
    // Built with the fixture, so it is in the scene before any spawner runs. The swarm and
    // civilian tests hand it over explicitly, while the patrol test assigns nothing and relies on
    // its presence.
    FakeControllerScript* registry = GameObject::Create("AIController")->AddComponent<FakeControllerScript>();

    // The test framework builds a fresh fixture for each test, so the templates are registered
    // before any body calls Template.
    Spawners() {
        Resources::RegisterTemplate("LevelTest/Soldier", kSoldier);
        Resources::RegisterTemplate("LevelTest/Crate", kCrate);
        Resources::RegisterTemplate("LevelTest/Barrel", kBarrel);
    }

    static GameObject* Template(const char* path) { return Resources::Load<GameObject>(path); }

    // Snapping to the navigation mesh is turned off because the fixture has no mesh. A test that
    // loads a floor turns it back on.
    AISpawner* MakeSpawner(const char* name, const Vector3& at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* s = go->AddComponent<AISpawner>();
        s->SetAIPrefabs(Template("LevelTest/Soldier"));
        s->shouldSpawnOnNavMeshAlways = false;
        return s;
    }

    // Every living soldier registered with the registry as a target of team 1 (as its perception
    // record would do), and its agent kind.
    std::vector<FakeBaseScript*> Soldiers() const { return FindObjectsOfType<FakeBaseScript>(); }
    void SyncRegistry() {
        // Starting from an empty list drops destroyed soldiers and prevents duplicates when the
        // sync runs again.
        registry->targets.clear();
        for (FakeBaseScript* b : Soldiers()) {
            auto* record = b->GetComponent<FakeTargetScript>();
            // The link to the brain gives users of a record access to the agent kind, which the
            // swarm's cap check needs.
            record->brain = b;
            registry->AddTarget(1, b->transform(), record);
        }
    }
    // Frames with the registry kept up to date before each.
    void LiveFrames(int n) {
        // The sync comes before the frame, so a soldier made during a frame enters the registry at
        // the start of the next one.
        for (int i = 0; i < n; ++i) {
            SyncRegistry();
            Frames(1);
        }
    }
};

// A running spawner makes the enemy inside the Spawn call. A paused one only counts requests and,
// once released, works them off one per frame.
TEST_F(Spawners, RequestsWhilePausedComeOutOnePerFrameAfterTheUnpause) {
    AISpawner* spawner = MakeSpawner("Spawner", Vector3(3, 0, 3));
    Frames(1);
    struct Case {
        const char* what;
        bool paused;
        std::vector<int> perFrame;  // soldiers after each frame once released
    };
    // Running, all three exist at once and stay at 3. Paused, the count climbs 1, 2, 3, and the
    // repeated 3 shows that the queue is empty and gives no fourth.
    for (Case c : {Case{"running", false, {3, 3}}, Case{"paused", true, {1, 2, 3, 3}}}) {
        for (FakeBaseScript* b : Soldiers()) Destroy(b->gameObject());
        // This frame lets the destruction of the last case's soldiers take effect, so they are not
        // counted again.
        Frames(1);
        spawner->IsPaused = c.paused;
        for (int i = 0; i < 3; ++i) spawner->Spawn();
        // Checked before any frame runs, which separates an immediate spawn from a deferred one.
        EXPECT_EQ(Soldiers().size(), c.paused ? 0u : 3u) << c.what;
        if (c.paused) {
            Frames(5);
            EXPECT_EQ(spawner->SpawnCountWhenPause, 3);
            EXPECT_TRUE(Soldiers().empty()) << "held while paused";
            spawner->UnPause();
        }
        for (int expected : c.perFrame) {
            Frames(1);
            EXPECT_EQ(static_cast<int>(Soldiers().size()), expected) << c.what;
        }
    }
    // The template's scale of 1, 2, 1 is uneven, so a spawn that reset the scale to 1 would show
    // here.
    GameObject* one = Soldiers().front()->gameObject();
    EXPECT_EQ(one->transform()->position(), Vector3(3, 0, 3));
    EXPECT_EQ(one->transform()->localScale(), Vector3(1, 2, 1)) << "the template's scale";
}

// The camera is at the origin and looks along +z at a spawner 10 m away. The enemy may appear once
// both tested points above the spawn position, at 0.7 m and 1.5 m, are hidden or out of view.
TEST_F(Spawners, OffScreenSpawnWaitsUntilLevelGeometryHidesBothPoints) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->AddComponent<Camera>();
    AISpawner* spawner = MakeSpawner("Spawner", Vector3(0, 0, 10));
    spawner->CheckOffScreenWhenSpawn = true;
    // The walls stand at z = 5, halfway to the spawner, so a sight line crosses them at half the
    // height of its target. They are put on the level parts layer to count as level geometry.
    auto wall = [](const char* name, float y, float height) {
        GameObject* w = GameObject::Create(name);
        w->SetLayer(LayerMask::NameToLayer(names::kLayerLevelParts));
        w->transform()->SetPosition(Vector3(0, y, 5));
        w->AddComponent<BoxCollider>()->size = Vector3(4, height, 0.2f);
        return w;
    };
    Frames(1);
    spawner->Spawn();
    EXPECT_TRUE(Soldiers().empty()) << "a checked spawn is always deferred";
    Frames(5);
    EXPECT_TRUE(Soldiers().empty()) << "in full view";
    // The line to 0.7 m crosses the wall plane at 0.35 and the one to 1.5 m at 0.75. This wall
    // spans 0.1 to 0.6, so it stops just the first.
    GameObject* low = wall("LowWall", 0.35f, 0.5f);  // covers the 0.7 m point's line only
    Frames(5);
    EXPECT_TRUE(Soldiers().empty()) << "one covered point is not enough";
    // This wall spans 0.65 to 0.95 and so stops the line at 0.75. With the low wall still
    // standing, both points are now covered.
    GameObject* high = wall("HighWall", 0.8f, 0.3f);  // and the 1.5 m point's
    Frames(1);
    EXPECT_EQ(Soldiers().size(), 1u) << "both points hidden";

    // Without the walls the spot is in plain view again, so the next request has to wait and the
    // count stays at 1.
    Destroy(low);
    Destroy(high);
    Frames(1);
    spawner->Spawn();
    Frames(3);
    EXPECT_EQ(Soldiers().size(), 1u);
    // Half a turn puts the spawner behind the camera. The waiting request goes through with no
    // wall involved.
    camGo->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
    Frames(1);
    EXPECT_EQ(Soldiers().size(), 2u) << "out of view once the player turns away";
}

TEST_F(Spawners, SpawnedEnemiesAreSnappedScatteredAndTakeTheSpawnersSettings) {
    // The floor box is 0.2 high and centred at -0.1, which puts its top, and so the walkable
    // surface, at height 0.
    SceneManager::RegisterScene("LevelFloor", R"({"objects": [
      {"name": "Nav", "components": [{"type": "NavMeshSettings"}]},
      {"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "NavMeshSource", "fields": {"box": [30, 0.2, 30]}}]}
    ]})");
    // Additive loading keeps the fixture's own objects, such as the player and the registry, alive
    // beside the floor.
    ASSERT_TRUE(SceneManager::LoadScene("LevelFloor", LoadSceneMode::Additive));
    ASSERT_TRUE(NavMesh::hasMesh());
    GameObject* holder = GameObject::Create("Ledge");
    // The spawner hangs 3 m above the floor, so an enemy that was not snapped would be easy to
    // tell from one that was.
    AISpawner* spawner = MakeSpawner("Spawner", Vector3(2, 3, 2));
    spawner->shouldSpawnOnNavMeshAlways = true;
    spawner->RandomRadius = 1.5f;
    spawner->ForceChild = true;
    spawner->FallPreventObj = holder;
    // The template carries 30 rounds, so finding 7 on an enemy proves the replacement.
    spawner->ReplaceDropAmmo = 7;
    spawner->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    Frames(1);
    // The scatter is random, so twenty enemies are checked and not just one.
    for (int i = 0; i < 20; ++i) {
        GameObject* enemy = spawner->SpawnAIGameObject();
        ASSERT_NE(enemy, nullptr);
        const Vector3 p = enemy->transform()->position();
        EXPECT_NEAR(p.y, 0, 0.3f) << "on the mesh, not 3 m up";
        // The radius of 1.5 gets 0.3 of slack for the snap to the mesh. Each axis is checked
        // alone, so the test does not fix the shape of the scatter area.
        EXPECT_LE(std::fabs(p.x - 2), 1.5f + 0.3f);
        EXPECT_LE(std::fabs(p.z - 2), 1.5f + 0.3f);
        EXPECT_EQ(enemy->transform()->parent(), spawner->transform());
        EXPECT_LT(Quaternion::Angle(enemy->transform()->rotation(), spawner->transform()->rotation()), 0.01f);
        EXPECT_EQ(enemy->GetComponent<FakeBaseScript>()->fallPreventObj, holder);
        EXPECT_EQ(enemy->GetComponent<FakeAIDrop>()->dropAmmo, 7);
    }
    // Its first frame preloaded the template's drop: a GRENADE_M67 is a HAND-mode weapon.
    EXPECT_EQ(player->log.Last("LoadWeapon"), "LoadWeapon(HAND, GRENADE_M67)");
    EXPECT_EQ(player->log.Last("LoadDropWeapon"), "LoadDropWeapon(HAND, GRENADE_M67)");
}

// Corpses leave the spawner's hierarchy, so the spawner has to remember them in ListCorpse to
// remove them later.
TEST_F(Spawners, CorpsesAreKeptUntilTheSpawnerClearsItsChildren) {
    AISpawner* spawner = MakeSpawner("Spawner", Vector3(0, 0, 0));
    // The calls on all children reach only enemies parented to the spawner, which this setting
    // ensures.
    spawner->ForceChild = true;
    Frames(1);
    std::vector<GameObject*> enemies;
    for (int i = 0; i < 3; ++i) enemies.push_back(spawner->SpawnAIGameObject());
    // Two die: the damage model hands their bodies to the spawner.
    for (int i = 0; i < 2; ++i) {
        GameObject* body = GameObject::Create("Body");
        body->transform()->SetParent(enemies[static_cast<std::size_t>(i)]->transform(), false);
        // Detaching while keeping the world position leaves the body at its place but under no
        // parent. From here only ListCorpse links it to the spawner.
        body->transform()->SetParent(nullptr, true);
        spawner->AddCorpse(body);
    }
    ASSERT_EQ(spawner->ListCorpse.size(), 2u);
    spawner->LyingToStandAllAIChild();
    spawner->KillAllAIChild();
    // All three enemies get exactly one call of each kind, including the two whose bodies were
    // handed over.
    for (GameObject* e : enemies) {
        EXPECT_EQ(e->GetComponent<FakeHealthScript>()->log.Count("RemoveKill"), 1);
        EXPECT_EQ(e->GetComponent<FakeBaseScript>()->log.Count("LyingToStand"), 1);
    }
    EXPECT_TRUE(spawner->ListCorpse.empty());
    // The list is empty as soon as the kill call returns, but the bodies are looked for after a
    // frame, when their destruction is complete.
    Frames(1);
    EXPECT_EQ(GameObject::Find("Body"), nullptr) << "the bodies are gone";
}

// Both timers are components on the spawner's own object and send their requests to it. Neither
// counts until it is unpaused.
TEST_F(Spawners, TimerWavesAndLoopsFireTheSpawnerBesideThem) {
    AISpawner* waves = MakeSpawner("Waves", Vector3(0, 0, 0));
    auto* timer = waves->gameObject()->AddComponent<SpawnerTimer>();
    // Each value is the wait after the spawn before it: 2 s, then almost none, then 3 s, about 5 s
    // in all.
    timer->TimeToSpawn = {2, 0, 3};
    Frames(1);
    // 3 s is longer than the first wait, so a countdown that ran while paused would already have
    // produced a soldier.
    RunFor(3);
    EXPECT_TRUE(Soldiers().empty()) << "paused until the level unpauses it";
    timer->UnPause();
    const double start = Now();
    std::vector<double> at;
    // The limit of 200 frames is about 6.7 s, enough for the 5 s schedule, and it ends the loop if
    // a spawn never comes. A time is noted whenever the number of soldiers has grown.
    for (int i = 0; i < 200 && at.size() < 3; ++i) {
        const std::size_t before = Soldiers().size();
        Frames(1);
        if (Soldiers().size() > before) at.push_back(Now() - start);
    }
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0], 2, 0.05);
    EXPECT_NEAR(at[1] - at[0], 1.0 / 30, 0.01) << "the 0 drops below 0 on the next frame";
    EXPECT_NEAR(at[2] - at[1], 3, 0.05);

    AISpawner* loop = MakeSpawner("Loop", Vector3(5, 0, 0));
    auto* looper = loop->gameObject()->AddComponent<SpawnerTimerLoop>();
    // Equal limits take the chance out of the burst size: each burst is two soldiers.
    looper->minSpawnEachTime = looper->maxSpawnEachTime = 2;
    looper->TimeBetweenEachSpawn = 1;
    Frames(1);
    // The three soldiers of the first part are still alive, so the checks below compare against
    // this base.
    const std::size_t base = Soldiers().size();
    looper->UnPause();
    Frames(1);
    EXPECT_EQ(Soldiers().size(), base + 2) << "a burst on the next frame";
    // The bursts after 1, 2 and 3 s add 3 x 2 = 6 to the first 2, which gives 8. The extra 0.05 s
    // makes sure the third is included.
    RunFor(3.05);
    EXPECT_EQ(Soldiers().size(), base + 8) << "then one every second";
    looper->Pause();
    RunFor(3);
    EXPECT_EQ(Soldiers().size(), base + 8);
}

// Each request starts its own countdown. When it runs out, the cap decides whether the object is
// made or the countdown stays in the list.
TEST_F(Spawners, AnythingSpawnerDelaysCapsAndPushes) {
    // Counts by clone name across the whole scene, so leftovers from another case would be counted
    // too.
    auto crates = [] {
        std::vector<Rigidbody*> out;
        for (Rigidbody* b : FindObjectsOfType<Rigidbody>())
            if (b->gameObject()->name() == "Crate(Clone)") out.push_back(b);
        return out;
    };
    struct Case {
        const char* what;
        int max;
        std::size_t made;  // after 2 requests, then 3 more
        std::size_t held;  // countdowns still waiting
    };
    // Two requests and then three more ask for five crates. A cap of 2 makes two and holds three
    // countdowns. 98 is the highest value that still acts as a cap and records what it made, while
    // 99 makes all five and records none.
    for (Case c : {Case{"capped at 2", 2, 2, 3}, Case{"98 still records", 98, 5, 0},
                   Case{"99 never caps", 99, 5, 0}}) {
        GameObject* go = GameObject::Create("Crates");
        go->transform()->SetPosition(Vector3(0, 5, 0));
        auto* s = go->AddComponent<AnythingSpawner>();
        s->Prefabs = Template("LevelTest/Crate");
        s->Delay = 0.5f;
        s->MaxAnythingNumber = c.max;
        s->AddForce = Vector3(0, 0, 4);
        Frames(1);
        s->Spawn();
        s->Spawn();
        // 0.4 s and then 0.2 s place the delay of 0.5 s between the two checks.
        RunFor(0.4);
        EXPECT_TRUE(crates().empty()) << "half a second of game time first";
        RunFor(0.2);
        ASSERT_EQ(crates().size(), 2u) << c.what;
        EXPECT_GT(crates().front()->velocity().z, 1.0f) << "pushed by the impulse";
        // In the capped case two crates already exist, so these three countdowns run out with no
        // room and stay in DelayTimerList.
        for (int i = 0; i < 3; ++i) s->Spawn();
        RunFor(1);
        EXPECT_EQ(crates().size(), c.made) << c.what;
        EXPECT_EQ(s->DelayTimerList.size(), c.held) << "countdowns held while capped: " << c.what;
        EXPECT_EQ(s->ListSpawnedObj.size(), c.max <= 98 ? c.made : 0u) << "only a cap records: " << c.what;
        if (c.max == 2) {
            // This frees one place for three expired countdowns. One makes a crate and the other
            // two are discarded, so a later loss would not be made good from old requests.
            Destroy(crates().front()->gameObject());
            RunFor(1);
            EXPECT_EQ(crates().size(), 2u) << "one destroyed, one more made";
            EXPECT_TRUE(s->DelayTimerList.empty())
                << "the held countdowns ran out together: the excess is dropped";
        }
        // Crates and spawner are removed and a frame is run, because the next case expects to
        // start with no crates at all.
        for (auto* b : crates()) Destroy(b->gameObject());
        Destroy(go);
        Frames(1);
    }
}

// With no delay a request is met inside the call, but a pause still holds it back until the first
// frame after UnPause.
TEST_F(Spawners, ZeroDelayWhilePausedWaitsForTheUnpause) {
    GameObject* go = GameObject::Create("Barrels");
    auto* s = go->AddComponent<AnythingSpawner>();
    s->Prefabs = Template("LevelTest/Barrel");
    Frames(1);
    s->Spawn();
    EXPECT_NE(GameObject::Find("Barrel(Clone)"), nullptr) << "Delay 0: at once";
    // The first barrel has to be gone before the paused request, or Find would return it and hide
    // the result.
    Destroy(GameObject::Find("Barrel(Clone)"));
    Frames(1);
    s->Pause();
    s->Spawn();
    Frames(5);
    EXPECT_EQ(GameObject::Find("Barrel(Clone)"), nullptr);
    s->UnPause();
    Frames(1);
    EXPECT_NE(GameObject::Find("Barrel(Clone)"), nullptr) << "on the first frame after the unpause";
}

// A weight of 0 rules a template out. When the weights do not match the templates in number, or
// are all 0, every template must remain possible.
TEST_F(Spawners, WeightsDecideTheTemplate) {
    struct Case {
        const char* what;
        std::vector<int> weights;
        std::vector<bool> possible;  // per template
    };
    for (Case c : {Case{"0, 1, 1", {0, 1, 1}, {false, true, true}},
                   Case{"two weights for three", {1, 1}, {true, true, true}},
                   Case{"all 0", {0, 0, 0}, {true, true, true}}}) {
        // ChooseIndex is called directly, so nothing is spawned and no frame is needed.
        auto* s = GameObject::Create("Multi")->AddComponent<MutilAnythingSpawner>();
        s->Prefabs = {Template("LevelTest/Barrel"), Template("LevelTest/Crate"),
                      Template("LevelTest/Soldier")};
        s->XacSuat = c.weights;
        std::vector<int> seen(3, 0);
        // With three equally likely templates each expects about 200 of the 600 draws, and with
        // two about 300. The limit of 120 is far below both, so chance will not fail the test.
        for (int i = 0; i < 600; ++i) ++seen[static_cast<std::size_t>(s->ChooseIndex())];
        for (std::size_t t = 0; t < 3; ++t) {
            if (c.possible[t]) {
                EXPECT_GT(seen[t], 120) << c.what << " template " << t;
            } else {
                EXPECT_EQ(seen[t], 0) << c.what << " template " << t;
            }
        }
    }
}

// Two limits act together: the number alive at one time, which frees up as enemies die, and the
// total ever made, which does not.
TEST_F(Spawners, PatrolSpawnerFeedsPathsUnderTheCapOnTheLiving) {
    GameObject* nodeA = GameObject::Create("NodeA");
    // The first node is away from the origin, where the second one stays, so the spawn position
    // shows which node was used.
    nodeA->transform()->SetPosition(Vector3(4, 0, 0));
    GameObject* nodeB = GameObject::Create("NodeB");
    auto* patrol = GameObject::Create("Patrol")->AddComponent<PatrolSpawner>();
    patrol->AIPrefabs = {Template("LevelTest/Soldier")};
    patrol->ListPatrolPath = {PatrolPath{"Round", {nodeA->transform(), nodeB->transform()}}};
    LiveFrames(140);  // 4.7 s
    EXPECT_TRUE(Soldiers().empty()) << "nothing during the first 5 s";
    // 60 more frames bring the time to about 6.7 s, enough to pass the start delay and fill the
    // cap of 5.
    LiveFrames(60);
    const std::size_t living = Soldiers().size();
    EXPECT_EQ(living, 5u) << "spawning stops at 5 living enemies";
    const auto nodes = Soldiers().front()->patrolNodes;
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0], nodeA->transform());
    EXPECT_EQ(Soldiers().front()->transform()->position(), Vector3(4, 0, 0)) << "at the path's first node";
    // Two more seconds at the cap must change nothing.
    LiveFrames(60);
    EXPECT_EQ(Soldiers().size(), 5u) << "the countdown stands still at the cap";
    // Each round clears the field and leaves about 1.3 s for new spawns. The first five count
    // towards the total, so it stops at 10 although nobody is left alive to hold the cap.
    for (int round = 0; round < 4; ++round) {
        for (FakeBaseScript* b : Soldiers()) Destroy(b->gameObject());
        LiveFrames(40);
    }
    EXPECT_EQ(patrol->EnemySpawned, 10) << "never more than MaxEnemySpawn in all";
}

TEST_F(Spawners, SwarmUsesEverySpawnerOnceBeforeAnyAgainAndCutsTheLastBurst) {
    std::vector<AISpawner*> spawners;
    // The holes stand at x = 0, 3, 6 and 9, so a soldier's x tells which spawner made it.
    for (int i = 0; i < 4; ++i)
        spawners.push_back(MakeSpawner("Hole", Vector3(static_cast<float>(i) * 3, 0, 0)));
    auto* swarm = GameObject::Create("Swarm")->AddComponent<ZombieSwarmSpawner>();
    swarm->AIController = registry;
    swarm->delayToStart = 0;
    // A cap of 100 is out of reach here, which leaves the total allowance as the only limit.
    swarm->MaxEnemyExist = 100;
    for (AISpawner* s : spawners) swarm->SpawnerList.emplace_back(s);
    std::vector<float> order;  // the x of each spawn, in order
    // Ends when the allowance is used up, or after 200 frames if it never is. Comparing the
    // soldiers before and after each frame picks out the new ones.
    for (int i = 0; i < 200 && swarm->EnemySpawned < swarm->MaxEnemySpawn; ++i) {
        const auto before = Soldiers();
        LiveFrames(1);
        std::set<FakeBaseScript*> old(before.begin(), before.end());
        for (FakeBaseScript* b : Soldiers())
            if (!old.count(b)) order.push_back(b->transform()->position().x);
    }
    // Two more seconds show that nothing follows once the allowance is spent.
    LiveFrames(60);
    EXPECT_EQ(Soldiers().size(), 10u) << "the last burst is cut to what remains";
    ASSERT_GE(order.size(), 8u);
    // Of the 10 spawns the first 8 form two full rounds of four. The last 2 belong to an
    // unfinished round and are not checked.
    for (std::size_t round = 0; round < 2; ++round) {
        std::set<float> used(order.begin() + static_cast<std::ptrdiff_t>(round * 4),
                             order.begin() + static_cast<std::ptrdiff_t>(round * 4 + 4));
        EXPECT_EQ(used.size(), 4u) << "no spawner twice before all four were used";
    }
    // Only the counter is reset. The ten living soldiers stay, so any new spawn takes the count
    // past 10.
    swarm->ResetEnemySpawned();
    LiveFrames(30);
    EXPECT_GT(Soldiers().size(), 10u) << "a new allowance";
}

// The cap is 2 and the allowance 6. If enemies of another kind counted, spawning would stop at 2.
TEST_F(Spawners, SwarmCapCountsOnlyTheCheckedKind) {
    AISpawner* hole = MakeSpawner("Hole", Vector3(0, 0, 0));
    auto* swarm = GameObject::Create("Swarm")->AddComponent<ZombieSwarmSpawner>();
    swarm->AIController = registry;
    swarm->delayToStart = 0;
    swarm->MaxEnemyExist = 2;
    swarm->MaxEnemySpawn = 6;
    swarm->ShouldCheckAgentType = true;
    swarm->TypeOfAgentToCheck = AgentType::SOLIDER;
    swarm->SpawnerList = {hole};
    for (int i = 0; i < 90; ++i) {
        // New soldiers are relabelled before the sync and the frame, so the cap check finds no
        // agent of the kind it counts.
        for (FakeBaseScript* b : Soldiers()) b->agentType = AgentType::ZOMBIE;
        LiveFrames(1);
    }
    EXPECT_EQ(Soldiers().size(), 6u) << "zombies do not count against the cap of soldiers";
}

// Each reported kill lowers the number to restore: 5 - 2 = 3. StartSpawn makes them all within the
// call, so no frame is needed before counting.
TEST_F(Spawners, RemainingEnemiesAreMadeAgainNearTheirPoint) {
    GameObject* point = GameObject::Create("Point");
    point->transform()->SetPosition(Vector3(10, 0, 10));
    auto* remain = GameObject::Create("Remain")->AddComponent<RemainEnemyManager>();
    remain->SpawnPoint = point->transform();
    remain->AIPrefab = Template("LevelTest/Soldier");
    remain->NumberEnemies = 5;
    Frames(1);
    remain->KillOneEnemy();
    remain->KillOneEnemy();
    remain->StartSpawn();
    const auto made = Soldiers();
    ASSERT_EQ(made.size(), 3u);
    for (FakeBaseScript* b : made) {
        const Vector3 p = b->transform()->position();
        // The offset goes one way only, from 0 to 5 m along +x and +z from the point at 10, 10.
        EXPECT_TRUE(p.x >= 10 && p.x <= 15 && p.z >= 10 && p.z <= 15);
        // The fixed scale of 1.2 replaces the template's uneven 1, 2, 1.
        EXPECT_EQ(b->transform()->localScale(), Vector3(1.2f, 1.2f, 1.2f));
        EXPECT_EQ(b->GetComponent<FakeTargetScript>()->log.Count("SetAIWakeUp"), 1);
    }
    remain->NumberEnemies = 0;
    remain->StartSpawn();
    EXPECT_EQ(Soldiers().size(), 3u) << "no enemies to make";
}

// Civilians are turned one at a time until six have been; the step after that ends the event,
// kills those left over and switches on the attackers.
TEST_F(Spawners, CiviliansTurnIntoGrenadeThrowersThenTheRestDie) {
    auto civilian = [](const char* name) {
        GameObject* go = GameObject::Create(name);
        auto* brain = go->AddComponent<FakeBaseScript>();
        brain->gun = go->AddComponent<FakeGunScript>();
        go->AddComponent<FakeHealthScript>();
        // An empty handler is added so that the later check for an empty list proves it was
        // cleared.
        brain->onDie.Add([] {});
        return brain;
    };
    auto* playerRecord = player->gameObject()->AddComponent<FakeTargetScript>();
    player->targetScript = playerRecord;
    GameObject* grenade = Template("LevelTest/Barrel");
    GameObject* attackers = GameObject::Create("Attackers");
    // Starts inactive so that the end of the event has something visible to switch on.
    attackers->SetActive(false);
    struct Case {
        const char* what;
        int presetCount;
        int civilians;
        int turnedOnFirstFrame;
    };
    // Fresh: one of 8 turns by itself in the first frames, six turn in all, and 8 - 6 = 2 are
    // killed. Preset 6: the quota is already met, so none turn and all 3 are killed.
    for (Case c : {Case{"fresh", 0, 8, 1}, Case{"preset 6", 6, 3, 0}}) {
        auto* khungBo = GameObject::Create("KhungBo")->AddComponent<KhungBoSpawner>();
        khungBo->KhungBoCount = c.presetCount;
        khungBo->LuuDan = grenade;
        khungBo->KhungBoGroup = attackers;
        khungBo->AIControllerScript = registry;
        // ListDanThuong shrinks as civilians are turned, so the test keeps its own list to check
        // each of them at the end.
        std::vector<FakeBaseScript*> all;
        for (int i = 0; i < c.civilians; ++i) all.push_back(civilian("Civilian"));
        for (auto* b : all) khungBo->ListDanThuong.emplace_back(b);
        Frames(2);
        EXPECT_EQ(static_cast<int>(khungBo->ListDanThuong.size()), c.civilians - c.turnedOnFirstFrame)
            << c.what;
        // At most ten calls, so an event that never ends fails the check below and does not loop
        // forever.
        for (int i = 0; i < 10 && !khungBo->isEnd; ++i) {
            khungBo->SpawnKhungBo();
            Frames(1);
        }
        ASSERT_TRUE(khungBo->isEnd) << c.what;
        int turned = 0, killed = 0;
        for (auto* b : all) {
            auto* gun = static_cast<FakeGunScript*>(b->gun);
            // The cast holds because the helper above gave each brain a FakeGunScript.
            if (gun->log.Called("SetSecondaryFireObject")) {
                ++turned;
                EXPECT_EQ(gun->log.Last("SetOddsToSecondaryFire"), "SetOddsToSecondaryFire(1)");
            }
            auto* health = b->GetComponent<FakeHealthScript>();
            // A recorded hit marks a civilian that was killed. Turned ones have none, so the two
            // counts add up to the whole group.
            if (!health->hits.empty()) {
                ++killed;
                EXPECT_EQ(health->hits[0].Damage, 100);
                EXPECT_EQ(health->hits[0].SourceDamageTeamID, 3);
                EXPECT_EQ(health->hits[0].Type, DamageType::OTHER);
            }
            EXPECT_TRUE(b->onDie.empty()) << "no civilian's death counts any more";
        }
        EXPECT_EQ(turned, 6 - c.presetCount) << c.what;
        EXPECT_EQ(killed, c.civilians - turned) << c.what;
        EXPECT_TRUE(attackers->activeSelf());
        EXPECT_EQ(playerRecord->priority, 100);
        EXPECT_TRUE(registry->log.Called("UpdateAllEnemiesEnemyLists"));
        // The group and the registry are shared by both cases. Without this reset the second case
        // would pass on what the first one left behind.
        attackers->SetActive(false);
        registry->log.calls.clear();
        for (auto* b : all) Destroy(b->gameObject());
        Destroy(khungBo->gameObject());
        Frames(1);
    }
}

TEST_F(Spawners, SceneWiresAVolumeToItsSpawnersAndCounter) {
    // A level as a designer writes it: the gate's enter list asks the spawner for two enemies after
    // a second, its exit list raises a counter whose first count opens a door.
    SceneManager::RegisterScene("LevelGate", R"({"objects": [
      {"name": "Door", "active": true},
      {"name": "Gate", "components": [
        {"type": "BoxCollider", "fields": {"size": [4, 4, 4]}},
        {"type": "TriggerBox", "fields": {"Delay": 1,
          "OnTriggerEnterEvent": [{"target": {"ref": "Spawner"}, "method": "Spawn"},
                                  {"target": {"ref": "Spawner"}, "method": "Spawn"}],
          "OnTriggerExitEvent": [{"target": {"ref": "Counter"}, "method": "Increase"}]}}]},
      {"name": "Spawner", "position": [6, 0, 0], "components": [
        {"type": "AISpawner", "fields": {"AIPrefabs": {"asset": "LevelTest/Soldier"},
                                         "shouldSpawnOnNavMeshAlways": false}}]},
      {"name": "Counter", "components": [
        {"type": "CounterTrigger", "fields": {"IsPause": false, "CountToTrigger": [1],
          "OnTriggerEvent": [{"target": {"ref": "Switch"}, "method": "TurnOff"}]}}]},
      {"name": "Switch", "components": [{"type": "TurnOnOffObject", "fields": {"listObject": [{"ref": "Door"}]}}]}
    ]})");
    ASSERT_TRUE(SceneManager::LoadScene("LevelGate", LoadSceneMode::Additive));
    Frames(1);
    // In and out again within six frames, about 0.2 s. The one Delay holds back both the enter and
    // the exit list, so neither enemies nor the door have changed yet.
    MovePlayer(Vector3(0, 0, 0));
    Frames(3);
    MovePlayer(Vector3(0, 0, -20));
    Frames(3);
    EXPECT_TRUE(Soldiers().empty()) << "a second of game time first";
    EXPECT_NE(GameObject::Find("Door"), nullptr);
    // This passes the delay for both lists: two enter entries give two soldiers, and the single
    // exit entry goes through counter and switch to the door.
    RunFor(1);
    EXPECT_EQ(GameObject::Find("Door"), nullptr) << "the exit raised the counter, which closed the door";
    ASSERT_EQ(Soldiers().size(), 2u);
    EXPECT_EQ(Soldiers()[0]->transform()->position(), Vector3(6, 0, 0));
}

TEST_F(Spawners, EmptyOrShortDesignerListsAreSkipped) {
    // Each spawner below draws from a list the scene left empty: it logs, spawns nothing and keeps
    // running (no crash, no endless loop).
    auto* patrol = GameObject::Create("Patrol")->AddComponent<PatrolSpawner>();
    // No start delay, so the attempts begin at once. This spawner has a template but no path at
    // all.
    patrol->delayToStart = 0;
    patrol->AIPrefabs = {Template("LevelTest/Soldier")};
    auto* pathless = GameObject::Create("Pathless")->AddComponent<PatrolSpawner>();
    pathless->delayToStart = 0;
    // Here the path exists but holds no nodes, so there is no first node to spawn at.
    pathless->ListPatrolPath = {PatrolPath{"NoNodes", {}}};
    pathless->AIPrefabs = {Template("LevelTest/Soldier")};
    auto* swarm = GameObject::Create("Swarm")->AddComponent<ZombieSwarmSpawner>();
    swarm->AIController = registry;
    swarm->delayToStart = 0;
    auto* khungBo = GameObject::Create("KhungBo")->AddComponent<KhungBoSpawner>();
    auto* multi = GameObject::Create("Multi")->AddComponent<MutilAnythingSpawner>();
    // Weights are given without any templates, so a valid weight must not lead to an index into an
    // empty list.
    multi->XacSuat = {1, 2};
    // Six seconds give the timed spawners room for all their attempts.
    LiveFrames(180);
    multi->Spawn();
    khungBo->SpawnKhungBo();
    LiveFrames(2);
    EXPECT_TRUE(Soldiers().empty());
    EXPECT_EQ(patrol->EnemySpawned, 10) << "each attempt counts, so it stops trying";
    // One attempt is made during the frames and one by the explicit call. Both count although
    // there is no civilian to turn.
    EXPECT_EQ(khungBo->KhungBoCount, 2);
    // -1 means there is nothing to choose from, so a caller has to check the result before using
    // it as an index.
    EXPECT_EQ(multi->ChooseIndex(), -1);
}

}  // namespace
}  // namespace game
