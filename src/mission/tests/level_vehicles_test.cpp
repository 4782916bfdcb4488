// Vehicles, movers and water: the motorbike on its wheel colliders shifting up through its gears,
// its steering and crash; the forced bike; the boat's thrust; objects floating on the ocean; the
// enemy vehicles' trigger box; movers and trains; the carrier boxes handing the player its carried
// step; and the water surface's modes and refraction cameras.
#include <gtest/gtest.h>

#include "engine/AutoMoveAndRotate.h"
#include "engine/Input.h"
#include "engine/Ocean.h"
#include "engine/PlayerPrefs.h"
#include "engine/physics/VehicleController.h"
#include "engine/render/Camera.h"
#include "engine/render/GUI.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "foundation/SettingManager.h"
#include "mission/level/Motorbike.h"
#include "mission/level/Movers.h"
#include "mission/level/TavikWater.h"
#include "mission/level/Vehicles.h"
#include "mission/tests/level_support.h"

namespace game {
namespace {

using namespace engine;
using namespace game::testing;
using leveltest::LevelScene;
using leveltest::Wire;

// An enemy vehicle's driver that records what the level asks of it.
class FakeAIVehicle : public Behaviour, public IAIVehicle {
public:
    // Entries keep their call order, which the car box test compares as a whole list, so a new
    // Record call here changes what that test sees.
    CallRecorder log;
    bool shouldCheckExit = true;
    bool triggedExit = false;
    bool ShouldCheckCarTriggerBoxExit() const override { return shouldCheckExit; }
    bool TriggedEventExit() const override { return triggedExit; }
    void SetTriggedEventExit(bool value) override { triggedExit = value; }
    void Drift() override { log.Record("Drift"); }
    // The first entry is logged when the routine starts and the second only after the wait, so
    // "Destroyed" appears only if something keeps running the routine for the whole delay.
    Routine AutoDestroy(float delay) override {
        log.Record("AutoDestroy", delay);
        co_await WaitForSeconds{delay};
        log.Record("Destroyed");
    }
    void PauseAIControl() override { log.Record("PauseAIControl"); }
};

// Counts the "BikeCrashed" messages the mission manager's object receives.
class CrashCounter : public Behaviour {
public:
    int crashes = 0;
    void BikeCrashed() { ++crashes; }
};
// The initializer runs while the program's statics are set up, ahead of any test, so the class is
// known by the time a fixture adds it. The unary plus turns the captureless lambda into a plain
// function pointer.
const bool kCrashCounterRegistered = RegisterClass<CrashCounter, Behaviour>(
    "LevelCrashCounter",
    +[](ClassBuilder<CrashCounter>& c) { c.Method("BikeCrashed", &CrashCounter::BikeCrashed); });

// The slab is 1 m thick and centred at y = -0.5, so its top lies exactly at y = 0 and the starting
// heights in the tests can be read as heights above the road. The default size reaches 200 m from
// the origin in x and z.
GameObject* Ground(float size = 400) {
    GameObject* road = GameObject::Create("Road");
    road->transform()->SetPosition(Vector3(0, -0.5f, 0));
    road->AddComponent<BoxCollider>()->size = Vector3(size, 1, size);
    return road;
}

class Motorbike : public LevelScene {
protected:
    // Base classes are constructed before members, so LevelScene has already set up gm when this
    // initializer uses it.
    CrashCounter* crashes = gm->gameObject()->AddComponent<CrashCounter>();

    Motorbike() {
        player->gameObject()->SetName(names::kBikePlayer);
        Input::RegisterVirtualAxis("Horizontal");
        Input::RegisterVirtualAxis("Vertical");
    }

