// The vehicle physics component on wheel colliders, and ragdoll joints between bodies.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

constexpr float kDt = 0.02f;

// Each test has a world of its own. Steps passes kDt to the world even if a test sets another
// fixed step afterwards; 50 steps are one second.
struct Sim {
    World world;
    Sim() { Time::SetFixedDeltaTime(kDt); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(kDt);
    }
};

// The box is 1 high and centred at -0.5, so its top face lies at y = 0 and heights in the tests
// are heights above the ground.
GameObject* Ground() {
    GameObject* g = GameObject::Create("Ground");
    g->transform()->SetPosition(Vector3(0, -0.5f, 0));
    g->AddComponent<BoxCollider>()->size = Vector3(400, 1, 400);
    return g;
}

// ------------------------------------------------------------------ the vehicle component

struct Car {
    GameObject* go;
    Rigidbody* rb;
    VehicleController* vehicle;
    std::vector<WheelCollider*> wheels;  // front left, front right, rear left, rear right
};

// The wheels start 0.9 above the ground, more than radius and suspension together (0.35 + 0.3), so
// the car begins in the air and has to settle before a test measures it.
Car MakeCar() {
    Car c;
    c.go = GameObject::Create("Car");
    c.go->transform()->SetPosition(Vector3(0, 1.2f, 0));
    c.go->AddComponent<BoxCollider>()->size = Vector3(1.8f, 0.6f, 4);
    c.rb = c.go->AddComponent<Rigidbody>();
    c.rb->mass = 1200;
    for (int i = 0; i < 4; ++i) {
        GameObject* w = GameObject::Create("Wheel" + std::to_string(i));
        w->transform()->SetParent(c.go->transform(), false);
        // Odd indices go right and the first two go in front: wheel 1 lands at (0.9, -0.3, 1.4),
        // wheel 2 at (-0.9, -0.3, -1.4). The tests index the wheels by this order.
        w->transform()->SetLocalPosition(Vector3(i % 2 ? 0.9f : -0.9f, -0.3f, i < 2 ? 1.4f : -1.4f));
        auto* wc = w->AddComponent<WheelCollider>();
        wc->radius = 0.35f;
        wc->suspensionDistance = 0.3f;
        c.wheels.push_back(wc);
    }
    c.vehicle = c.go->AddComponent<VehicleController>();
    return c;
}

