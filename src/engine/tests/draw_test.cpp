// The drawing passes: per-camera "about to render" callbacks with Camera::current(), renders on
// request from inside them, and the immediate-mode GUI recorder with rotation about a pivot.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawBehaviour.h"
#include "engine/render/GUI.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Skybox.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// Notes which camera draws it; like a water surface, it renders a camera of its own into a
// texture while the outer camera is about to draw it, and skips its own preparation when asked
// again from inside that render.
struct Surface : DrawBehaviour {
    // Camera names in the order of the calls; a "back:" entry is added once a nested render has
    // returned.
    std::vector<std::string> seen;
    Ref<Camera> inner;
    // Set while the inner camera renders. That render calls this same callback again, and without
    // the flag it would start another render from there without end.
    bool inside = false;
    void OnWillRenderObject() override {
        Camera* c = Camera::current();
        seen.push_back(c ? c->name() : "none");
        if (inside || !inner) return;
        inside = true;
        inner->Render();
        // Asks for the current camera again instead of reusing c, so the entry shows whether the
        // nested render put the outer camera back.
        seen.push_back("back:" + std::string(Camera::current() ? Camera::current()->name() : "none"));
        inside = false;
    }
};

// Depth sets the drawing order within a frame, lowest first, whatever the order of creation.
Camera* MakeCamera(const std::string& name, float depth) {
    auto* cam = GameObject::Create(name)->AddComponent<Camera>();
    cam->depth = depth;
    return cam;
}

// The callback depends on the MeshRenderer beside it: with that renderer disabled the surface is
// not called at all, as a case below checks.
Surface* MakeSurface(int layer = 0) {
    GameObject* go = GameObject::Create("Water");
    go->SetLayer(layer);
    go->AddComponent<MeshRenderer>();
    return go->AddComponent<Surface>();
}

TEST(DrawPasses, EachCameraAboutToDrawAnObjectCallsItWithItselfCurrent) {
    World world;
    MakeCamera("Main", 0);
    Camera* top = MakeCamera("Overlay", 5);
    MakeCamera("Back", -1);
    Surface* water = MakeSurface();
    std::vector<std::string> order;
    Camera::onPreCull().Subscribe([&](Camera* c) { order.push_back("cull:" + c->name()); });
    Camera::onPreRender().Subscribe([&](Camera* c) { order.push_back("render:" + c->name()); });
    // The cameras were made in the order 0, 5, -1, so the expected order Back, Main, Overlay can
    // only come from sorting by depth.
    world.Step(1.0 / 30);
    EXPECT_EQ(water->seen, (std::vector<std::string>{"Back", "Main", "Overlay"})) << "by depth";
    EXPECT_EQ(order, (std::vector<std::string>{"cull:Back", "render:Back", "cull:Main", "render:Main",
                                               "cull:Overlay", "render:Overlay"}));
    EXPECT_EQ(Camera::current(), nullptr) << "only during a render";

    // Rows run in order on one world and their changes stay in force. That is why the third and
    // fourth rows first enable again what the row before them disabled.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> seen;
    };
    // In the first row ~(1u << 4) clears bit 4 alone, and the object then moves to layer 4.
    // Overlay skips it while the other two cameras still draw it.
    const Case cases[] = {
        {"a camera whose mask leaves the layer out", [&] { top->cullingMask = ~(1u << 4); water->gameObject()->SetLayer(4); },
         {"Back", "Main"}},
        {"a disabled renderer", [&] { water->GetComponent<MeshRenderer>()->SetEnabled(false); }, {}},
        {"a disabled behaviour", [&] {
             water->GetComponent<MeshRenderer>()->SetEnabled(true);
             water->SetEnabled(false);
         }, {}},
        {"a disabled camera", [&] {
             water->SetEnabled(true);
             top->SetEnabled(false);
         }, {"Back", "Main"}},
    };
    for (const auto& c : cases) {
        c.change();
        // Cleared after the change and before the step, so the list holds the calls of this one
        // frame.
        water->seen.clear();
        world.Step(1.0 / 30);
        EXPECT_EQ(water->seen, c.seen) << c.what;
    }
}

