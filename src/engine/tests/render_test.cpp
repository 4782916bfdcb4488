// Presentation state: cameras, materials, meshes, trails, particle systems, quality and shader
// globals, and the scene-file fields of the render components.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Mesh.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraEffects.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Terrain.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"

using namespace engine;

namespace {

// Compares each axis by itself with an absolute tolerance. A failure is reported at these lines
// and not at the call, so what must identify the case.
void ExpectNear(const Vector3& a, const Vector3& b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// The default tag is the one Camera::main() looks for; pass another to make a camera it should
// pass over. Callers have a World alive before they call this.
Camera* MakeCamera(const Vector3& pos, const Quaternion& rot, const char* tag = "MainCamera") {
    GameObject* go = GameObject::Create("Cam");
    go->SetTag(tag);
    go->transform()->SetPositionAndRotation(pos, rot);
    return go->AddComponent<Camera>();
}

// Moves its object along +X every frame.
struct Mover : Behaviour {
    // A distance per frame, not per second: 30 frames move 3 units whatever the time scale. Tests
    // set it to 0 to hold the object still.
    float step = 0.1f;
    void Update() override { transform()->Translate(Vector3(step, 0, 0), Space::World); }
};

// Owner of camera-effect routines in tests.
struct Runner : Behaviour {};

}  // namespace

// ---------------------------------------------------------------- cameras

struct CameraCase {
    const char* name;
    bool orthographic;
    Rect rect;
};

// Must stay in the same namespace as CameraCase for GoogleTest to find it.
void PrintTo(const CameraCase& c, std::ostream* os) {
    *os << c.name;
}

class CameraProjection : public ::testing::TestWithParam<CameraCase> {
protected:
    // A member, so each case gets a new World that exists before the test body creates its camera.
    World world;
};

// Builds points from camera-space offsets, so the expected depth is known without using the code
// under test, then checks that the screen, viewport and ray conversions agree with each other.
TEST_P(CameraProjection, ScreenPointsRoundTripAndLieOnTheirRay) {
    const auto& tc = GetParam();
    Quaternion rot = Quaternion::Euler(12, 35, 5);
    Camera* cam = MakeCamera({1, 2, -3}, rot);
    cam->orthographic = tc.orthographic;
    cam->rect = tc.rect;
    // Depths run from 0.5 to 50, on both sides of the view axis. A point need not be inside the
    // picture for the conversions to hold.
    const Vector3 locals[] = {{0, 0, 5}, {1, -2, 10}, {-3, 1.5f, 2.5f}, {4, 2, 50}, {0.2f, 0.1f, 0.5f}};
    for (const Vector3& local : locals) {
        // Same position and rotation as the camera, so local.z is the distance along the camera's
        // forward axis.
        Vector3 p = Vector3(1, 2, -3) + rot * local;
        std::string what = std::string(tc.name) + " point " + local.ToString();
        Vector3 s = cam->WorldToScreenPoint(p);
        EXPECT_NEAR(s.z, local.z, 1e-3f) << what;
        // The tolerance grows with depth, because a small screen error covers more world space
        // further away: 0.001 at depth 0.5 and 0.1 at depth 50.
        ExpectNear(cam->ScreenToWorldPoint(s), p, 2e-3f * local.z, what);
        Ray ray = cam->ScreenPointToRay(s);
        Vector3 toP = p - ray.origin;
        // With a unit direction, the length of the cross product is the distance from p to the
        // ray's line. The dot product below then rules out a point behind the ray's origin.
        EXPECT_LT(Vector3::Cross(toP, ray.direction).magnitude(), 2e-3f * local.z) << what;
        EXPECT_GT(Vector3::Dot(toP, ray.direction), 0.0f) << what;
        ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p)), p, 2e-3f * local.z, what);
    }
    // The centre of the camera's pixel rectangle looks straight ahead.
    Rect pr = cam->pixelRect();
    Ray centre = cam->ScreenPointToRay({pr.center().x, pr.center().y, 0});
    ExpectNear(centre.direction, rot * Vector3::forward, 1e-4f, tc.name);
    // Rays start on the near plane, not at the camera's position.
    ExpectNear(centre.origin, Vector3(1, 2, -3) + rot * Vector3(0, 0, cam->nearClipPlane), 1e-3f, tc.name);
    Vector3 ahead = cam->WorldToScreenPoint(Vector3(1, 2, -3) + rot * Vector3(0, 0, 7));
    ExpectNear(ahead, Vector3(pr.center().x, pr.center().y, 7), 1e-2f, tc.name);
}