    // Builds the road and a bike with two wheels and a centre of mass marker. Every field is
    // filled in before returning, so the caller's first frame already runs with a complete bike;
    // tests that need other values change them before stepping.
    pro_bike5* MakeBike() {
        Ground();
        GameObject* bike = GameObject::Create("rigid_bike");
        // The wheels sit at 0.9 - 0.3 = 0.6 m. Radius 0.35 plus suspension travel 0.2 reaches 0.55
        // m down, so the bike starts about 5 cm above the road and settles. The body box ends at
        // 0.65 m, clear of the ground.
        bike->transform()->SetPosition(Vector3(0, 0.9f, 0));
        bike->AddComponent<BoxCollider>()->size = Vector3(0.4f, 0.5f, 1.8f);
        auto* body = bike->AddComponent<Rigidbody>();
        body->mass = 200;
        // Without pitch and roll the bike cannot fall over by itself, so a crash in these tests
        // comes only from a rotation set by hand. Yaw stays free for steering.
        body->constraints = RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;
        auto wheel = [&](const char* name, float z) {
            GameObject* w = GameObject::Create(name);
            w->transform()->SetParent(bike->transform(), false);
            w->transform()->SetLocalPosition(Vector3(0, -0.3f, z));
            auto* wc = w->AddComponent<WheelCollider>();
            wc->radius = 0.35f;
            wc->suspensionDistance = 0.2f;
            GameObject* visual = GameObject::Create("Tyre");
            visual->transform()->SetParent(w->transform(), false);
            return wc;
        };
        auto* b = bike->AddComponent<pro_bike5>();
        b->coll_frontWheel = wheel("Front", 0.8f);
        b->coll_rearWheel = wheel("Rear", -0.8f);
        GameObject* com = GameObject::Create("CoM");
        com->transform()->SetParent(bike->transform(), false);
        b->CoM = com->transform();
        b->normalCoM = -0.2f;
        b->CoMWhenCrahsed = 0.3f;
        b->EngineTorque = 40;
        // Five falling ratios give the gear indices 0 to 4 that the acceleration test expects to
        // pass through.
        b->GearRatio = {4, 2.6f, 1.9f, 1.4f, 1.1f};
        b->MaxEngineRPM = 1000;
        // Kept above MaxEngineRPM so that the acceleration test has a real upper bound, 1100,
        // instead of its 1e9 fallback.
        b->EngineRedline = 1100;
        b->MinEngineRPM = 300;
        // The first pair brackets the lean: a roll of 90 degrees lies between 60 and 300 and
        // counts as a crash. Euler angles stay within 360, so the 400 to 500 pair below cannot be
        // reached and lean is the only way to crash.
        b->crashAngle01 = 60;
        b->crashAngle02 = 300;
        b->crashAngle03 = 400;  // no pitch band
        b->crashAngle04 = 500;
        return b;
    }
};

TEST_F(Motorbike, AcceleratesThroughItsGearsAndReportsItsSpeed) {
    pro_bike5* bike = MakeBike();
    std::vector<int> gears;
    float lastSpeed = 0;
    for (int i = 0; i < 100; ++i) {  // 3.3 s
        Frames(1);
        // Only changes are stored, so the list is the sequence of shifts. A gearbox hunting
        // between two gears would show up as, say, 2, 3, 2 and fail the comparison below.
        if (gears.empty() || gears.back() != bike->CurrentGear) gears.push_back(bike->CurrentGear);
        EXPECT_LE(pro_bike5::EngineRPM(),
                  bike->EngineRedline > bike->MaxEngineRPM ? bike->EngineRedline : 1e9f);
        lastSpeed = pro_bike5::bikeSpeed();
    }
    EXPECT_EQ(gears, (std::vector<int>{0, 1, 2, 3, 4})) << "up through every gear, one at a time";
    for (std::size_t i = 1; i < gears.size(); ++i)
        EXPECT_GT(gears[i], gears[i - 1]) << "only upward while it speeds up";
    // 90 km/h is 25 m/s, an average gain of about 7.6 m/s each second from standstill.
    EXPECT_GT(lastSpeed, 90) << "km/h after 3.3 s";
    EXPECT_FALSE(bike->crashed);
    EXPECT_EQ(crashes->crashes, 0);
    // The rider hears the bike's velocity every frame.
    EXPECT_EQ(player->log.Count("UpdateCurrentBikeSpeed"), 100);
    // The player is handed a velocity in metres per second while bikeSpeed is in km/h, hence the
    // 3.6. The tolerance of 0.6 km/h is about 0.17 m/s.
    EXPECT_NEAR(player->bikeSpeed.magnitude() * 3.6f, lastSpeed, 0.6f);
    // The drive torque comes to 720 from the fixture's EngineTorque of 40. The gear ratio has no
    // part in the figure, although the bike is in its top gear here.
    EXPECT_FLOAT_EQ(bike->coll_rearWheel->motorTorque, 40 * 20 * 0.9f);
    EXPECT_EQ(bike->coll_rearWheel->suspensionSpring.spring, static_cast<float>(bike->normalRearSuspSpring));
}

TEST_F(Motorbike, SteeringLockShrinksWithSpeedAndAReversalRestartsStraight) {
    pro_bike5* bike = MakeBike();
    EXPECT_FLOAT_EQ(bike->wheelbarRestrictCurve.Evaluate(0), 20);
    EXPECT_FLOAT_EQ(bike->wheelbarRestrictCurve.Evaluate(100), 1) << "1 degree at 100 km/h";
    // Past 100 km/h the curve stays flat, so the lock cannot shrink to zero or turn negative at
    // high speed.
    EXPECT_FLOAT_EQ(bike->wheelbarRestrictCurve.Evaluate(250), 1);
    // The bike is still slow after two frames, so the steering lock is wide enough for the angle
    // to pass 3 degrees below.
    Frames(2);
    Input::SetAxis("Horizontal", 1);
    Frames(10);
    const float right = bike->CurrentSteerAngle;
    EXPECT_GT(right, 3);
    EXPECT_FLOAT_EQ(bike->coll_frontWheel->steerAngle, right);
    Input::SetAxis("Horizontal", -1);
    Frames(1);
    // The old angle is dropped in one frame rather than swept back through zero. Only the
    // following frames build up an angle to the other side.
    EXPECT_EQ(bike->CurrentSteerAngle, 0) << "a change of direction restarts from straight ahead";
    Frames(3);
    EXPECT_LT(bike->CurrentSteerAngle, 0);
    Input::SetAxis("Horizontal", 0);
    Frames(1);
    // Releasing the axis also straightens the bar within a single frame, with no easing.
    EXPECT_EQ(bike->CurrentSteerAngle, 0);
}

TEST_F(Motorbike, LyingInACrashBandReportsEveryFrame) {
    pro_bike5* bike = MakeBike();
    Frames(5);
    auto* body = bike->GetComponent<Rigidbody>();
    // Freezing everything holds the lean at exactly 90 degrees for all four frames; otherwise
    // physics could tip the bike out of the crash band or let it slide.
    body->constraints = RigidbodyConstraints::FreezeAll;
    body->SetRotation(Quaternion::Euler(0, 0, 90));
    Frames(4);
    EXPECT_TRUE(bike->crashed);
    // Four frames give four messages, so the crash is not reported once and latched. Whatever
    // receives BikeCrashed has to cope with repeats.
    EXPECT_EQ(crashes->crashes, 4) << "the test runs every frame, also after the crash";
    EXPECT_EQ(bike->coll_rearWheel->motorTorque, 0);
    // The centre of mass moves from normalCoM to CoMWhenCrahsed, the 0.3 set in MakeBike.
    EXPECT_EQ(bike->CoM->localPosition(), Vector3(0, 0.3f, 0));
    EXPECT_FLOAT_EQ(body->drag, 0.1f);
}

TEST_F(Motorbike, BikeWithoutGearRatiosRidesWithoutEngineSpeed) {
    pro_bike5* bike = MakeBike();
    // An empty list leaves no ratio to compute an engine speed from, so this covers the path where
    // the RPM stays 0 and no shifting takes place.
    bike->GearRatio.clear();
    RunFor(1);
    EXPECT_EQ(pro_bike5::EngineRPM(), 0);
    EXPECT_EQ(bike->CurrentGear, 0);
    EXPECT_GT(pro_bike5::bikeSpeed(), 5) << "the rear wheel still drives";
    bike->GearRatio = {3, 2};
    // Two ratios allow only the indices 0 and 1, so 4 would read past the end. One frame has to
    // pull it back to the last valid gear.
    bike->CurrentGear = 4;  // a start state for a longer gearbox
    Frames(1);
    EXPECT_EQ(bike->CurrentGear, 1) << "kept inside the gearbox, with a log line";
}

TEST_F(Motorbike, DialsFollowTheBikesReadings) {
    pro_bike5* bike = MakeBike();
    // The test assigns no bike to the dials; the link checked below is one the component makes
    // itself.
    auto* dials = GameObject::Create("Dials")->AddComponent<Speedometer>();
    // The faces are 200 and 150 wide, yet both are drawn 100 wide, which shows that the drawn size
    // does not simply follow the texture.
    dials->GUIDashboard = Texture2D::Create(200, 200, "Face");
    dials->chronoTex = Texture2D::Create(150, 150, "Rpm");
    dials->dashboardArrow = Texture2D::Create(20, 100, "Needle");
    RunFor(1);
    EXPECT_EQ(dials->linkToBike.get(), bike);
    EXPECT_EQ(dials->topSpeed, 210);
    EXPECT_NEAR(dials->speed, pro_bike5::bikeSpeed(), 3) << "read in the physics step, within a frame";
    const auto& calls = GUI::drawCalls();
    // The order is face, needle, face, needle, and the indices below rely on it: 0 and 2 are the
    // faces, 1 is the speed needle.
    ASSERT_EQ(calls.size(), 4u) << "two faces, two needles";
    const float W = static_cast<float>(world.screen().width), H = static_cast<float>(world.screen().height);
    EXPECT_EQ(calls[0].position.x, 0.85f * W);
    EXPECT_EQ(calls[0].position.width, 100);
    // The needle goes from -215 degrees at standstill to 0 at the top speed of 210. At 105 km/h,
    // for example, it stands at -107.5.
    EXPECT_NEAR(calls[1].Rotation(), Mathf::Lerp(-215, 0, dials->speed / 210), 0.01f);
    EXPECT_EQ(calls[2].position.y, 0.7f * H);
    EXPECT_NEAR(calls[2].position.width, 100, 1e-3);
    // The second face is drawn right after a rotated needle, so a transform that was not put back
    // would tilt it and alter its measured rectangle.
    EXPECT_NEAR(calls[2].Rotation(), 0, 1e-3) << "the drawing transform is restored after a needle";
}

// ---- the forced bike

TEST_F(Motorbike, ForcedBikeSteersOnlyPastTheDeadZoneAndDiesOnAnEnemyVehicle) {
    Ground();
    GameObject* go = GameObject::Create("Bike");
    // With the box 0.8 high its underside starts 0.2 m above the road, and the wheel markers, 0.45
    // m below the centre, start at 0.15 m.
    go->transform()->SetPosition(Vector3(0, 0.6f, 0));
    go->AddComponent<BoxCollider>()->size = Vector3(0.4f, 0.8f, 1.8f);
    auto* body = go->AddComponent<Rigidbody>();
    body->constraints = RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;
    auto marker = [&](const char* name, float z) {
        GameObject* m = GameObject::Create(name);
        m->transform()->SetParent(go->transform(), false);
        m->transform()->SetLocalPosition(Vector3(0, -0.45f, z));
        return m->transform();
    };
    auto* bike = go->AddComponent<TavikBike>();
    bike->WheelFront = marker("Front", 0.8f);
    bike->WheelBack = marker("Back", -0.8f);
    // The two lists are read by the same gear index, so they need equal lengths: gear 0 pairs
    // force 2000 with limit 5, gear 1 pairs 3000 with 10.
    bike->ForwardForceList = {2000, 3000};
    bike->ForwardMaxVelList = {5, 10};
    bike->RotateSpeed = 45;
    Frames(1);
    EXPECT_EQ(bike->MaxVel, 5) << "gear 0 when it starts";
    bike->SetGear1();
    EXPECT_EQ(bike->MaxVel, 10);
    bike->SetGear3();  // the lists have two gears: logged, kept
    EXPECT_EQ(bike->MaxVel, 10);
    // An input of 0.2 is inside the dead zone and gives 0, 0.5 gives 0.6, and 0.7 already gives
    // full lock. The row with -1 comes last because the final check of this test expects that
    // value to have stayed.
    for (auto [h, expected] :
         {std::pair{0.2f, 0.0f}, std::pair{0.5f, 0.6f}, std::pair{0.7f, 1.0f}, std::pair{-1.f, -1.f}}) {
        Input::SetAxis("Horizontal", h);
        // Half a second per row gives the steering value time to settle before it is compared.
        RunFor(0.5);
        EXPECT_NEAR(bike->m_CurrentInputH, expected, 1e-4) << h;
    }
    EXPECT_GT(body->velocity().magnitude(), 2) << "pushed forward";

    GameObject* car = GameObject::Create("EnemyCar");
    // The car's box is 2 m deep and the bike's 1.8 m long, so with the centres 3 m apart the gap
    // is 3 - 1 - 0.9 = 1.1 m, which the moving bike closes well within two seconds.
    car->transform()->SetPosition(go->transform()->position() + go->transform()->forward() * 3);
    car->AddComponent<BoxCollider>()->size = Vector3(2, 2, 2);
    car->AddComponent<FakeAIVehicle>();
    RunFor(2);
    EXPECT_EQ(player->log.Last("DamageWithReason"), "DamageWithReason(1000, Death_Bike_Colide_Vehice)");
    EXPECT_TRUE(player->DeadAlready());
    // Opposite to the last steering input, so a bike that still listened would swing from -1 to +1
    // in this time.
    Input::SetAxis("Horizontal", 1);
    RunFor(0.5);
    EXPECT_EQ(bike->m_CurrentInputH, -1) << "the bike no longer answers once the player is dead";
}

// ---- boat, floats, enemy vehicles

class Vehicles : public LevelScene {};

TEST_F(Vehicles, BoatThrustClimbsDecaysAndBrakesWithTheTilt) {
    GameObject* go = GameObject::Create("Boat");
    auto* body = go->AddComponent<Rigidbody>();
    // There is no water or ground under this boat; without gravity it stays put vertically and
    // only the thrust matters.
    body->useGravity = false;
    go->AddComponent<BoxCollider>();
    // This reading is the neutral point of the test. The tilts used later, -1.5 and 0.5, lie one
    // unit to either side of it, for full throttle and full reverse.
    Input::SetAcceleration(Vector3(0, -0.5f, 0));  // the rest tilt
    auto* boat = go->AddComponent<BoatController>();
    auto step = [&](int n) { world.StepFrames(n, 0.02); };  // one physics step per frame
    // The tilt is read in the frame's update, after its physics step: a new tilt counts from the
    // next frame's step on.
    auto tilt = [&](float y) {
        Input::SetAcceleration(Vector3(0, y, 0));
        step(1);
    };
    step(1);
    EXPECT_EQ(boat->accel, 0);
    tilt(-1.5f);  // full throttle
    // The step inside tilt still ran with the old reading, so 199 steps count: 199 * 0.5 = 99.5.
    step(199);
    EXPECT_FLOAT_EQ(boat->accel, 99.5f);
    // Five more steps of 0.5 would reach 102 without the limit.
    step(5);
    EXPECT_FLOAT_EQ(boat->accel, 100) << "never past its final thrust";
    tilt(-0.5f);
    // The step inside tilt still held full thrust at 100, so the fall covers 199 steps: 100 - 99.5
    // = 0.5.
    step(199);
    EXPECT_NEAR(boat->accel, 0.5f, 1e-3);
    step(1);
    EXPECT_NEAR(boat->accel, 0, 1e-3) << "200 steps back to rest";
    // Thrust decays by 0.5 per step. Taking that from 0.3 would overshoot to -0.2 and could flip
    // the sign back and forth, so a smaller remainder is left alone.
    boat->accel = 0.3f;
    step(20);
    EXPECT_NEAR(boat->accel, 0.3f, 1e-4) << "a remainder below one step stays";
    boat->accel = 0;
    tilt(0.5f);  // full reverse
    // Reverse is limited at -30, much weaker than the 100 allowed forward.
    step(100);
    EXPECT_FLOAT_EQ(boat->accel, -30) << "and no lower";
}

TEST_F(Vehicles, FloatingObjectFollowsTheOceanHeightAndFreezesWhenItCannotSample) {
    GameObject* sea = GameObject::Create("Ocean");
    sea->transform()->SetPosition(Vector3(0, 1, 0));
    auto* ocean = sea->AddComponent<Ocean>();
    ocean->waves = {{0.8f, 20, 90, 0, 0}};
    GameObject* go = GameObject::Create("Buoy");
    go->transform()->SetPosition(Vector3(3, 0, 7));
    auto* buoy = go->AddComponent<Boyant>();
    buoy->buoyancy = 0.25f;
    Frames(1);
    // The extremes start inverted so that the first sampled height replaces both.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        const Vector3 p = go->transform()->position();
        // Choppy waves also shift the surface sideways, so the water now above p.x came from p.x -
        // d. Sampling the height at p.x itself would miss the visible surface by that shift.
        const float d = ocean->GetChoppyAtLocation(p.x, p.z);
        EXPECT_NEAR(p.y, ocean->GetWaterHeightAtLocation(p.x - d, p.z) + 0.25f, 1e-4) << "frame " << i;
        EXPECT_EQ(p.x, 3);
        EXPECT_EQ(p.z, 7);
        lo = std::min(lo, p.y);
        hi = std::max(hi, p.y);
    }
    EXPECT_GT(hi - lo, 0.3f) << "it rides the waves";
    // Disabling the ocean is how the test makes sampling fail.
    ocean->SetEnabled(false);
    const Vector3 held = go->transform()->position();
    // Moving the buoy away shows that freezing means writing the last place back. A component that
    // merely stopped updating would leave it at y = -5.
    go->transform()->SetPosition(Vector3(3, -5, 7));
    Frames(5);
    EXPECT_EQ(go->transform()->position(), held) << "frozen at its last place";
}

TEST_F(Vehicles, CarBoxActsOnEnemyVehiclesOnly) {
    auto* box = MakeVolume<CarTriggerBox>("CarBox", Vector3(0, 0, 0), Vector3(6, 4, 6));
    box->shouldDrift = box->shouldDestroy = box->shouldStopAI = true;
    box->destroyAfter = 1;
    Wire(box->OnTriggerEnterEvent, probe, "A");
    Wire(box->OnTriggerExitEvent, probe, "B");
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition(Vector3(0, 0, 40));
    car->AddComponent<BoxCollider>();
    // Kinematic, so the car goes only where the test puts it while still having the body that
    // trigger events need.
    car->AddComponent<Rigidbody>()->isKinematic = true;
    car->AddComponent<VehicleController>();
    auto* driver = car->AddComponent<FakeAIVehicle>();
    Frames(1);
    MovePlayer(Vector3(0, 0, 0));
    Frames(5);
    EXPECT_EQ(probe->Total(), 0) << "the player is no vehicle";

    // Calls the entry by hand while the car is still 40 m away, so its immediate effects can be
    // checked before any frame runs. The driver is told at once; the event list has to wait for
    // the routine.
    box->OnTriggerEnter(car->GetComponent<BoxCollider>());
    EXPECT_EQ(driver->log.Names(), (std::vector<std::string>{"Drift", "AutoDestroy", "PauseAIControl"}));
    EXPECT_EQ(probe->Total(), 0) << "the list runs from the routine, never within the entry";
    // Now the car enters physically, a second entry for the same box. Neither the event list nor
    // Drift may run again for it.
    car->transform()->SetPosition(Vector3(0, 0, 0));
    Frames(2);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"A"}) << "once: the box fires once";
    EXPECT_EQ(driver->log.Count("Drift"), 1);
    car->transform()->SetPosition(Vector3(0, 0, 40));
    Frames(2);
    // Leaving is reported back through SetTriggedEventExit, which the box uses on a driver whose
    // ShouldCheckCarTriggerBoxExit answers true.
    EXPECT_TRUE(driver->triggedExit);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"A", "B"}));
    // The routine has been waiting since the entry made by hand, so 1.1 s more is certain to pass
    // its delay of 1 s.
    RunFor(1.1);
    EXPECT_TRUE(driver->log.Called("Destroyed")) << "the destruction ran on the box after its delay";
}