// One car goes through all the phases, and each starts from the motion the last one left, so
// moving or shortening a phase changes what the later ones measure.
TEST(VehicleController, DrivesSteersBrakesAndReversesOnItsWheels) {
    Sim sim;
    Ground();
    Car car = MakeCar();
    // Low enough to be reached within the ten seconds of driving below.
    car.vehicle->topSpeed = 8;
    sim.Steps(100);
    ASSERT_EQ(car.vehicle->wheels().size(), 4u);
    EXPECT_EQ(car.vehicle->rigidbody(), car.rb);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(car.vehicle->IsFront(car.wheels[static_cast<size_t>(i)]), i < 2) << i;
        EXPECT_EQ(car.vehicle->IsRear(car.wheels[static_cast<size_t>(i)]), i >= 2) << i;
    }
    EXPECT_NEAR(car.vehicle->speed(), 0, 0.05f);

    // The arguments are steering, drive, foot brake and handbrake, in that order. The input stays
    // in force over the steps that follow.
    car.vehicle->Move(0, 1, 0, 0);
    sim.Steps(150);
    EXPECT_GT(car.vehicle->speed(), 5) << "forward";
    sim.Steps(350);
    EXPECT_LT(car.vehicle->speed(), 8.6f) << "no drive beyond the top speed";
    EXPECT_GT(car.vehicle->speed(), 6.5f);
    EXPECT_FLOAT_EQ(car.wheels[0]->steerAngle, 0);

    // Taken before the steering input, as the turn is measured against it.
    const Vector3 heading = car.go->transform()->forward();
    car.vehicle->Move(1, 1, 0, 0);
    EXPECT_FLOAT_EQ(car.wheels[0]->steerAngle, 30) << "applied at once";
    EXPECT_FLOAT_EQ(car.wheels[2]->steerAngle, 0) << "rear wheels do not steer";
    sim.Steps(50);
    EXPECT_GT(Vector3::SignedAngle(heading, car.go->transform()->forward(), Vector3::up), 10) << "turned right";

    car.vehicle->Move(0, 0, 1, 0);
    sim.Steps(150);
    EXPECT_NEAR(car.vehicle->speed(), 0, 0.2f) << "braked to a stop";

    car.vehicle->Move(0, -1, 0, 0);
    sim.Steps(100);
    EXPECT_LT(car.vehicle->speed(), -2) << "reversing reads as a negative speed";

    // Read while the handbrake is off, since pulling it scales the rear stiffness. The last check
    // compares against the same value, so a grip that was not restored on release would show.
    const float grip = car.wheels[3]->sidewaysFriction.stiffness;
    car.vehicle->Move(0, 0, 0, 1);
    EXPECT_FLOAT_EQ(car.wheels[3]->sidewaysFriction.stiffness, grip * car.vehicle->handbrakeGrip);
    EXPECT_FLOAT_EQ(car.wheels[0]->sidewaysFriction.stiffness, grip) << "the front keeps its grip";
    EXPECT_GT(car.wheels[3]->brakeTorque, 0);
    EXPECT_FLOAT_EQ(car.wheels[0]->brakeTorque, 0);
    sim.Steps(150);
    EXPECT_NEAR(car.vehicle->speed(), 0, 0.2f) << "the handbrake stops it";

    // No step runs before the checks, so they see what Move itself wrote. A drive of 7 counts as
    // 1, and full drive is shared by the four wheels, a quarter of maxMotorTorque each.
    car.vehicle->Move(std::numeric_limits<float>::quiet_NaN(), 7, -3, 0);
    EXPECT_FLOAT_EQ(car.wheels[0]->steerAngle, 0) << "not a number counts as 0";
    EXPECT_FLOAT_EQ(car.wheels[0]->motorTorque, car.vehicle->maxMotorTorque / 4) << "clamped to 1";
    EXPECT_FLOAT_EQ(car.wheels[3]->sidewaysFriction.stiffness, grip);
}

// ------------------------------------------------------------------ ragdoll joints

// The rotation of b relative to a, away from the relative rotation they had at rest, split into
// the twist about `axis` (b's local axis) and the swing of that axis, both in degrees.
struct Turn {
    float twist;
    float swing;
};
// Swing-twist decomposition: the turn since rest is d = swing * twist. The twist is the part of d
// about the axis, and the swing is what remains once it is taken off. The twist is signed, the
// swing is not.
Turn TurnFromRest(const Quaternion& restRelative, const Quaternion& a, const Quaternion& b, const Vector3& axis) {
    // If a and b still stand as they did at rest, Inverse(a) * b equals restRelative and d is the
    // identity, giving 0 for both angles.
    Quaternion d = Quaternion::Inverse(restRelative) * Quaternion::Inverse(a) * b;
    // A quaternion and its negative are the same rotation. Without this a twist of -45 could read
    // as 315, because atan2 would get a negative w.
    if (d.w < 0) d = Quaternion(-d.x, -d.y, -d.z, -d.w);
    const Vector3 v(d.x, d.y, d.z);
    const Vector3 n = axis.normalized();
    // The share of the vector part that lies along the axis. For a pure twist of -45 degrees it is
    // -0.383 with w = 0.924, and twice the atan2 of the two gives -45.
    const float along = Vector3::Dot(v, n);
    const float twist = 2 * std::atan2(along, d.w) * Mathf::Rad2Deg;
    // Keeps only the axis part of d, which is shorter than a unit quaternion whenever there is
    // swing, hence the normalizing. It would have no length for a half turn of pure swing, far
    // outside the limits tested here.
    Quaternion t(n.x * along, n.y * along, n.z * along, d.w);
    t = t.normalized();
    const Quaternion swing = d * Quaternion::Inverse(t);
    // Rounding can push w slightly above 1, where acos gives not a number. The absolute value
    // picks the shorter way round, so the result lies between 0 and 180.
    const float s = 2 * std::acos(std::min(1.0f, std::abs(swing.w))) * Mathf::Rad2Deg;
    return {twist, s};
}

