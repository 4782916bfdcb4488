// The transformer's body and skills: hatches, the gun skill, the missile rain, the troop drop,
// the debris skill and the three lasers with their kill rule.
#include <gtest/gtest.h>

#include <cmath>

#include "boss_support.h"
#include "bosses/ForceField.h"
#include "bosses/TransformerBossAnimation.h"
#include "bosses/TransformerLazerUnit.h"
#include "bosses/TransformerSkillBomXang.h"
#include "bosses/TransformerSkillFire.h"
#include "bosses/TransformerSkillLazer.h"
#include "bosses/TransformerSkillManhVo.h"
#include "bosses/TransformerSkillMissile.h"
#include "bosses/TransformerSkillSatelliteLazer.h"
#include "bosses/TransformerSkillThaLinh.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"

namespace game::bosstest {
namespace {

// Hatches closed and open, switched by the triggers "Open" and "Close".
constexpr const char* kHatches = R"({
  "parameters": [{"name": "Open", "type": "trigger"}, {"name": "Close", "type": "trigger"},
                 {"name": "ChangePhase", "type": "trigger"}],
  "layers": [{"name": "Base", "states": [{"name": "Closed", "loop": true}, {"name": "Opened", "loop": true}],
    "transitions": [
      {"from": "Closed", "to": "Opened", "conditions": [{"parameter": "Open", "mode": "If"}], "duration": 0},
      {"from": "Opened", "to": "Closed", "conditions": [{"parameter": "Close", "mode": "If"}], "duration": 0}]}]})";

// Puts a transformer boss at z 30 in a simulated arena and checks what its skills do to the player
// and the world. A skill test builds and configures a skill, starts it with DoAction, steps time
// with Frames or Seconds, then reads the result. Skills that need the hatches share the one boss
// body, which counts open and close requests, so overlapping users do not shut each other out.
// Effects on the player are read from its call log, which grows until a test clears it.
class SkillArena : public BossArena {
protected:
    TransformerBossAnimation* body = nullptr;
    engine::Animator* animator = nullptr;

    // The text has to be registered before SetController asks for it by path. The player's
    // collider is 2 high and centred at y 1, so it spans y 0 to 2 with the feet at the player's
    // position, which is what the beams below have to hit.
    SkillArena() {
        engine::Resources::RegisterText("Test/Hatches", kHatches);
        auto* solid = player->gameObject()->AddComponent<engine::BoxCollider>();
        solid->size = {1, 2, 1};
        solid->center = {0, 1, 0};
        GameObject* boss = GameObject::Create("Transformer");
        boss->transform()->SetPosition({0, 0, 30});
        animator = boss->AddComponent<engine::Animator>();
        animator->SetController("Test/Hatches");
        body = boss->AddComponent<TransformerBossAnimation>();
        body->animator = animator;
        // Equal bounds leave no spread, and 1000 is far above the time any test here simulates.
        body->MoveTimeCycleMin = body->MoveTimeCycleMax = 1000;
    }
    // Reads the state of layer 0. The triggers only take effect when the animator updates, so
    // callers step a frame between a request and this check.
    bool HatchesOpen() const { return animator->GetCurrentAnimatorStateInfo(0).IsName("Opened"); }

    // The line renderer is added before the skill, so it is already on the object when the skill
    // arrives. Its points are in local space; a test that wants a world position must pass them
    // through TransformPoint.
    template <class S>
    S* MakeSkill(const std::string& name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* line = go->AddComponent<engine::LineRenderer>();
        line->useWorldSpace = false;
        return go->AddComponent<S>();
    }
    // Counts logged calls since the log was last cleared, so a test that loops over cases sees
    // earlier deaths unless it clears the log.
    int PlayerDeaths() const { return player->log.Count("MainPlayerDieByDeathBox"); }
};

