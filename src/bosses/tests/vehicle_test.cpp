// The enemy vehicle: its driver's wishes toward the goal, the stepping and zigzag goals, driving
// a real car to its target, the stuck check and the hazard volumes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "boss_support.h"
#include "bosses/AIVehicle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VehicleController.h"
#include "engine/physics/WheelCollider.h"

namespace game::bosstest {
namespace {

using engine::Rigidbody;
using engine::VehicleController;

// Drives an enemy vehicle through its goals and hazards, in two setups. The held vehicle is
// kinematic and moved by the test, which isolates the decisions of the driver; the car has wheels,
// ground and real physics, which shows that those decisions get it somewhere. The driver turns the
// position of its goal into steering and forward wishes, and the physics step passes them to the
// vehicle controller. Each builder overwrites the shared pointers, so a test that loops destroys
// the old vehicle before it builds the next.
class VehicleArena : public BossArena {
protected:
    // A Ref tests false once its object is destroyed, which is how the stuck test sees the vehicle
    // blow up. The two plain pointers below give no such sign and must not be used after that.
    engine::Ref<AIVehicle> driver;
    VehicleController* vehicle = nullptr;
    Rigidbody* body = nullptr;

    static Transform* Point(const std::string& name, Vector3 at) {
        GameObject* p = GameObject::Create(name);
        p->transform()->SetPosition(at);
        return p->transform();
    }

    // A body with no wheels, moved only by the test: the driver's decisions without physics.
    AIVehicle* MakeHeldVehicle(Vector3 at = {}) {
        GameObject* go = GameObject::Create("Vehicle");
        go->transform()->SetPosition(at);
        body = go->AddComponent<Rigidbody>();
        body->isKinematic = true;
        vehicle = go->AddComponent<VehicleController>();
        driver = go->AddComponent<AIVehicle>();
        return driver;
    }

    // A four-wheeled car on the ground, facing +z.
    AIVehicle* MakeCar(Vector3 at = {0, 1.2f, 0}) {
        // Made once per test and reused by later cars in the same loop. The slab is 1 thick and
        // centred at y -0.5, so its top is at y 0.
        if (!ground_) {
            ground_ = GameObject::Create("Ground");
            ground_->transform()->SetPosition({0, -0.5f, 0});
            ground_->AddComponent<engine::BoxCollider>()->size = {400, 1, 400};
        }
        GameObject* go = GameObject::Create("Vehicle");
        go->transform()->SetPosition(at);
        go->AddComponent<engine::BoxCollider>()->size = {1.8f, 0.6f, 4};
        body = go->AddComponent<Rigidbody>();
        body->mass = 1200;
        for (int i = 0; i < 4; ++i) {
            // Odd wheels go to the right and the first two to the front. With the body at y 1.2
            // the wheel centres start at 0.9; radius 0.35 and travel 0.3 still leave 0.25 to the
            // ground, so the car drops a little before it can drive.
            Transform* w = Child(go, "Wheel" + std::to_string(i), {i % 2 ? 0.9f : -0.9f, -0.3f, i < 2 ? 1.4f : -1.4f});
            auto* wc = w->gameObject()->AddComponent<engine::WheelCollider>();
            wc->radius = 0.35f;
            wc->suspensionDistance = 0.3f;
        }
        vehicle = go->AddComponent<VehicleController>();
        vehicle->topSpeed = 10;
        driver = go->AddComponent<AIVehicle>();
        return driver;
    }

private:
    GameObject* ground_ = nullptr;
};

// Steering is the angle divided by 30 and capped at 1 either way. Forward is full up to 20 degrees
// in these cases, 1 - angle / 90 at 45 and 60 degrees, and 0.15 with the goal behind at 120.
TEST_F(VehicleArena, WishesFollowTheAngleToTheGoal) {
    struct Case {
        float degrees;  // from the vehicle's heading, positive to its right
        float height;   // of the goal above the vehicle: it does not count
        float steer, forward;
    } cases[] = {
        {0, 0, 0, 1},
        {20, 0, 20.f / 30, 1},
        {60, 0, 1, 1 - 60.f / 90},
        {-60, 5, -1, 1 - 60.f / 90},
        {45, 0, 1, 0.5f},
        {-10, 0, -10.f / 30, 1},
        {120, 0, 1, 0.15f},
    };
    MakeHeldVehicle();
    driver->Mode = AIVehicleMode::Move2Straight;
    Transform* goal = Point("Goal", {});
    driver->MoveTarget = goal;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const float rad = c.degrees * engine::Mathf::Deg2Rad;
        // The heading is +z and positive angles are to the right, hence sine for x and cosine for
        // z. The goal circles at 20 m while the vehicle stays put.
        goal->SetPosition({20 * std::sin(rad), c.height, 20 * std::cos(rad)});
        Frames(2);  // the wishes, then the physics step that hands them on
        EXPECT_NEAR(driver->SteerVal, c.steer, 1e-3);
        EXPECT_NEAR(driver->ForwardVal, c.forward, 1e-3);
        EXPECT_NEAR(vehicle->steering, c.steer, 1e-3) << "handed to the vehicle at the physics step";
        EXPECT_NEAR(vehicle->throttle, c.forward, 1e-3) << "standing still: forward is throttle";
        EXPECT_FLOAT_EQ(vehicle->brake, 0);
    }