// A rod 1 m long along +x from a joint at the world's origin (fixed to the world), dropped by
// gravity or turned about its length.
struct RodCase {
    const char* name;
    bool hinge;
    // All in degrees. For a hinge the swing is not used, as the test sets both swing limits to 0.
    float lowTwist, highTwist, swing;
    Vector3 axis;          // the joint's axis in the rod's space
    Vector3 torque;        // held for the whole run (world axes)
    float expectTwist;     // where it comes to rest
    float expectSwing;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const RodCase& c, std::ostream* os) { *os << c.name; }

class JointLimits : public ::testing::TestWithParam<RodCase> {};

TEST_P(JointLimits, ABodyComesToRestAtItsLimits) {
    const RodCase& c = GetParam();
    Sim sim;
    GameObject* rod = GameObject::Create("Rod");
    rod->transform()->SetPosition(Vector3(0, 5, 0));
    auto* box = rod->AddComponent<BoxCollider>();
    box->size = Vector3(1, 0.2f, 0.2f);
    // Shifts the box so that the rod's origin is one of its ends. Gravity then pulls half a metre
    // away from the joint and turns the rod.
    box->center = Vector3(0.5f, 0, 0);
    auto* rb = rod->AddComponent<Rigidbody>();
    rb->mass = 2;
    rb->angularDrag = 2;
    auto* joint = rod->AddComponent<CharacterJoint>();
    joint->axis = c.axis;
    joint->swingAxis = Vector3(0, 0, 1);
    joint->lowTwistLimit.limit = c.lowTwist;
    joint->highTwistLimit.limit = c.highTwist;
    // Both swing limits at 0 are what makes the joint report itself as a hinge.
    joint->swing1Limit.limit = joint->swing2Limit.limit = c.hinge ? 0 : c.swing;
    joint->enableProjection = false;  // the constraint alone
    EXPECT_EQ(joint->isHinge(), c.hinge);
    // The joint has no connected body, so the rod is measured against the world, with the identity
    // standing for the other body.
    const Quaternion rest = rod->transform()->rotation();
    const Vector3 anchor = rod->transform()->position();
    // The starting twists lie outside any real angle, so the first step replaces both. Swing
    // cannot be negative, so 0 will do.
    float mostTwist = -1e9f, leastTwist = 1e9f, mostSwing = 0;
    for (int i = 0; i < 200; ++i) {
        // Added again before each step to keep it acting.
        if (c.torque.sqrMagnitude() > 0) rb->AddTorque(c.torque);
        sim.Steps(1);
        const Turn t = TurnFromRest(rest, Quaternion::identity, rod->transform()->rotation(), c.axis);
        mostTwist = std::max(mostTwist, t.twist);
        leastTwist = std::min(leastTwist, t.twist);
        mostSwing = std::max(mostSwing, t.swing);
        // The rod's origin is its jointed end, so any distance from where it began is the joint
        // giving way.
        ASSERT_LT((rod->transform()->position() - anchor).magnitude(), 0.03f) << "held at the anchor, step " << i;
    }
    EXPECT_TRUE(joint->attached());
    const Turn end = TurnFromRest(rest, Quaternion::identity, rod->transform()->rotation(), c.axis);
    EXPECT_NEAR(end.twist, c.expectTwist, 4) << "twist at rest";
    EXPECT_NEAR(end.swing, c.expectSwing, 4) << "swing at rest";
    // The rod starts at a twist of 0, so the allowed range includes 0 whatever the limits are.
    // Limits of -20 and 40 allow -28 to 48 on the way, while at rest only 4 degrees of error pass.
    EXPECT_LE(mostTwist, std::max(c.highTwist, 0.0f) + 8) << "never far past the high twist limit";
    EXPECT_GE(leastTwist, std::min(c.lowTwist, 0.0f) - 8) << "never far past the low twist limit";
    EXPECT_LE(mostSwing, (c.hinge ? 0 : c.swing) + 8) << "never far out of the cone";
}