// The request count runs 0, 1, 2, 1, 0, 1 here, and only the steps from 0 to 1 and from 1 to 0 may
// move the hatches. The closes sent at 0 must leave both the count and the animator alone.
TEST_F(SkillArena, HatchesOpenOnTheFirstRequestAndCloseWithTheLast) {
    Frames(1);
    body->RequestClose();  // nothing open: ignored, the count stays at 0
    EXPECT_EQ(body->_CurrentRequestCount, 0);
    body->RequestOpen();
    Frames(1);
    EXPECT_TRUE(HatchesOpen());
    body->RequestOpen();  // a second skill overlapping: no second "Open"
    body->RequestClose();
    Frames(1);
    EXPECT_TRUE(HatchesOpen()) << "open while a request is left";
    body->RequestClose();
    Frames(1);
    EXPECT_FALSE(HatchesOpen());
    // The Closed state has no transition that consumes "Close", so a trigger set here would stay
    // pending and shut the hatches right after the next open.
    body->RequestClose();
    EXPECT_EQ(body->_CurrentRequestCount, 0);
    body->RequestOpen();
    Frames(1);
    EXPECT_TRUE(HatchesOpen()) << "an earlier stray close does not swallow the next open";
}

TEST_F(SkillArena, TheBodyFacesThePlayerAndTracksItsBarrelsOnce) {
    body->UpperBody = Child(body->gameObject(), "Upper", {0, 5, 0});
    body->RighHand = Child(body->gameObject(), "Arm", {3, 5, 0});
    Transform* barrel = Child(body->gameObject(), "Barrel", {-3, 5, 0});
    Frames(1);
    body->AddRotate6NongGun(barrel);
    body->AddRotate6NongGun(barrel);
    EXPECT_EQ(body->List6NongGun.size(), 1u);
    // This is the boss's own z and ten to its side, so the flat direction from the upper body to
    // the player is exactly +x, although the upper body sits 5 higher.
    player->transform()->SetPosition({10, 0, 30});
    Frames(1);
    // Measured after the frame, from where the barrel is now. The value is kept for the last
    // check, where the player has moved but the barrel must still point the old way. A dot product
    // above 0.999 means within about 2.6 degrees.
    const Vector3 toPlayer = (player->transform()->position() - barrel->position()).normalized();
    EXPECT_GT(Vector3::Dot(barrel->forward(), toPlayer), 0.999f);
    // The rig's upper body: forward flat toward the player, its up hint sideways.
    EXPECT_GT(Vector3::Dot(body->UpperBody->forward(), Vector3(1, 0, 0)), 0.999f);
    body->RemoveRotate6NongGun(barrel);
    player->transform()->SetPosition({-10, 0, 0});
    Frames(1);
    EXPECT_GT(Vector3::Dot(barrel->forward(), toPlayer), 0.999f) << "no longer tracking";
}

// Follows one complete burst: the action takes over the right hand and registers one barrel for
// tracking, and the end of the fire time must hand both back. Counting callbacks shows that an
// idle skill does not keep reporting its end.
TEST_F(SkillArena, TheGunSkillFiresForItsTimeAndReportsItsEndOnce) {
    Template("Test/Bullet", OneComponentTemplate("Bullet", "BossTestBullet"));
    auto* gun = MakeSkill<TransformerSkillFire>("Gun", {0, 5, 30});
    gun->BulletPrefab = Load("Test/Bullet");
    gun->BulletSpawner = gun->muzzleFlashSpawn = Child(gun->gameObject(), "Muzzle", {0, 0, -1});
    gun->FireTime = 1;
    // Eight shots a second gives a gap of 0.125 s, or 4 frames of 1/32 s, and the volley pause of
    // 0.25 s is 8 frames. Minimum and maximum are equal and the extra time is 0, so the number of
    // shots is the same in every run.
    gun->FireRate = 8;
    gun->MinBulletPerVolley = gun->MaxBulletPerVolley = 3;
    gun->MinTimeVolley = 0.25f;
    gun->MaxExtraTimeVolley = 0;
    gun->LeftHandSkill = gun->RighHandSkill = gun->LookAtTargetWhileFiring = true;
    gun->TransformerBossAnimation = body;
    int stops = 0, starts = 0;
    gun->StopSkillEventDelegates.Add([&] { ++stops; });
    gun->StartSkillEventDelegates.Add([&] { ++starts; });
    Frames(10);
    EXPECT_EQ(stops, 0) << "idle before its first action: no stop callbacks";

    gun->DoAction();
    EXPECT_TRUE(gun->IsActive());
    EXPECT_TRUE(body->_ManualRotateRightHand);
    EXPECT_EQ(body->List6NongGun.size(), 1u);
    Seconds(1);
    // One more frame after the full second lets the skill notice that its time is out before the
    // checks.
    Frames(1);
    EXPECT_FALSE(gun->IsActive());
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(body->_ManualRotateRightHand);
    EXPECT_FLOAT_EQ(body->_RerturnOriginTime, 1);
    EXPECT_TRUE(body->List6NongGun.empty());
    const auto bullets = world.FindObjectsOfType<TestBullet>();
    // A pause of 0.25 s, three shots 0.125 s apart, a pause, two more before the time is out.
    EXPECT_EQ(bullets.size(), 5u);
    // One call comes from the action itself and one from each of the 5 bullets, 6 in all.
    EXPECT_EQ(starts, 1 + static_cast<int>(bullets.size())) << "the start callbacks run at every shot too";
    for (TestBullet* b : bullets) {
        EXPECT_EQ(b->team, 1);
        EXPECT_FLOAT_EQ(b->damage, 100);
        EXPECT_FLOAT_EQ(b->speed, 40);
        EXPECT_EQ(b->owner.get(), nullptr);
    }
    Frames(20);
    EXPECT_EQ(stops, 1) << "idle again: the stop callbacks ran once";
}

