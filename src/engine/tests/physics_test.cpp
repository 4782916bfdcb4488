// Physics on Bullet: queries, the trigger rule, events, bodies, the layer matrix and colliders'
// geometry. Every test builds its own World and steps it at a fixed rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Loader.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

// Builds small scenes from a few boxes and balls, advances them, and compares positions,
// velocities, query hits and logged callbacks with values worked out from the geometry. A test
// declares a Sim first, which supplies the World and sets the fixed step, then places objects
// through Box, Ball, Ground or Player and steps. Events and HitLog are components that record
// callbacks while the steps run, so their logs are read afterwards; Walker drives a
// CharacterController from Update. Table-driven tests make a new Sim per row where leftover bodies
// would disturb the next one. Tolerances leave room for step-by-step integration and contact
// margins.
constexpr float kDt = 0.02f;

// Records the physics callbacks its object receives.
struct Events : Behaviour {
    // Entries have the form callback, colon, name of the other collider, in order of arrival, so
    // front() and back() are the first and last events the object saw.
    std::vector<std::string> log;
    // Copies, because the callback's argument is a reference and the tests read contacts and
    // velocities long after the call has returned.
    std::vector<Collision> collisions;  // Enter events
    // Counts entries that begin with the given callback name. The colon is part of the match, so a
    // name has to match in full, and the other collider's name plays no part: "TriggerStay" counts
    // "TriggerStay:Visitor".
    int count(const std::string& what) const {
        int n = 0;
        for (auto& l : log) n += l.rfind(what + ":", 0) == 0;
        return n;
    }
    void OnTriggerEnter(Collider* o) override { log.push_back("TriggerEnter:" + o->name()); }
    void OnTriggerStay(Collider* o) override { log.push_back("TriggerStay:" + o->name()); }
    void OnTriggerExit(Collider* o) override { log.push_back("TriggerExit:" + o->name()); }
    void OnCollisionEnter(const Collision& c) override {
        log.push_back("CollisionEnter:" + c.collider->name());
        collisions.push_back(c);
    }
    void OnCollisionStay(const Collision& c) override {
        log.push_back("CollisionStay:" + c.collider->name());
    }
    void OnCollisionExit(const Collision& c) override {
        log.push_back("CollisionExit:" + c.collider->name());
    }
};

// One World stepped at a fixed rate: one fixed step per frame unless told otherwise.
struct Sim {
    World world;
    // The World member is constructed before this body runs, so the fixed step is set with the
    // World already in place. The step is global to Time, which is why each Sim sets it again.
    explicit Sim(float fixedDt = kDt) { Time::SetFixedDeltaTime(fixedDt); }
    // The frame length is separate from the fixed step. A Sim built with another fixed step has to
    // pass a matching frame: 60 frames at the default 0.02 s are 1.2 s of time, while 60 frames of
    // 1/30 s are 2 s.
    void Steps(int n, double frame = kDt) {
        for (int i = 0; i < n; ++i) world.Step(frame);
    }
};

GameObject* Box(const std::string& name, const Vector3& pos, const Vector3& size, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->SetLayer(layer);
    go->AddComponent<BoxCollider>()->size = size;
    return go;
}

// With body false the sphere stays a static collider, which the trigger zones use. With body true
// the Rigidbody is added after the collider and keeps its default settings, so it falls unless the
// test changes gravity or makes it kinematic.
GameObject* Ball(const std::string& name, const Vector3& pos, float radius, bool body, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->SetLayer(layer);
    go->AddComponent<SphereCollider>()->radius = radius;
    if (body) go->AddComponent<Rigidbody>();
    return go;
}

// Centred half its height below the origin, so the top face lies at y = 0 and a resting object's
// height equals its distance from centre to underside.
GameObject* Ground() {
    return Box("Ground", Vector3(0, -0.5f, 0), Vector3(40, 1, 40));
}

// ------------------------------------------------------------------ queries

TEST(Physics, RaycastHonoursMaskTriggerRuleAndDistance) {
    Sim sim;
    const int water = LayerMask::NameToLayer("Water");
    // One unit deep and centred at z = 5, so the near face is at z = 4.5. The trigger sphere
    // below, centred at 2.5 with radius 0.5, begins at z = 2, which gives the two distances in the
    // table for a ray starting at z = 0.
    Box("Wall", Vector3(0, 1, 5), Vector3(4, 4, 1), water);
    GameObject* t = Ball("Zone", Vector3(0, 1, 2.5f), 0.5f, false);
    t->GetComponent<Collider>()->isTrigger = true;
    using Q = QueryTriggerInteraction;
    // One ray is fired per row along the same line; the mask, trigger rule, global setting and
    // length alone decide which of the two colliders it reports. The distance field is unused when
    // no hit is expected.
    struct Case {
        const char* what;
        uint32_t mask;
        Q qti;
        bool globalTriggers;
        float maxDistance;
        const char* expect;  // nullptr: no hit
        float distance;
    };
    const uint32_t all = Physics::AllLayers, noWater = ~(1u << water), onlyWater = 1u << water;
    const Case cases[] = {
        {"trigger in front, rule Collide", all, Q::Collide, false, Mathf::Infinity, "Zone", 2.0f},
        {"trigger in front, rule Ignore", all, Q::Ignore, true, Mathf::Infinity, "Wall", 4.5f},
        {"global rule on", all, Q::UseGlobal, true, 100, "Zone", 2.0f},
        {"global rule off", all, Q::UseGlobal, false, 100, "Wall", 4.5f},
        {"mask skips the nearer trigger's layer", onlyWater, Q::Collide, true, 100, "Wall", 4.5f},
        {"mask skips the wall", noWater, Q::Ignore, true, 100, nullptr, 0},
        {"wall beyond max distance", all, Q::Ignore, true, 4.4f, nullptr, 0},
        {"wall just within max distance", all, Q::Ignore, true, 4.6f, "Wall", 4.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for every row, although it matters just for the UseGlobal ones: the explicit rules
        // are paired with the opposite global setting where the trigger is in play, which shows
        // that they override it.
        Physics::SetQueriesHitTriggers(c.globalTriggers);
        RaycastHit hit;
        bool got = Physics::Raycast(Vector3(0, 1, 0), Vector3(0, 0, 1), hit, c.maxDistance, c.mask, c.qti);
        ASSERT_EQ(got, c.expect != nullptr);
        if (!got) continue;
        EXPECT_EQ(hit.collider->name(), c.expect);
        EXPECT_NEAR(hit.distance, c.distance, 2e-3);
        // The ray starts at z = 0 with a unit direction, so the hit point's z and the distance are
        // the same number.
        EXPECT_NEAR(hit.point.z, c.distance, 2e-3);
        EXPECT_NEAR(hit.normal.z, -1, 1e-3);
        EXPECT_EQ(hit.transform, hit.collider->transform());
        EXPECT_EQ(hit.rigidbody, nullptr);
    }
    Physics::SetQueriesHitTriggers(true);

    // All hits, nearest first, one per collider; a line between two points; rays from inside.
    auto all2 = Physics::RaycastAll(Ray(Vector3(0, 1, -3), Vector3(0, 0, 1)), 100, all, Q::Collide);
    ASSERT_EQ(all2.size(), 2u);
    EXPECT_EQ(all2[0].collider->name(), "Zone");
    EXPECT_EQ(all2[1].collider->name(), "Wall");
    // The start has moved back to z = -3, so the wall's face at 4.5 is 7.5 away. The ray also
    // leaves each collider through its far side, yet that adds no further entries.
    EXPECT_NEAR(all2[1].distance, 7.5f, 2e-3);
    // The line starts at 3.1, just past the trigger's far side at 3.0, so the wall is the one
    // thing in its way. Ending at 4.4 stops short of the face at 4.5; ending at 4.6 reaches it.
    EXPECT_FALSE(Physics::Linecast(Vector3(0, 1, 3.1f), Vector3(0, 1, 4.4f)));
    EXPECT_TRUE(Physics::Linecast(Vector3(0, 1, 3.1f), Vector3(0, 1, 4.6f)));
    // A ray that starts in the middle of the wall does not report the wall. The next two lines
    // cover degenerate input: a zero direction and a negative length both count as no hit.
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 1, 5), Vector3(0, 0, 1), 100, all));
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 1, 0), Vector3::zero, 100, all));
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 1, 0), Vector3(0, 0, 1), -1.0f, all));
    // A field changed in code is seen after the next sync; a layer change at once.
    GameObject::Find("Wall")->GetComponent<BoxCollider>()->size = Vector3(4, 4, 3);
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 1, 0), Vector3(0, 0, 1), hit, 100, all, Q::Ignore));
    // The wall is now 3 deep around z = 5, so its near face has moved from 4.5 to 3.5.
    EXPECT_NEAR(hit.distance, 3.5f, 2e-3);
    GameObject::Find("Wall")->SetLayer(0);
    // The mask leaves out the Water layer, so this hits only because the wall has just been moved
    // to layer 0.
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 1, 0), Vector3(0, 0, 1), 100, noWater, Q::Ignore));
}