// ---- movers and carriers

class Movers : public LevelScene {};

// A player that takes its carried step as the real controller does, at once.
class CarriedPlayer : public FakeTavikFPSController {
public:
    void UpdateSubMove(Vector3 move, bool isDelayMove) override {
        // The base fake records the call first, so the log and the stored step stay usable for
        // tests that swap in this player.
        FakeTavikFPSController::UpdateSubMove(move, isDelayMove);
        if (isDelayMove) transform()->SetPosition(transform()->position() + move);
    }
};

TEST_F(Movers, ConveyorHandsThePlayerItsStepWhileInsideAndNeverMovesIt) {
    auto* belt = MakeVolume<MainMaSatBox>("Belt", Vector3(0, 0, 0), Vector3(6, 4, 6));
    belt->mCollider->isTrigger = true;
    Frames(1);
    MovePlayer(Vector3(0, 0, 0));
    Frames(10);
    EXPECT_TRUE(player->IsInMaSatBox());
    // 3 m/s over a frame of 1/30 s gives a step of -0.1 m along z.
    EXPECT_NEAR(player->subMove.z, -3.0f / 30, 1e-4) << "backward at 3 m/s, one frame's worth";
    // The fixture's fake only records the step. Any change of position here would mean the box had
    // moved the object directly.
    EXPECT_EQ(player->transform()->position(), Vector3(0, 0, 0)) << "the box never moves the player's object";
    MovePlayer(Vector3(0, 0, -20));
    Frames(2);
    EXPECT_FALSE(player->IsInMaSatBox());
    EXPECT_EQ(player->subMove, Vector3::zero) << "cleared at once on leaving";
    // Counted after the clearing call, so the following frames must add nothing at all, not even
    // further zero steps.
    const int steps = player->log.Count("UpdateSubMove");
    Frames(5);
    EXPECT_EQ(player->log.Count("UpdateSubMove"), steps) << "nothing while outside";
}