TEST_F(SkillArena, TheMissileRainEndsItsBarrageAndCanRainAgain) {
    // The templates have no components, so nothing in a clone moves or destroys it. The counts
    // therefore add up over the whole test, and the positions read later are those given at the
    // spawn.
    Template("Test/SkyMissile", R"({"prefab": {"name": "SkyMissile"}})");
    Template("Test/Warning", R"({"prefab": {"name": "Warning"}})");
    auto* rain = MakeSkill<TransformerSkillMissile>("Rain", {0, 10, 30});
    rain->MissilePrefab = Load("Test/SkyMissile");
    rain->WarningPrefab = Load("Test/Warning");
    rain->NumberOfMissile = 2;
    Frames(1);
    rain->DoAction();
    Frames(1);
    EXPECT_EQ(Named("SkyMissile(Clone)").size(), 1u);
    // The first missile came with the frame after the action and the second falls due at 3 s. The
    // skill stays active after the last missile for another interval, so with two missiles it ends
    // at about 6 s.
    Seconds(3);
    EXPECT_EQ(Named("SkyMissile(Clone)").size(), 2u) << "3 s apart";
    EXPECT_TRUE(rain->IsActive());
    Seconds(3);
    EXPECT_FALSE(rain->IsActive()) << "idle once the barrage is over";
    for (GameObject* m : Named("SkyMissile(Clone)")) {
        EXPECT_EQ(m->transform()->parent(), rain->transform());
        // World position is needed because the missiles are children of the skill, which itself
        // stands at (0, 10, 30). They must lie between y 15 and 25 and within 5 of the origin on
        // the flat.
        const Vector3 p = m->transform()->position();
        EXPECT_NEAR(p.y, 20, 5.001f);
        EXPECT_LE(Vector3(p.x, 0, p.z).magnitude(), 5.001f) << "above a point near the player";
    }
    EXPECT_EQ(Named("Warning(Clone)").size(), 2u);
    rain->DoAction();
    // Four seconds cover the drops at 0 s and 3 s, which add 2 missiles to the 2 left from the
    // first barrage.
    Seconds(4);
    EXPECT_EQ(Named("SkyMissile(Clone)").size(), 4u) << "a second action rains again";
}

