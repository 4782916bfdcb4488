// The ocean wave model (heights, choppiness, the sampling flag), a boat floating on it, and the
// standard auto-mover.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/AutoMoveAndRotate.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ocean.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

// The height of the object's transform sets the sea level, so MakeOcean(2) gives waves around y =
// 2. The component is only added here, not started: a caller must step the world once before
// canSample() turns true.
Ocean* MakeOcean(float seaLevel = 0) {
    GameObject* go = GameObject::Create("Ocean");
    go->transform()->SetPosition(Vector3(0, seaLevel, 0));
    return go->AddComponent<Ocean>();
}

TEST(OceanModel, HeightsStayWithinTheWavesAndTravelWithGameTime) {
    World world;
    Ocean* ocean = MakeOcean(2);
    EXPECT_FALSE(ocean->canSample()) << "not started yet";
    world.Step(1.0 / 30);
    ASSERT_TRUE(ocean->canSample());
    EXPECT_EQ(Ocean::instance(), ocean);
    EXPECT_FLOAT_EQ(ocean->maxWaveHeight(), 0.87f);

    // The seeds lie far outside any possible height, so the first sample replaces both.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 400; ++i) {
        // The two factors spread the 400 samples over x from 0 to about 147.6 and z from 0 to
        // 20.8, so they fall on many different points of the waves. With sea level 2 each height
        // must lie between 1.13 and 2.87.
        const float h = ocean->GetWaterHeightAtLocation(static_cast<float>(i) * 0.37f, static_cast<float>(i % 17) * 1.3f);
        lo = std::min(lo, h);
        hi = std::max(hi, h);
    }
    EXPECT_GE(lo, 2 - 0.87f);
    EXPECT_LE(hi, 2 + 0.87f);
    EXPECT_GT(hi - lo, 0.8f) << "the surface is not flat";

    // One wave along +z: the surface moves along z at its speed, so the height found at z now is
    // found speed x t further on t seconds later; slow time slows the waves.
    ocean->waves = {{0.5f, 20.0f, 0.0f, 4.0f, 0.0f}};
    const float before = ocean->GetWaterHeightAtLocation(3, 5);
    Time::SetTimeScale(0.5f);
    world.RunFor(1.0);
    EXPECT_NEAR(ocean->waveTime(), 0.5, 1e-4) << "the waves start with the ocean";
    // One second at half time scale is 0.5 s of wave time, so a wave of speed 4 has moved 2 units:
    // the height first read at z = 5 is now at z = 7.
    EXPECT_NEAR(ocean->GetWaterHeightAtLocation(3, 5 + 4 * 0.5f), before, 1e-4f);
    EXPECT_NEAR(ocean->GetWaterHeightAtLocation(-40, 5 + 4 * 0.5f), before, 1e-4f) << "the same along x";
}

TEST(OceanModel, ChoppinessMovesTheWaterAlongXOnly) {
    World world;
    Ocean* ocean = MakeOcean();
    world.Step(1.0 / 30);
    ocean->waves = {{0.5f, 20.0f, 0.0f, 0.0f, 0.0f}};  // along z: no sideways motion in x
    EXPECT_FLOAT_EQ(ocean->GetChoppyAtLocation(1, 2), 0);
    ocean->waves = {{0.5f, 20.0f, 90.0f, 0.0f, 0.0f}};  // along x
    float most = 0;
    // Forty samples one unit apart cover two wavelengths of 20. The nearest sample is at most half
    // a unit from a peak, where the sine is still about 0.988, so the largest value found stays
    // within 0.02 of the amplitude.
    for (int i = 0; i < 40; ++i) most = std::max(most, std::abs(ocean->GetChoppyAtLocation(static_cast<float>(i), 0)));
    EXPECT_NEAR(most, 0.5f, 0.02f);
    ocean->choppyScale = 2;
    // With a speed of 0 the expected motion uses the deep-water rate sqrt(g * k), where k = 2 pi /
    // 20. At x = 5, a quarter wavelength, the sine is 1 at wave time 0, so the displacement there
    // would be 2 * -0.5 = -1.
    EXPECT_NEAR(ocean->GetChoppyAtLocation(5, 0), 2 * -0.5f * std::sin(6.2831853f / 20 * 5 - ocean->waveTime() * std::sqrt(9.81 * 6.2831853 / 20)), 1e-3f);
    ocean->choppyScale = 0;
    EXPECT_FLOAT_EQ(ocean->GetChoppyAtLocation(5, 0), 0);

    // A zero length has no finite wave number and a NaN amplitude would spread through the whole
    // sum. With both waves skipped, the height is plain sea level, 0.
    ocean->waves = {{0.5f, 0.0f, 0.0f, 0.0f, 0.0f}, {std::nanf(""), 10.0f, 0.0f, 0.0f, 0.0f}};
    EXPECT_FLOAT_EQ(ocean->GetWaterHeightAtLocation(1, 1), 0) << "waves that cannot be are left out";
}