TEST_F(Movers, CarrierPlatformMovesThePlayerThroughItsCarriedSteps) {
    // The scene's own player has to go so that the rider is the only main character. From here on
    // the fixture's player pointer must not be used.
    Destroy(player->gameObject());
    Frames(1);
    auto* rider = GameObject::Create("Rider")->AddComponent<CarriedPlayer>();
    rider->gameObject()->SetTag(names::kTagMainCharacter);
    rider->gameObject()->AddComponent<CapsuleCollider>();
    rider->gameObject()->AddComponent<Rigidbody>()->isKinematic = true;
    // 2 m from the platform's axis, so the turn alone gives the rider a sideways speed as well as
    // a change of direction.
    rider->transform()->SetPosition(Vector3(2, 1, 0));
    GameObject* platform = GameObject::Create("Platform");
    platform->transform()->SetPosition(Vector3(0, 0, 0));
    auto* mover = platform->AddComponent<AutoMoveAndRotate>();
    mover->moveUnitsPerSecond = {Vector3(0, 0, 1), Space::World};
    mover->rotateDegreesPerSecond = {Vector3(0, 30, 0), Space::World};
    auto* box = platform->AddComponent<MainMaSatBox>();
    box->CalculateSpeed = true;
    box->mCollider->isTrigger = true;
    box->mCollider->size = Vector3(10, 4, 10);
    const Vector3 local = platform->transform()->InverseTransformPoint(rider->transform()->position());
    // 20 s at 30 degrees per second is 600 degrees, more than one and a half turns, so errors in
    // every direction get the chance to add up.
    RunFor(20);
    const Vector3 now = platform->transform()->InverseTransformPoint(rider->transform()->position());
    EXPECT_GT(platform->transform()->position().z, 19.0f);
    // Each step is measured from where the last one left the player, so nothing drifts however
    // long the platform turns (a point taken before the step would drift by about 0.4 m
    // over these 600 frames).
    EXPECT_LT((now - local).magnitude(), 0.02f)
        << "standing still, the player keeps its place on the platform";
    // 2 m times 0.524 rad/s is about 1.05 m/s. The direction of this speed turns with the platform
    // while the 1 m/s drift stays along z, so the total lies between the difference and the sum of
    // the two.
    const float spin = 2 * 30 * Mathf::Deg2Rad;  // the carried point's speed from the turn
    EXPECT_GE(box->CalculateVel.magnitude(), spin - 1 - 0.05f);
    EXPECT_LE(box->CalculateVel.magnitude(), spin + 1 + 0.05f) << "the drift plus the turn";
    EXPECT_FLOAT_EQ(box->CaluclateDeltaTime, 1.0f / 30);
}