// Runs two skills side by side, each for 1 s. The troop drop drives a spawner on its own object,
// while the debris skill drives two timers and a force field on child objects. The check at 1.1 s
// leaves a small margin past the end.
TEST_F(SkillArena, TroopDropAndDebrisWakeTheirSpawnersForTheirTime) {
    auto* drop = MakeSkill<TransformerSkillThaLinh>("Drop", {0, 0, 30});
    auto* swarm = drop->gameObject()->AddComponent<TestSwarmSpawner>();
    drop->SpawnLinhDuTime = 1;
    GameObject* debrisRoot = GameObject::Create("Debris");
    auto* debris = debrisRoot->AddComponent<TransformerSkillManhVo>();
    debris->SpawingTime = 1;
    auto* timerA = Child(debrisRoot, "SpawnerA")->gameObject()->AddComponent<TestTimerTrigger>();
    auto* timerB = Child(debrisRoot, "SpawnerB")->gameObject()->AddComponent<TestTimerTrigger>();
    auto* field = Child(debrisRoot, "Field")->gameObject()->AddComponent<ForceField>();
    Frames(1);
    EXPECT_FALSE(field->gameObject()->activeSelf()) << "hidden until the skill runs";

    drop->DoAction();
    debris->DoAction();
    EXPECT_FALSE(swarm->paused);
    EXPECT_EQ(swarm->log.Count("ResetEnemySpawned"), 1);
    EXPECT_TRUE(field->gameObject()->activeSelf());
    EXPECT_EQ(timerA->restarts + timerB->restarts, 2);
    Seconds(1.1);
    EXPECT_TRUE(swarm->paused);
    EXPECT_FALSE(drop->IsActive());
    EXPECT_TRUE(timerA->paused && timerB->paused);
    EXPECT_FALSE(field->gameObject()->activeSelf());
    EXPECT_FALSE(debris->IsActive());
    drop->DoAction();
    EXPECT_EQ(swarm->log.Count("ResetEnemySpawned"), 2) << "a full quota again at every action";
}

// The field is a cube of 6 around (50, 0, 0), so it reaches from z -3 to 3. The crate first spends
// two frames outside at z -10, which makes the later move to the centre an entry that physics can
// report.
TEST_F(SkillArena, TheForceFieldThrowsWhatEntersIt) {
    GameObject* fieldObject = GameObject::Create("Field");
    fieldObject->transform()->SetPosition({50, 0, 0});
    fieldObject->AddComponent<engine::BoxCollider>()->isTrigger = true;
    fieldObject->GetComponent<engine::BoxCollider>()->size = {6, 6, 6};
    auto* field = fieldObject->AddComponent<ForceField>();
    field->RandomEuler = {0, 30, 0};
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition({50, 0, -10});
    crate->AddComponent<engine::BoxCollider>();
    // This local name hides the fixture's boss body for the rest of the test. Without gravity, the
    // impulse is the only thing that changes the crate's velocity.
    auto* body = crate->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    Frames(2);
    crate->transform()->SetPosition({50, 0, 0});
    Frames(2);
    EXPECT_NEAR(body->velocity().z, 30, 0.01f) << "an impulse of 30 along the field's forward";
    EXPECT_NEAR(body->velocity().x, 0, 0.01f);
    Seconds(2.5);
    // Euler angles are read back in the range 0 to 360, so a turn of -20 degrees appears as 340.
    // Staying within 30 either way therefore means at most 30 or at least 330.
    const float yaw = fieldObject->transform()->eulerAngles().y;
    EXPECT_TRUE(yaw <= 30.01f || yaw >= 329.99f) << yaw;
}

// Runs the lasers with no right hand on the body, so they have to work without that part of the
// rig.
class LaserArena : public SkillArena {
protected:
    LaserArena() { body->RighHand = nullptr; }
};