// With the axis along z, drooping under gravity is twist. With the axis along the rod (x),
// drooping is swing, so the rod rests 30 degrees down and only the torque twists it, toward 40 or
// -20 by its sign. The last argument names each test after its case, so the names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Ragdoll, JointLimits,
    ::testing::Values(
        // Gravity turns the rod about +z by a negative angle (its tip goes from +x toward -y).
        RodCase{"hinge_droops_to_its_low_limit", true, -45, 0, 0, {0, 0, 1}, {}, -45, 0},
        RodCase{"hinge_held_by_its_high_limit", true, 0, 45, 0, {0, 0, 1}, {}, 0, 0},
        RodCase{"cone_droops_to_its_swing_limit", false, -20, 40, 30, {1, 0, 0}, {}, 0, 30},
        RodCase{"twist_stops_at_the_high_limit", false, -20, 40, 30, {1, 0, 0}, {0.4f, 0, 0}, 40, 30},
        RodCase{"twist_stops_at_the_low_limit", false, -20, 40, 30, {1, 0, 0}, {-0.4f, 0, 0}, -20, 30}),
    [](const auto& info) { return std::string(info.param.name); });

// A small ragdoll: a torso with an upper arm (shoulder: cone and twist) and a forearm (elbow: a
// hinge), the arm's bones children of the torso as in a character's skeleton.
struct Ragdoll {
    Rigidbody *torso, *upper, *fore;
    CharacterJoint *shoulder, *elbow;
};

// The bone's origin is where its joint sits, and center moves the box out along the limb. An arm
// box of 0.45 centred at 0.25 spans 0.025 to 0.475, which leaves small gaps at the joints. Without
// a parent, local is the world position.
Rigidbody* Bone(const std::string& name, Transform* parent, const Vector3& local, const Vector3& size,
                const Vector3& center) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(local);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->center = center;
    auto* rb = go->AddComponent<Rigidbody>();
    rb->mass = 3;
    rb->isKinematic = true;  // driven by its animation while the character lives
    return rb;
}

// The shoulder lies at (0.25, 0.2, 0) on the torso and the elbow at (0.5, 0, 0) on the upper arm.
// The falling test repeats both offsets to measure the joints, so change them together.
Ragdoll MakeRagdoll() {
    Ragdoll r;
    r.torso = Bone("Torso", nullptr, Vector3(0, 2, 0), Vector3(0.4f, 0.6f, 0.3f), Vector3::zero);
    r.upper = Bone("UpperArm", r.torso->transform(), Vector3(0.25f, 0.2f, 0), Vector3(0.45f, 0.12f, 0.12f),
                   Vector3(0.25f, 0, 0));
    r.fore = Bone("Forearm", r.upper->transform(), Vector3(0.5f, 0, 0), Vector3(0.45f, 0.1f, 0.1f),
                  Vector3(0.25f, 0, 0));
    // Each joint sits on the outer bone and names the inner one as its connected body.
    r.shoulder = r.upper->gameObject()->AddComponent<CharacterJoint>();
    r.shoulder->connectedBody = r.torso;
    r.shoulder->lowTwistLimit.limit = -20;
    r.shoulder->highTwistLimit.limit = 30;
    r.shoulder->swing1Limit.limit = 40;
    r.shoulder->swing2Limit.limit = 40;
    r.elbow = r.fore->gameObject()->AddComponent<CharacterJoint>();
    r.elbow->connectedBody = r.upper;
    // The arm lies along x, so turning about z bends it in the x-y plane. With limits of -100 and
    // 0 it folds one way only, and the zero swing limits make it a hinge.
    r.elbow->axis = Vector3(0, 0, 1);
    r.elbow->lowTwistLimit.limit = -100;
    r.elbow->highTwistLimit.limit = 0;
    r.elbow->swing1Limit.limit = r.elbow->swing2Limit.limit = 0;
    return r;
}