TEST_F(Movers, SpinningDriftHandsTheTangentialAndLinearStep) {
    GameObject* raft = GameObject::Create("Raft");
    auto* mover = raft->AddComponent<AutoMoveAndRotate>();
    mover->rotateDegreesPerSecond = {Vector3(0, 90, 0), Space::World};
    mover->moveUnitsPerSecond = {Vector3(1, 0, 0), Space::World};
    // Added after the mover on purpose: the bare object below shows that the box disables itself
    // as soon as it is added to an object without one.
    auto* box = raft->AddComponent<DynamicMaSatBox>();
    box->mCollider->isTrigger = true;
    box->mCollider->size = Vector3(10, 4, 10);
    // The spin is about the vertical axis, so the height of 3 does not count and the radius is 2.
    // The tangential part is 2 * 1.571 * 0.02 = 0.063, and the drift adds 0.02.
    const Vector3 step = box->CarriedStep(Vector3(0, 3, 2), 0.02f);
    const float tangential = 2 * 90 * Mathf::Deg2Rad * 0.02f;
    EXPECT_NEAR(step.x, tangential + 0.02f, 1e-4) << "turning +z toward +x, and drifting along x";
    EXPECT_NEAR(step.y, 0, 1e-6);
    // Looser than the y check because a real turn of 1.8 degrees pulls the point in by 2 * (1 -
    // cos 1.8°), about 0.00099, where a pure tangent step would give 0.
    EXPECT_NEAR(step.z, 0, 1e-3);
    Frames(1);
    MovePlayer(Vector3(0, 0, 2));
    Frames(3);
    EXPECT_TRUE(player->IsInMaSatBox());
    MovePlayer(Vector3(0, 0, -30));
    Frames(2);
    EXPECT_FALSE(player->IsInMaSatBox());

    GameObject* bare = GameObject::Create("Bare");
    auto* broken = bare->AddComponent<DynamicMaSatBox>();
    // No frame has run since the component was added, so the check for the mover happens during
    // AddComponent.
    EXPECT_FALSE(broken->enabled()) << "without its mover it disables itself";
}