// The partial rectangles catch conversions that forget the offset. On a 1280 by 720 screen "right
// half" is centred on pixel (960, 360), and "inset ortho" starts at (128, 144), is 384 by 432 and
// is centred on (320, 360).
INSTANTIATE_TEST_SUITE_P(Camera, CameraProjection,
                         ::testing::Values(CameraCase{"perspective", false, Rect(0, 0, 1, 1)},
                                           CameraCase{"orthographic", true, Rect(0, 0, 1, 1)},
                                           CameraCase{"right half", false, Rect(0.5f, 0, 0.5f, 1)},
                                           CameraCase{"inset ortho", true, Rect(0.1f, 0.2f, 0.3f, 0.6f)}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "right half" becomes "right_half".
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

TEST(CameraTest, FrustumEdgesAndAspectFollowTheScreen) {
    World world;
    Camera* cam = MakeCamera(Vector3::zero, Quaternion::identity);
    cam->fieldOfView = 90;  // tan(45) = 1: at depth d the view is 2d high
    const float aspect = 1280.0f / 720.0f;
    EXPECT_NEAR(cam->aspect(), aspect, 1e-5f);
    // At depth 5 the view reaches 5 units up, so y = 5 lands exactly on viewport height 1.
    // Sideways the reach is multiplied by the aspect, which the two corner points below use at
    // depths 4 and 2.
    ExpectNear(cam->WorldToViewportPoint({0, 5, 5}), {0.5f, 1, 5}, 1e-4f, "top edge");
    ExpectNear(cam->WorldToViewportPoint({-aspect * 4, -4, 4}), {0, 0, 4}, 1e-4f, "bottom-left corner");
    ExpectNear(cam->WorldToScreenPoint({aspect * 2, 2, 2}), {1280, 720, 2}, 1e-2f, "top-right pixel");
    cam->orthographic = true;
    // This is half the height of the view: y = 3 is the top edge, and the depth of 40 makes no
    // difference. Rays are parallel for the same reason, even from the edge.
    cam->orthographicSize = 3;
    ExpectNear(cam->WorldToViewportPoint({0, 3, 40}), {0.5f, 1, 40}, 1e-4f, "ortho top");
    ExpectNear(cam->ViewportPointToRay({0.5f, 1, 0}).direction, Vector3::forward, 1e-5f, "ortho ray");

    // The aspect follows the current screen size without the camera being told. SetAspect then
    // pins it at 2 until ResetAspect goes back to 600 / 600.
    world.screen().width = 600;
    world.screen().height = 600;
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    cam->SetAspect(2.0f);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
}

TEST(CameraTest, ViewportAndScreenConversionsUseThePixelRect) {
    World world;
    Camera* cam = MakeCamera(Vector3::zero, Quaternion::identity);
    cam->rect = Rect(0.25f, 0.5f, 0.5f, 0.5f);  // pixels (320, 360) .. (960, 720)
    // Viewport values outside 0..1 are not clamped: (-0.5, 2) gives x = 320 - 0.5 * 640 = 0 and y
    // = 360 + 2 * 360 = 1080. The z value passes through unchanged in both directions.
    struct {
        Vector3 viewport, screen;
    } cases[] = {{{0, 0, 3}, {320, 360, 3}},
                 {{1, 1, 0}, {960, 720, 0}},
                 {{0.5f, 0.5f, 1}, {640, 540, 1}},
                 {{-0.5f, 2, 0}, {0, 1080, 0}}};
    for (const auto& c : cases) {
        ExpectNear(cam->ViewportToScreenPoint(c.viewport), c.screen, 1e-3f, c.viewport.ToString());
        ExpectNear(cam->ScreenToViewportPoint(c.screen), c.viewport, 1e-5f, c.screen.ToString());
    }
    EXPECT_EQ(cam->pixelWidth(), 640);
    EXPECT_EQ(cam->pixelHeight(), 360);
    // A render texture target replaces the screen.
    auto* rt = RenderTexture::Create(256, 128);
    cam->SetTargetTexture(rt);
    // The same rect now applies to 256 by 128 pixels: it covers x from 64 to 192 and y from 64 to
    // 128, so its far corner is (192, 128).
    ExpectNear(cam->ViewportToScreenPoint({1, 1, 0}), {192, 128, 0}, 1e-3f, "texture target");
    cam->Render();
    EXPECT_EQ(cam->renderCount(), 1);
}

TEST(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    World world;
    EXPECT_EQ(Camera::main(), nullptr);
    // Made first and tagged differently, so creation order alone would give the wrong answer.
    Camera* ui = MakeCamera(Vector3::zero, Quaternion::identity, "Untagged");
    Camera* first = MakeCamera(Vector3::zero, Quaternion::identity);
    Camera* second = MakeCamera(Vector3::zero, Quaternion::identity);
    EXPECT_EQ(Camera::main(), first);
    // Two ways of leaving are tried: here the component is disabled, below the whole object is
    // deactivated. Both must take the camera out of main() and allCameras().
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{ui});
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), first);
}

