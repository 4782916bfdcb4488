// The hook hand and its line, the rope tube mesh, and the zip-line ride.
#include <cmath>

#include "engine/Input.h"
#include "engine/render/MeshRenderer.h"
#include "weapons/DrawHooker.h"
#include "weapons/FirstPistolGun.h"
#include "weapons/FixRotation.h"
#include "weapons/Rope.h"
#include "weapons/RopeController.h"
#include "weapons/RopeTube.h"
#include "weapons/tests/WeaponsTestSupport.h"

namespace game::weapons_test {
namespace {

using engine::Mesh;

TEST(RopeTubeMesh, VerticesTexturesAndSubMeshes) {
    engine::World world;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    b->transform()->SetPosition(Vector3(0, 0, 2));
    RopeTubeShape shape;  // 10 sides, 0.07 thick, a texture tile of 4
    float length = 0;
    Mesh* mesh = RopeTube::Generate(a, b->transform(), shape, nullptr, length);
    ASSERT_NE(mesh, nullptr);
    EXPECT_FLOAT_EQ(length, 2);
    EXPECT_EQ(mesh->vertexCount(), 44);
    EXPECT_EQ(mesh->uv().size(), 44u);
    EXPECT_EQ(mesh->normals().size(), 44u);
    ASSERT_EQ(mesh->subMeshCount(), 2);
    EXPECT_EQ(mesh->GetTriangles(0).size(), 60u) << "10 quads of side";
    EXPECT_EQ(mesh->GetTriangles(1).size(), 48u) << "two caps of 8 triangles";
    // The rings: radius 0.035, the seam vertex repeating the first, the far rings at the length.
    for (int r = 0; r < 4; ++r) {
        const Vector3 first = mesh->vertices()[static_cast<std::size_t>(r * 11)];
        const Vector3 seam = mesh->vertices()[static_cast<std::size_t>(r * 11 + 10)];
        EXPECT_NEAR(Vector3::Distance(first, seam), 0, 1e-5);
        EXPECT_NEAR(std::hypot(first.x, first.y), 0.035f, 1e-5);
        EXPECT_FLOAT_EQ(first.z, r < 2 ? 0 : 2);
    }
    // The side's texture runs from 0 at the start to length × tile when made ...
    EXPECT_FLOAT_EQ(mesh->uv()[11].y, 0);
    EXPECT_FLOAT_EQ(mesh->uv()[22].y, 8);
    // ... and is anchored at the far end once refreshed: 8 at the hand, 0 at the far end.
    RopeTube::Refresh(mesh, a, b->transform(), shape, length);
    EXPECT_FLOAT_EQ(mesh->uv()[11].y, 8);
    EXPECT_FLOAT_EQ(mesh->uv()[22].y, 0);
    EXPECT_EQ(mesh->GetTriangles(0).size(), 60u) << "the triangles stay";
    // The side is one consistently wound surface: every triangle turns the same way about the axis.
    const auto& v = mesh->vertices();
    const auto t = mesh->GetTriangles(0);
    int outward = 0;
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const Vector3 n = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        const Vector3 mid = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) * (1.0f / 3);
        outward += Vector3::Dot(n, Vector3(mid.x, mid.y, 0)) > 0 ? 1 : -1;
    }
    EXPECT_EQ(std::abs(outward), 20);
    // The start object carries it, facing the end, with the rope material in both slots.
    auto* filter = a->GetComponent<engine::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->sharedMesh(), mesh);
    EXPECT_EQ(a->GetComponent<engine::MeshRenderer>()->materialCount(), 2);

    // Too few sides for a cap: raised to 3 (logged), never an empty or broken mesh.
    shape.sides = 2;
    Mesh* thin = RopeTube::Generate(a, b->transform(), shape, nullptr, length);
    EXPECT_EQ(thin->vertexCount(), 16);
    EXPECT_EQ(thin->GetTriangles(1).size(), 6u);
}

class HookTest : public WeaponsTest {
protected:
    FirstPistolGun* gun = nullptr;
    DrawHooker* line = nullptr;
    void SetUp() override {
        WeaponsTest::SetUp();
        gun = Equip<FirstPistolGun>("PISTOL_GLOCK17", 10);
        gun->SetHook(true);
        ASSERT_NE(gun->GetHandHookObj(), nullptr);
        line = gun->GetHandHookObj()->GetComponent<DrawHooker>();
        ASSERT_NE(line, nullptr);
    }
};