TEST_F(Movers, SlidersWaitStopAndBounceWithoutJitter) {
    auto* entity = GameObject::Create("Boulder")->AddComponent<MoveableEntity>();
    entity->Delay = 2;
    entity->speed = 1;
    RunFor(1.9);
    EXPECT_EQ(entity->transform()->position(), Vector3::zero);
    // 3 s have passed in total and the first 2 were the delay, so 1 s of motion at speed 1
    // remains.
    RunFor(1.1);
    EXPECT_NEAR(entity->transform()->position().z, 1, 0.1f);

    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    b->transform()->SetPosition(Vector3(2, 0, 0));
    for (bool bounce : {false, true}) {
        auto* slider = GameObject::Create("Slider")->AddComponent<MoveableObject>();
        // Starts halfway between the markers at x = 0 and x = 2, so it has to travel before it
        // touches either.
        slider->transform()->SetPosition(Vector3(1, 0, 0));
        slider->moveDir = Vector3(1, 0, 0);
        slider->speed = 2;
        slider->reverseDirection = bounce;
        slider->startPoint = a->transform();
        slider->endPoint = b->transform();
        int reversals = 0;
        float lastDir = 1;
        // 120 frames are 4 s. At speed 2 the slider reaches the end after 0.5 s and then crosses
        // the 2 m gap once a second, turning at about 0.5, 1.5, 2.5 and 3.5 s.
        for (int i = 0; i < 120; ++i) {
            Frames(1);
            if (slider->moveDir.x != lastDir) ++reversals;
            lastDir = slider->moveDir.x;
            // One frame moves the slider 2 / 30 = 0.067 m, so the margin of 0.2 allows a late turn
            // but no escape past a marker.
            EXPECT_GT(slider->transform()->position().x, -0.2f);
            EXPECT_LT(slider->transform()->position().x, 2.2f);
        }
        if (bounce) {
            EXPECT_GE(reversals, 3) << "back and forth";
            EXPECT_LE(reversals, 4) << "one reversal per marker: no jitter";
        } else {
            EXPECT_EQ(slider->speed, 0) << "stopped for good at the end marker";
        }
        // Removed so that the next round starts with a single slider between the same markers.
        Destroy(slider->gameObject());
    }
}

