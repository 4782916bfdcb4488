// Hazards and switches: death volumes against the player and enemy hit boxes (damage on every
// physics step), the fire grid's spread, quadrants and sweep, the smoke bomb's clouds, and the
// switches that pause volumes, swap objects, hide far meshes and clear bodies.
#include <gtest/gtest.h>

#include "engine/Resources.h"
#include "engine/render/Camera.h"
#include "mission/level/Hazards.h"
#include "mission/level/Switches.h"
#include "mission/level/Triggers.h"
#include "mission/tests/level_support.h"

namespace game {
namespace {

using namespace engine;
using namespace game::testing;
using leveltest::LevelScene;

// Fixture of the volume and smoke tests. A volume is placed first and given a frame or more, then
// the player or an enemy is teleported into it and frames are stepped so that physics reports the
// contact. One world lasts for a whole test, so the tests that loop over cases clear their objects
// away before the next case.
class Hazards : public LevelScene {
protected:
    // The cube reaches 1.5 m from its centre, so a body at the origin is inside a volume made
    // there, while the waiting places z = -20 and z = 30 lie well outside.
    DeathBox* MakeDeathBox(const Vector3& at) { return MakeVolume<DeathBox>("Spikes", at, Vector3(3, 3, 3)); }
    // Hits are compared with this count and not with frames, because a frame need not hold exactly
    // one physics step.
    int64_t Steps() { return world.GetSystem<PhysicsWorld>().stepCount(); }
};

TEST_F(Hazards, DeathVolumeKillsThePlayerOnceWithItsMessageAndRebornPoint) {
    DeathBox* box = MakeDeathBox(Vector3(0, 0, 0));
    GameObject* checkpoint = GameObject::Create("Checkpoint");
    box->DeathMessage = "Death_Spikes";
    box->RebornPosition = checkpoint->transform();
    box->shouldReloadScene = true;
    // Checked before any frame has run, so the trigger flag and the layer must be in place as soon
    // as the volume has been created.
    EXPECT_TRUE(box->collider->isTrigger);
    EXPECT_EQ(box->gameObject()->layer(), LayerMask::NameToLayer(names::kLayerTransparentFX));
    Frames(2);
    MovePlayer(Vector3(0, 0, 0));
    RunFor(1);
    EXPECT_TRUE(player->DeadAlready());
    // The volume hands its message and reborn point over with the request; the log writes the
    // reborn point as ptr, not by its name.
    EXPECT_EQ(player->log.Last("MainPlayerDieByDeathBox"),
              "MainPlayerDieByDeathBox(Death_Spikes, ptr, true, false)");
    EXPECT_GT(player->log.Count("MainPlayerDieByDeathBox"), 10) << "asked on every step inside";
    // The requests go on while the player stays inside, so it is the player's own dead state that
    // keeps the death from being reported to the manager again.
    EXPECT_EQ(gm->log.Count("MainPlayDieDelay"), 1) << "the player dies once";
}

TEST_F(Hazards, PausedOrProtectedPlayerLives) {
    struct Case {
        const char* what;
        bool paused;
        float shield;
        bool pierce;
        bool dies;
    };
    for (Case c :
         {Case{"paused volume", true, 0, false, false}, Case{"revive protection", false, 3, false, false},
          Case{"pierced protection", false, 3, true, true}}) {
        // The flag and the shield are set afresh so that a case does not inherit the result of the
        // one before it. The third case differs from the second just in the pierce flag, which
        // shows that this flag overrides the protection.
        player->deadAlready = false;
        player->shieldTimer = c.shield;
        DeathBox* box = MakeDeathBox(Vector3(0, 0, 0));
        box->SetIsPause(c.paused);
        box->IsXuyenBatTu = c.pierce;
        Frames(1);
        MovePlayer(Vector3(0, 0, 0));
        Frames(10);
        EXPECT_EQ(player->DeadAlready(), c.dies) << c.what;
        // The player leaves before the next volume is made at the same place. Otherwise that
        // volume would meet the player during its first frame, before the case makes its own move.
        MovePlayer(Vector3(0, 0, -20));
        Destroy(box->gameObject());
        Frames(2);
    }
}

TEST_F(Hazards, MovingBodyKillsOnlyAboveItsSpeed) {
    // The two speeds bracket the limit, and the limit itself counts as deadly: 4.9 m/s spares the
    // player and 5.0 m/s kills.
    for (float speed : {4.9f, 5.0f}) {
        player->deadAlready = false;
        GameObject* logObj = GameObject::Create("Log");
        // The body lies 50 m from the volume and never touches the player. Just its speed matters,
        // read through PhysicBody, while the volume itself stands still.
        logObj->transform()->SetPosition(Vector3(50, 0, 0));
        auto* body = logObj->AddComponent<Rigidbody>();
        // Gravity would change the speed under test: 0.2 s of falling adds about 2 m/s downwards
        // and turns 4.9 m/s into about 5.3 m/s, past the limit.
        body->useGravity = false;
        logObj->AddComponent<SphereCollider>();
        DeathBox* box = MakeDeathBox(Vector3(0, 0, 0));
        box->PhysicBody = body;
        Frames(1);
        body->SetVelocity(Vector3(0, 0, speed));
        MovePlayer(Vector3(0, 0, 0));
        Frames(10);
        EXPECT_EQ(player->DeadAlready(), speed >= 5.0f) << speed << " m/s";
        MovePlayer(Vector3(0, 0, -20));
        Destroy(box->gameObject());
        Destroy(logObj);
        Frames(2);
    }
}

TEST_F(Hazards, DelayedVolumeIsHarmlessForItsFirstSecond) {
    GameObject* go = GameObject::Create("Rock");
    // The object is inactive while it is put together, so the volume wakes at SetActive below with
    // its DelayTime already set.
    go->SetActive(false);
    go->AddComponent<BoxCollider>()->size = Vector3(3, 3, 3);
    auto* box = go->AddComponent<DeathBox>();
    box->DelayTime = 1;
    MovePlayer(Vector3(0, 0, 0));
    Frames(2);
    // The clock is read before the activation and the player already stands inside, so the time
    // measured is the delay itself. The loop gives up after 3 s, so a volume that stays harmless
    // fails the check below instead of hanging the test.
    const double start = Now();
    go->SetActive(true);
    EXPECT_FALSE(box->collider->enabled());
    while (!player->DeadAlready() && Now() - start < 3) Frames(1);
    EXPECT_NEAR(Now() - start, 1.0, 0.1) << "on the first step after the collider comes on";
}

TEST_F(Hazards, EnemyHitBoxesLoseDamageOnEveryPhysicsStepInside) {
    struct Case {
        const char* what;
        bool belongToPlayer;
        const char* call;
    };
    // BelongToMainPlayer selects the overload that the hit box receives: a bare number for a plain
    // volume, or a DamageInfo naming VEHICLE for one that belongs to the player.
    for (Case c : {Case{"plain", false, "Damage(float)"}, Case{"the player's", true, "Damage(DamageInfo)"}}) {
        DeathBox* box = MakeDeathBox(Vector3(0, 0, 0));
        box->AffectAI = true;
        box->AffectMainPlayer = false;
        box->BelongToMainPlayer = c.belongToPlayer;
        box->Damage = 25;
        FakeHitBox* enemy = MakeEnemy("Zombie", Vector3(0, 0, 30));
        Frames(1);
        enemy->transform()->SetPosition(Vector3(0, 0, 0));
        Frames(1);
        // The count starts after the enemy's first frame inside, which may already have brought a
        // hit; hence the added 1 and the tolerance of 2 below. With 50 steps between the two
        // readings, 49 to 53 hits pass.
        const int64_t first = Steps();
        RunFor(1);
        enemy->transform()->SetPosition(Vector3(0, 0, 30));
        const int64_t last = Steps();
        // These frames run with the enemy outside again. A volume that kept hitting after the exit
        // would push the count past the tolerance.
        Frames(5);
        const int hits = enemy->log.Count(c.call);
        EXPECT_NEAR(hits, static_cast<int>(last - first) + 1, 2) << c.what << ": one hit per step inside";
        EXPECT_GT(hits, 40) << c.what;
        if (c.belongToPlayer) {
            EXPECT_EQ(enemy->log.Last(c.call), "Damage(DamageInfo)(25, 0, VEHICLE)");
        } else {
            EXPECT_EQ(enemy->log.Last(c.call), "Damage(float)(25)");
        }
        EXPECT_FALSE(player->DeadAlready());
        Destroy(box->gameObject());
        Destroy(enemy->gameObject());
        Frames(1);
    }
}

TEST_F(Hazards, FallingRockGoesWithItsMarkerOnContactWithAnotherTag) {
    DeathBox* rock = MakeDeathBox(Vector3(0, 0, 0));
    // The rock goes on contact with something whose tag differs from its own; the player carries
    // another tag, so this contact qualifies.
    rock->gameObject()->SetTag("Rock");
    rock->DestroyWhenHited = true;
    GameObject* shadow = GameObject::Create("Shadow");
    // The marker is a separate object and not a child of the rock, so it would stay behind if the
    // rock did not remove it as well.
    rock->SetIndicator(shadow);
    Frames(1);
    MovePlayer(Vector3(0, 0, 0));
    Frames(3);
    EXPECT_TRUE(player->DeadAlready());
    // MakeDeathBox names its object Spikes, so this looks for the rock itself.
    EXPECT_EQ(GameObject::Find("Spikes"), nullptr);
    EXPECT_EQ(GameObject::Find("Shadow"), nullptr);
}

TEST_F(Hazards, SwitchPausesTheVolumesUnderItsRoot) {
    GameObject* root = GameObject::Create("Boss");
    DeathBox* mouth = MakeDeathBox(Vector3(0, 0, 0));
    // The volume has to be below the root before the switch is asked, since the switch reaches its
    // volumes through RootTransform.
    mouth->transform()->SetParent(root->transform(), true);
    auto* sw = root->AddComponent<TurnOffDeathBox>();
    sw->RootTransform = root->transform();
    sw->DisableDeathBox();  // the boss asks at its start-up, before the switch's first frame
    Frames(1);
    MovePlayer(Vector3(0, 0, 0));
    Frames(10);
    EXPECT_FALSE(player->DeadAlready());
    // The player has stood inside all along and does not enter again, so the kill must come from
    // the continuing contact and not from a new entry.
    sw->EnableDeathBox();
    Frames(2);
    EXPECT_TRUE(player->DeadAlready()) << "on the next physics step";
}

// ---- fire grid

class FireGrid : public LevelScene {
protected:
    // The cell prefab is an empty object, because the tests look just at whether a cell is active
    // and where it stands. It is registered here so that MakeGrid can load it.
    FireGrid() { Resources::RegisterTemplate("LevelTest/FireCell", R"({"prefab": {"name": "Fire"}})"); }
    // Sets the fields only. The tests step a frame before they look at cells, and the sizes must
    // be set by then because the grid is built from them.
    FireController* MakeGrid(int x, int z, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create("Fire");
        if (parent) go->transform()->SetParent(parent->transform(), false);
        auto* f = go->AddComponent<FireController>();
        f->fireCellPrefab = Resources::Load<GameObject>("LevelTest/FireCell");
        f->xSize = x;
        f->zSize = z;
        return f;
    }
    // The cells that are dark, as "x,z".
    static std::vector<std::string> Dark(const FireController* f) {
        // The list runs through x first and z second, so an expected list has to be written in
        // that order to compare equal.
        std::vector<std::string> out;
        for (int x = 0; x < f->xSize; ++x)
            for (int z = 0; z < f->zSize; ++z) {
                const bool lit = f->Cell(x, z)->activeSelf();
                // Also checks the rule that ties the two records of a cell together: its object is
                // active exactly when its value is 1 or more. A cell that was put out holds -1.
                EXPECT_EQ(lit, f->CellValue(x, z) >= 1);
                if (!lit) out.push_back(std::to_string(x) + "," + std::to_string(z));
            }
        return out;
    }
};

TEST_F(FireGrid, BorderBurnsFirstThenSpreadsOneRingPerStep) {
    struct Case {
        int size;
        std::vector<std::string> darkAfterFirst;
    };
    // In the 5 x 5 grid the nine inner cells start dark; the first step lights 1,2 and 2,1 and 2,3
    // and 3,2, and leaves the centre and the four inner corners. In the 4 x 4 grid it lights 1,2
    // and 2,1.
    for (Case c : {Case{4, {"1,1", "2,2"}}, Case{5, {"1,1", "1,3", "2,2", "3,1", "3,3"}}}) {
        FireController* f = MakeGrid(c.size, c.size);
        Frames(1);
        EXPECT_EQ(Dark(f).size(), static_cast<std::size_t>((c.size - 2) * (c.size - 2))) << "only the border";
        // The half size is an integer division, so 4 and 5 both give 2, and cell 0,0 stands at -4
        // on both axes in either grid.
        EXPECT_EQ(f->Cell(0, 0)->transform()->localPosition(),
                  Vector3(-2.0f * static_cast<float>(c.size / 2), 0, -2.0f * static_cast<float>(c.size / 2)));
        // Just past the first spread at 2 s and well short of the second, which the next 2 s
        // bring.
        RunFor(2.02);
        EXPECT_EQ(Dark(f), c.darkAfterFirst) << c.size << " x " << c.size;
        RunFor(2.0);
        EXPECT_TRUE(Dark(f).empty()) << c.size << " x " << c.size;
        Destroy(f->gameObject());
        Frames(1);
    }
}

TEST_F(FireGrid, GridUnderAHiddenZoneWaitsAndItsRightQuadrantsStayLit) {
    auto* zone = MakeVolume<TavikZone>("Zone", Vector3(0, 0, 0), Vector3(30, 4, 30));
    zone->gameObject()->GetComponent<BoxCollider>()->isTrigger = true;
    FireController* f = MakeGrid(10, 10, zone->gameObject());
    Frames(1);
    // Long enough for three spreads of 2 s each if the zone did not hold the grid back.
    RunFor(6);
    EXPECT_EQ(f->ExpandTurn, 1) << "no spread while the zone is hidden";
    f->RemoveFireRightTop();
    EXPECT_EQ(f->CellValue(9, 9), 1) << "the right quadrants look at the zone";
    f->RemoveFireLeftTop();
    // In a 10 x 10 grid the left top quadrant is x 0 to 4 and z 5 to 9. The two checks after the
    // loop look at cells just across its borders.
    for (int x = 0; x < 5; ++x)
        for (int z = 5; z < 10; ++z) EXPECT_EQ(f->CellValue(x, z), -1) << x << "," << z;
    EXPECT_EQ(f->CellValue(5, 9), 1);
    EXPECT_EQ(f->CellValue(0, 4), 1);

    MovePlayer(Vector3(0, 0, 0));
    Frames(2);
    ASSERT_TRUE(zone->IsVisible());
    EXPECT_EQ(f->ExpandTurn, 1) << "the countdown resumes where it stood";
    RunFor(2.05);
    EXPECT_EQ(f->ExpandTurn, 2);
    // The same call that did nothing while the zone was hidden now puts the corner out.
    f->RemoveFireRightTop();
    EXPECT_EQ(f->CellValue(9, 9), -1);
}

TEST_F(FireGrid, SweepPutsTheCellsOutOneByOneThenTheFireSpreadsBack) {
    FireController* f = MakeGrid(10, 10);
    Frames(1);
    f->RemoveAllFireExceptLastX();
    EXPECT_FALSE(f->CanExpand);
    // Cell n of the sweep goes out at 0.7 + 0.1 n seconds. The readings fall between those
    // moments: at 0.78 s cell 0,0 is out and 0,1 (0.8 s) is not; at 1.63 s cell 0,9 (1.6 s) is out
    // and 1,0 (1.7 s) is not.
    RunFor(0.68);
    EXPECT_EQ(f->CellValue(0, 0), 1) << "0.7 s before the first";
    RunFor(0.1);
    EXPECT_EQ(f->CellValue(0, 0), -1);
    EXPECT_EQ(f->CellValue(0, 1), 1) << "z ascending inside the column";
    RunFor(0.85);
    EXPECT_EQ(f->CellValue(0, 9), -1);
    EXPECT_EQ(f->CellValue(1, 0), 1) << "column by column";
    // This reaches 9.13 s and the next run 9.83 s, on either side of the end at 0.7 + 90 x 0.1 =
    // 9.7 s.
    RunFor(7.5);
    EXPECT_FALSE(f->CanExpand);
    RunFor(0.7);
    EXPECT_TRUE(f->CanExpand) << "0.7 s and 90 cells of 0.1 s";
    for (int z = 0; z < 10; ++z) EXPECT_EQ(f->CellValue(9, z), 1) << "the last column keeps burning";
    EXPECT_EQ(f->CellValue(8, 5), -1);
    RunFor(2.1);
    EXPECT_GE(f->CellValue(8, 0), 1) << "spreads back from the cells of the current step";
}

TEST_F(FireGrid, CornersOfAnEmptyGridPutOutNothing) {
    // With no cells the quadrant and sweep calls have nothing to index, and they must return
    // without touching the array.
    FireController* f = MakeGrid(0, 0);
    Frames(1);
    f->RemoveFireLeftBottom();
    f->RemoveFireRightTop();
    f->RemoveAllFire();
    RunFor(1);
    EXPECT_TRUE(f->m_ArrayCellValue.empty());
}

// ---- smoke bomb

TEST_F(Hazards, SmokeBombLaysACloudEveryCooldownWhileItsAgentIsAwake) {
    Resources::RegisterTemplate("LevelTest/Smoke", R"({"prefab": {"name": "Smoke"}})");
    GameObject* thrower = GameObject::Create("Thrower");
    thrower->transform()->SetPosition(Vector3(10, 0, 0));
    auto* record = thrower->AddComponent<FakeTargetScript>();
    // The agent's blind flag is what keeps the bomb asleep.
    record->blind = true;
    auto* bomb = thrower->AddComponent<SmokeBombController>();
    bomb->SmokePrefab = Resources::Load<GameObject>("LevelTest/Smoke");
    bomb->Cooldown = 5;
    bomb->Duration = 3;
    bomb->Position = Vector3(0, 0, 2);
    bomb->DeathBoxSize = Vector3(6, 4, 8);
    RunFor(3);
    EXPECT_EQ(GameObject::Find("Smoke(Clone)"), nullptr) << "a sleeping agent lays no cloud";
    record->blind = false;
    Frames(1);
    GameObject* cloud = GameObject::Find("Smoke(Clone)");
    ASSERT_NE(cloud, nullptr) << "the first on its first frame awake";
    EXPECT_EQ(cloud->transform()->position(), Vector3(10, 0, 2));
    // The cloud's box takes x and y from DeathBoxSize but begins with a depth of 1, not the
    // configured 8.
    EXPECT_EQ(cloud->GetComponent<BoxCollider>()->size, Vector3(6, 4, 1));
    ASSERT_NE(cloud->GetComponent<DeathBox>(), nullptr);
    RunFor(3.1);
    EXPECT_EQ(GameObject::Find("Smoke(Clone)"), nullptr) << "gone after its 3 s";
    // 3.1 s and 2 s make 5.1 s since the first cloud, just past the 5 s cooldown. The first cloud
    // is gone by then, so the one found is new.
    RunFor(2);
    EXPECT_NE(GameObject::Find("Smoke(Clone)"), nullptr) << "the next 5 s after the first";
}

// ---- switches

class Switches : public LevelScene {};

TEST_F(Switches, ObjectInBothListsEndsActiveBeforeTheEventsRun) {
    GameObject* door = GameObject::Create("Door");
    GameObject* wall = GameObject::Create("Wall");
    auto* sw = GameObject::Create("Switch")->AddComponent<TurnOnOffMultilObject>();
    // The door is in both lists. It ends active because the off list is applied before the on
    // list; the other order would leave it hidden.
    sw->TurnOffList = {door, wall};
    sw->TurnOnList = {door};
    bool doorActiveWhenRun = false;
    // The state is recorded from inside the delegate, since a check after TurnOnOff could not tell
    // whether the lists were applied before or after the events.
    sw->EventDelegates.Add([&] { doorActiveWhenRun = door->activeSelf(); });
    sw->TurnOnOff();
    EXPECT_TRUE(door->activeSelf());
    EXPECT_FALSE(wall->activeSelf());
    EXPECT_TRUE(doorActiveWhenRun);
}

TEST_F(Switches, FarMeshesHideWithHysteresis) {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->AddComponent<Camera>();
    GameObject* prop = GameObject::Create("Tree");
    auto* mesh = prop->AddComponent<MeshRenderer>();
    auto* sw = prop->AddComponent<TurnOnOffBaseOnDistanceWithPlayer>();
    Frames(1);
    struct Step {
        float distance;
        bool visible;
    };
    // 9 m appears three times and its result depends on what came before: visible after 5 m, still
    // hidden after 10.5 m, visible again after 7.9 m. One single limit could not give this
    // sequence.
    for (Step s : {Step{5, true}, Step{9, true}, Step{10.5f, false}, Step{9, false}, Step{7.9f, true},
                   Step{9, true}}) {
        // Just the camera moves, so the distance is taken from the main camera to the mesh at the
        // origin.
        camGo->transform()->SetPosition(Vector3(0, 0, -s.distance));
        Frames(1);
        EXPECT_EQ(mesh->enabled(), s.visible) << s.distance << " m";
        EXPECT_EQ(sw->IsVisualOn, s.visible);
    }
}

TEST_F(Switches, RagdollClearingVisitsDirectChildrenWithAHealth) {
    GameObject* root = GameObject::Create("Bodies");
    auto* clear = root->AddComponent<DestroyRagdoll>();
    GameObject* dead = GameObject::Create("Dead");
    dead->transform()->SetParent(root->transform(), false);
    auto* deadHealth = dead->AddComponent<FakeHealthScript>();
    deadHealth->healthValue = 0;
    GameObject* alive = GameObject::Create("Alive");
    alive->transform()->SetParent(root->transform(), false);
    auto* aliveHealth = alive->AddComponent<FakeHealthScript>();
    GameObject* deeper = GameObject::Create("Deeper");
    // Placed under the dead body and not under the root, to show that the search stops one level
    // down.
    deeper->transform()->SetParent(dead->transform(), false);
    auto* deeperHealth = deeper->AddComponent<FakeHealthScript>();
    clear->DestroyAllRagdoll();
    EXPECT_EQ(deadHealth->log.Count("DestroyRagdoll"), 1);
    EXPECT_EQ(aliveHealth->log.Count("DestroyRagdoll"), 1) << "dead or alive";
    EXPECT_EQ(deeperHealth->log.Count("DestroyRagdoll"), 0) << "grandchildren are not visited";
}

}  // namespace
}  // namespace game