// Killed by a shot, the character falls as a ragdoll and strikes the ground; its bones stay
// together at their joints and within their limits throughout, at the default physics step and at
// the game's step of normal time.
TEST(Ragdoll, ADeadCharactersLimbsStayAttachedWithinTheirLimits) {
    for (float step : {0.02f, 0.033f}) {
        SCOPED_TRACE(step);
        Sim sim;
        // Has to come after Sim, whose constructor sets the fixed step to kDt.
        Time::SetFixedDeltaTime(step);
        Ground();
        Ragdoll r = MakeRagdoll();
        sim.Steps(10);
        EXPECT_FALSE(r.shoulder->attached()) << "kinematic bones need no joint";
        // The rest pose is taken before the bones move, each limb relative to the body it hangs
        // from. All later angles are measured from it.
        const Quaternion shoulderRest =
            Quaternion::Inverse(r.torso->transform()->rotation()) * r.upper->transform()->rotation();
        const Quaternion elbowRest = Quaternion::Inverse(r.upper->transform()->rotation()) * r.fore->transform()->rotation();

        // All three bones become dynamic before the impulses are added, with no step between. The
        // shot of 15 along x on a torso of 3 kg is worth 5 m/s.
        for (Rigidbody* b : {r.torso, r.upper, r.fore}) b->isKinematic = false;  // death: a ragdoll
        r.torso->AddForce(Vector3(15, 0, 8), ForceMode::Impulse);                // the killing shot
        r.fore->AddTorque(Vector3(0, 0.3f, 0.2f), ForceMode::Impulse);
        constexpr float kSlack = 6;  // degrees
        for (int i = 0; i < 150; ++i) {
            sim.Steps(1);
            // Where the torso now carries the shoulder point. The upper arm's origin should
            // coincide with it, so the distance is the joint's error, here under 5 cm.
            const Vector3 shoulderOnTorso = r.torso->transform()->TransformPoint(Vector3(0.25f, 0.2f, 0));
            ASSERT_LT((shoulderOnTorso - r.upper->transform()->position()).magnitude(), 0.05f) << "step " << i;
            const Vector3 elbowOnUpper = r.upper->transform()->TransformPoint(Vector3(0.5f, 0, 0));
            ASSERT_LT((elbowOnUpper - r.fore->transform()->position()).magnitude(), 0.05f) << "step " << i;
            const Turn s = TurnFromRest(shoulderRest, r.torso->transform()->rotation(),
                                        r.upper->transform()->rotation(), r.shoulder->axis);
            ASSERT_GE(s.twist, -20 - kSlack) << "step " << i;
            ASSERT_LE(s.twist, 30 + kSlack) << "step " << i;
            ASSERT_LE(s.swing, 40 + kSlack) << "step " << i;
            // The forearm is measured against the upper arm, not the torso, so the shoulder's
            // movement does not count as bending at the elbow.
            const Turn e = TurnFromRest(elbowRest, r.upper->transform()->rotation(), r.fore->transform()->rotation(),
                                        r.elbow->axis);
            ASSERT_GE(e.twist, -100 - kSlack) << "step " << i;
            ASSERT_LE(e.twist, 0 + kSlack) << "step " << i;
            ASSERT_LE(e.swing, kSlack) << "step " << i;
        }
        EXPECT_TRUE(r.shoulder->attached());
        EXPECT_TRUE(r.elbow->attached());
        // The torso starts at a height of 2, and its box reaches 0.3 above and below its centre.
        EXPECT_LT(r.torso->transform()->position().y, 0.5f) << "it fell to the ground";
    }
}