TEST_F(HookTest, AnAimedShotArrivesInGameTimeAndTheLineFollows) {
    EXPECT_TRUE(gun->IsHooking());
    GameObject* hand = gun->GetHandHookObj();
    // The hand sits at the camera's point, turned with it.
    const Vector3 expected = camera->transform()->TransformPoint(Vector3(-0.12f, 0.125f, -0.145f));
    EXPECT_LT(Vector3::Distance(hand->transform()->position(), expected), 1e-4f);

    const Vector3 start = line->StartVisualPoint->transform()->position();
    const Vector3 point = start + Vector3(0, 0, 30);
    player->StartCoroutine(line->ShootHooker(point, 0));
    EXPECT_FALSE(line->HookDone());
    int frames = 1;  // the first step ran when the routine started
    while (!line->HookDone() && frames < 100) {
        world.Step(1.0 / 30);
        ++frames;
    }
    EXPECT_EQ(frames, 6) << "30 units at 150 per second in 30 frames per second";
    EXPECT_FALSE(line->IsMoving());
    world.Step(1.0 / 30);
    EXPECT_TRUE(line->IsMoving()) << "the frame after the arrival";
    EXPECT_NEAR(line->TotalRopeLength, 30, 0.5f);
    ASSERT_TRUE(line->RopeMesh);
    EXPECT_EQ(line->RopeMesh->vertexCount(), 44);

    // While the player is pulled the mesh follows every frame.
    player->transform()->SetPosition(Vector3(0, 0, 10));
    world.Step(1.0 / 30);
    EXPECT_NEAR(line->TotalRopeLength, 20, 0.5f);

    line->RemoveHookLine();
    engine::Ref<engine::Transform> end = line->EndVisualPoint;
    world.Step(1.0 / 30);
    EXPECT_FALSE(end) << "the end object goes";
    EXPECT_FALSE(line->StartVisualPoint->activeSelf());

    // Off: the hand goes 0.15 s (game time) later.
    engine::Ref<GameObject> handRef(hand);
    gun->SetHook(false);
    EXPECT_FALSE(hand->GetComponent<FixRotation>()->enabled());
    EXPECT_EQ(hand->transform()->parent(), camera->transform());
    RunGameTime(0.2, 1.0 / 30);
    EXPECT_FALSE(handRef);
    EXPECT_EQ(gun->GetHandHookObj(), nullptr);
    EXPECT_FALSE(gun->IsHooking());
}

TEST_F(HookTest, AFreeShotFailsAtItsDistanceFromTheCamera) {
    AimAt(Vector3(0, 50, 0));
    player->StartCoroutine(line->ShootHooker(camera->transform()->forward(), 10));
    int frames = 0;
    while (!line->HookDone() && frames < 100) {
        world.Step(1.0 / 30);
        ++frames;
    }
    ASSERT_TRUE(line->HookDone());
    EXPECT_FALSE(line->IsMoving());
    EXPECT_GE(Vector3::Distance(camera->transform()->position(), line->EndVisualPoint->position()), 10.0f);
    EXPECT_LT(Vector3::Distance(camera->transform()->position(), line->EndVisualPoint->position()),
              10.0f + 5.1f);
    EXPECT_EQ(gui->log.Count("ShowWarningText"), 1);
    EXPECT_NE(gui->log.Last("ShowWarningText").find(", 2, true, false)"), std::string::npos);

    // A direction of zero gets nowhere: it fails at once rather than never.
    line->SetHookDone(false);
    player->StartCoroutine(line->ShootHooker(Vector3::zero, 10));
    EXPECT_TRUE(line->HookDone());
}

TEST_F(HookTest, HandsPassFromWeaponToWeapon) {
    GameObject* hand = gun->GetHandHookObj();
    auto* next = Equip<FirstPistolGun>("PISTOL_P228", 10);
    next->SetHandHookObj(hand);
    EXPECT_TRUE(next->IsHooking());
    world.Step(1.0 / 30);
    EXPECT_TRUE(next->m_Animator->GetBool("rope")) << "one frame later";

    // The zip-line hand: under the player, 0.845 up; off, it goes after 0.1 s.
    next->SetDuDay(true);
    GameObject* rope = next->GetHandRopeObj();
    ASSERT_NE(rope, nullptr);
    EXPECT_TRUE(next->IsHandOnRope());
    EXPECT_EQ(rope->transform()->parent(), player->transform());
    EXPECT_NEAR(rope->transform()->localPosition().y, 0.845f, 1e-5);
    next->SetDuDay(false);
    RunGameTime(0.15, 1.0 / 30);
    EXPECT_FALSE(next->IsHandOnRope());
}