    // A drift: the handbrake stays on while the steering seeks the goal again, unless the wheel
    // is taken, which keeps the drift as it is.
    goal->SetPosition({0, 0, 20});
    driver->Drift();
    EXPECT_FLOAT_EQ(driver->ForwardVal, 0);
    // The drift may go to either side, so only the size of the steering is checked.
    EXPECT_FLOAT_EQ(std::abs(driver->SteerVal), 1);
    Frames(1);
    EXPECT_FLOAT_EQ(vehicle->handbrake, 1);
    EXPECT_FLOAT_EQ(driver->SteerVal, 0);
    EXPECT_FLOAT_EQ(driver->ForwardVal, 1);
    driver->Drift();
    // Pausing stops the driver from forming new wishes, but the last ones are still handed on: the
    // full lock and zero throttle of the drift persist until control is given back.
    driver->PauseAIControl();
    Frames(3);
    EXPECT_FLOAT_EQ(std::abs(vehicle->steering), 1);
    EXPECT_FLOAT_EQ(vehicle->throttle, 0);
    driver->UnpauseAIControl();
    Frames(2);
    EXPECT_FLOAT_EQ(vehicle->steering, 0);
}

// Far from the target the driver aims at intermediate goals 10 to 15 m ahead, shifted sideways by
// the offset. Within 30 m it aims at the target itself and ignores the offset, as the last case
// shows with an offset of 4.
TEST_F(VehicleArena, SteppingGoalsHeadForTheTargetAndZigzagAlternates) {
    struct Case {
        AIVehicleMode mode;
        float offset;  // both offset bounds
        Vector3 target;
    } cases[] = {
        {AIVehicleMode::MoveRandom2Target, 0, {0, 0, 80}},
        {AIVehicleMode::MoveRandom2Target, 4, {0, 0, 80}},
        {AIVehicleMode::ZicZac2Target, 4, {0, 0, 80}},
        {AIVehicleMode::MoveRandom2Target, 0, {0, 0, 20}},  // within 30 m: the target itself
        {AIVehicleMode::ZicZac2Target, 4, {0, 0, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.mode) << " offset " << c.offset << " to " << c.target.z);
        MakeHeldVehicle();
        driver->Mode = c.mode;
        Transform* target = Point("Target", c.target);
        driver->MoveTarget = target;
        driver->MoveTargetStepMinOffsetDistance = driver->MoveTargetStepMaxOffsetDistance = c.offset;
        driver->shouldCheckStuck = false;
        std::vector<float> sides;
        for (int step = 0; step < 4; ++step) {
            Frames(1);
            const Vector3 pos = driver->transform()->position();
            const Vector3 goal = driver->CurrentGoal;
            if (c.target.z <= 30) {
                EXPECT_EQ(goal, c.target);
                break;
            }
            const float ahead = goal.z - pos.z;
            EXPECT_GE(ahead, 10 - 1e-3);
            EXPECT_LE(ahead, 15 + 1e-3);
            EXPECT_NEAR(std::abs(goal.x - pos.x), c.offset, 1e-3);
            sides.push_back(goal.x - pos.x);
            // The vehicle reaches its goal (and, for the zigzag, passes it) without turning; the
            // target stays straight ahead of it.
            driver->transform()->SetPosition({goal.x, 0, goal.z + 0.5f});
            // Keeping the target at the vehicle's own x means the way ahead is always +z, so the
            // sideways offset can be read straight from x.
            target->SetPosition({goal.x, 0, c.target.z});
            // Past z 50 the target at 80 is less than 30 m away and stepping goals end. A jump is
            // at most 15.5 m, so three jumps reach 46.5 at most and all four steps are measured.
            if (driver->transform()->position().z > 50) break;
        }
        if (c.mode == AIVehicleMode::ZicZac2Target && c.target.z > 30) {
            ASSERT_GE(sides.size(), 2u);
            for (size_t i = 1; i < sides.size(); ++i) EXPECT_LT(sides[i] * sides[i - 1], 0) << "left, right, left";
            EXPECT_GT(sides[0], 0) << "the first step goes right";
        }
        engine::Destroy(driver->gameObject());
        Frames(1);
    }
}

TEST_F(VehicleArena, ACarDrivesItselfToItsTarget) {
    for (AIVehicleMode mode : {AIVehicleMode::Move2Straight, AIVehicleMode::MoveRandom2Target, AIVehicleMode::ZicZac2Target}) {
        SCOPED_TRACE(static_cast<int>(mode));
        MakeCar();
        driver->Mode = mode;
        driver->MoveTargetName = "Target";
        // About 20.6 m away, so within the 30 m where the stepping modes go for the target itself.
        // It lies some 29 degrees to the right, which forces the car to steer.
        Transform* target = Point("Target", {10, 0, 18});
        driver->shouldCheckStuck = false;
        float nearest = 1e9f;
        // At most 320 frames, which is 10 s, ending early once the car is within 3 m. Height is
        // left out of the distance because the car's centre rides above the target's y of 0.
        for (int i = 0; i < 320 && nearest >= 3; ++i) {
            Frames(1);
            const Vector3 p = driver->transform()->position();
            nearest = std::min(nearest, Vector3::Distance(Vector3(p.x, 0, p.z), target->position()));
        }
        EXPECT_LT(nearest, 3) << "the named target is found and reached";
        EXPECT_EQ(driver->MoveTarget.get(), target);
        engine::Destroy(driver->gameObject());
        // The next car looks its target up by name, so the old one must be gone or the lookup
        // could find the wrong object.
        engine::Destroy(target->gameObject());
        Frames(1);
    }
}

TEST_F(VehicleArena, AStuckVehicleRunsItsEventsAndBlowsUp) {
    // Moved by hand at a steady speed: 5 m or less in a 3 s window is stuck.
    Template("Test/Explosion", R"({"prefab": {"name": "Explosion"}})");
    // Over 3 s, 1.6 m/s covers 4.8 m and counts as stuck, while 1.75 m/s covers 5.25 m and does
    // not.
    struct Case {
        float speed;  // m/s
        bool stuck;
    } cases[] = {{0, true}, {1.6f, true}, {1.75f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        MakeHeldVehicle();
        driver->ExplosionParticle = Load("Test/Explosion");
        int events = 0;
        driver->OnStuckEvent.Add([&] { ++events; });
        for (int i = 0; i < 3 * 32 + 8; ++i) {  // 3.25 s
            Frames(1);
            if (driver) driver->transform()->SetPosition(driver->transform()->position() + Vector3(0, 0, c.speed * static_cast<float>(kFrame)));
        }
        EXPECT_EQ(events, c.stuck ? 1 : 0);
        ASSERT_TRUE(driver) << "destroyed only half a second after the check";
        // The event comes at 3 s and the destruction half a second later. The loop ended at 3.25 s
        // with the vehicle still there; this wait reaches 3.75 s.
        Seconds(0.5);
        EXPECT_EQ(!driver, c.stuck);
        EXPECT_EQ(Named("Explosion(Clone)").size(), c.stuck ? 1u : 0u);
        if (driver) engine::Destroy(driver->gameObject());
        // Removes the explosion so that the count in the next case starts from zero.
        for (GameObject* e : Named("Explosion(Clone)")) engine::Destroy(e);
        Frames(1);
    }

    // A car driving into a wall.
    MakeCar();
    driver->Mode = AIVehicleMode::Move2Straight;
    driver->MoveTarget = Point("BehindTheWall", {0, 0, 30});
    driver->ExplosionParticle = Load("Test/Explosion");
    int events = 0;
    driver->OnStuckEvent.Add([&] { ++events; });
    GameObject* wall = GameObject::Create("Wall");
    // The near face is at z 4 and the car reaches 2 m ahead of its centre, so it is held at about
    // z 2, well under the 5 m it needs.
    wall->transform()->SetPosition({0, 1, 4.5f});
    wall->AddComponent<engine::BoxCollider>()->size = {10, 3, 1};
    Seconds(3.1);
    EXPECT_EQ(events, 1);
    ASSERT_TRUE(driver);
    EXPECT_GT(driver->transform()->position().z, 1) << "it did drive until the wall";
    // Saved now because the vehicle is gone by the time its explosion is compared with this place.
    const Vector3 at = driver->transform()->position();
    Seconds(0.5);
    EXPECT_FALSE(driver);
    const auto explosions = Named("Explosion(Clone)");
    ASSERT_EQ(explosions.size(), 1u);
    EXPECT_LT(Vector3::Distance(explosions[0]->transform()->position(), at), 0.5f);
}

TEST_F(VehicleArena, HazardVolumesFollowTheSizeOfTheHorizontalSpeed) {
    struct Case {
        Vector3 velocity;
        bool on;
    } cases[] = {
        {{0, 0, 0}, false},     {{5, 0, 0}, true},    {{-5, 0, 0}, true},  {{0, 0, -3}, true},
        {{0.8f, 0, 0.8f}, true}, {{-0.8f, 0, -0.8f}, true}, {{0.5f, 0, 0.5f}, false}, {{0, -10, 0}, false},
    };
    MakeHeldVehicle();
    body->isKinematic = false;
    body->useGravity = false;
    GameObject* box = Child(driver->gameObject(), "DeathBox")->gameObject();
    box->AddComponent<TestDeathBox>();
    driver->shouldCheckStuck = false;
    driver->pauseAIControl = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.velocity.x << "," << c.velocity.y << "," << c.velocity.z);
        // The velocity is set again before each frame so that physics cannot wear it down, and the
        // second frame gives the box time to follow the new value.
        for (int i = 0; i < 2; ++i) {
            body->SetVelocity(c.velocity);
            Frames(1);
        }
        EXPECT_EQ(box->activeSelf(), c.on);
        EXPECT_EQ(driver->isTurnOnDeathBox, c.on);
    }
}

}  // namespace
}  // namespace game::bosstest
