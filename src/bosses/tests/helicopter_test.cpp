// The helicopter enemy and its path dealer: volleys and their pauses, the aim with and without
// lead, the distance-based path speed, and its one destruction.
#include <gtest/gtest.h>

#include <cmath>

#include "boss_support.h"
#include "bosses/AIHelicopter.h"
#include "bosses/AIHelicopterPathManager.h"
#include "engine/anim/Animation.h"

namespace game::bosstest {
namespace {

// Drives one helicopter enemy frame by frame in a bare arena and reads the results from spawned
// test bullets, the game manager's call log and animation states. The fixture builds the
// helicopter with path following off, so each test switches on just the behaviour it measures.
// Shots are found by counting bullets after each frame, then split into volleys by the gaps
// between them. Cases that share a test share a world, so they destroy their objects and run a
// frame before the next helicopter is made. The last test adds the path dealer, first alone and
// then feeding a helicopter.
class HelicopterArena : public BossArena {
protected:
    AIHelicopter* heli = nullptr;
    Transform* spawner = nullptr;

    // The bullet template has to be registered before MakeHelicopter loads it by the same name, so
    // the constructor does it for every test.
    HelicopterArena() { Template("Test/Bullet", OneComponentTemplate("Bullet", "BossTestBullet")); }

    // Each call overwrites heli and spawner, so a test that needs the old helicopter gone must
    // destroy it before calling again. The muzzle hangs 1 m below the body: the default position
    // gives shots from (0, 19, 40).
    AIHelicopter* MakeHelicopter(Vector3 at = {0, 20, 40}) {
        GameObject* go = GameObject::Create("Helicopter");
        go->transform()->SetPosition(at);
        heli = go->AddComponent<AIHelicopter>();
        spawner = Child(go, "Muzzle", {0, -1, 0});
        heli->BulletSpawner = spawner;
        heli->BulletPrefab = Load("Test/Bullet");
        heli->IsFollowPathManager = false;
        heli->AutoPlayNextAnim = false;
        heli->layerMask = LevelMask();
        return heli;
    }

    std::vector<TestBullet*> Bullets() const { return world.FindObjectsOfType<TestBullet>(); }