TEST(CameraTest, FovKickWidensAndReturnsAndHeadBobCycles) {
    World world;
    Camera* cam = MakeCamera(Vector3::zero, Quaternion::identity);
    cam->fieldOfView = 60;
    // The kick only supplies coroutines; some behaviour has to own and run them.
    auto* runner = cam->gameObject()->AddComponent<Runner>();
    FOVKick kick;
    kick.FOVIncrease = 10;
    kick.TimeToIncrease = 0.5f;
    kick.TimeToDecrease = 0.25f;
    kick.Setup(cam);
    runner->StartCoroutine(kick.FOVKickUp());
    world.RunFor(0.25);
    // Half of the 0.5 s rise has passed, so about half of the 10 degrees is added. At an average
    // of 20 degrees a second, one frame of 1/30 s is 0.67 degrees, which the tolerance allows for.
    EXPECT_NEAR(cam->fieldOfView, 65, 0.7f);
    // 0.65 s in total, past the end of the rise, where the field of view must be exactly 60 + 10
    // and not merely close. The way down works alike: 0.4 s is longer than its 0.25 s.
    world.RunFor(0.4);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 70);
    runner->StartCoroutine(kick.FOVKickDown());
    world.RunFor(0.4);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60);

    CurveControlledBob bob;
    bob.HorizontalBobRange = 0.1f;
    bob.VerticalBobRange = 0.2f;
    bob.VerticaltoHorizontalRatio = 2;
    bob.Setup(1.0f);  // one unit of travel per unit of curve time (the curve is 2 long)
    std::vector<Vector3> offsets;
    // The offset is read before the position advances, so call i sees curve time i * 0.25. Call 2
    // is at 0.5, the horizontal peak, while the vertical curve at double speed is already at 1.0
    // and back at 0. Call 6 is at 1.5, the trough.
    for (int i = 0; i < 8; ++i) offsets.push_back(bob.DoHeadBob(1.0f, 0.25f));  // half a key each
    ExpectNear(offsets[0], Vector3::zero, 1e-6f, "start");
    ExpectNear(offsets[2], {0.1f, 0, 0}, 1e-5f, "horizontal peak, vertical back at 0");
    ExpectNear(offsets[6], {-0.1f, 0, 0}, 1e-5f, "horizontal trough");
    // Call 1 has moved the vertical curve to 0.5, its peak, while the horizontal one is only at
    // 0.25.
    EXPECT_NEAR(offsets[1].y, 0.2f, 1e-5f);  // vertical runs twice as fast
    // The ninth call is at curve time 2.0, the curve's length, so it must wrap round to the start.
    ExpectNear(bob.DoHeadBob(1.0f, 0.25f), Vector3::zero, 1e-5f, "a full cycle");
}

// ---------------------------------------------------------------- materials and meshes

TEST(RenderMaterial, InstanceIsCopiedOnceAndSharedStaysUntouched) {
    World world;
    Material* shared = Material::Create("Mobile/Diffuse");
    shared->SetName("Wall");
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // The first call makes a copy and puts it in the renderer's slot, which is why
    // sharedMaterial() also returns the copy from then on.
    Material* inst = a->material();
    ASSERT_NE(inst, nullptr);
    EXPECT_NE(inst, shared);
    EXPECT_EQ(inst->name(), "Wall (Instance)");
    EXPECT_EQ(a->material(), inst) << "the copy is made once";
    EXPECT_EQ(a->sharedMaterial(), inst);
    inst->SetColor("_Color", Color::red);
    inst->SetTextureOffset("_MainTex", {0.5f, 0});
    EXPECT_EQ(shared->GetColor("_Color"), Color::white);
    EXPECT_EQ(shared->GetTextureOffset("_MainTex"), Vector2(0, 0));
    EXPECT_EQ(b->sharedMaterial(), shared);
    // This makes b's own copy from the shared material. White shows that the red set on a's copy
    // never reached the original.
    EXPECT_EQ(b->material()->color(), Color::white);

    // SetMaterial takes the material as the renderer's own: no copy.
    a->SetMaterial(shared);
    EXPECT_EQ(a->material(), shared);
    // A renderer without materials hands out none.
    EXPECT_EQ(GameObject::Create("C")->AddComponent<MeshRenderer>()->material(), nullptr);
}

TEST(RenderMaterial, LoadsFromJsonAndReportsBadEntries) {
    World world;
    Resources::RegisterText("Textures/Wall", R"({"texture": {"width": 256, "height": 64}})");
    // Good and bad entries are mixed on purpose: a bad property is skipped with a warning while
    // the rest of the material loads. A texture may be given as a bare path or as an object with
    // offset and scale.
    Resources::RegisterText("Materials/Wall", R"({"material": {"shader": "Legacy/Bumped",
        "colors": {"_Color": [1, 0, 0], "_RimColor": [0, 0, 0, 0], "_Bad": "red"},
        "floats": {"_Glossiness": 0.25},
        "textures": {"_MainTex": {"texture": "Textures/Wall", "offset": [0.5, 0], "scale": [2, 2]},
                     "_Detail": "Textures/Missing"},
        "renderQueue": 3000}})");
    // Set up before the load, as that is when the bad entries are reported.
    LogCapture log;
    auto* m = Resources::Load<Material>("Materials/Wall");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shaderName(), "Legacy/Bumped");
    // The file gives three numbers for _Color; the missing alpha becomes 1.
    EXPECT_EQ(m->color(), Color(1, 0, 0, 1));
    EXPECT_TRUE(m->HasProperty("_RimColor"));
    EXPECT_FALSE(m->HasProperty("_Bad"));
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.25f);
    ASSERT_NE(m->mainTexture(), nullptr);
    EXPECT_EQ(m->mainTexture()->width(), 256);
    EXPECT_EQ(m->mainTextureOffset(), Vector2(0.5f, 0));
    EXPECT_EQ(m->GetTextureScale("_MainTex"), Vector2(2, 2));
    EXPECT_EQ(m->GetTexture("_Detail"), nullptr);
    EXPECT_EQ(m->renderQueue(), 3000);
    EXPECT_TRUE(log.Contains("_Bad", LogLevel::Warn));
    EXPECT_TRUE(log.Contains("Textures/Missing", LogLevel::Warn));

    // Without the "material" key there is nothing to build, so the load gives null instead of an
    // empty material.
    Resources::RegisterText("Materials/Broken", R"({"notAMaterial": {}})");
    EXPECT_EQ(Resources::Load<Material>("Materials/Broken"), nullptr);
}