TEST(Physics, SphereCastReportsCentreTravelAndSkipsStartingOverlaps) {
    Sim sim;
    Box("Wall", Vector3(0, 1, 5), Vector3(4, 4, 1));
    // Spans z = -0.5 to 1.5, so it contains the starting point of the first cast, and a cast from
    // z = -3 meets it from outside.
    GameObject* t = Ball("Zone", Vector3(0, 1, 0.5f), 1.0f, false);
    t->GetComponent<Collider>()->isTrigger = true;
    RaycastHit hit;
    // The sphere starts inside the trigger: only the wall is reported.
    ASSERT_TRUE(Physics::SphereCast(Vector3(0, 1, 0), 0.25f, Vector3(0, 0, 1), hit, 100, Physics::AllLayers,
                                    QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider->name(), "Wall");
    // The distance is how far the centre travels before the surface touches: 4.5 minus the radius
    // of 0.25. The hit point is on the wall itself, at 4.5.
    EXPECT_NEAR(hit.distance, 4.25f, 5e-3);
    EXPECT_NEAR(hit.point.z, 4.5f, 5e-3);
    EXPECT_NEAR(hit.normal.z, -1, 1e-2);
    // Off to the side by less than the radius still grazes the wall's edge.
    EXPECT_TRUE(Physics::SphereCast(Ray(Vector3(2.2f, 1, 0), Vector3(0, 0, 1)), 0.25f, 100));
    // The wall's edge is at x = 2. A centre at x = 2.2 passes 0.2 from it, inside the radius of
    // 0.25, while 2.3 passes at 0.3 and misses.
    EXPECT_FALSE(Physics::SphereCast(Ray(Vector3(2.3f, 1, 0), Vector3(0, 0, 1)), 0.25f, 100));
    auto hits = Physics::SphereCastAll(Vector3(0, 1, -3), 0.25f, Vector3(0, 0, 1), 100, Physics::AllLayers,
                                       QueryTriggerInteraction::Collide);
    // Started at z = -3 the sphere no longer overlaps the trigger, so the trigger is listed too,
    // and first because it is nearer.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->name(), "Zone");
    EXPECT_FALSE(Physics::SphereCast(Vector3(0, 1, 0), -1.0f, Vector3(0, 0, 1), hit, 100));
}

TEST(Physics, OverlapSphereListsEveryColliderOfACompoundBodyOnce) {
    Sim sim;
    Ground();
    // One kinematic body owns three colliders: its own box and two on child objects without a
    // Rigidbody. The children lie 2 units to either side, so a query can pick out a single one.
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetPosition(Vector3(0, 2, 0));
    auto* rb = body->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    body->AddComponent<BoxCollider>()->size = Vector3(1, 1, 1);
    GameObject* arm = GameObject::Create("Arm");
    arm->transform()->SetParent(body->transform(), false);
    arm->transform()->SetLocalPosition(Vector3(2, 0, 0));
    arm->AddComponent<SphereCollider>()->radius = 0.5f;
    GameObject* leg = GameObject::Create("Leg");
    leg->transform()->SetParent(body->transform(), false);
    leg->transform()->SetLocalPosition(Vector3(-2, 0, 0));
    leg->AddComponent<CapsuleCollider>()->radius = 0.25f;
    sim.Steps(1);

    // Sorts the names, since the tests here do not depend on the order in which an overlap query
    // returns its colliders.
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> n;
        for (auto* c : cs) n.push_back(c->name());
        std::sort(n.begin(), n.end());
        return n;
    };
    // The arm begins 1.5 from the centre and the leg 1.75, so a radius of 1.9 reaches both. It
    // ends at y = 0.1, just above the ground, which therefore stays off the list.
    auto around = Physics::OverlapSphere(Vector3(0, 2, 0), 1.9f);
    EXPECT_EQ(names(around), (std::vector<std::string>{"Arm", "Body", "Leg"}));
    for (auto* c : around) EXPECT_EQ(c->attachedRigidbody(), rb);
    // The arm ends at x = 2.5. A sphere of radius 0.5 at 2.9 reaches back to 2.4 and touches it;
    // one at 3.1 reaches only 2.6.
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(2.9f, 2, 0), 0.5f)), (std::vector<std::string>{"Arm"}));
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(3.1f, 2, 0), 0.5f).empty());
    // The sphere's underside is at y = -0.1, below the ground's top, and the body is well above
    // it, so the ground is what is found.
    EXPECT_TRUE(Physics::CheckSphere(Vector3(0, 0.2f, 0), 0.3f));

    // A ray names the child it hit and the body it belongs to.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(2, 5, 0), Vector3::down, hit));
    EXPECT_EQ(hit.collider->name(), "Arm");
    EXPECT_EQ(hit.rigidbody, rb);
    // The hit's transform is that of the body, not of the arm that was struck; the arm is
    // reachable through hit.collider.
    EXPECT_EQ(hit.transform, body->transform());
    EXPECT_NEAR(hit.point.y, 2.5f, 2e-3);

    // Moving the kinematic body's transform is seen by the next query, without a step.
    body->transform()->SetPosition(Vector3(10, 2, 0));
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(0, 2, 0), 1.9f).empty());
    // The arm is a child 2 units along x, so it has followed the body from x = 2 to x = 12.
    EXPECT_EQ(names(Physics::OverlapSphere(Vector3(12, 2, 0), 0.6f)), (std::vector<std::string>{"Arm"}));
    // A collider added at run time joins the body.
    GameObject* tail = GameObject::Create("Tail");
    tail->transform()->SetParent(body->transform(), false);
    tail->transform()->SetLocalPosition(Vector3(0, 0, 3));
    tail->AddComponent<BoxCollider>();
    // Queried without a step in between: the query itself has to pick up the new collider, and the
    // next line checks that it was attached to the body above it rather than made static.
    ASSERT_EQ(names(Physics::OverlapSphere(Vector3(10, 2, 3), 0.2f)), (std::vector<std::string>{"Tail"}));
    EXPECT_EQ(tail->GetComponent<Collider>()->attachedRigidbody(), rb);
}