TEST(DrawPasses, ARenderOnRequestInsideTheCallbackNestsAndRestoresTheCurrentCamera) {
    World world;
    MakeCamera("Main", 0);
    Camera* refraction = MakeCamera("Refraction", 0);
    refraction->SetEnabled(false);  // renders only on request
    Surface* water = MakeSurface();
    water->inner = refraction;
    // Main's pass notes "Main" and renders the inner camera. The callback runs again, notes
    // "Refraction" and returns early because inside is set; the outer call then notes "back:Main".
    // One request gives one render, hence the count of 1.
    world.Step(1.0 / 30);
    EXPECT_EQ(water->seen, (std::vector<std::string>{"Main", "Refraction", "back:Main"}));
    EXPECT_EQ(refraction->renderCount(), 1);

    water->seen.clear();
    // Without an inner camera the callback only notes its caller, so the next render does not
    // nest.
    water->inner = nullptr;
    // Render works on a disabled camera and without a Step, and it leaves no current camera behind
    // when it is done.
    refraction->Render();  // outside the frame's passes
    EXPECT_EQ(water->seen, (std::vector<std::string>{"Refraction"}));
    EXPECT_EQ(Camera::current(), nullptr);
}

// A dial as the motorbike's speedometer draws it: the face, and a needle turned about the dial's
// centre by an angle read from the speed, with the drawing matrix restored afterwards.
struct Dial : DrawBehaviour {
    // Both must be set before OnGUI gets past the fail check, since it reads their sizes without
    // testing for null.
    Ref<Texture> face, needle;
    float angle = 0;
    bool fail = false;
    void OnGUI() override {
        // Thrown before the first draw, so a failing dial adds nothing to the recorded calls.
        if (fail) throw std::runtime_error("no dial");
        const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        // Placed by screen fractions and drawn at half the texture's size: a 1000 by 500 screen
        // and a 200 by 200 face give x 850, y 400 and a 100 by 100 rectangle, with its centre at
        // (900, 450).
        const Rect faceRect(0.85f * w, 0.8f * h, face->width() / 2.0f, face->height() / 2.0f);
        GUI::DrawTexture(faceRect, face.get());
        const Vector2 pivot(faceRect.x + faceRect.width / 2, faceRect.y + faceRect.height / 2);
        // The matrix applies to the draws that follow it, so it is kept here and put back before
        // the label, which must not turn with the needle.
        const Matrix4x4 saved = GUI::matrix();
        GUIUtility::RotateAroundPivot(angle, pivot);
        // The needle starts at the pivot and points right, centred on it vertically. A 40 by 160
        // texture gives a 20 by 80 rectangle at (900, 410), since 450 - 160 / 4 = 410.
        GUI::DrawTexture(Rect(pivot.x, pivot.y - needle->height() / 4.0f, needle->width() / 2.0f,
                              needle->height() / 2.0f),
                         needle.get());
        GUI::SetMatrix(saved);
        GUI::Label(Rect(10, 10, 100, 20), "km/h");
    }
};