TEST(OceanModel, SamplingFollowsTheOceansStateAndTheFirstOceanIsTheInstance) {
    World world;
    Ocean* first = MakeOcean();
    Ocean* second = MakeOcean(5);
    world.Step(1.0 / 30);
    EXPECT_EQ(Ocean::instance(), first);
    first->SetEnabled(false);
    EXPECT_FALSE(first->canSample());
    first->gameObject()->SetActive(false);
    // Enabling the component is not enough while its object is inactive; sampling needs both, so
    // it resumes only with SetActive(true).
    first->SetEnabled(true);
    EXPECT_FALSE(first->canSample());
    first->gameObject()->SetActive(true);
    EXPECT_TRUE(first->canSample());
    Destroy(first->gameObject());
    // The step lets the destruction take effect before the slot is checked. The second ocean can
    // still be sampled but does not move into the empty slot.
    world.Step(1.0 / 30);
    EXPECT_EQ(Ocean::instance(), nullptr) << "the slot empties with its ocean";
    EXPECT_TRUE(second->canSample());
}

// What a floating object does with the model: it takes the water height where the water over it
// came from (its position less the choppy displacement), and keeps still while sampling is off.
struct Floater : Behaviour {
    float buoyancy = 0.2f;
    void Update() override {
        // Looked up on every update, because the slot can empty or sampling can stop between
        // frames.
        Ocean* o = Ocean::instance();
        if (!o || !o->canSample()) return;
        Vector3 p = transform()->position();
        // Only y is written back, so the displacement shifts where the height is read without
        // making the object drift sideways.
        const float d = o->GetChoppyAtLocation(p.x, p.z);
        p.y = o->GetWaterHeightAtLocation(p.x - d, p.z) + buoyancy;
        transform()->SetPosition(p);
    }
};

// A boat: a box body held up by the water at its four corners, with force growing with depth.
struct Hull : Behaviour {
    // At 1500 kg and gravity 9.81 each corner carries about 3679 N, reached at a depth of about
    // 0.31. The corners sit 0.3 below the centre, so at rest in flat water the centre is almost
    // level with the surface.
    float lift = 12000;  // N per metre of depth, per corner
    void FixedUpdate() override {
        Ocean* o = Ocean::instance();
        auto* rb = GetComponent<Rigidbody>();
        if (!o || !o->canSample() || !rb) return;
        for (float x : {-1.0f, 1.0f})
            for (float z : {-2.0f, 2.0f}) {
                // These are the bottom corners of the 2 x 0.6 x 4 box, taken through the transform
                // so that a tilted hull gets a different depth at each one.
                const Vector3 corner = transform()->TransformPoint(Vector3(x, -0.3f, z));
                const float depth = o->GetWaterHeightAtLocation(corner.x, corner.z) - corner.y;
                // A corner above the water gets no force, so it is never pulled down, and the cap
                // at 1 limits each corner to 12000 N. Applying the force at the corner makes the
                // deeper side rise harder, which turns the boat upright.
                if (depth > 0) rb->AddForceAtPosition(Vector3::up * (lift * std::min(depth, 1.0f)), corner);
            }
    }
};