TEST(RenderTexture2D, PixelsWrapOrClampAndPngHeaderGivesTheSize) {
    World world;
    Texture2D* t = Texture2D::Create(4, 2);
    t->SetPixel(0, 0, Color::red);
    t->SetPixel(3, 1, Color::blue);
    // The texture is 4 by 2: in repeat mode x = 4 comes back to 0, and (-1, -1) is the last pixel,
    // (3, 1). With clamping, (9, 9) stops at (3, 1) and (-5, 0) at (0, 0).
    EXPECT_EQ(t->GetPixel(4, 0), Color::red) << "repeat wraps";
    EXPECT_EQ(t->GetPixel(-1, -1), Color::blue);
    t->wrapMode = TextureWrapMode::Clamp;
    EXPECT_EQ(t->GetPixel(9, 9), Color::blue);
    EXPECT_EQ(t->GetPixel(-5, 0), Color::red);

    // The length is passed because the literal contains NUL bytes. The 24 bytes are the 8-byte
    // signature, the chunk length, "IHDR", and a big-endian width and height: 00 00 01 00 is 256
    // and 00 00 00 40 is 64.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\x00\0\0\0\x40", 24);
    auto size = ReadPngSize(png);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 256);
    EXPECT_EQ(size->height, 64);
    // 20 bytes end right after the width, so the height cannot be read.
    EXPECT_FALSE(ReadPngSize(png.substr(0, 20)));
    // Longer than 24 bytes, so it is the wrong signature and not the length that gets it refused.
    EXPECT_FALSE(ReadPngSize("GIF89a............................"));
}

TEST(MeshTest, CombineMovesVerticesByTheirMatricesAndOffsetsTriangles) {
    World world;
    Mesh quad("Quad");
    quad.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    ASSERT_TRUE(quad.SetTriangles({0, 1, 2, 0, 2, 3}));
    quad.SetUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    quad.SetUV2({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    quad.RecalculateNormals();
    // The first triangle runs (0,0,0), (0,1,0), (1,1,0); the cross product of its two edges from
    // the first corner is (0, 0, -1).
    ExpectNear(quad.normals()[0], {0, 0, -1}, 1e-6f, "clockwise faces -Z");
    Mesh tri("Tri");
    tri.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    ASSERT_TRUE(tri.SetTriangles({0, 1, 2}));
    tri.SetUV({{0, 0}, {0, 1}, {1, 0}});  // no uv2, no normals

    Mesh out;
    // The null entry in the middle is skipped and takes up no vertices. The quad's four come
    // first, so the triangle's indices 0, 1, 2 become 4, 5, 6.
    out.CombineMeshes({{&quad, Matrix4x4::Translate({10, 0, 0})},
                       {nullptr, Matrix4x4::identity},
                       {&tri, Matrix4x4::TRS({0, 0, 5}, Quaternion::Euler(0, 90, 0), {2, 2, 2})}});
    ASSERT_EQ(out.vertexCount(), 7);
    ExpectNear(out.vertices()[2], {11, 1, 0}, 1e-5f, "translated");
    ExpectNear(out.vertices()[6], {0, 0, 3}, 1e-5f,
               "scaled, turned toward -Z, moved");  // (1,0,0)*2 -> (0,0,-2)
    EXPECT_EQ(out.triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6}));
    EXPECT_EQ(out.uv().size(), 7u);
    EXPECT_TRUE(out.uv2().empty()) << "only kept when every mesh has them";
    EXPECT_TRUE(out.normals().empty());
    // The quad spans x from 10 to 11 at z = 0, and the turned triangle has corners (0,0,5),
    // (0,2,5) and (0,0,3). Together they reach from the origin to (11, 2, 5).
    ExpectNear(out.bounds().min(), {0, 0, 0}, 1e-5f, "bounds min");
    ExpectNear(out.bounds().max(), {11, 2, 5}, 1e-5f, "bounds max");

    // Combining a mesh into itself reads the old arrays.
    quad.CombineMeshes({{&quad, Matrix4x4::identity}, {&quad, Matrix4x4::Translate({0, 0, 1})}});
    EXPECT_EQ(quad.vertexCount(), 8);
    // The second copy's last index is 3, shifted by the four vertices of the first copy.
    EXPECT_EQ(quad.triangles().back(), 7);
}