// ------------------------------------------------------------------ triggers

TEST(Physics, TriggerExitIsSentHoweverTheOtherLeaves) {
    // The ways an overlap can end. They differ in which side is still there to be told, which the
    // two flags of each row record.
    enum class Leave { MoveAway, Destroy, Deactivate, DisableCollider, DisableTrigger };
    struct Case {
        const char* what;
        Leave how;
        bool triggerSeesExit;
        bool visitorSeesExit;
    };
    const Case cases[] = {
        {"moves away", Leave::MoveAway, true, true},
        {"destroyed", Leave::Destroy, true, false},
        {"deactivated", Leave::Deactivate, true, false},
        {"collider disabled", Leave::DisableCollider, true, true},
        {"trigger disabled", Leave::DisableTrigger, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sim sim;
        GameObject* zone = Box("Zone", Vector3(0, 0, 0), Vector3(2, 2, 2));
        zone->GetComponent<Collider>()->isTrigger = true;
        auto* zoneEvents = zone->AddComponent<Events>();
        GameObject* visitor = Ball("Visitor", Vector3(0, 0, -5), 0.5f, true);
        visitor->GetComponent<Rigidbody>()->isKinematic = true;
        auto* visitorEvents = visitor->AddComponent<Events>();
        // Three frames with the visitor 5 units away show that nothing is logged before the two
        // overlap.
        for (int i = 0; i < 3; ++i) sim.world.Step(kDt);
        EXPECT_TRUE(zoneEvents->log.empty());
        // The kinematic move is carried out by the next fixed step. Of the three steps that
        // follow, the first brings the Enter and the other two a Stay each, hence the counts of 1
        // and 2 below.
        visitor->GetComponent<Rigidbody>()->MovePosition(Vector3(0, 0, 0));
        for (int i = 0; i < 3; ++i) sim.world.Step(kDt);
        EXPECT_EQ(zoneEvents->count("TriggerEnter"), 1);
        EXPECT_EQ(zoneEvents->count("TriggerStay"), 2);
        EXPECT_EQ(visitorEvents->count("TriggerEnter"), 1);
        EXPECT_EQ(zoneEvents->log.front(), "TriggerEnter:Visitor");
        switch (c.how) {
            case Leave::MoveAway:
                visitor->GetComponent<Rigidbody>()->MovePosition(Vector3(0, 0, 5));
                break;
            case Leave::Destroy:
                Destroy(visitor);
                break;
            case Leave::Deactivate:
                visitor->SetActive(false);
                break;
            case Leave::DisableCollider:
                visitor->GetComponent<Collider>()->SetEnabled(false);
                break;
            case Leave::DisableTrigger:
                zone->GetComponent<Collider>()->SetEnabled(false);
                break;
        }
        for (int i = 0; i < 3; ++i) sim.world.Step(kDt);
        EXPECT_EQ(zoneEvents->count("TriggerExit"), c.triggerSeesExit ? 1 : 0);
        // The exit is also the last thing logged, so no Stay follows it in the remaining steps.
        EXPECT_EQ(zoneEvents->log.back(), "TriggerExit:Visitor");
        // After Destroy the visitor's Events component has gone with its object, so visitorEvents
        // must not be read in that case.
        if (c.how != Leave::Destroy) {
            EXPECT_EQ(visitorEvents->count("TriggerExit"), c.visitorSeesExit ? 1 : 0);
        }
        // Destroy takes effect at the end of the frame, after that frame's fixed step.
        EXPECT_EQ(zoneEvents->count("TriggerStay"), c.how == Leave::Destroy ? 3 : 2);
    }
}

TEST(Physics, TriggerEventsNeedABodyOrAController) {
    // Each row puts a different kind of object in the middle of the same trigger zone and checks
    // whether the zone gets an Enter.
    struct Case {
        const char* what;
        int kind;  // 0 static collider, 1 kinematic body, 2 dynamic body, 3 controller, 4 static trigger
        bool fires;
    };
    const Case cases[] = {
        {"static collider", 0, false},     {"kinematic body", 1, true},          {"dynamic body", 2, true},
        {"character controller", 3, true}, {"another static trigger", 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sim sim;
        GameObject* zone = Box("Zone", Vector3(0, 0, 0), Vector3(4, 4, 4));
        zone->GetComponent<Collider>()->isTrigger = true;
        auto* events = zone->AddComponent<Events>();
        GameObject* other = GameObject::Create("Other");
        if (c.kind == 3) {
            // The controller is a collider in its own right, so this object gets neither a box nor
            // a Rigidbody.
            other->AddComponent<CharacterController>();
        } else {
            auto* box = other->AddComponent<BoxCollider>();
            box->isTrigger = c.kind == 4;
            if (c.kind == 1 || c.kind == 2) {
                auto* rb = other->AddComponent<Rigidbody>();
                rb->isKinematic = c.kind == 1;
                // Gravity is off so that a dynamic body stays where it was put during the two
                // steps and kinds 1 and 2 differ in isKinematic alone.
                rb->useGravity = false;
            }
        }
        sim.world.Step(kDt);
        // The second step would expose a repeated Enter: an overlap that lasts must still be
        // counted once.
        sim.world.Step(kDt);
        EXPECT_EQ(events->count("TriggerEnter"), c.fires ? 1 : 0);
    }
}

// ------------------------------------------------------------------ collisions

TEST(Physics, CollisionEnterCarriesContactsAndClosingSpeed) {
    Sim sim;
    GameObject* ground = Ground();
    auto* groundEvents = ground->AddComponent<Events>();
    // The underside starts at y = 5, so the ball falls 5 m before it touches the ground's top at y
    // = 0.
    GameObject* ball = Ball("Ball", Vector3(0, 5.5f, 0), 0.5f, true);
    auto* ballEvents = ball->AddComponent<Events>();
    // The fall takes about 1.01 s, some 51 steps of 0.02 s, which leaves nearly 30 steps of
    // resting contact for the Stay count further down.
    sim.Steps(80);
    ASSERT_EQ(ballEvents->count("CollisionEnter"), 1);
    ASSERT_EQ(groundEvents->count("CollisionEnter"), 1);
    const Collision& onBall = ballEvents->collisions.front();
    EXPECT_EQ(onBall.collider, ground->GetComponent<Collider>());
    EXPECT_EQ(onBall.rigidbody, nullptr);
    EXPECT_EQ(onBall.gameObject, ground);
    ASSERT_FALSE(onBall.contacts.empty());
    // Speed after a free fall of 5 m, the square root of 2gh: about 9.9 m/s.
    const float impact = std::sqrt(2 * 9.81f * 5.0f);
    // Seen from the ball the ground comes up at it; the normal points from the ground to the ball.
    EXPECT_NEAR(onBall.relativeVelocity.y, impact, 0.4f);
    EXPECT_NEAR(onBall.contacts[0].normal.y, 1, 1e-2);
    EXPECT_NEAR(onBall.contacts[0].point.y, 0, 0.05f);
    EXPECT_EQ(onBall.contacts[0].thisCollider, ball->GetComponent<Collider>());
    EXPECT_EQ(onBall.contacts[0].otherCollider, ground->GetComponent<Collider>());
    EXPECT_GT(onBall.impulse.y, 0);
    const Collision& onGround = groundEvents->collisions.front();
    EXPECT_EQ(onGround.rigidbody, ball->GetComponent<Rigidbody>());
    // The same impact told from the ground's side: the ball comes down at it, so the velocity and
    // the normal have the opposite sign to those in the ball's own event.
    EXPECT_NEAR(onGround.relativeVelocity.y, -impact, 0.4f);
    EXPECT_NEAR(onGround.contacts[0].normal.y, -1, 1e-2);
    EXPECT_GT(ballEvents->count("CollisionStay"), 10);
    // The ball rests on the ground; lifting it ends the contact.
    EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
    // Lifted through the body rather than the transform. One step is enough to notice the lost
    // contact, and too short for the ball to fall back from y = 3.
    ball->GetComponent<Rigidbody>()->SetPosition(Vector3(0, 3, 0));
    sim.Steps(1);
    EXPECT_EQ(ballEvents->count("CollisionExit"), 1);
    EXPECT_EQ(groundEvents->count("CollisionExit"), 1);
}

// A small body thrown fast (a grenade: 6 cm, 0.4 kg, an impulse of 30) stops at what it meets
// instead of passing through it between two steps: a thin plate across its way, the ground under it.
TEST(Physics, SmallFastBodiesMeetThinCollidersInsteadOfPassingThrough) {
    Sim sim(1.0f / 30);
    Physics::SetGravity(Vector3(0, -9.81f, 0));
    Ground();
    // 0.3 thick, spanning z = 9.85 to 10.15 and y = 1.25 to 1.75. The grenade needs about 0.13 s
    // to get there and drops some 9 cm on the way, so it still meets the plate.
    GameObject* plate = Box("Plate", Vector3(0, 1.5f, 10), Vector3(0.45f, 0.5f, 0.3f));
    auto* plateEvents = plate->AddComponent<Events>();
    GameObject* grenade = Ball("Grenade", Vector3(0, 1.55f, 0), 0.06f, true);
    auto* body = grenade->GetComponent<Rigidbody>();
    body->mass = 0.4f;
    // An impulse of 30 on 0.4 kg gives 75 m/s, or 2.5 m per step of 1/30 s: more than eight times
    // the plate's thickness, so checking for overlap at the end of each step could miss it.
    body->AddForce(Vector3(0, 0, 30), ForceMode::Impulse);
    sim.Steps(60, 1.0 / 30);
    EXPECT_EQ(plateEvents->count("CollisionEnter"), 1);
    // Still on the near side of the plate's centre, which rules out a grenade that touched the
    // plate and went on through it.
    EXPECT_LT(grenade->transform()->position().z, 10);
    EXPECT_GT(grenade->transform()->position().y, 0);

    // Straight down at the ground, as fast.
    GameObject* dropped = Ball("Dropped", Vector3(5, 3, 0), 0.06f, true);
    dropped->GetComponent<Rigidbody>()->mass = 0.4f;
    // Also 2.5 m per step. From y = 3 the second step would end at about -2, beyond the ground's
    // underside at -1, if the ball were not stopped along its path.
    dropped->GetComponent<Rigidbody>()->AddForce(Vector3(0, -30, 0), ForceMode::Impulse);
    sim.Steps(30, 1.0 / 30);
    EXPECT_GT(dropped->transform()->position().y, 0);
}

// ------------------------------------------------------------------ bodies

TEST(Physics, BodiesFallUnderGravityAndHonourTheirSettings) {
    Sim sim;
    GameObject* free = Ball("Free", Vector3(0, 100, 0), 0.5f, true);
    GameObject* floating = Ball("Floating", Vector3(5, 100, 0), 0.5f, true);
    floating->GetComponent<Rigidbody>()->useGravity = false;
    GameObject* draggy = Ball("Draggy", Vector3(10, 100, 0), 0.5f, true);
    draggy->GetComponent<Rigidbody>()->drag = 5;
    GameObject* frozen = Ball("Frozen", Vector3(15, 100, 0), 0.5f, true);
    frozen->GetComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezePositionY;
    sim.Steps(50);  // one second
    // One second of free fall is 4.905 m. Adding up fifty steps lands about 0.1 m lower than the
    // exact formula, which the tolerance allows for.
    EXPECT_NEAR(free->transform()->position().y, 100 - 0.5f * 9.81f, 0.25f);
    EXPECT_NEAR(free->GetComponent<Rigidbody>()->velocity().y, -9.81f, 0.05f);
    EXPECT_FLOAT_EQ(floating->transform()->position().y, 100);
    EXPECT_GT(draggy->GetComponent<Rigidbody>()->velocity().y, -2.5f);  // terminal speed g / drag
    EXPECT_FLOAT_EQ(frozen->transform()->position().y, 100);

    Physics::SetGravity(Vector3(0, 0, 0));
    auto* rb = free->GetComponent<Rigidbody>();
    // The ball is still falling at nearly 10 m/s; removing gravity does not stop it, so its
    // velocity is cleared before the next measurement.
    rb->SetVelocity(Vector3::zero);
    // VelocityChange sets the speed regardless of mass: 2 m/s for one second moves the ball 2 m.
    rb->AddForce(Vector3(2, 0, 0), ForceMode::VelocityChange);
    sim.Steps(50);
    EXPECT_NEAR(free->transform()->position().x, 2, 0.01f);
    rb->SetVelocity(Vector3::zero);
    rb->mass = 4;
    // The mass written on the line before has to count at once: 8 N·s on 4 kg gives the 2 m/s
    // expected below.
    rb->AddForce(Vector3(0, 0, 8), ForceMode::Impulse);  // 8 N·s on 4 kg
    sim.Steps(1);
    EXPECT_NEAR(rb->velocity().z, 2, 1e-3);
}

TEST(Physics, KinematicMovePositionArrivesAndPushes) {
    Sim sim;
    Ground();
    // Its leading face is at x = -2.5 and the crate's near face at -0.5, so it travels 2 units
    // before it touches the crate.
    GameObject* pusher = Box("Pusher", Vector3(-3, 0.5f, 0), Vector3(1, 1, 1));
    auto* kin = pusher->AddComponent<Rigidbody>();
    kin->isKinematic = true;
    GameObject* crate = Box("Crate", Vector3(0, 0.5f, 0), Vector3(1, 1, 1));
    crate->AddComponent<Rigidbody>();
    sim.Steps(10);
    const float crateStart = crate->transform()->position().x;
    for (int i = 1; i <= 50; ++i) {
        // Ends at x = 1 after 50 moves, with the leading face at 1.5. A crate that stays in front
        // then has its centre near x = 2, comfortably past the 1.5 asked for below.
        kin->MovePosition(Vector3(-3 + 0.08f * i, 0.5f, 0));
        sim.world.Step(kDt);
        // The transform follows the move exactly, step by step.
        ASSERT_NEAR(pusher->transform()->position().x, -3 + 0.08f * i, 1e-4) << "step " << i;
    }
    EXPECT_NEAR(kin->velocity().x, 4.0f, 0.05f);  // 0.08 per 0.02 s
    EXPECT_GT(crate->transform()->position().x, crateStart + 1.5f);
    EXPECT_NEAR(pusher->transform()->position().y, 0.5f, 1e-4);  // never pushed back
}

TEST(Physics, RagdollBodiesUnderOneObjectEachDriveTheirOwnTransform) {
    Sim sim;
    Ground();
    // Enemy (no body) > Hips (body, capsule across) > Chest (body, box, in front) > Head (part
    // of Chest's body), all held one metre up.
    GameObject* enemy = GameObject::Create("Enemy");
    enemy->transform()->SetPosition(Vector3(0, 1, 0));
    GameObject* hips = GameObject::Create("Hips");
    hips->transform()->SetParent(enemy->transform(), false);
    auto* hipsShape = hips->AddComponent<CapsuleCollider>();
    hipsShape->radius = 0.2f;
    hipsShape->height = 0.6f;
    // Laid along the x axis, so the capsule rests on its side and its centre ends up one radius,
    // 0.2, above the ground.
    hipsShape->direction = 0;
    GameObject* chest = GameObject::Create("Chest");
    chest->transform()->SetParent(hips->transform(), false);
    // The hips reach 0.2 forward and the chest, 0.4 deep, starts at 0.6. The gap lets the two fall
    // without leaning on each other.
    chest->transform()->SetLocalPosition(Vector3(0, 0, 0.8f));
    chest->AddComponent<BoxCollider>()->size = Vector3(0.6f, 0.6f, 0.4f);
    GameObject* head = GameObject::Create("Head");
    head->transform()->SetParent(chest->transform(), false);
    head->transform()->SetLocalPosition(Vector3(0, 0, 0.5f));
    head->AddComponent<SphereCollider>()->radius = 0.2f;
    std::vector<Rigidbody*> bones;
    // The chest is a child of the hips and still gets a body of its own. The order matters later:
    // bones[1] is the chest.
    for (GameObject* g : {hips, chest}) {
        auto* rb = g->AddComponent<Rigidbody>();
        rb->isKinematic = true;  // animated until it dies
        bones.push_back(rb);
    }
    sim.Steps(20);
    EXPECT_NEAR(chest->transform()->position().y, 1, 1e-4);
    // The head has no Rigidbody, so its collider belongs to the nearest body above it, the chest,
    // and not to the hips further up.
    EXPECT_EQ(head->GetComponent<Collider>()->attachedRigidbody(), bones[1]);
    for (auto* rb : bones) rb->isKinematic = false;
    sim.Steps(150);
    // Both bones fell to the ground on their own and the head stayed on the chest.
    EXPECT_NEAR(hips->transform()->position().y, 0.2f, 0.03f);
    // Half the chest's height of 0.6. The hips fall 0.8 and the chest 0.7; if the parent's fall
    // were added to the child's own, the chest would not end here.
    EXPECT_NEAR(chest->transform()->position().y, 0.3f, 0.03f);
    // The bones have no joint between them. They keep their spacing because both drop straight
    // down; the 0.1 difference in height changes it only from 0.8 to about 0.81.
    EXPECT_NEAR((chest->transform()->position() - hips->transform()->position()).magnitude(), 0.8f, 0.05f);
    EXPECT_NEAR((head->transform()->position() - chest->transform()->position()).magnitude(), 0.5f, 1e-3);
    for (auto* rb : bones) EXPECT_LT(rb->velocity().magnitude(), 0.5f);
    RaycastHit hit;
    Vector3 c = chest->transform()->position();
    ASSERT_TRUE(Physics::Raycast(c + Vector3(0, 3, 0), Vector3::down, hit, 10, Physics::AllLayers));
    // Either name is accepted, as the two colliders move together as one body; the body in the
    // next check has to be the chest's in both cases.
    EXPECT_TRUE(hit.collider->name() == "Chest" || hit.collider->name() == "Head");
    EXPECT_EQ(hit.rigidbody, bones[1]);
}

TEST(Physics, ExplosionPushesAwayAndFallsOffWithDistance) {
    Sim sim;
    // Without gravity the explosion is the one source of velocity, so the speeds can be compared
    // exactly.
    Physics::SetGravity(Vector3::zero);
    // The bodies are placed around the origin, where the explosion is. The velocity is read
    // straight after the force, with no step in between.
    struct Case {
        const char* name;
        Vector3 at;
        float upwards;
        Vector3 direction;  // expected direction of the velocity; zero: untouched
    };
    const Case cases[] = {
        {"East", Vector3(3, 0, 0), 0, Vector3(1, 0, 0)},
        {"West", Vector3(-3, 0, 0), 0, Vector3(-1, 0, 0)},
        {"Above", Vector3(0, 3, 0), 0, Vector3(0, 1, 0)},
        {"Far", Vector3(0, 0, 12), 0, Vector3::zero},
        {"Lifted", Vector3(0, 0, 3), 3, Vector3(0, 1, 1).normalized()},
    };
    std::vector<Rigidbody*> bodies;
    for (const Case& c : cases) bodies.push_back(Ball(c.name, c.at, 0.5f, true)->GetComponent<Rigidbody>());
    // Its surface is 1 m from the centre against 2.5 m for East, so it should gain 9 rather than
    // 7.5. It is kept out of the table because the table expects a single strength.
    GameObject* near = Ball("Near", Vector3(1.5f, 0, 0), 0.5f, true);
    sim.Steps(1);
    for (auto* rb : bodies) rb->AddExplosionForce(10, Vector3::zero, 10, 0, ForceMode::Impulse);
    near->GetComponent<Rigidbody>()->AddExplosionForce(10, Vector3::zero, 10, 0, ForceMode::Impulse);
    // The lifted body was given its own explosion with an upwards modifier.
    bodies[4]->SetVelocity(Vector3::zero);
    // An upwards modifier of 3 lowers the apparent source by 3 for the direction: from (0, -3, 0)
    // the body at (0, 0, 3) lies along (0, 1, 1). The strength still follows the real distance, so
    // it is 7.5 as for the others.
    bodies[4]->AddExplosionForce(10, Vector3::zero, 10, cases[4].upwards, ForceMode::Impulse);
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        Vector3 v = bodies[i]->velocity();
        if (cases[i].direction == Vector3::zero) {
            // Far has its surface 11.5 m away, beyond the radius of 10, so it gets nothing at all,
            // not a small or negative push.
            EXPECT_LT(v.magnitude(), 1e-5f);
            continue;
        }
        // Strength 10 falling linearly to zero at 10 m, measured to the body's surface (2.5 m away).
        EXPECT_NEAR(v.magnitude(), 10 * (1 - 2.5f / 10), 1e-3);
        EXPECT_GT(Vector3::Dot(v.normalized(), cases[i].direction), 0.999f);
    }
    EXPECT_GT(near->GetComponent<Rigidbody>()->velocity().x, bodies[0]->velocity().x);
}

TEST(Physics, LayerMatrixDecidesWhatCollides) {
    Sim sim;
    Ground();
    const int debris = 8, ghosts = 9;
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(debris, 0));
    Physics::IgnoreLayerCollision(debris, 0);
    // Asked with the layers swapped: the setting holds for the pair, in either order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, debris));
    GameObject* falling = Ball("Debris", Vector3(0, 2, 0), 0.5f, true, debris);
    GameObject* landing = Ball("Landing", Vector3(3, 2, 0), 0.5f, true, ghosts);
    sim.Steps(50);
    // In one second the ball falls nearly 5 m, far past the ground's underside, while the one on
    // the other layer comes to rest on top.
    EXPECT_LT(falling->transform()->position().y, -1);
    EXPECT_NEAR(landing->transform()->position().y, 0.5f, 0.02f);
    // Queries ignore the matrix: the ground is still found from the debris layer's point of view.
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down, 10));

    // Moving an object to an ignored layer moves its colliders with it.
    Physics::IgnoreLayerCollision(ghosts, 0);
    // Two steps without support let the ball sink by about a centimetre at most, so it can still
    // settle on the ground once its layer changes back.
    sim.Steps(2);
    landing->SetLayer(0);
    sim.Steps(50);
    EXPECT_NEAR(landing->transform()->position().y, 0.5f, 0.02f);
    landing->SetLayer(ghosts);
    sim.Steps(50);
    EXPECT_LT(landing->transform()->position().y, -1);

    // Ignored layers make no trigger events either.
    GameObject* zone = Box("Zone", Vector3(10, 0, 0), Vector3(2, 2, 2), debris);
    zone->GetComponent<Collider>()->isTrigger = true;
    auto* events = zone->AddComponent<Events>();
    GameObject* mover = Ball("Mover", Vector3(10, 0, 0), 0.5f, true);
    mover->GetComponent<Rigidbody>()->isKinematic = true;
    sim.Steps(2);
    EXPECT_TRUE(events->log.empty());
    // The mover has been inside the zone all along. Allowing the pair again must produce an Enter
    // for an overlap that already exists, without either object moving.
    Physics::IgnoreLayerCollision(debris, 0, false);
    sim.Steps(2);
    EXPECT_EQ(events->count("TriggerEnter"), 1);
}