TEST_F(Movers, SpecialSliderCoversHalfTheDistance) {
    auto* plain = GameObject::Create("Plain")->AddComponent<MoveableObject>();
    auto* special = GameObject::Create("Special")->AddComponent<SpecialMoveableObject>();
    // Equal speeds make the halving visible: after 2 s the plain slider is at about 2 m and the
    // special one at 1 m.
    plain->speed = special->speed = 1;
    RunFor(2);
    EXPECT_NEAR(special->transform()->position().z, plain->transform()->position().z / 2, 0.05f);
}

TEST_F(Movers, TrainKeepsItsCarriagesByWrappingTheHeadBehindTheTail) {
    Resources::RegisterTemplate("LevelTest/Carriage", R"({"prefab": {"name": "Carriage"}})");
    struct Case {
        const char* what;
        Vector3 direction;
        bool wraps;
    };
    for (Case c : {Case{"along +z", {0, 0, 1}, true}, Case{"along y", {0, 1, 0}, false}}) {
        GameObject* go = GameObject::Create("Train");
        GameObject* reset = GameObject::Create("Reset");
        reset->transform()->SetParent(go->transform(), false);
        reset->transform()->SetLocalPosition(Vector3(0, 0, 80));
        auto* train = go->AddComponent<TrainManager>();
        train->CarriagePrefab = Resources::Load<GameObject>("LevelTest/Carriage");
        train->direction = c.direction;
        train->resetPoint = reset->transform();
        // The carriages are created during the first frame; the list is not read before it has
        // run.
        Frames(1);
        ASSERT_EQ(train->listCarriage.size(), 8u) << c.what;
        RunFor(3);
        EXPECT_EQ(train->listCarriage.size(), 8u) << c.what;
        // The list runs from tail to head, so wrapping must take the last entry and put it at the
        // front. Leaving the order alone would break the spacing check below.
        const float head = train->listCarriage.back()->localPosition().z;
        const float tail = train->listCarriage.front()->localPosition().z;
        if (c.wraps) {
            // The train moves 10 m/s, or 0.33 m per frame, so the head may overshoot the reset
            // point at 80 by less than one frame's step before it wraps.
            EXPECT_LE(head, 80.5f) << "the head never runs past the reset point";
            for (std::size_t i = 1; i < 8; ++i)
                EXPECT_NEAR(
                    train->listCarriage[i]->localPosition().z - train->listCarriage[i - 1]->localPosition().z,
                    9, 0.5f)
                    << "9 m apart, tail first";
            EXPECT_GT(tail, 0) << "wrapped carriages reappeared behind the tail";
        } else {
            // 3 s at 10 m/s gives 30 m. Motion along y does not bring the carriages nearer to the
            // reset point in z, so nothing triggers a wrap.
            EXPECT_NEAR(train->listCarriage[0]->position().y, 30, 0.5f) << "moved along y, never wrapped";
        }
        Destroy(go);
        Frames(1);
    }
}

// ---- water

class Water : public LevelScene {
protected:
    // The override tag is the only difference between the two kinds of water. The material is
    // complete before TavikWater is added, so the component finds its tag and wave values from the
    // start.
    GameObject* MakeWater(bool refractiveMaterial) {
        GameObject* go = GameObject::Create("Water");
        auto* r = go->AddComponent<MeshRenderer>();
        Material* m = Material::Create("Water");
        if (refractiveMaterial) m->SetOverrideTag("WATERMODE", "Refractive");
        m->SetFloat("_WaveScale", 0.1f);
        m->SetVector("WaveSpeed", Vector4(19, 9, -16, -7));
        r->SetSharedMaterial(m);
        go->AddComponent<TavikWater>();
        return go;
    }
    static Camera* MakeCamera(const char* name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(Vector3(0, 5, -10));
        return go->AddComponent<Camera>();
    }
    static int RefractionCameras() {
        int n = 0;
        // rfind with position 0 is a test for the prefix. Objects already marked for destruction
        // can still be in the list, so they are left out of the count.
        for (GameObject* go : World::Current().Objects())
            if (go->name().rfind("Water Refr Camera", 0) == 0 && !go->destroyPending()) ++n;
        return n;
    }
};