TEST(MeshTest, BadTrianglesAndFilesAreRefused) {
    World world;
    LogCapture log;
    Mesh m;
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Two indices do not make a triangle, and below, index 3 is one past the last of three
    // vertices. A refused list leaves the mesh as it was, here without triangles.
    EXPECT_FALSE(m.SetTriangles({0, 1}));
    EXPECT_FALSE(m.SetTriangles({0, 1, 3}));
    EXPECT_TRUE(m.triangles().empty());
    EXPECT_TRUE(log.Contains("outside", LogLevel::Warn));
    // Sub-meshes join, in order, into triangles(); fewer vertices drop triangles past them.
    m.SetSubMeshCount(2);
    // The second sub-mesh is filled first, to show that triangles() joins by sub-mesh index and
    // not by the order of the calls.
    EXPECT_TRUE(m.SetTriangles({2, 1, 0}, 1));
    EXPECT_TRUE(m.SetTriangles({0, 1, 2}, 0));
    EXPECT_FALSE(m.SetTriangles({0, 1, 2}, 2));
    EXPECT_EQ(m.triangles(), (std::vector<int>{0, 1, 2, 2, 1, 0}));
    EXPECT_EQ(m.GetTriangles(1), (std::vector<int>{2, 1, 0}));
    // Both triangles use vertex 2, which no longer exists, so both go, while the two sub-meshes
    // themselves stay.
    m.SetVertices({{0, 0, 0}, {1, 0, 0}});
    EXPECT_TRUE(m.triangles().empty());
    EXPECT_EQ(m.subMeshCount(), 2);
    // Must cope with vertices that no triangle uses.
    m.RecalculateNormals();

    Resources::RegisterText("Meshes/Quad", R"({"mesh": {"vertices": [[0,0,0],[0,1,0],[1,1,0],[1,0,0]],
        "triangles": [0,1,2,0,2,3], "uv": [[0,0],[0,1],[1,1],[1,0]]}})");
    // One index past the vertices, or one vertex with two coordinates, refuses the whole mesh.
    // This is stricter than materials, which only skip the bad property.
    Resources::RegisterText("Meshes/BadIndex", R"({"mesh": {"vertices": [[0,0,0]], "triangles": [0,0,4]}})");
    Resources::RegisterText("Meshes/BadVertex", R"({"mesh": {"vertices": [[0,0]]}})");
    Mesh* q = Resources::Load<Mesh>("Meshes/Quad");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->triangleCount(), 2);
    // The name comes from the last part of the resource path.
    EXPECT_EQ(q->name(), "Quad");
    ExpectNear(q->bounds().size(), {1, 1, 0}, 1e-6f, "bounds");
    EXPECT_EQ(Resources::Load<Mesh>("Meshes/BadIndex"), nullptr);
    EXPECT_EQ(Resources::Load<Mesh>("Meshes/BadVertex"), nullptr);
}

// ---------------------------------------------------------------- line and trail renderers

TEST(RenderTrail, OldPointsGoAndStillOrPausedTrailsStop) {
    World world;
    GameObject* go = GameObject::Create("Bullet");
    auto* mover = go->AddComponent<Mover>();
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    // Half of the distance moved in a frame, so each moving frame adds a point.
    trail->minVertexDistance = 0.05f;
    world.StepFrames(30);  // 1 s at 0.1 units a frame
    ASSERT_GT(trail->positionCount(), 10);
    // A lifetime of 0.5 s is 15 frames of 1/30 s, so ages from 0 to 15 frames allow at most 16
    // points. The margin on the age below is for rounding.
    EXPECT_LE(trail->positionCount(), 16);
    for (int i = 0; i < trail->positionCount(); ++i) EXPECT_LE(trail->GetAge(i), 0.5f + 1e-4f);
    ExpectNear(trail->GetPosition(trail->positionCount() - 1), go->transform()->position(), 1e-5f, "newest");
    EXPECT_LT(trail->GetPosition(0).x, trail->GetPosition(1).x) << "oldest first";

    Time::SetTimeScale(0);
    int before = trail->positionCount();
    // Mover ignores the time scale, so it is stopped by hand; otherwise new points could hide
    // whether old ones aged.
    mover->step = 0;
    world.StepFrames(30);
    EXPECT_EQ(trail->positionCount(), before) << "no ageing at time scale 0";
    Time::SetTimeScale(1);
    // Longer than the trail's 0.5 s, so even the newest point expires.
    world.RunFor(0.6);
    EXPECT_EQ(trail->positionCount(), 0) << "a trail standing still runs out";

    mover->step = 0.1f;
    // The object moves during these frames, so the empty trail comes from the flag alone.
    trail->emitting = false;
    world.StepFrames(5);
    EXPECT_EQ(trail->positionCount(), 0);
    trail->emitting = true;
    world.StepFrames(5);
    // One point for each of the five frames, all far younger than 0.5 s.
    EXPECT_EQ(trail->positionCount(), 5);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

// Keeps a plain vector in step with the render system's list and compares the two. Trails that
// leave keep the others in order, and those that come back join at the end.
TEST(RenderTrail, TrailsAreListedInTheOrderTheyWereEnabledThroughManyChanges) {
    World world;
    std::vector<TrailRenderer*> made, expected;
    for (int i = 0; i < 60; ++i) made.push_back(GameObject::Create("Bullet")->AddComponent<TrailRenderer>());
    expected = made;
    // Compares pointers only and never follows them, so it may be used after the trail has been
    // destroyed.
    auto leave = [&](TrailRenderer* t) { std::erase(expected, t); };
    // Most leave (enough to close the gaps they leave), some come back, one goes for good.
    for (int i = 0; i < 60; i += 3) {
        made[static_cast<size_t>(i)]->gameObject()->SetActive(false);
        made[static_cast<size_t>(i) + 1]->SetEnabled(false);
        leave(made[static_cast<size_t>(i)]);
        leave(made[static_cast<size_t>(i) + 1]);
    }
    // 31 had its component disabled, the others their objects deactivated; calling both setters
    // brings back either kind. They join in this order, not in their old one.
    for (int i : {31, 0, 45, 3}) {
        made[static_cast<size_t>(i)]->gameObject()->SetActive(true);
        made[static_cast<size_t>(i)]->SetEnabled(true);
        expected.push_back(made[static_cast<size_t>(i)]);
    }
    made[0]->SetEnabled(true);  // listed already: stays where it is
    // Trail 2 never left, so this removes an entry from among the old ones: 20 + 4 - 1 = 23 are
    // left.
    DestroyImmediate(made[2]->gameObject());
    leave(made[2]);
    EXPECT_EQ(RenderSystem::Current().trails(), expected);
    TrailRenderer* again = GameObject::Create("Bullet")->AddComponent<TrailRenderer>();
    expected.push_back(again);
    EXPECT_EQ(RenderSystem::Current().trails(), expected);
}

TEST(RenderLine, PositionsOutsideTheListAreRefused) {
    World world;
    LogCapture log;
    auto* line = GameObject::Create("Laser")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(1, {0, 0, 10});
    // With two positions the valid indices are 0 and 1. The refused point must neither lengthen
    // the line nor widen the bounds, which stay at (0, 0, 10).
    line->SetPosition(2, {9, 9, 9});
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), Vector3(0, 0, 10));
    EXPECT_EQ(line->GetPosition(-1), Vector3::zero);
    EXPECT_TRUE(log.Contains("SetPosition(2)", LogLevel::Warn));
    EXPECT_EQ(line->bounds().max(), Vector3(0, 0, 10));
}