TEST(ImmediateGui, DrawCallsAreRecordedWithTheirRotationAboutThePivot) {
    World world;
    world.screen().width = 1000;
    world.screen().height = 500;
    GameObject* go = GameObject::Create("Speedometer");
    auto* broken = go->AddComponent<Dial>();
    // The failing dial sits on the same object and is added first, so the test also shows that its
    // exception does not stop the next behaviour's OnGUI.
    broken->fail = true;
    auto* dial = go->AddComponent<Dial>();
    dial->face = Texture2D::Create(200, 200, "Face");
    dial->needle = Texture2D::Create(40, 160, "Needle");
    dial->angle = -107.5f;  // half way from -215 to 0
    broken->face = dial->face;
    broken->needle = dial->needle;
    LogCapture log;
    world.Step(1.0 / 30);
    EXPECT_TRUE(log.Contains("OnGUI of 'Speedometer' failed: no dial", LogLevel::Error));

    // These checks come before the second Step, which starts the recording over.
    const auto& calls = GUI::drawCalls();
    ASSERT_EQ(calls.size(), 3u) << "the failing OnGUI drew nothing; the other went on";
    EXPECT_EQ(calls[0].texture.get(), dial->face.get());
    EXPECT_EQ(calls[0].matrix, Matrix4x4::identity);
    EXPECT_EQ(calls[0].position.x, 850);
    EXPECT_EQ(calls[0].position.y, 400);

    const GuiDrawCall& n = calls[1];
    EXPECT_EQ(n.texture.get(), dial->needle.get());
    EXPECT_NEAR(n.Rotation(), -107.5f, 1e-3f);
    // The centre of the face: 850 + 100 / 2 and 400 + 100 / 2.
    const Vector2 pivot(900, 450);
    const Rect& r = n.position;
    // Listed clockwise on screen from the top left, the order in which Corners() must return them
    // for the pairs below to match.
    const Vector2 flat[4] = {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
    const auto corners = n.Corners();
    for (int i = 0; i < 4; ++i) {
        // A pure turn about the pivot keeps each corner's distance and turns each by the same
        // angle. The flat offsets are (0,-40), (20,-40), (20,40) and (0,40); none is zero, so the
        // angle is defined for all four.
        const Vector2 a = flat[i] - pivot, b = corners[static_cast<size_t>(i)] - pivot;
        EXPECT_NEAR(a.magnitude(), b.magnitude(), 1e-3f) << "turned about the pivot, corner " << i;
        EXPECT_NEAR(Vector2::SignedAngle(a, b), -107.5f, 1e-2f) << i;
    }
    // y grows downward: a positive angle turns the screen's right toward its bottom (clockwise).
    GuiDrawCall quarter;
    // With no height, corner 1 is simply (10, 0), and a quarter turn must carry it to (0, 10).
    quarter.position = Rect(0, 0, 10, 0);
    quarter.matrix = Matrix4x4::Rotate(Quaternion::Euler(0, 0, 90));
    EXPECT_NEAR(quarter.Corners()[1].x, 0, 1e-4f);
    EXPECT_NEAR(quarter.Corners()[1].y, 10, 1e-4f);

    EXPECT_EQ(calls[2].kind, GuiDrawCall::Kind::Label);
    EXPECT_EQ(calls[2].text, "km/h");
    EXPECT_EQ(calls[2].matrix, Matrix4x4::identity) << "the matrix was restored";

    broken->SetEnabled(false);
    world.Step(1.0 / 30);
    EXPECT_EQ(GUI::drawCalls().size(), 3u) << "recorded afresh each frame";

    log.Clear();
    // Called from the test body, not from a behaviour's OnGUI, so it warns and the recorded list
    // keeps its three entries.
    GUI::DrawTexture(Rect(0, 0, 1, 1), dial->face.get());
    EXPECT_TRUE(log.Contains("outside OnGUI is ignored", LogLevel::Warn));
    EXPECT_EQ(GUI::drawCalls().size(), 3u);
}

// What a water surface reads and copies when it sets up its refraction camera: its material's
// tag, the device's render-texture support, and the camera's sky and flare companions.
TEST(DrawPasses, MaterialTagsDeviceSupportAndCameraCompanions) {
    World world;
    // One tag is a string and the other a number. The number is skipped with a warning and the
    // rest of the material still loads.
    Resources::RegisterText("Materials/Water",
                            R"({"material": {"shader": "FX/Water", "tags": {"WATERMODE": "Refractive", "Bad": 3}}})");
    Resources::RegisterText("Materials/Sky", R"({"material": {"shader": "Skybox/6 Sided"}})");
    LogCapture log;
    Material* water = Resources::Load<Material>("Materials/Water");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->GetTag("WATERMODE", false), "Refractive");
    EXPECT_EQ(water->GetTag("RenderType", false, "Opaque"), "Opaque") << "the default when it has none";
    EXPECT_TRUE(log.Contains("tag Bad ignored", LogLevel::Warn));
    // The copy has tags of its own, so overriding one there must not reach the material that other
    // users share.
    Material copy(*water);
    copy.SetOverrideTag("WATERMODE", "");
    EXPECT_EQ(copy.GetTag("WATERMODE", false), "") << "removed from the copy";
    EXPECT_EQ(water->GetTag("WATERMODE", false), "Refractive") << "the original keeps it";

    EXPECT_TRUE(SystemInfo::supportsRenderTextures());
    SystemInfo::SetSupportsRenderTextures(false);
    EXPECT_FALSE(SystemInfo::supportsRenderTextures());
    {
        // While this second world lives, the static query answers for it, and it starts with
        // support switched on whatever was set for the first.
        World other;
        EXPECT_TRUE(SystemInfo::supportsRenderTextures()) << "per World";
    }

    // The sky material is given as a resource path, which is resolved when the object is
    // instantiated.
    Resources::RegisterTemplate("Prefabs/Eye", R"({"prefab": {"name": "Eye", "components": [
        {"type": "Camera"}, {"type": "Skybox", "fields": {"material": "Materials/Sky"}}, {"type": "FlareLayer"}]}})");
    GameObject* eye = Instantiate(Resources::LoadTemplate("Prefabs/Eye"));
    ASSERT_NE(eye, nullptr);
    ASSERT_NE(eye->GetComponent<Skybox>(), nullptr);
    // Comparing pointers shows that the path led to the same shared material that Load returns,
    // not to a second copy.
    EXPECT_EQ(eye->GetComponent<Skybox>()->material.get(), Resources::Load<Material>("Materials/Sky"));
    EXPECT_NE(eye->GetComponent<FlareLayer>(), nullptr);
}

}  // namespace
