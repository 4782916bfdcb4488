// How moves reach the physics world: queries see what moved since the last sync (and only that is
// looked at), moves of parents and of other parents count, bodies come and go under colliders,
// and the game's own Transform::hasChanged is left alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

constexpr float kDt = 0.02f;

struct Sim {
    World world;
    Sim() { Time::SetFixedDeltaTime(kDt); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(kDt);
    }
};

GameObject* Box(const std::string& name, const Vector3& pos, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent, false);
    go->transform()->SetPosition(pos);
    go->AddComponent<BoxCollider>()->size = Vector3(1, 1, 1);
    return go;
}

// What a ray straight down from high above (x, z) hits first, or "".
std::string Below(float x, float z, RaycastHit* out = nullptr) {
    RaycastHit hit;
    if (!Physics::Raycast(Vector3(x, 50, z), Vector3::down, hit, 100, Physics::AllLayers)) return "";
    if (out) *out = hit;
    return hit.collider->name();
}

TEST(PhysicsSync, AQueryAfterMovingOneOf2000CollidersSeesItWhereItIsNow) {
    Sim sim;
    // 2,000 boxes on a grid, half of them under a holder that is moved as a whole.
    GameObject* holder = GameObject::Create("Holder");
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 2000; ++i) {
        const float x = static_cast<float>(i % 50) * 3, z = static_cast<float>(i / 50) * 3;
        boxes.push_back(
            Box("b" + std::to_string(i), Vector3(x, 0, z), i >= 1000 ? holder->transform() : nullptr));
    }
    sim.Steps(2);
    ASSERT_EQ(Below(0, 0), "b0");
    ASSERT_EQ(Below(-10, -10), "");

    boxes[0]->transform()->SetPosition(Vector3(-10, 0, -10));
    EXPECT_EQ(Below(-10, -10), "b0") << "the query syncs the move";
    EXPECT_EQ(Below(0, 0), "");
    // The parent moves: every box below it is seen at its new place.
    holder->transform()->SetPosition(Vector3(0, 0, -200));
    EXPECT_EQ(Below(0, 60 - 200), "b1000");
    EXPECT_EQ(Below(3 * 49, 117 - 200), "b1999");
    EXPECT_EQ(Below(0, 60), "");

    // With the automatic sync off a query sees the last synced poses until a sync or a step.
    Physics::SetAutoSyncTransforms(false);
    boxes[1]->transform()->SetPosition(Vector3(-20, 0, -20));
    EXPECT_EQ(Below(3, 0), "b1");
    EXPECT_EQ(Below(-20, -20), "");
    Physics::SyncTransforms();
    EXPECT_EQ(Below(-20, -20), "b1");
    boxes[2]->transform()->SetPosition(Vector3(-30, 0, -30));
    sim.Steps(1);
    EXPECT_EQ(Below(-30, -30), "b2");
}

// A query of some layers leaves the moves of colliders on other layers for later, yet every query
// sees each collider of its layers where it stands: moved while another layer's queries ran, moved
// to a layer the query sees, gone while its move waits, or moved twice.
TEST(PhysicsSync, AQueryOfSomeLayersSeesEveryColliderOfThoseLayersWhereItStands) {
    Sim sim;
    constexpr int kWalls = 8, kBodies = 9;
    GameObject* wall = Box("Wall", Vector3(0, 0, 0));
    wall->SetLayer(kWalls);
    std::vector<GameObject*> parts;
    for (int i = 0; i < 4; ++i) {
        parts.push_back(Box("p" + std::to_string(i), Vector3(static_cast<float>(10 + 3 * i), 0, 0)));
        parts.back()->SetLayer(kBodies);
    }
    sim.Steps(1);
    const uint32_t walls = 1u << kWalls, bodies = 1u << kBodies;
    auto below = [](float x, float z, uint32_t mask) {
        RaycastHit hit;
        return Physics::Raycast(Vector3(x, 50, z), Vector3::down, hit, 100, mask) ? hit.collider->name()
                                                                                  : std::string();
    };
    auto version = [] { return World::Current().GetSystem<PhysicsWorld>().QueryVersion(1u << kWalls); };
    const uint64_t before = version();

    parts[0]->transform()->SetPosition(Vector3(0, 0, 20));
    parts[1]->transform()->SetPosition(Vector3(0, 0, 30));
    parts[3]->transform()->SetPosition(Vector3(0, 0, 70));
    EXPECT_EQ(below(0, 0, walls), "Wall");
    EXPECT_EQ(version(), before) << "nothing of the walls' layer moved";
    parts[1]->transform()->SetPosition(Vector3(0, 0, 40));  // moved again while its move waits
    parts[2]->SetLayer(kWalls);                             // now seen by the walls' queries
    parts[2]->transform()->SetPosition(Vector3(0, 0, 50));
    EXPECT_EQ(below(0, 50, walls), "p2");
    EXPECT_NE(version(), before);
    DestroyImmediate(parts[3]);
    EXPECT_EQ(below(0, 20, bodies), "p0");
    EXPECT_EQ(below(0, 40, bodies), "p1");
    EXPECT_EQ(below(0, 30, bodies), "");
    EXPECT_EQ(below(10, 0, bodies), "") << "not where it was";
    EXPECT_EQ(below(19, 0, bodies), "");
    EXPECT_EQ(below(0, 70, bodies), "");

    parts[0]->transform()->SetPosition(Vector3(0, 0, 60));
    EXPECT_EQ(below(0, 0, walls), "Wall");
    sim.Steps(1);
    EXPECT_EQ(below(0, 60, bodies), "p0") << "a step takes every move";
}