TEST(OceanModel, ABoatFloatsOnTheWavesAndAFloaterRidesThem) {
    World world;
    // The same length as the frame step used below, keeping physics and frames in pace.
    Time::SetFixedDeltaTime(0.02f);
    Ocean* ocean = MakeOcean(1);
    GameObject* boat = GameObject::Create("Boat");
    boat->transform()->SetPosition(Vector3(3, 3, -4));
    boat->AddComponent<BoxCollider>()->size = Vector3(2, 0.6f, 4);
    auto* rb = boat->AddComponent<Rigidbody>();
    rb->mass = 1500;
    // The lift acts like a spring and would keep the boat bobbing after its drop; the two drags
    // take that energy out.
    rb->drag = 1.0f;
    rb->angularDrag = 2.0f;
    boat->AddComponent<Hull>();
    GameObject* buoy = GameObject::Create("Buoy");
    buoy->transform()->SetPosition(Vector3(-6, 0, 2));
    buoy->AddComponent<Floater>();

    world.RunFor(4.0, 0.02);  // dropped in, it settles
    float worstGap = 0;
    for (int i = 0; i < 300; ++i) {
        world.Step(0.02);
        const Vector3 p = boat->transform()->position();
        const float water = ocean->GetWaterHeightAtLocation(p.x, p.z);
        worstGap = std::max(worstGap, std::abs(p.y - water));
        // A dot product of 0.85 allows a tilt of about 32 degrees.
        ASSERT_GT(Vector3::Dot(boat->transform()->up(), Vector3::up), 0.85f) << "upright at step " << i;
        const Vector3 b = buoy->transform()->position();
        ASSERT_NEAR(b.y, ocean->GetWaterHeightAtLocation(b.x - ocean->GetChoppyAtLocation(b.x, b.z), b.z) + 0.2f, 1e-4f);
    }
    EXPECT_LT(worstGap, 0.6f) << "the boat rides the surface: neither sinks nor flies off";
    EXPECT_NEAR(boat->transform()->position().x, 3, 0.5f) << "waves lift it; nothing pushes it away";

    ocean->SetEnabled(false);  // no sampling: the floater keeps still
    // Exact equality holds because Floater returns before it writes the position at all.
    const Vector3 held = buoy->transform()->position();
    world.RunFor(1.0, 0.02);
    EXPECT_EQ(buoy->transform()->position(), held);
}

TEST(AutoMover, MovesAndTurnsInItsSpacesByGameOrRealTime) {
    World world;
    Resources::RegisterTemplate("Prefabs/Platform", R"({"prefab": {"name": "Platform", "rotation": [0, 90, 0],
      "components": [{"type": "AutoMoveAndRotate", "fields": {
        "moveUnitsPerSecond": {"value": [0, 0, 2], "space": "Self"},
        "rotateDegreesPerSecond": {"value": [0, 30, 0], "space": "World"}}}]}})");
    GameObject* platform = Instantiate(Resources::LoadTemplate("Prefabs/Platform"));
    ASSERT_NE(platform, nullptr);
    auto* mover = platform->GetComponent<AutoMoveAndRotate>();
    ASSERT_NE(mover, nullptr);
    // Checks that the space names in the prefab text became enum values, separately for each
    // field.
    EXPECT_EQ(mover->moveUnitsPerSecond.space, Space::Self);
    EXPECT_EQ(mover->rotateDegreesPerSecond.space, Space::World);
    EXPECT_EQ(mover->rotateDegreesPerSecond.value, Vector3(0, 30, 0));

    // Turning is stopped first, since a Self-space move would otherwise curve as the platform's
    // own +z swung round.
    mover->rotateDegreesPerSecond.value = Vector3::zero;
    world.RunFor(1.0);  // facing +x (turned 90 degrees): its own +z is the world's +x
    EXPECT_NEAR(platform->transform()->position().x, 2, 0.01f);
    EXPECT_NEAR(platform->transform()->position().z, 0, 0.01f);

    mover->moveUnitsPerSecond = {Vector3(0, 1, 0), Space::World};
    mover->rotateDegreesPerSecond = {Vector3(0, 30, 0), Space::World};
    Time::SetTimeScale(0.5f);
    // RunFor counts unscaled seconds: 2 s at half scale is 1 s of game time, so y rises by 1 and
    // the yaw goes from 90 to 120.
    world.RunFor(2.0);
    EXPECT_NEAR(platform->transform()->position().y, 1, 0.01f) << "game time: half speed";
    EXPECT_NEAR(platform->transform()->eulerAngles().y, 120, 0.1f);

    mover->ignoreTimescale = true;
    // The scale is still 0.5, yet one real second adds the full 1 unit and 30 degrees; by game
    // time the results would be 1.5 and 135.
    world.RunFor(1.0);
    EXPECT_NEAR(platform->transform()->position().y, 2, 0.01f) << "real time";
    EXPECT_NEAR(platform->transform()->eulerAngles().y, 150, 0.1f);
}

}  // namespace