    // The game times of the shots fired over `seconds`.
    std::vector<double> ShotTimes(double seconds) {
        std::vector<double> times;
        // Starting from the present count leaves out bullets fired before the call. The count
        // works only while bullets stay in the world, since one that vanished would hide a later
        // shot.
        size_t seen = Bullets().size();
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            Frames(1);
            const size_t now = Bullets().size();
            // Each new bullet gets its own entry, so two shots in one frame would show up as two
            // equal times.
            for (; seen < now; ++seen) times.push_back(engine::Time::timeAsDouble());
        }
        return times;
    }
};

// Volleys split where the gap between two shots is longer than the shots' spacing.
std::vector<std::vector<double>> Volleys(const std::vector<double>& shots, double spacing) {
    std::vector<std::vector<double>> out;
    for (size_t i = 0; i < shots.size(); ++i) {
        // With a spacing of 0.125 the limit is 0.1875 s: shots at 0, 0.125, 0.25 and 0.8 give a
        // volley of three and a volley of one. The test for the first shot opens a volley before
        // back() is used, and no shots give no volleys.
        if (i == 0 || shots[i] - shots[i - 1] > spacing * 1.5) out.emplace_back();
        out.back().push_back(shots[i]);
    }
    return out;
}

TEST_F(HelicopterArena, VolleysHoldTheirCountSpacingAndPause) {
    struct Case {
        int minShots, maxShots;
        float pause, extra;
    } cases[] = {
        {3, 3, 0.5f, 0},
        {1, 1, 2, 0},      // one shot every 2 s plus the frame that draws the pause
        {2, 4, 0.5f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.minShots << ".." << c.maxShots << " pause " << c.pause);
        MakeHelicopter();
        heli->FireRate = 8;  // 0.125 s: four frames
        heli->MinBulletPerVolley = c.minShots;
        heli->MaxBulletPerVolley = c.maxShots;
        heli->MinTimeVolley = c.pause;
        heli->MaxExtraTimeVolley = c.extra;
        const auto volleys = Volleys(ShotTimes(12), 0.125);
        ASSERT_GE(volleys.size(), 3u);
        // The last volley is left out, because the end of the 12 s may have cut it short and no
        // pause follows it to measure.
        for (size_t v = 0; v + 1 < volleys.size(); ++v) {
            const auto& shots = volleys[v];
            EXPECT_GE(static_cast<int>(shots.size()), c.minShots);
            EXPECT_LE(static_cast<int>(shots.size()), c.maxShots);
            for (size_t s = 1; s < shots.size(); ++s) EXPECT_NEAR(shots[s] - shots[s - 1], 0.125, 1e-6);
            const double gap = volleys[v + 1].front() - shots.back();
            // For the case with a 0.5 s pause and 0.25 s extra, a frame of 0.03125 s puts the
            // allowed gap between 0.53125 and 0.8125 s.
            EXPECT_GE(gap, c.pause + kFrame - 1e-6);
            EXPECT_LE(gap, c.pause + c.extra + 2 * kFrame + 1e-6);
        }
        for (TestBullet* b : Bullets()) engine::Destroy(b->gameObject());
        engine::Destroy(heli->gameObject());
        // This frame lets the destroyed objects go, so the next case doesn't count old bullets or
        // hear a second helicopter.
        Frames(1);
    }
}

TEST_F(HelicopterArena, HoldsFireThroughTheFirstMomentsAndBehindCover) {
    MakeHelicopter();
    // Fifty shots are more than this test can use up, so a pause between volleys can't be mistaken
    // for held fire.
    heli->MinBulletPerVolley = heli->MaxBulletPerVolley = 50;
    Frames(7);  // 0.2 s of set-up: nothing fires, no timer runs
    EXPECT_TRUE(Bullets().empty());
    EXPECT_FLOAT_EQ(heli->FireCd, 0);

    // The line from the muzzle at (0, 19, 40) to the player's aim point at (0, 1.5, 0) crosses z =
    // 20 at a height of 10.25, close to the middle of the wall.
    GameObject* wall = Wall("Wall", {0, 10, 20}, {20, 20, 1});
    Frames(32);
    EXPECT_TRUE(Bullets().empty()) << "a blocked line freezes the volley";
    // The 32 frames last 1 s, so a cool-down that started at 0 ends near -1. Being below zero
    // already is what lets the first clear frame fire without a wait.
    EXPECT_LT(heli->FireCd, -0.9f) << "while the cool-down keeps running";
    const int left = heli->CurrentBulletPerVolley;

    wall->SetActive(false);
    Frames(1);
    EXPECT_EQ(Bullets().size(), 1u) << "the first clear frame fires at once";
    EXPECT_EQ(heli->CurrentBulletPerVolley, left - 1);
    EXPECT_EQ(gm->log.Count("ShouldHighMusic"), 1);
    EXPECT_EQ(gm->log.Count("AddHelicopter"), 1);
}

TEST_F(HelicopterArena, AimsAheadOfThePlayerOrStraightAtHim) {
    // The player runs along +x; the muzzle is about 41 m from his aim point.
    player->moveDir = {40, 0, 0};
    // Every expected point is worked out from this fixed spot: moveDir feeds the lead but doesn't
    // carry the player away during the run.
    const Vector3 aim(0, 1.5f, 0);
    const Vector3 muzzle(0, 0.5f, 41);
    // The distance is about 41.01 m, so the flight takes about 1.025 s and a player running at 40
    // m/s is led by about 41 m along x.
    const float flight = Vector3::Distance(aim, muzzle) / 40;
    struct Case {
        const char* name;
        float bulletSpeed;
        bool lead;
        Vector3 expected;  // the point the shot passes near
        // Offsets of 3 on both axes combine to 3 * sqrt(2), about 4.243, hence 4.25. For the
        // angular case the same figure in degrees allows about 3.05 m at a range of 41 m.
        float tolerance;   // the random offset: 3 m on x and z, or 3 degrees on two axes
    } cases[] = {
        {"lead", 40, true, aim + Vector3(40 * flight, 0, 0), 4.25f},
        {"bullet speed 0: no lead", 0, true, aim, 4.25f},
        {"no lead: straight with the angular spread", 40, false, aim,
         41 * std::tan(4.25f * engine::Mathf::Deg2Rad)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetBulletSpeed(c.bulletSpeed);
        MakeHelicopter({0, 1.5f, 41});
        heli->IsFireBaseOnTargetMoving = c.lead;
        heli->BulletDamage = 7;
        // Without the set-up wait, and with 0.01 s between shots, 40 frames yield at least 20
        // shots, enough to sample the random spread many times.
        heli->InitTime = 0;
        heli->MinBulletPerVolley = heli->MaxBulletPerVolley = 30;
        heli->FireRate = 100;
        Frames(40);
        const auto bullets = Bullets();
        ASSERT_GE(bullets.size(), 20u);
        for (TestBullet* b : bullets) {
            const Transform* t = b->transform();
            EXPECT_EQ(t->position(), muzzle);
            const Vector3 toExpected = c.expected - t->position();
            const Vector3 f = t->forward();
            // Taking away the part of the vector that lies along the shot's direction leaves the
            // distance from the expected point to the line of fire, whatever the range.
            const float miss = (toExpected - f * Vector3::Dot(toExpected, f)).magnitude();
            EXPECT_LE(miss, c.tolerance);
            EXPECT_TRUE(b->armed);
            EXPECT_EQ(b->team, 1);
            EXPECT_FLOAT_EQ(b->damage, 7);
            EXPECT_FLOAT_EQ(b->speed, c.bulletSpeed);
            EXPECT_FLOAT_EQ(b->through, 0);
            EXPECT_FLOAT_EQ(b->tangToc, 0.25f);
            EXPECT_EQ(b->owner.get(), heli->transform());
        }
        for (TestBullet* b : bullets) engine::Destroy(b->gameObject());
        engine::Destroy(heli->gameObject());
        Frames(1);
    }
}

TEST_F(HelicopterArena, IsDestroyedOnceWhenItsHealthDropsBelowZero) {
    Template("Test/Wreck", R"({"prefab": {"name": "Wreck"}})");
    MakeHelicopter();
    heli->DiePrefabs = Load("Test/Wreck");
    heli->DestroyMessage = "KILL_HELI";
    int deaths = 0;
    heli->OnHellicopterDieTrigger.Add([&] { ++deaths; });
    Frames(1);

    // Two hits of 5 bring the health to exactly 0, and only the further 0.01 takes it below, which
    // is the condition for destruction.
    heli->Damage(5);
    SendDamage(heli->gameObject(), 5.f);  // the engine message with a number reaches it too
    EXPECT_FLOAT_EQ(heli->Health, 0);
    EXPECT_FALSE(heli->IsDestroyed) << "exactly 0 keeps it flying";
    heli->Damage(0.01f);
    EXPECT_TRUE(heli->IsDestroyed);
    // No frame has run since the fatal hit, so the object can still be called. The counts below
    // show that neither more damage nor a direct Destroy repeats the event, the manager's calls or
    // the removal.
    heli->Damage(100);
    heli->Destroy(true);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(gm->log.Count("OnHellicopterDestroy"), 1);
    EXPECT_EQ(gm->log.Last("OnHellicopterDestroy"), "OnHellicopterDestroy(false, KILL_HELI)");
    EXPECT_EQ(gm->log.Count("RemoveHelicopter"), 1);
    EXPECT_TRUE(gm->helicopters.empty());
    Frames(1);
    EXPECT_TRUE(Named("Helicopter").empty());
    EXPECT_EQ(Named("Wreck(Clone)").size(), 1u);
    Seconds(5.1);
    EXPECT_TRUE(Named("Wreck(Clone)").empty()) << "the wreck goes after 5 s";

    // The manager's destruction keeps its own list.
    MakeHelicopter();
    Frames(1);
    heli->Destroy(false);
    // The log runs on from the first helicopter: the removal count stays at 1 because
    // Destroy(false) skips that call, while the destruction report rises to 2.
    EXPECT_EQ(gm->log.Count("RemoveHelicopter"), 1);
    EXPECT_EQ(gm->log.Count("OnHellicopterDestroy"), 2);
}

TEST_F(HelicopterArena, PathSpeedFollowsTheDistanceAheadOfThePlayer) {
    struct Case {
        float helicopterZ;
        float expectedSpeed;
    } cases[] = {{10, 2}, {-5, 2}, {20, 1}, {30, 1}, {40, 1}, {50, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.helicopterZ);
        MakeHelicopter({0, 20, c.helicopterZ});
        heli->IsNeedCheckDistance = true;
        heli->ListPath = {"Path"};
        auto* clips = heli->gameObject()->AddComponent<engine::Animation>();
        clips->AddClip(Clip("Other", 100));
        // The second clip shows that the check changes the speed of the path being flown and
        // leaves other states alone. At 100 s long, neither ends during the test.
        clips->AddClip(Clip("Path", 100));
        heli->StartPath0();
        Frames(8);  // a check runs every 0.2 s
        EXPECT_FLOAT_EQ(clips->GetState("Path")->speed, c.expectedSpeed);
        EXPECT_FLOAT_EQ(clips->GetState("Other")->speed, 1);
        engine::Destroy(heli->gameObject());
        Frames(1);
    }
}

TEST_F(HelicopterArena, PathsOutsideTheListAreRefused) {
    MakeHelicopter();
    auto* clips = heli->gameObject()->AddComponent<engine::Animation>();
    clips->AddClip(Clip("A", 1));
    heli->ListPath = {"A"};
    engine::LogCapture logs;
    // Index 3 lies past the one-entry list and -1 before it. Each refusal must leave the animation
    // stopped.
    heli->StartPath(3);
    heli->StartPath5();
    heli->StartPath(-1);
    EXPECT_FALSE(clips->isPlaying());
    EXPECT_TRUE(logs.Contains("no path 3"));
    // With an empty list even index 0 is out of range; once the list is filled again the same call
    // plays, so a refusal has no lasting effect.
    heli->ListPath.clear();
    heli->StartPath0();
    EXPECT_FALSE(clips->isPlaying());
    heli->ListPath = {"A"};
    heli->StartPath0();
    EXPECT_TRUE(clips->IsPlaying("A"));
}

TEST_F(HelicopterArena, ThePathManagerDealsEachNameOncePerCycle) {
    auto* paths = GameObject::Create("Paths")->AddComponent<AIHelicopterPathManager>();
    paths->PathList1 = {"a", "b", "c"};
    paths->PathList2 = {"x", "y"};
    paths->PathList3 = {"z"};
    EXPECT_EQ(AIHelicopterPathManager::Instance(), nullptr) << "none before its first frame";
    Frames(1);
    ASSERT_EQ(AIHelicopterPathManager::Instance(), paths);
    for (int cycle = 0; cycle < 3; ++cycle) {
        std::vector<std::string> dealt = {paths->GetPath(), paths->GetPath(), paths->GetPath()};
        // The order within a cycle is free, so the names are sorted before comparing. A name dealt
        // twice in one cycle would push another out and fail.
        std::sort(dealt.begin(), dealt.end());
        EXPECT_EQ(dealt, (std::vector<std::string>{"a", "b", "c"}));
    }
    paths->GetPath();
    paths->UsePathList2();  // the rest of the cycle is dropped
    const std::string next = paths->GetPath();
    EXPECT_TRUE(next == "x" || next == "y");
    paths->UsePathList3();
    EXPECT_EQ(paths->GetPath(), "z");
    paths->UseNextPathList();  // steps from the list last chosen by the first frame: 1 -> 2
    // UsePathList2 and UsePathList3 don't move this index; otherwise the step would not have
    // started from list 1.
    EXPECT_EQ(paths->currentPathIndex, 2);
    std::vector<std::string> second = {paths->GetPath(), paths->GetPath()};
    std::sort(second.begin(), second.end());
    EXPECT_EQ(second, (std::vector<std::string>{"x", "y"})) << "a new cycle of list 2";

    // A helicopter that follows the manager flies what it deals; an empty list deals nothing.
    MakeHelicopter();
    heli->IsFollowPathManager = true;
    auto* clips = heli->gameObject()->AddComponent<engine::Animation>();
    // The manager is on list 2 here, and having a clip for every name lets the helicopter play
    // whichever one it is dealt.
    for (const char* n : {"x", "y", "z"}) clips->AddClip(Clip(n, 1));
    Frames(2);
    EXPECT_TRUE(clips->isPlaying());
    paths->PathList3.clear();
    paths->UsePathList3();
    clips->Stop();
    // Capture starts after the switch to the empty list, so the message has to come from the
    // helicopter asking for a path during the next frames.
    engine::LogCapture logs;
    Frames(3);
    EXPECT_FALSE(clips->isPlaying());
    EXPECT_TRUE(logs.Contains("path list is empty"));
}

}  // namespace
}  // namespace game::bosstest