TEST(PhysicsSync, HasChangedIsTheGamesToClear) {
    Sim sim;
    GameObject* box = Box("Box", Vector3::zero);
    Transform* t = box->transform();
    t->hasChanged = false;
    sim.Steps(2);
    Below(0, 0);
    EXPECT_FALSE(t->hasChanged) << "nothing moved it";
    t->SetPosition(Vector3(0, 0, 5));
    EXPECT_TRUE(t->hasChanged);
    EXPECT_EQ(Below(0, 5), "Box");
    sim.Steps(2);
    EXPECT_TRUE(t->hasChanged) << "neither a query nor a step clears it";
}

TEST(PhysicsSync, CollidersFollowTheBodiesAboveThemAsBodiesAndParentsChange) {
    Sim sim;
    GameObject* car = GameObject::Create("Car");
    GameObject* door = Box("Door", Vector3(0, 0, 0), car->transform());
    sim.Steps(1);
    RaycastHit hit;
    ASSERT_EQ(Below(0, 0, &hit), "Door");
    EXPECT_EQ(hit.rigidbody, nullptr);

    auto* body = car->AddComponent<Rigidbody>();
    body->isKinematic = true;
    ASSERT_EQ(Below(0, 0, &hit), "Door");
    EXPECT_EQ(hit.rigidbody, body) << "a body added above takes the collider";
    EXPECT_EQ(door->GetComponent<Collider>()->attachedRigidbody(), body);

    // Moved to another parent, keeping its place: static again; and back.
    door->transform()->SetParent(nullptr, true);
    ASSERT_EQ(Below(0, 0, &hit), "Door");
    EXPECT_EQ(hit.rigidbody, nullptr);
    door->transform()->SetParent(car->transform(), true);
    ASSERT_EQ(Below(0, 0, &hit), "Door");
    EXPECT_EQ(hit.rigidbody, body);

    // The kinematic body moved by its transform carries the collider, for queries at once.
    car->transform()->SetPosition(Vector3(8, 0, 0));
    EXPECT_EQ(Below(0, 0), "");
    ASSERT_EQ(Below(8, 0, &hit), "Door");
    EXPECT_EQ(hit.rigidbody, body);

    // The body goes: the collider stays where it is, as static geometry.
    Destroy(body);
    sim.Steps(1);
    ASSERT_EQ(Below(8, 0, &hit), "Door");
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(door->GetComponent<Collider>()->attachedRigidbody(), nullptr);
}

TEST(PhysicsSync, AnAnimatedSkeletonOfKinematicBonesIsSeenWhereItWasPosed) {
    Sim sim;
    GameObject* enemy = GameObject::Create("Enemy");
    std::vector<GameObject*> bones;
    Transform* parent = enemy->transform();
    for (int i = 0; i < 12; ++i) {
        GameObject* bone = Box("Bone" + std::to_string(i), Vector3::zero, parent);
        bone->transform()->SetLocalPosition(i == 0 ? Vector3::zero : Vector3(1.5f, 0, 0));
        bone->AddComponent<Rigidbody>()->isKinematic = true;
        bones.push_back(bone);
        parent = bone->transform();
    }
    sim.Steps(2);
    EXPECT_EQ(Below(1.5f * 11, 0), "Bone11");
    // The whole enemy turns a quarter about y, and one bone bends: rays see the new pose at once.
    enemy->transform()->SetRotation(Quaternion::Euler(0, -90, 0));
    bones[6]->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(Below(0, 1.5f * 5), "Bone5");
    EXPECT_EQ(Below(1.5f, 1.5f * 6), "Bone7");
    EXPECT_EQ(Below(1.5f * 11, 0), "");
    sim.Steps(3);
    EXPECT_EQ(Below(1.5f * 5, 1.5f * 6), "Bone11") << "kinematic bones stay where they were posed";
}

}  // namespace