// ---------------------------------------------------------------- particle systems

class ParticleTest : public ::testing::Test {
protected:
    // A system that starts over with the given settings.
    ParticleSystem* Make(GameObject* go, const ParticleMainModule& main, const ParticleEmissionModule& em) {
        auto* ps = go->AddComponent<ParticleSystem>();
        // The settings arrive only after the component has been added, so the system is stopped,
        // cleared and played again to run with them from time 0. Passing false leaves the children
        // alone.
        ps->mainModule = main;
        ps->emissionModule = em;
        ps->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
        ps->Play(false);
        return ps;
    }
    // Fields not given here keep the module's defaults, so playOnAwake and the particle limit are
    // those of a plain system.
    static ParticleMainModule Main(float duration, bool loop, float lifetime) {
        ParticleMainModule m;
        m.duration = duration;
        m.loop = loop;
        m.startLifetime = lifetime;
        return m;
    }
    static ParticleEmissionModule Rate(float rate, std::vector<ParticleBurst> bursts = {}) {
        ParticleEmissionModule e;
        e.rateOverTime = rate;
        e.bursts = std::move(bursts);
        return e;
    }
    World world;
};

TEST_F(ParticleTest, StopsAfterItsDurationAndPlaysUntilTheLastParticleDies) {
    auto* once = Make(GameObject::Create("Once"), Main(1, false, 0.5f), Rate(10));
    auto* looping = Make(GameObject::Create("Loop"), Main(1, true, 0.5f), Rate(10));
    // For "once", emission lasts 1 s and particles 0.5 s. It still emits at 0.9 s, at 1.1 s only
    // live particles are left, and by 1.6 s even one born at 1.0 s is gone. The looping twin shows
    // that the end comes from loop being false.
    world.RunFor(0.9);
    EXPECT_TRUE(once->isEmitting());
    EXPECT_GT(once->particleCount(), 0);
    world.RunFor(0.2);
    EXPECT_FALSE(once->isEmitting()) << "emission ends with the cycle";
    EXPECT_TRUE(once->isPlaying()) << "particles still alive";
    EXPECT_TRUE(once->IsAlive());
    world.RunFor(0.5);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(once->isStopped());
    EXPECT_EQ(once->particleCount(), 0);
    EXPECT_FALSE(once->IsAlive());
    EXPECT_TRUE(looping->isEmitting());
    EXPECT_GT(looping->particleCount(), 0);

    // Play starts a stopped system over.
    once->Play();
    EXPECT_TRUE(once->isEmitting());
    EXPECT_FLOAT_EQ(once->time(), 0);
}

// One Simulate run: settings, seconds to advance, and the exact number of live particles
// afterwards.
struct CountCase {
    const char* name;
    ParticleMainModule main;
    ParticleEmissionModule emission;
    float simulate;
    int expected;
};

TEST_F(ParticleTest, SimulatedCountsFollowRateBurstsLifetimeAndLimits) {
    auto main = [](float duration, bool loop, float lifetime, float delay = 0, int maxParticles = 1000) {
        ParticleMainModule m = Main(duration, loop, lifetime);
        m.startDelay = delay;
        m.maxParticles = maxParticles;
        return m;
    };
    // Some of the sums: at 1.0 s with lives of 0.35 s, the particles born at 0.7, 0.8, 0.9 and 1.0
    // remain. The repeating burst fires at 0.2, 0.3 and 0.4, 3 * 5 = 15. The looping burst fires
    // at 0, 1 and 2 s, 30 in all. A delay of 0.5 s leaves half a second at 10 a second, 5. A burst
    // at 1.5 s lies past a duration of 1 s and never fires.
    const CountCase cases[] = {
        {"rate", main(5, false, 5), Rate(10), 1.0f, 10},
        {"short lives", main(5, false, 0.35f), Rate(10), 1.0f, 4},
        {"burst at start", main(5, false, 5), Rate(0, {{0, 30, 1, 0.01f}}), 0.5f, 30},
        {"repeating burst", main(5, false, 5), Rate(0, {{0.2f, 5, 3, 0.1f}}), 0.45f, 15},
        {"burst past the end", main(1, false, 5), Rate(0, {{1.5f, 5, 1, 0.1f}}), 2.0f, 0},
        {"bursts every loop", main(1, true, 5), Rate(0, {{0, 10, 1, 0.01f}}), 2.5f, 30},
        {"start delay", main(5, false, 5, 0.5f), Rate(10), 1.0f, 5},
        {"max particles", main(5, false, 5, 0, 7), Rate(100), 1.0f, 7},
        {"ends and dies", main(1, false, 0.5f), Rate(100), 1.6f, 0},
    };
    for (const auto& c : cases) {
        auto* ps = Make(GameObject::Create(c.name), c.main, c.emission);
        ps->Simulate(c.simulate);
        EXPECT_EQ(ps->particleCount(), c.expected) << c.name;
        // Simulate leaves the system paused at the time it reached. This is checked only for cases
        // that end with live particles.
        if (c.expected > 0) {
            EXPECT_TRUE(ps->isPaused()) << c.name;
        }
    }
}