class ZipLineTest : public WeaponsTest {
protected:
    Rope* rope = nullptr;
    int started = 0;
    GameObject* hookProp = nullptr;
    void SetUp() override {
        WeaponsTest::SetUp();
        world.input().RegisterVirtualAxis("Horizontal");
        GameObject* site = GameObject::Create("ZipLine");
        auto point = [&](const char* name, Vector3 p) {
            GameObject* go = GameObject::Create(name);
            go->transform()->SetParent(site->transform(), false);
            go->transform()->SetPosition(p);
            return go;
        };
        rope = site->AddComponent<Rope>();
        rope->StartPoint = point("Start", Vector3(0, 10, 0))->transform();
        rope->EndPoint = point("End", Vector3(20, 10, 0))->transform();
        rope->JoinPoint = point("Join", Vector3(10, 5, 0))->transform();
        rope->StartVisualPoint = point("RopeStart", Vector3(0, 11, 0));
        rope->EndVisualPoint = point("RopeEnd", Vector3(20, 11, 0))->transform();
        rope->TimeToRope = 4;
        rope->TurnLeftRightSpeed = 10;
        hookProp = point("Hook", Vector3(0, 11, 0));
        rope->HookObj = hookProp;
        rope->onStartRopeTrigger.Add([this] { ++started; });
        world.Step(1.0 / 30);
        ASSERT_TRUE(rope->RopeMesh) << "the rope is drawn from its first frame";
    }
};

TEST_F(ZipLineTest, TheRideSagsAndEndsAtTheEnd) {
    auto* ride = AddComponentByName<IRopeController>(player->gameObject(), names::kClassRopeController);
    ASSERT_NE(ride, nullptr);
    ride->Init(rope);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(hookProp->activeSelf());
    EXPECT_TRUE(rope->IsRoping);
    EXPECT_FLOAT_EQ(rope->RopeDiameter, 0.025f);

    // The rope's end follows the player's rope hand.
    GameObject* joint = GameObject::Create(Rope::kRopeJoint);
    joint->transform()->SetParent(player->transform(), false);
    joint->transform()->SetLocalPosition(Vector3(0, 1, 0));

    for (int i = 0; i < 60; ++i) {
        world.Step(1.0 / 30);
        ride->Move();
    }
    EXPECT_NEAR(player->transform()->position().x, 10, 0.05f);
    EXPECT_NEAR(player->transform()->position().y, 0, 0.05f) << "10 below the line at the middle";
    world.Step(1.0 / 30);  // the rope follows after the frame's updates
    EXPECT_LT(Vector3::Distance(rope->EndVisualPoint->position(), joint->transform()->position()), 1e-4f);
    for (int i = 0; i < 90; ++i) {
        world.Step(1.0 / 30);
        ride->Move();
    }
    EXPECT_LT(Vector3::Distance(player->transform()->position(), Vector3(20, 10, 0)), 1e-3f);

    engine::Ref<GameObject> site(rope->gameObject());
    ride->Finish();
    world.Step(1.0 / 30);
    EXPECT_FALSE(site);
    EXPECT_EQ(player->gameObject()->GetComponent<IRopeController>(), nullptr);
}

TEST_F(ZipLineTest, TheSwayStopsAtItsAngleAndComesBack) {
    auto* ride = player->gameObject()->AddComponent<RopeController>();
    ride->Init(rope);
    // The sideways axis: horizontal, across the line.
    EXPECT_NEAR(std::fabs(ride->perpendicularVector.z), 1, 1e-5);
    for (int i = 0; i < 20; ++i) {
        world.Step(1.0 / 30);
        ride->Move();
    }
    EXPECT_EQ(ride->horizontalMoveDistance, Vector3::zero) << "no input, no sway";
    world.input().SetAxis("Horizontal", 1);
    for (int i = 0; i < 60; ++i) {
        world.Step(1.0 / 30);
        ride->Move();
    }
    // Held for 2 s at 10 units per second, the sway stopped near 5 degrees seen from the centre
    // (about 1 unit at the start of the line, less further on).
    const Vector3 held = ride->horizontalMoveDistance;
    EXPECT_GT(held.magnitude(), 0.1f);
    EXPECT_LT(held.magnitude(), 1.0f);
    world.input().SetAxis("Horizontal", -1);
    world.Step(1.0 / 30);
    ride->Move();
    EXPECT_LT(ride->horizontalMoveDistance.magnitude(), held.magnitude()) << "back toward the middle";
}

}  // namespace
}  // namespace game::weapons_test