// ------------------------------------------------------------------ character controller

struct HitLog : Behaviour, ControllerHitReceiver {
    // In order of arrival, so back() is the contact from the latest move that touched something.
    std::vector<ControllerColliderHit> hits;
    void OnControllerColliderHit(const ControllerColliderHit& h) override { hits.push_back(h); }
};

// Applies gravity and a walking speed through Move every frame, as a player script would.
struct Walker : Behaviour {
    // Horizontal speed in units per second. It is zero until a test sets it, usually after the
    // player has settled.
    Vector3 walk;
    float vy = 0;
    void Update() override {
        auto* cc = GetComponent<CharacterController>();
        // While standing, the fall speed is held near -1 instead of growing with time. It is not
        // zero, so that every Move still presses down and finds the floor, which keeps isGrounded
        // true.
        if (cc->isGrounded() && vy < 0) vy = -1;
        vy += -9.81f * Time::deltaTime();
        // Speed times the frame's scaled time. In slow motion these moves become tiny: at 0.001 s
        // a frame a standing player is pushed down by about 1 mm.
        cc->Move((walk + Vector3(0, vy, 0)) * Time::deltaTime());
    }
};

GameObject* Player(const Vector3& feet) {
    GameObject* p = GameObject::Create("Player");
    // The capsule is 2 high and centred on the object, so the origin is 1 above the feet. Tests
    // subtract 1 from the position to get the height of the feet.
    p->transform()->SetPosition(feet + Vector3(0, 1, 0));
    auto* cc = p->AddComponent<CharacterController>();
    cc->radius = 0.4f;
    cc->height = 2;
    p->AddComponent<Walker>();
    return p;
}