TEST_F(ParticleTest, ClearStopAndPauseReachChildrenOnlyWhenAsked) {
    // Each step runs on a parent and a child that both hold five particles. With a rate of 0, Emit
    // is their only source, so the counts are exact.
    struct {
        bool withChildren;
        int parentLeft, childLeft;
    } cases[] = {{true, 0, 0}, {false, 0, 5}};
    for (const auto& c : cases) {
        GameObject* root = GameObject::Create("Root");
        GameObject* kid = GameObject::Create("Kid");
        kid->transform()->SetParent(root->transform());
        auto* parent = Make(root, Main(5, true, 5), Rate(0));
        auto* child = Make(kid, Main(5, true, 5), Rate(0));
        parent->Emit(5);
        child->Emit(5);
        parent->Clear(c.withChildren);
        EXPECT_EQ(parent->particleCount(), c.parentLeft);
        EXPECT_EQ(child->particleCount(), c.childLeft) << "withChildren " << c.withChildren;
        parent->Pause(c.withChildren);
        EXPECT_TRUE(parent->isPaused());
        EXPECT_EQ(child->isPaused(), c.withChildren);
        parent->Stop(c.withChildren);
        EXPECT_TRUE(parent->isStopped());
        EXPECT_EQ(child->isStopped(), c.withChildren);
    }

    // Stop lets the live particles run out; stop-and-clear removes them.
    auto* ps = Make(GameObject::Create("Sparks"), Main(5, true, 1), Rate(0));
    ps->Emit(3);
    ps->Stop(true, ParticleSystemStopBehavior::StopEmitting);
    // After an explicit Stop the system no longer counts as playing, although particles are alive.
    // One that reaches the end of its duration, by contrast, keeps playing until the last particle
    // dies.
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive());
    world.RunFor(0.5);
    EXPECT_EQ(ps->particleCount(), 3);
    // 1.1 s since the emit, past the lifetime of 1 s.
    world.RunFor(0.6);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Emit(3);
    ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, TimeScaleFreezesScaledSystemsOnly) {
    auto* scaled = Make(GameObject::Create("Scaled"), Main(5, true, 5), Rate(10));
    ParticleMainModule m = Main(5, true, 5);
    m.useUnscaledTime = true;
    auto* unscaled = Make(GameObject::Create("Unscaled"), m, Rate(10));
    // World time still advances in RunFor, but scaled time stands still, so only the system on
    // unscaled time emits.
    Time::SetTimeScale(0);
    world.RunFor(1.0);
    EXPECT_EQ(scaled->particleCount(), 0);
    EXPECT_NEAR(unscaled->particleCount(), 10, 1);
    // Pausing must also hold a system on unscaled time: a second later its count and its clock are
    // still where they were after the first second.
    unscaled->Pause();
    world.RunFor(1.0);
    EXPECT_NEAR(unscaled->particleCount(), 10, 1);
    EXPECT_NEAR(unscaled->time(), 1.0f, 0.05f);
}

TEST_F(ParticleTest, DeactivationStopsAndPlayOnAwakeStartsAgain) {
    GameObject* go = GameObject::Create("Pooled");
    auto* ps = Make(go, Main(1, false, 5), Rate(10));
    world.RunFor(0.5);
    // Deactivation clears the particles as well, so a reused object does not show old ones.
    // Activation then plays again because playOnAwake is on by default.
    go->SetActive(false);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(ps->particleCount(), 0);
    go->SetActive(true);
    EXPECT_TRUE(ps->isEmitting());

    ps->mainModule.playOnAwake = false;
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(ps->isStopped());

    // A finished system can take its object with it.
    ps->mainModule.stopAction = ParticleSystemStopAction::Disable;
    ps->mainModule.startLifetime = 0.2f;
    ps->Play();
    world.RunFor(1.5);
    EXPECT_FALSE(go->activeSelf());
}

// ---------------------------------------------------------------- global settings