TEST_F(LaserArena, TheDescendingBeamBlinksThenKillsThePlayerItTouchesUnlessAWallShields) {
    for (bool wall : {false, true}) {
        SCOPED_TRACE(wall ? "behind a wall" : "in the open");
        // The pass in the open kills the player, so the flag and the log must be reset before the
        // pass behind the wall can show that nobody died.
        player->deadAlready = false;
        player->log.Clear();
        // The slab is 1 thick and centred at y 3, so its top is at 3.5, the height where the beam
        // must end. It spans x -3 to 3 and z -1.5 to 4.5, which covers the player at the origin.
        GameObject* cover = wall ? Wall("Cover", {0, 3, 1.5f}, {6, 1, 6}) : nullptr;
        auto* beam = MakeSkill<TransformerSkillSatelliteLazer>("Satellite", {0, 20, 10});
        beam->BossAnimation = body;
        Frames(1);
        beam->DoAction();
        Frames(2);
        beam->DoAction();  // again during the opening: a second open request
        EXPECT_EQ(body->_CurrentRequestCount, 2);
        Seconds(1);
        auto* line = beam->GetComponent<engine::LineRenderer>();
        // This brings the time to 2.9 s after the second action, still within the warning. The
        // next half second crosses into the killing phase, so the start of the kill is pinned
        // between 2.9 and 3.4 s.
        Seconds(1.9);
        EXPECT_EQ(PlayerDeaths(), 0) << "the warning blink does not kill";
        Seconds(0.5);
        if (wall) {
            EXPECT_EQ(PlayerDeaths(), 0);
            const Vector3 end = beam->transform()->TransformPoint(line->GetPosition(1));
            EXPECT_NEAR(end.y, 3.5f, 0.01f) << "the beam stops at the wall";
        } else {
            EXPECT_GE(PlayerDeaths(), 1);
            EXPECT_EQ(player->log.Last("MainPlayerDieByDeathBox"),
                      "MainPlayerDieByDeathBox(TransformerLazerDeathMessage, null, false, false)");
            EXPECT_TRUE(player->deadAlready);
            EXPECT_TRUE(line->enabled());
        }
        // Long enough for the beam to run out. Both open requests must be matched by closes, or
        // the count would stay above 0 and the hatches would stay open for the next pass.
        Seconds(9);
        EXPECT_FALSE(beam->IsActive());
        EXPECT_FALSE(line->enabled());
        EXPECT_EQ(body->_CurrentRequestCount, 0) << "every open request is closed";
        EXPECT_FALSE(HatchesOpen());
        engine::Destroy(beam->gameObject());
        if (cover) engine::Destroy(cover);
        Frames(1);
    }
}

// The agent's box stands halfway between the skill at z 30 and the player at z 0, centred on the
// beam's height of 0.65. It blocks the beam in both passes, whether or not IsAffectAI lets the
// beam hurt it.
TEST_F(LaserArena, TheSweepKillsFromItsFirstFrameAndHurtsAgentsOnlyWhenAsked) {
    GameObject* agent = GameObject::Create("Agent");
    agent->transform()->SetPosition({0, 0.65f, 15});
    agent->AddComponent<engine::BoxCollider>()->size = {1, 1, 1};
    auto* box = agent->AddComponent<testing::FakeHitBox>();
    agent->AddComponent<testing::FakeBaseScript>();
    for (bool affectAI : {true, false}) {
        SCOPED_TRACE(affectAI);
        box->log.Clear();
        player->transform()->SetPosition({0, 0, 0});
        auto* sweep = MakeSkill<TransformerSkillLazer>("Sweep", {0, 0.65f, 30});
        sweep->IsAffectAI = affectAI;
        sweep->TimeRLazerRotate = 2;
        Frames(1);
        sweep->DoAction();
        Seconds(2.1);
        EXPECT_FALSE(sweep->IsActive());
        EXPECT_EQ(box->log.Count("Damage(float)") > 0, affectAI);
        if (affectAI) {
            EXPECT_EQ(box->log.Last("Damage(float)"), "Damage(float)(100)");
        }
        EXPECT_EQ(PlayerDeaths(), 0) << "the agent shields the player in the middle of the sweep";
        engine::Destroy(sweep->gameObject());
        Frames(1);
    }
    engine::Destroy(agent);
    // A point 20 from the skill and 30 degrees off the line to the origin: x is 20 * sin 30 = 10
    // and z is 30 - 17.32 = 12.68.
    const Vector3 edge(10, 0, 30 - 20 * std::cos(30 * engine::Mathf::Deg2Rad));  // where the sweep begins
    auto* sweep = MakeSkill<TransformerSkillLazer>("Sweep", {0, 0.65f, 30});
    Frames(1);
    // The order matters: the action starts while the player is at the origin, which sets the
    // middle of the sweep. Only then does the player step to its starting edge, where the first
    // frame must hit.
    player->transform()->SetPosition({0, 0, 0});
    sweep->DoAction();
    player->transform()->SetPosition(edge);
    Frames(1);
    EXPECT_EQ(PlayerDeaths(), 1) << "the sweep kills from its first frame";
}