TEST(Physics, ControllerLandsAndStaysOnTheFloorAtEveryTimeStep) {
    // The slow rows run with frames shorter than the fixed step: 1/30 s at scale 0.03 is 0.001 s
    // of game time against 0.003 s, so about every third frame has a fixed step while Update moves
    // the player in each.
    struct Case {
        const char* what;
        float fixedDt;
        float timeScale;
        double frame;
        int frames;
    };
    const Case cases[] = {
        {"normal time", 0.033f, 1.0f, 1.0 / 30, 150},
        {"slow time", 0.003f, 0.03f, 1.0 / 30, 1500},
        {"slow time, fast frames", 0.003f, 0.1f, 1.0 / 60, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sim sim(c.fixedDt);
        Time::SetTimeScale(c.timeScale);
        Box("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
        GameObject* p = Player(Vector3(0, 6, 0));
        auto* cc = p->GetComponent<CharacterController>();
        auto* hits = p->AddComponent<HitLog>();
        // Lowest height of the feet seen after a frame. It starts above any height in the test, so
        // the first frame replaces it.
        float lowest = 100;
        for (int i = 0; i < c.frames; ++i) {
            sim.world.Step(c.frame);
            lowest = std::min(lowest, p->transform()->position().y - 1);
        }
        if (c.timeScale < 1) {
            // Reach the floor first in slow time too.
            Time::SetTimeScale(1);
            // The slow rows cover just 1.5 s and 2.5 s of game time, so three seconds at normal
            // speed make sure of the landing before slow frames are sampled again.
            for (int i = 0; i < 90; ++i) sim.world.Step(1.0 / 30);
            for (int i = 0; i < 30; ++i) {
                Time::SetTimeScale(c.timeScale);
                sim.world.Step(c.frame);
                lowest = std::min(lowest, p->transform()->position().y - 1);
            }
        }
        EXPECT_TRUE(cc->isGrounded());
        EXPECT_TRUE(HasFlag(cc->collisionFlags(), CollisionFlags::Below));
        // Feet rest a skin width above the floor, and never went below it.
        EXPECT_NEAR(p->transform()->position().y - 1, cc->skinWidth, 0.01f);
        EXPECT_GT(lowest, -1e-3f);
        ASSERT_FALSE(hits->hits.empty());
        EXPECT_EQ(hits->hits.back().collider->name(), "Floor");
        EXPECT_NEAR(hits->hits.back().normal.y, 1, 1e-3);
        EXPECT_NEAR(hits->hits.back().moveDirection.magnitude(), 1, 1e-4);
        EXPECT_EQ(hits->hits.back().controller, cc);
    }
}

TEST(Physics, ControllerIsGroundedOnWalkableSlopesAndSlidesOffSteepOnes) {
    // The limit is 45 degrees, with 44 and 50 on either side of it. In the table a slope is either
    // walkable, where the player stands still, or steep, where the player slides.
    struct Case {
        float degrees;
        bool grounded;
        bool slides;
    };
    const Case cases[] = {
        {10, true, false}, {30, true, false}, {44, true, false}, {50, false, true}, {65, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        Sim sim(0.033f);
        // A slope rising toward +Z through the origin.
        GameObject* slope = Box("Slope", Vector3::zero, Vector3(20, 1, 40));
        slope->transform()->SetRotation(Quaternion::Euler(-c.degrees, 0, 0));
        // Shifts the box by half its thickness along its own up axis, so the tilted top face
        // passes through the origin at every angle.
        slope->transform()->SetPosition(slope->transform()->up() * -0.5f);
        GameObject* p = Player(Vector3(0, 1, 0));
        auto* cc = p->GetComponent<CharacterController>();
        cc->slopeLimit = 45;
        for (int i = 0; i < 30; ++i) sim.world.Step(1.0 / 30);  // settle
        Vector3 settled = p->transform()->position();
        for (int i = 0; i < 30; ++i) sim.world.Step(1.0 / 30);
        Vector3 later = p->transform()->position();
        EXPECT_EQ(cc->isGrounded(), c.grounded);
        if (c.slides) {
            // The slope rises toward +Z, so sliding down it means z gets smaller, here by more
            // than half a unit in one second.
            EXPECT_LT(later.z, settled.z - 0.5f);
        } else {
            EXPECT_NEAR(later.z, settled.z, 0.01f);
            EXPECT_NEAR(later.y, settled.y, 0.01f);
        }
        // Walking uphill climbs walkable slopes only.
        p->GetComponent<Walker>()->walk = Vector3(0, 0, 3);
        for (int i = 0; i < 30; ++i) sim.world.Step(1.0 / 30);
        if (c.grounded) {
            EXPECT_GT(p->transform()->position().y, later.y + 0.2f);
            EXPECT_TRUE(cc->isGrounded());
        } else {
            EXPECT_LT(p->transform()->position().y, later.y + 0.05f);
        }
    }
}

TEST(Physics, ControllerClimbsStepsUpToItsStepOffset) {
    Sim sim(0.033f);
    Box("Floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    // Top at y = 0.2 and front face at z = 2. HighStep has the same front but its top at 0.5.
    // Neither player sets a step offset, so the test counts on the default allowing the first and
    // refusing the second.
    Box("LowStep", Vector3(-3, 0.1f, 5), Vector3(2, 0.2f, 6));
    Box("HighStep", Vector3(3, 0.25f, 5), Vector3(2, 0.5f, 6));
    GameObject* a = Player(Vector3(-3, 0, 0));
    GameObject* b = Player(Vector3(3, 0, 0));
    for (int i = 0; i < 10; ++i) sim.world.Step(1.0 / 30);
    a->GetComponent<Walker>()->walk = Vector3(0, 0, 2);
    b->GetComponent<Walker>()->walk = Vector3(0, 0, 2);
    // Two seconds at 2 units per second is 4 units, so an unhindered player ends near z = 4, on
    // top of the step that starts at z = 2.
    for (int i = 0; i < 60; ++i) sim.world.Step(1.0 / 30);
    auto* cb = b->GetComponent<CharacterController>();
    EXPECT_NEAR(a->transform()->position().y - 1, 0.2f + cb->skinWidth, 0.02f);
    EXPECT_GT(a->transform()->position().z, 3);
    EXPECT_NEAR(b->transform()->position().y - 1, cb->skinWidth, 0.02f);
    // The capsule's radius of 0.4 stops its centre 0.4 in front of the step's face, at z = 1.6.
    EXPECT_LT(b->transform()->position().z, 2 - 0.4f + 1e-3f);
    EXPECT_TRUE(HasFlag(cb->collisionFlags(), CollisionFlags::Sides));
    EXPECT_TRUE(cb->isGrounded());
}

// ------------------------------------------------------------------ geometry and scene files

TEST(Physics, WorldTrianglesFaceOutward) {
    Sim sim;
    // Gives every shape the same shifted, rotated and unevenly scaled transform, so triangles left
    // in local space or turned inside out would show up below.
    auto make = [](const char* name, auto setup) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(Vector3(1, 2, 3));
        go->transform()->SetRotation(Quaternion::Euler(10, 20, 30));
        go->transform()->SetLocalScale(Vector3(1, 2, 1.5f));
        return setup(go);
    };
    std::vector<Collider*> colliders = {
        make("Box", [](GameObject* g) -> Collider* { return g->AddComponent<BoxCollider>(); }),
        make("Sphere", [](GameObject* g) -> Collider* { return g->AddComponent<SphereCollider>(); }),
        make("Capsule",
             [](GameObject* g) -> Collider* {
                 auto* c = g->AddComponent<CapsuleCollider>();
                 c->direction = 2;
                 return c;
             }),
        make("Controller", [](GameObject* g) -> Collider* { return g->AddComponent<CharacterController>(); }),
        make("Mesh",
             [](GameObject* g) -> Collider* {
                 // A tetrahedron wound so (v1 - v0) x (v2 - v0) points out.
                 auto* m = g->AddComponent<MeshCollider>();
                 EXPECT_TRUE(m->SetTriangles({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                             {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3}));
                 return m;
             }),
    };
    for (Collider* c : colliders) {
        SCOPED_TRACE(c->name());
        // A vertex ahead of the collider's own: the method must append and offset its indices by
        // 1. An index of 0 would point at this stray vertex, which the check for idx >= 1 catches.
        std::vector<Vector3> v{Vector3(9, 9, 9)};  // something already there
        std::vector<int> idx;
        c->AppendWorldTriangles(v, idx);
        ASSERT_GE(idx.size(), 12u);
        ASSERT_EQ(idx.size() % 3, 0u);
        Vector3 centre;
        // Starts at 1 to leave out the stray vertex. The shapes are convex, so the average of
        // their vertices lies inside and can tell outward from inward.
        for (size_t i = 1; i < v.size(); ++i) centre = centre + v[i];
        centre = centre / static_cast<float>(v.size() - 1);
        int faces = 0;
        for (size_t i = 0; i < idx.size(); i += 3) {
            ASSERT_GE(idx[i], 1);
            Vector3 a = v[idx[i]], b = v[idx[i + 1]], d = v[idx[i + 2]];
            Vector3 n = Vector3::Cross(b - a, d - a);
            if (n.sqrMagnitude() < 1e-10f) continue;  // pole slivers
            // The normal must point the same way as the line from the inside point to the
            // triangle's middle; a triangle wound backwards gives a negative value.
            EXPECT_GT(Vector3::Dot(n, (a + b + d) / 3 - centre), 0) << "triangle " << i / 3;
            ++faces;
            Bounds box = c->bounds();
            box.Expand(1e-3f);
            EXPECT_TRUE(box.Contains(a));
        }
        // Four is the count for the tetrahedron, the smallest solid here. It also keeps the loop
        // from passing when nearly all triangles were skipped as slivers.
        EXPECT_GE(faces, 4);
    }
    // Bad index lists are refused.
    auto* m = colliders.back()->GetComponent<MeshCollider>();
    // Two indices do not make a triangle. The next list has three but names vertex 1 where just
    // vertex 0 exists. The final check shows that a refused list leaves the earlier mesh, four
    // triangles or 12 indices, untouched.
    EXPECT_FALSE(m->SetTriangles({{0, 0, 0}}, {0, 0}));
    EXPECT_FALSE(m->SetTriangles({{0, 0, 0}}, {0, 0, 1}));
    EXPECT_EQ(m->indices().size(), 12u);
}

TEST(Physics, MeshFloorAndSceneFileColliders) {
    Sim sim;
    GameObject* floor = GameObject::Create("MeshFloor");
    auto* mesh = floor->AddComponent<MeshCollider>();
    // Two triangles facing up (clockwise seen from above).
    mesh->SetTriangles({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(1, 3, 1), Vector3::down, hit));
    EXPECT_NEAR(hit.point.y, 0, 1e-4);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4);
    EXPECT_GE(hit.triangleIndex, 0);
    EXPECT_FALSE(Physics::Raycast(Vector3(1, -3, 1), Vector3::up, 10));  // back faces are not hit

    SceneManager::RegisterScene("Crates", R"({"objects": [
        {"name": "Crate", "position": [0, 3, 0], "layer": "Water",
         "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2], "center": [0, 1, 0]}},
                        {"type": "Rigidbody", "fields": {"mass": 3, "drag": 0.5, "constraints": 112}}]},
        {"name": "Zone", "position": [5, 1, 0],
         "components": [{"type": "SphereCollider", "fields": {"radius": 2, "isTrigger": true}}]},
        {"name": "Pill", "position": [-5, 1, 0],
         "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.5, "height": 3, "direction": 2}}]}]})");
    // Additive, so the mesh floor made above stays for the crate to land on.
    ASSERT_TRUE(SceneManager::LoadScene("Crates", LoadSceneMode::Additive));
    GameObject* crate = GameObject::Find("Crate");
    ASSERT_NE(crate, nullptr);
    auto* rb = crate->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->mass, 3);
    // The scene file gives the constraints as the number 112, which has to read back as the
    // combined rotation flag.
    EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(crate->GetComponent<BoxCollider>()->size, Vector3(2, 2, 2));
    EXPECT_TRUE(GameObject::Find("Zone")->GetComponent<Collider>()->isTrigger);
    EXPECT_EQ(GameObject::Find("Pill")->GetComponent<CapsuleCollider>()->direction, 2);
    sim.Steps(100);
    // The crate (its box centred 1 above its origin) lands on the mesh floor.
    EXPECT_NEAR(crate->transform()->position().y, 0, 0.03f);
    EXPECT_TRUE(Physics::Raycast(Vector3(-5, 1, 5), Vector3(0, 0, -1), hit, 10));
    EXPECT_EQ(hit.collider->name(), "Pill");
    // The pill lies along z with a total height of 3, caps included, so its end is 1.5 from its
    // centre at z = 0.
    EXPECT_NEAR(hit.point.z, 1.5f, 2e-3);
}

// ------------------------------------------------------------------ vehicles

TEST(Physics, RaycastVehicleRestsDrivesAndSteers) {
    Sim sim;
    Box("Road", Vector3(0, -0.5f, 0), Vector3(200, 1, 200));
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition(Vector3(0, 1.2f, 0));
    car->AddComponent<BoxCollider>()->size = Vector3(1.8f, 0.6f, 4);
    auto* rb = car->AddComponent<Rigidbody>();
    rb->mass = 1200;
    std::vector<WheelCollider*> wheels;
    for (int i = 0; i < 4; ++i) {
        GameObject* w = GameObject::Create("Wheel");
        w->transform()->SetParent(car->transform(), false);
        // Odd wheels go to the right and the first two to the front, so wheels[0] and wheels[1]
        // are the front axle that is steered later.
        w->transform()->SetLocalPosition(Vector3(i % 2 ? 0.9f : -0.9f, -0.3f, i < 2 ? 1.4f : -1.4f));
        auto* wc = w->AddComponent<WheelCollider>();
        wc->radius = 0.35f;
        wc->suspensionDistance = 0.3f;
        wheels.push_back(wc);
    }
    sim.Steps(150);
    for (auto* w : wheels) EXPECT_TRUE(w->isGrounded());
    const float restY = car->transform()->position().y;
    EXPECT_GT(restY, 0.3f);
    sim.Steps(10);
    // Ten more steps may not move the car by more than 2 mm, so springs that keep bouncing would
    // fail here.
    EXPECT_NEAR(car->transform()->position().y, restY, 2e-3);  // settled on its springs
    for (auto* w : wheels) w->motorTorque = 600;
    sim.Steps(100);
    EXPECT_GT(car->transform()->position().z, 3);
    EXPECT_GT(wheels[0]->rpm(), 10);
    Vector3 p;
    Quaternion q;
    wheels[0]->GetWorldPose(p, q);
    // The reported pose includes suspension travel, so it may differ from the wheel's transform,
    // but by less than one wheel radius.
    EXPECT_LT((p - wheels[0]->transform()->position()).magnitude(), 0.35f);
    const float x0 = car->transform()->position().x;
    // The motor torque is still on, so the car keeps driving forward while it turns.
    wheels[0]->steerAngle = wheels[1]->steerAngle = 20;
    sim.Steps(100);
    EXPECT_GT(car->transform()->position().x, x0 + 0.5f);  // positive steer turns right (+X)
    for (auto* w : wheels) {
        // The drive is cut before braking, so the brakes do not have to work against the motor.
        // Four seconds follow for the car to come almost to rest.
        w->motorTorque = 0;
        w->brakeTorque = 5000;
    }
    sim.Steps(200);
    EXPECT_LT(rb->velocity().magnitude(), 0.2f);
}

}  // namespace