TEST(Ragdoll, ALostBodyLetsTheLimbFallFree) {
    Sim sim;
    Ground();
    Ragdoll r = MakeRagdoll();
    for (Rigidbody* b : {r.torso, r.upper, r.fore}) b->isKinematic = false;
    // One kinematic side does not stop the shoulder from attaching, unlike the case above where
    // both of its bodies were kinematic.
    r.torso->isKinematic = true;  // held in the air
    sim.Steps(20);
    ASSERT_TRUE(r.shoulder->attached());
    // Both joints depend on this body: the shoulder sits on it and the elbow is connected to it.
    // They must let go at once, as no step runs before the checks.
    r.upper->SetEnabled(false);  // the upper arm's body leaves the physics world
    EXPECT_FALSE(r.shoulder->attached());
    EXPECT_FALSE(r.elbow->attached());
    sim.Steps(5);
    r.upper->SetEnabled(true);
    sim.Steps(5);
    EXPECT_TRUE(r.shoulder->attached()) << "back with its body";
    EXPECT_TRUE(r.elbow->attached());

    // Here the whole object is destroyed, while for the torso below only the Rigidbody goes and
    // its object stays.
    Destroy(r.fore->gameObject());  // the forearm goes, with its joint
    sim.Steps(2);
    Destroy(r.torso);  // the shoulder's other body goes
    sim.Steps(2);
    EXPECT_FALSE(r.shoulder->attached());
    // Read once the shoulder has let go. In 30 steps (0.6 s) a free body falls about 1.8 m, so a
    // drop of half a metre leaves a wide margin.
    const float y = r.upper->transform()->position().y;
    sim.Steps(30);
    EXPECT_LT(r.upper->transform()->position().y, y - 0.5f) << "the arm falls free";

    // Capturing starts only now, so the warning has to come from the loose joint, whose object has
    // no Rigidbody.
    LogCapture log;
    GameObject::Create("Loose")->AddComponent<CharacterJoint>();
    sim.Steps(2);
    EXPECT_TRUE(log.Contains("needs a Rigidbody", LogLevel::Warn));
}

struct BreakListener : Behaviour {
    // Stays at -1 until a break is reported, so a missing call cannot pass for a force.
    float force = -1;
    void OnJointBreak(float f) { force = f; }
};

}  // namespace

// Registers the method under its name. The test below relies on it being called when the joint
// breaks.
TAVIK_REGISTER(BreakListener, engine::Behaviour) { c.Method("OnJointBreak", &BreakListener::OnJointBreak); }

namespace {

TEST(Ragdoll, AJointPulledHarderThanItCanTakeBreaks) {
    Sim sim;
    GameObject* weight = GameObject::Create("Weight");
    weight->transform()->SetPosition(Vector3(0, 5, 0));
    weight->AddComponent<SphereCollider>()->radius = 0.2f;
    weight->AddComponent<Rigidbody>()->mass = 10;
    auto* joint = weight->AddComponent<CharacterJoint>();  // held to the world
    auto* ear = weight->AddComponent<BreakListener>();
    // The joint first has to hold the weight with its default break force, so the later break can
    // only come from the lowered limit.
    sim.Steps(20);
    ASSERT_TRUE(joint->attached());
    EXPECT_NEAR(weight->transform()->position().y, 5, 0.01f) << "hangs at its anchor";
    // The Ref turns false once the joint is destroyed. The plain pointer must not be used after
    // the break, so the check goes through this.
    Ref<CharacterJoint> held(joint);
    joint->breakForce = 50;  // less than the weight it holds (98 N)
    sim.Steps(5);
    EXPECT_FALSE(held) << "a broken joint goes";
    // The listener is given the joint's break force, 50, and not the 98 N that pulled on it.
    EXPECT_FLOAT_EQ(ear->force, 50);
    sim.Steps(20);
    EXPECT_LT(weight->transform()->position().y, 4.5f) << "and the body falls";
}

}  // namespace