// Checks the number of points drawn and the full run time for each case, including those with
// nothing to draw. One net serves every case, so each run must leave it closed, with its beam list
// empty, for the next.
TEST_F(LaserArena, TheLaserNetDrawsDistinctPointsAndAlwaysCloses) {
    Template("Test/LazerUnit", R"({"prefab": {"name": "LazerUnit", "components": [
        {"type": "LineRenderer"}, {"type": "TransformerLazerUnit", "fields": {"BlinkTime": 1}}]}})");
    auto* net = MakeSkill<TransformerSkillBomXang>("Net", {0, 10, 30});
    net->LazerUnitPrefab = Load("Test/LazerUnit");
    net->BossAnimation = body;
    net->BomXangTime = 2;
    Transform* onPlayer = Child(GameObject::Create("Points"), "OnPlayer", {0, 0.5f, 0});
    Transform* elsewhere = Child(onPlayer->parent()->gameObject(), "Elsewhere", {20, 0, 0});
    body->LuoiLaser = net;
    struct Case {
        std::vector<Transform*> points;
        int wanted;
        size_t drawn;
    } cases[] = {
        {{onPlayer, onPlayer, elsewhere}, 5, 2},  // fewer distinct points than wanted
        {{}, 3, 0},                              // nothing to draw from
        {{onPlayer, elsewhere}, 0, 0},
        {{onPlayer, elsewhere}, 1, 1},
    };
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.points.size() << " points, " << c.wanted << " wanted");
        net->RandomPositionList.assign(c.points.begin(), c.points.end());
        net->NumberBomXangEachTurn = c.wanted;
        EXPECT_EQ(net->ChooseGroundPoints().size(), c.drawn);
        net->DoAction();
        EXPECT_TRUE(net->GetComponent<engine::LineRenderer>()->enabled());
        Frames(1);
        EXPECT_EQ(body->_CurrentRequestCount, 1);
        // The run is 1 s of opening, 3 s for each drawn point and then BomXangTime. Two points
        // give 1 + 6 + 2 = 9 s, none gives 3 s. The checks 0.1 s before and after bracket that
        // end.
        const float last = 1 + 3.f * static_cast<float>(c.drawn) + net->BomXangTime;
        Seconds(last - 0.1);
        EXPECT_TRUE(net->IsActive());
        Seconds(0.2);
        EXPECT_FALSE(net->IsActive());
        EXPECT_EQ(body->_CurrentRequestCount, 0) << "the hatches close";
        EXPECT_FALSE(net->GetComponent<engine::LineRenderer>()->enabled());
        Seconds(2.1);
        EXPECT_TRUE(net->ListLaser.empty()) << "every beam destroyed itself";
    }
}

// A single point inside the player's collider makes the target certain. The beam appears after the
// 1 s opening and blinks for 1 s, so there is no death at 1.9 s and at least one at 2.2 s.
TEST_F(LaserArena, NetBeamsKillAfterTheirBlinkAndFollowTheSkill) {
    Template("Test/LazerUnit", R"({"prefab": {"name": "LazerUnit", "components": [
        {"type": "LineRenderer"}, {"type": "TransformerLazerUnit", "fields": {"BlinkTime": 1}}]}})");
    auto* net = MakeSkill<TransformerSkillBomXang>("Net", {0, 10, 30});
    net->LazerUnitPrefab = Load("Test/LazerUnit");
    // Long enough that the beam is still there after the kill, when the test moves the skill and
    // reads both ends of the beam.
    net->BomXangTime = 5;
    net->NumberBomXangEachTurn = 1;
    net->RandomPositionList = {Child(GameObject::Create("Points"), "OnPlayer", {0, 0.5f, 0})};
    body->LuoiLaser = net;
    Frames(1);
    net->DoAction();
    Seconds(1.1);
    ASSERT_EQ(net->ListLaser.size(), 1u);
    Seconds(0.8);
    EXPECT_EQ(PlayerDeaths(), 0);
    Seconds(0.3);
    EXPECT_GE(PlayerDeaths(), 1);
    net->transform()->SetPosition({5, 10, 30});
    Frames(1);
    EXPECT_EQ(net->ListLaser[0]->StartPoint, Vector3(5, 10, 30)) << "the beam leaves from where the skill moved";
    EXPECT_EQ(net->ListLaser[0]->EndPoint, Vector3(0, 0.5f, 0));
}

}  // namespace
}  // namespace game::bosstest