TEST_F(Water, EveryViewingCameraGetsItsOwnRefractionCamera) {
    GameObject* water = MakeWater(true);
    auto* tw = water->GetComponent<TavikWater>();
    // Every layer is switched on, so the cleared bit of layer 4 checked below must be the water's
    // own doing.
    tw->refractLayers = 0xFFFFFFFFu;
    Camera* a = MakeCamera("CamA");
    MakeCamera("CamB");
    Frames(2);
    EXPECT_EQ(RefractionCameras(), 2);
    EXPECT_TRUE(Shader::IsKeywordEnabled("WATER_REFRACTIVE"));
    EXPECT_FALSE(Shader::IsKeywordEnabled("WATER_SIMPLE"));
    Material* m = water->GetComponent<MeshRenderer>()->sharedMaterial();
    ASSERT_NE(m->GetTexture("_RefractionTex"), nullptr);
    EXPECT_EQ(m->GetTexture("_RefractionTex")->width(), 256);
    // Entries are keyed by the viewing camera's instance id. The index operator would add an empty
    // entry for an unknown id, which is why the pointer is checked before use.
    Camera* refr = tw->m_RefractionCameras[a->GetInstanceID()].get();
    ASSERT_NE(refr, nullptr);
    EXPECT_EQ(refr->cullingMask & (1u << 4), 0u) << "layer 4 is never refracted";
    EXPECT_EQ(refr->farClipPlane, 20);
    EXPECT_GT(refr->renderCount(), 0);
    EXPECT_EQ(m->GetFloat("Farclip"), 17);

    tw->textureSize = 128;
    Frames(1);
    EXPECT_EQ(m->GetTexture("_RefractionTex")->width(), 128) << "a new picture on the next draw";
    tw->SetEnabled(false);
    // Disabling gives up the cameras and empties the map; the frame lets the destruction go
    // through before they are counted.
    Frames(1);
    EXPECT_EQ(RefractionCameras(), 0);
    EXPECT_TRUE(tw->m_RefractionCameras.empty());
}

TEST_F(Water, LowQualityAndPlainMaterialsStaySimple) {
    struct Case {
        const char* what;
        bool refractiveMaterial;
        bool lowQuality;
    };
    for (Case c : {Case{"low quality", true, true}, Case{"plain material", false, false}}) {
        GameObject* settings = nullptr;
        if (c.lowQuality) {
            // Stored before the SettingManager is created, so the manager finds the low quality
            // when it starts.
            PlayerPrefs::SetInt(SettingManager::kGraphicQuality, static_cast<int>(QualityCode::LOW));
            settings = GameObject::Create("Settings");
            settings->AddComponent<SettingManager>();
        }
        GameObject* water = MakeWater(c.refractiveMaterial);
        Camera* cam = MakeCamera("Cam");
        Frames(2);
        // The keywords belong to the shader system as a whole, not to one material. Both are
        // checked because enabling one mode must also switch the other off.
        EXPECT_TRUE(Shader::IsKeywordEnabled("WATER_SIMPLE")) << c.what;
        EXPECT_FALSE(Shader::IsKeywordEnabled("WATER_REFRACTIVE")) << c.what;
        EXPECT_EQ(RefractionCameras(), 0) << c.what;
        // Water, camera and settings are removed with a frame to finish, so the second case is not
        // decided by leftovers of the first.
        Destroy(water);
        Destroy(cam->gameObject());
        if (settings) Destroy(settings);
        Frames(1);
    }
}

TEST_F(Water, WaveOffsetsRunWithTheLevelsTime) {
    GameObject* water = MakeWater(false);
    RunFor(3);
    Material* m = water->GetComponent<MeshRenderer>()->sharedMaterial();
    // A twentieth of the time since the level loaded, worked out in double so the expected offsets
    // carry no float error of their own.
    const double t = (world.time().time - world.time().levelLoadTime) / 20.0;
    const Vector4 offset = m->GetVector("_WaveOffset");
    // After 3 s t is 0.15, so x is 19 * 0.1 * 0.15 = 0.285, and z, with its extra factor 0.4, is
    // -0.096.
    EXPECT_NEAR(offset.x, std::remainder(19 * 0.1 * t, 1.0), 1e-4);
    EXPECT_NEAR(offset.z, std::remainder(-16 * 0.1 * 0.4 * t, 1.0), 1e-4);
    EXPECT_EQ(m->GetVector("_WaveScale4").w, 0.1f * 0.45f);
    // std::remainder rounds to the nearest whole number, so offsets wrap into -0.5 to 0.5: 0.7
    // becomes -0.3. Wrapping with fmod would leave this range.
    for (float v : {offset.x, offset.y, offset.z, offset.w}) {
        EXPECT_GE(v, -0.5f);
        EXPECT_LE(v, 0.5f);
    }
}

}  // namespace
}  // namespace game