TEST(RenderSettingsTest, QualityAndShaderGlobalsBelongToTheirWorld) {
    {
        // The inner scope destroys this World before the next one is made. What is changed here
        // must be back at its default in the new World.
        World world;
        EXPECT_EQ(QualitySettings::names(),
                  (std::vector<std::string>{"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"}));
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
        QualitySettings::SetQualityLevel(0, true);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
        EXPECT_EQ(QualitySettings::pixelLightCount(), 0);
        EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::Disable);
        QualitySettings::SetShadowDistance(33);
        EXPECT_FLOAT_EQ(QualitySettings::shadowDistance(), 33);
        LogCapture log;
        // The six names have indices 0 to 5, so 6 is one too many. Both bad calls must leave the
        // level at 0 and not clamp it, which for 6 would give 5.
        QualitySettings::SetQualityLevel(6);
        QualitySettings::SetQualityLevel(-1);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
        EXPECT_TRUE(log.Contains("no quality level 6", LogLevel::Warn));
        // Unlike a bad level, an unsupported sample count is not refused: 5 becomes 4.
        QualitySettings::SetAntiAliasing(5);
        EXPECT_EQ(QualitySettings::antiAliasing(), 4);

        Shader::SetGlobalFloat("LightProbeStrength", 0.5f);
        Shader::EnableKeyword("FOG_ON");
        Shader::SetGlobalMaximumLOD(200);
        // The value sticks because Find returns the same object each time. The new World's shader
        // of that name must have -1 again.
        Shader::Find("Mobile/Diffuse")->maximumLOD = 150;
        RenderSettings::SetFog(true);
        EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("LightProbeStrength"), 0.5f);
        EXPECT_TRUE(Shader::IsKeywordEnabled("FOG_ON"));
        Shader::DisableKeyword("FOG_ON");
        EXPECT_FALSE(Shader::IsKeywordEnabled("FOG_ON"));
        EXPECT_EQ(Shader::Find("Mobile/Diffuse"), Shader::Find("Mobile/Diffuse"));
    }
    World fresh;
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    EXPECT_FLOAT_EQ(QualitySettings::shadowDistance(), 40);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("LightProbeStrength"), 0);
    EXPECT_GT(Shader::globalMaximumLOD(), 200);
    EXPECT_EQ(Shader::Find("Mobile/Diffuse")->maximumLOD, -1);
    EXPECT_FALSE(RenderSettings::fog());
}

// ---------------------------------------------------------------- scene files

TEST(RenderScene, ComponentsAndAssetFieldsComeFromSceneFilesAndClones) {
    World world;
    // Assets are registered before the scene is loaded, because its fields refer to them by path.
    Resources::RegisterText("Meshes/Quad",
                            R"({"mesh": {"vertices": [[0,0,0],[0,1,0],[1,1,0]], "triangles": [0,1,2]}})");
    Resources::RegisterText("Materials/Red", R"({"material": {"colors": {"_Color": [1, 0, 0, 1]}}})");
    // Covers both ways to name an asset, a bare path for the mesh and an object with "asset" for
    // the material, along with nested modules and a burst that gives only its time and count.
    SceneManager::RegisterScene("Level", R"({"objects": [
      {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {
          "fieldOfView": 50, "rect": [0, 0, 0.5, 1], "cullingMask": 5}}]},
      {"name": "Crate", "components": [
          {"type": "MeshFilter", "fields": {"mesh": "Meshes/Quad"}},
          {"type": "MeshRenderer", "fields": {"material": {"asset": "Materials/Red"}, "lightmapIndex": 2,
                                               "lightmapScaleOffset": [0.5, 0.5, 0.25, 0]}}]},
      {"name": "Smoke", "components": [{"type": "ParticleSystem", "fields": {
          "main": {"duration": 2, "loop": false, "startLifetime": 0.5},
          "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 12}]}}}]},
      {"name": "Ground", "components": [{"type": "Terrain", "fields": {"detailObjectDensity": 0.8,
          "terrainData": {"alphamapLayers": 4}}}]}
    ]})");
    ASSERT_TRUE(SceneManager::LoadScene("Level"));
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 50);
    EXPECT_EQ(cam->rect, Rect(0, 0, 0.5f, 1));
    // A mask of 5 has bits 0 and 2 set.
    EXPECT_EQ(cam->cullingMask, 5u);

    GameObject* crate = GameObject::Find("Crate");
    ASSERT_NE(crate, nullptr);
    Mesh* mesh = crate->GetComponent<MeshFilter>()->sharedMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertexCount(), 3);
    auto* r = crate->GetComponent<MeshRenderer>();
    ASSERT_NE(r->sharedMaterial(), nullptr);
    EXPECT_EQ(r->sharedMaterial()->color(), Color::red);
    EXPECT_EQ(r->lightmapIndex, 2);
    EXPECT_EQ(r->lightmapScaleOffset, Vector4(0.5f, 0.5f, 0.25f, 0));
    EXPECT_TRUE(r->isVisible());
    ExpectNear(r->bounds().max(), {1, 1, 0}, 1e-6f, "renderer bounds");

    // A clone shares the assets, including a material made in code.
    Material* own = r->material();
    GameObject* copy = Instantiate(crate);
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->sharedMesh(), mesh);
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->sharedMaterial(), own);
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->lightmapIndex, 2);

    auto* smoke = GameObject::Find("Smoke")->GetComponent<ParticleSystem>();
    EXPECT_FALSE(smoke->main().loop);
    EXPECT_TRUE(smoke->isPlaying()) << "plays on awake";
    // Playing has begun with the load, but the burst at time 0 comes out with the first frame. The
    // rate is 0, so the 12 particles are the burst alone.
    world.Step(1.0 / 30);
    EXPECT_EQ(smoke->particleCount(), 12);

    // The terrain becomes the active one by being loaded; nothing in the test selects it.
    Terrain* ground = Terrain::activeTerrain();
    ASSERT_NE(ground, nullptr);
    EXPECT_FLOAT_EQ(ground->detailObjectDensity, 0.8f);
    EXPECT_EQ(ground->terrainData.alphamapLayers, 4);
}
