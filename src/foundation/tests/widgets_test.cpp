// Widget helpers: the two-fill progress bar, the rolling number and the typewriter.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "foundation/AutoType.h"
#include "foundation/LayoutHelpers.h"
#include "engine/physics/BoxCollider.h"
#include "foundation/SceneHelpers.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/Mesh.h"
#include "foundation/Ulq_UIProgressBar.h"
#include "ui/UICamera.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "ui/UIWidget.h"

using namespace engine;
using namespace game;

namespace {

// Builds a bar with three child widgets, each 200 by 20 and centred on it, plus a separate notice
// object and counters for both callbacks. One frame is run at the end so that a test meets a bar
// that has already started.
class ProgressBarTest : public ::testing::Test {
protected:
    World world;
    Ulq_UIProgressBar* bar = nullptr;
    GameObject* notice = nullptr;
    int finishes = 0, changes = 0;

    void SetUp() override {
        GameObject* go = GameObject::Create("Bar");
        bar = go->AddComponent<Ulq_UIProgressBar>();
        auto widget = [&](const char* n) {
            GameObject* c = GameObject::Create(n);
            c->transform()->SetParent(go->transform(), false);
            auto* w = c->AddComponent<ui::UIWidget>();
            w->SetDimensions(200, 20);
            return w;
        };
        bar->mBG = widget("BG");
        bar->mFG1 = widget("FG1");
        bar->mFG2 = widget("FG2");
        notice = GameObject::Create("LevelUp");
        bar->mNotifyWhenMax = notice;
        // The callbacks capture the fixture's counters by reference. They also fire while a test
        // sets up its values, so a test that needs exact counts resets or remembers them first.
        bar->onFinish.Add([&] { ++finishes; });
        bar->onChange.Add([&] { ++changes; });
        world.StepFrames(1);
    }
    // Runs in steps of 0.05 s, so a check can come up to one step after the moment it is about.
    // The tests leave margins for that.
    void Seconds(double s) { world.RunFor(s, 0.05); }
};

TEST_F(ProgressBarTest, OneLevelUpThenHalfABar) {
    EXPECT_FALSE(notice->activeSelf());  // hidden before the first frame
    bar->SetValue1(0.25f);
    bar->SetValue2(0.25f);
    bar->SetTargetValue2(1.5f);
    // A target of 1.5 is split into one full wrap, kept in soDu, and a remaining target of 0.5.
    EXPECT_EQ(bar->soDu, 1);
    EXPECT_FLOAT_EQ(bar->targetValue2(), 0.5f);
    bar->PlayAnim();
    Time::SetTimeScale(0);  // real time: a paused game still animates
    // With one wrap, each stretch takes about a second. At 0.5 s the second fill is on its way
    // from 0.25 to full, at 1.05 s it has wrapped, and by 2.15 s it has come to rest at 0.5.
    Seconds(0.5);
    EXPECT_GT(bar->value2(), 0.25f);
    Seconds(0.55);
    EXPECT_TRUE(notice->activeSelf());
    // The wrap empties the first fill, because the old progress belongs to the level just
    // finished, and uses up the one wrap in soDu.
    EXPECT_EQ(bar->value1(), 0);
    EXPECT_EQ(bar->soDu, 0);
    Seconds(0.5);
    EXPECT_LT(bar->value2(), 0.5f);
    // Passing the full mark is not the end: onFinish waits for the final target.
    EXPECT_EQ(finishes, 0);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(bar->value2(), 0.5f);
    EXPECT_FALSE(bar->isWaitToPlay);
    EXPECT_EQ(finishes, 1);
    EXPECT_FLOAT_EQ(bar->mFG2->drawRegion.z, 0.5f);  // the second fill is drawn by region
    Seconds(0.5);
    // Resting at the target must not fire onFinish again in later frames.
    EXPECT_EQ(finishes, 1);
    Time::SetTimeScale(1);
}

// A target of 2.5 gives two wraps and then half a bar. With more than one wrap to go a stretch
// takes half a second instead of a full one, so the first is over after 13 steps of 0.04 s, which
// is 0.52 s.
TEST_F(ProgressBarTest, TwoWrapsFillFasterAndShowTheNoticeTwice) {
    bar->SetValue1(0);
    bar->SetValue2(0);
    bar->SetTargetValue2(2.5f);
    finishes = 0;  // the resets above passed the old target on the way
    bar->PlayAnim();
    int shown = 0;
    for (int i = 0; i < 100; ++i) {
        world.Step(0.04);  // a frame time that never lands exactly on the target mid-way
        if (i == 12) {
            EXPECT_FLOAT_EQ(bar->value2(), 1) << "full after half a second";
        }
        if (notice->activeSelf()) {
            ++shown;
            // The test hides the notice itself, so each later showing is counted as a new one. The
            // bar has to switch it on again at the second wrap.
            notice->SetActive(false);
        }
    }
    EXPECT_EQ(shown, 2);
    EXPECT_FLOAT_EQ(bar->value2(), 0.5f);
    // One finish for the whole run, however many wraps it had.
    EXPECT_EQ(finishes, 1);
}

// The second fill cannot end behind the first, so a target of 0.1 is raised to the first value,
// 0.25.
TEST_F(ProgressBarTest, ATargetBelowTheFirstValueEndsThereAndAnIdleBarJumps) {
    bar->SetValue1(0.25f);
    bar->SetTargetValue2(0.1f);
    EXPECT_FLOAT_EQ(bar->targetValue2(), 0.25f);
    bar->SetTargetValue2(0.75f);
    world.StepFrames(1);  // never started: the end state shows at once
    EXPECT_FLOAT_EQ(bar->value2(), 0.75f);
}

// Five steps mean four intervals, and the shown value is round(value * 4) / 4. So 0.375 gives 1.5,
// which rounds to 2 and shows 0.5, while 0.125 gives 0.5, which rounds to the even 0 and shows 0.
// Only the second case tells this apart from rounding halves up.
TEST_F(ProgressBarTest, SteppedValuesRoundHalvesToEven) {
    bar->numberOfSteps = 5;
    bar->SetValue1(0.375f);
    EXPECT_FLOAT_EQ(bar->value1(), 0.5f);
    // Set directly, past the setter, which shows that the rounding is done when the value is read
    // and the raw value is kept as it is.
    bar->mValue1 = 0.125f;
    EXPECT_FLOAT_EQ(bar->value1(), 0);
    bar->SetValue1(0.2f);  // the raw value changes, the shown one (0.25) too
    const int before = changes;
    // 0.22 * 4 = 0.88 rounds to 1 just as 0.2 * 4 = 0.8 does, so what is shown stays the same.
    bar->SetValue1(0.22f);  // shown value stays 0.25: no redraw, no callbacks
    EXPECT_EQ(changes, before);
    EXPECT_FLOAT_EQ(bar->value1(), 0.25f);
}

// The value is the distance from the left edge over the width: (50 + 100) / 200 = 0.75, and 150
// gives 1.25. From right to left it is mirrored, so 50 gives 1 - 0.75 = 0.25.
TEST_F(ProgressBarTest, LocalAndScreenPointsToValues) {
    // FG1 is 200 wide around the bar's origin (no root: screen pixels centred on the origin).
    EXPECT_NEAR(bar->LocalToValue({50, 0}), 0.75f, 1e-4);
    EXPECT_NEAR(bar->LocalToValue({150, 0}), 1.25f, 1e-4);  // not clamped
    bar->SetFillDirection(Ulq_UIProgressBar::FillDirection::RightToLeft);
    EXPECT_NEAR(bar->LocalToValue({50, 0}), 0.25f, 1e-4);
    bar->SetFillDirection(Ulq_UIProgressBar::FillDirection::LeftToRight);
    // Takes a point of the bar to the screen and lets ScreenToValue bring it back: (-50 + 100) /
    // 200 = 0.25. The tolerance is wider because the point passes through two conversions.
    const Vector2 screen = ui::UICamera::WorldToScreen(bar->transform()->TransformPoint({-50, 0, 0}), bar->gameObject());
    EXPECT_NEAR(bar->ScreenToValue(screen), 0.25f, 1e-3);
}

// Play reads the target from the label's own text and then clears the label, so the text has to be
// set first. The time scale is 0 all through the roll, so only real time can finish it.
TEST(AnimNumberTest, RollsOnRealTimeThenSettles) {
    World world;
    GameObject* go = GameObject::Create("Gold");
    auto* label = go->AddComponent<ui::UILabel>();
    auto* num = go->AddComponent<Ulq_GUI_Anim_Number>();
    num->duration = 1;
    label->SetText("1250");
    num->Play();
    EXPECT_EQ(num->target_number, 1250);
    EXPECT_EQ(label->text(), "");
    Time::SetTimeScale(0);
    world.RunFor(0.5);
    EXPECT_FALSE(num->finished);
    // The number shown on the way is left open. The test asks only that something is shown before
    // the end.
    EXPECT_FALSE(label->text().empty());
    world.RunFor(0.6);
    EXPECT_TRUE(num->finished);
    // 1.1 s have passed for a duration of 1 s, and the label must end on the exact target, not on
    // the last rolled value.
    EXPECT_EQ(label->text(), "1250");
    Time::SetTimeScale(1);
}

// Rounding up makes the first letter appear as soon as the timer leaves zero, one frame after the
// empty one. The middle check allows 3 to 6 letters, so it does not hang on exact frame times, and
// the long run shows that the count stops at the end of the text.
TEST(AutoTypeTest, TypesCeilOfTimerOverTheCharacterTime) {
    World world;
    GameObject* go = GameObject::Create("Msg");
    auto* label = go->AddComponent<ui::UILabel>();
    auto* typer = go->AddComponent<AutoType>();
    typer->SetText("abcdefghij", false);
    world.Step(0.05);  // Start resets; the first frame shows nothing (timer 0)
    EXPECT_EQ(label->text(), "");
    world.Step(0.05);
    EXPECT_EQ(label->text(), "a");
    world.RunFor(0.3);
    EXPECT_GT(label->text().size(), 2u);
    EXPECT_LT(label->text().size(), 7u);
    world.RunFor(1);
    EXPECT_EQ(label->text(), "abcdefghij");
    typer->SetText("xyz", true);  // started at once: cleared
    EXPECT_EQ(label->text(), "");
}


// The layout components are not handed the frame: they take its width from the x scale of this
// object. The expected results fit a base width of 960, so a frame of 1136 is 176 wider than the
// base.
class LayoutTest : public ::testing::Test {
protected:
    World world;
    GameObject* frame = nullptr;
    void SetUp() override {
        frame = GameObject::Create("GameFrame");
        frame->transform()->SetLocalScale({1136, 1, 1});
    }
    // An inactive object, so that fields can be set before its creation step runs.
    GameObject* Inactive(const char* name) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        return go;
    }
};

// The fill mode to test and the width that a sprite of 200 should get from it.
struct ReflectCase {
    bool fill;
    float expected;
};
class ReflectSprite : public LayoutTest, public ::testing::WithParamInterface<ReflectCase> {};

// Fill mode adds the extra frame width, 200 + 176 = 376. The other mode scales in proportion, 200
// * 1136 / 960 = 236.67.
TEST_P(ReflectSprite, SpriteWidthFollowsTheFrame) {
    GameObject* go = Inactive("Bar");
    go->AddComponent<ui::UISprite>();
    go->transform()->SetLocalScale({200, 1, 1});
    auto* r = go->AddComponent<AutoReflectWidth>();
    r->AutoFillMode = GetParam().fill;
    go->SetActive(true);
    // The mode is not set by the test: the component works it out from what else is on its object,
    // here a sprite and in a later test a box collider.
    EXPECT_EQ(r->mode(), AutoReflectWidth::WidgetMode::WM_SPRITE);
    EXPECT_NEAR(go->transform()->localScale().x, GetParam().expected, 0.01);
}
INSTANTIATE_TEST_SUITE_P(Modes, ReflectSprite, ::testing::Values(ReflectCase{true, 376}, ReflectCase{false, 236.67f}));

// Children 200 apart end up 266.67 apart, so every x grows by the same 4/3 and the row stays
// centred, while y is left alone. The label gets 200 + 112.9 = 312.9, and its width is a whole
// number, so the fraction is cut and 312 remains.
TEST_F(LayoutTest, FillModeSpreadsTheChildrenAndLabelsDropFractions) {
    frame->transform()->SetLocalScale({1000, 1, 1});
    GameObject* row = Inactive("Row");
    for (float x : {-300.0f, -100.0f, 100.0f, 300.0f}) {
        GameObject* c = GameObject::Create("c");
        c->transform()->SetParent(row->transform(), false);
        c->transform()->SetLocalPosition({x, 5, 0});
    }
    auto* r = row->AddComponent<AutoReflectWidth>();
    r->startSourceWith = 800;
    r->autoRePositionChild = true;
    // Everything has to be in place before this line, children and fields included, because the
    // layout is worked out when the row is switched on.
    row->SetActive(true);
    const float want[] = {-400, -133.33f, 133.33f, 400};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(row->transform()->GetChild(i)->localPosition().x, want[i], 0.01) << i;
        EXPECT_EQ(row->transform()->GetChild(i)->localPosition().y, 5);
    }

    frame->transform()->SetLocalScale({1072.9f, 1, 1});
    GameObject* lg = Inactive("Label");
    lg->AddComponent<ui::UILabel>()->SetWidth(200);
    lg->AddComponent<AutoReflectWidth>();
    lg->SetActive(true);
    EXPECT_EQ(lg->GetComponent<ui::UILabel>()->lineWidth(), 312);
}

// The same sum as for the sprite in fill mode, 200 + 176 = 376, but written to the collider's
// size. Its height must stay as it was.
TEST_F(LayoutTest, BoxColliderWidthFollowsTheFrame) {
    GameObject* go = Inactive("Hit");
    go->AddComponent<BoxCollider>()->size = {200, 50, 1};
    auto* r = go->AddComponent<AutoReflectWidth>();
    go->SetActive(true);
    EXPECT_EQ(r->mode(), AutoReflectWidth::WidgetMode::WM_COLLIDER);
    EXPECT_NEAR(go->GetComponent<BoxCollider>()->size.x, 376, 0.01);
    EXPECT_EQ(go->GetComponent<BoxCollider>()->size.y, 50);
}

// The move is spread over a few frames: after two the component is still on, after four the whole
// offset has been covered and it has switched itself off.
TEST_F(LayoutTest, SnapMovesByTheOffsetWithinMaxTimeThenTurnsOff) {
    GameObject* go = GameObject::Create("Bullet");
    auto* snap = go->AddComponent<SnapToCenterView>();
    snap->SetOffset({0, 0.3f, 0});
    world.StepFrames(2);
    EXPECT_TRUE(snap->enabled());
    world.StepFrames(2);
    EXPECT_NEAR(go->transform()->position().y, 0.3f, 1e-4);
    EXPECT_FALSE(snap->enabled());
    snap->SetOffset({0, 1, 0});  // not enabled again: no move
    world.StepFrames(5);
    EXPECT_NEAR(go->transform()->position().y, 0.3f, 1e-4);
}

TEST_F(LayoutTest, TabButtonStatesAndClick) {
    GameObject* go = GameObject::Create("Tab");
    auto* tab = go->AddComponent<TabButton>();
    tab->Background = go->AddComponent<ui::UISprite>();
    GameObject* t = GameObject::Create("Title");
    tab->lblTitle = t->AddComponent<ui::UILabel>();
    tab->SetState(true);
    EXPECT_EQ(tab->Background->spriteName(), "button_cyan");
    // Compared as whole numbers from 0 to 255, so small rounding differences in the label's colour
    // do not matter.
    EXPECT_EQ(Color32(tab->lblTitle->color), Color32(40, 66, 83, 255));
    tab->SetState(false);
    EXPECT_EQ(tab->Background->spriteName(), "button_gray_blue");
    EXPECT_EQ(Color32(tab->lblTitle->color), Color32(255, 255, 255, 255));
    tab->OnClick();  // no action: nothing
    int clicks = 0;
    tab->Init([&] { ++clicks; });
    tab->OnClick();
    EXPECT_EQ(clicks, 1);
}

// The text to type is taken from the label when the object is switched on. At 0.1 s a letter,
// three letters are done well within the 0.5 s run.
TEST_F(LayoutTest, TypingTextRunsOneAtATime) {
    GameObject* go = Inactive("Line");
    auto* label = go->AddComponent<ui::UILabel>();
    label->SetText("abc");
    auto* typer = go->AddComponent<AutoTypeText>();
    typer->delayTime = 0.1f;
    int finished = 0;
    typer->onFinished.Add([&] { ++finished; });
    go->SetActive(true);
    world.StepFrames(1);
    EXPECT_TRUE(typer->isRun);
    EXPECT_LT(label->text().size(), 3u);
    typer->ShowTypingText("zzzzzz");  // dropped: a run is going on
    // The call still replaces the stored text, but the run under way goes on with its own "abc".
    // The single finish shows that no second run was started or queued.
    EXPECT_EQ(typer->text, "zzzzzz");
    world.RunFor(0.5);
    EXPECT_EQ(label->text(), "abc");
    EXPECT_FALSE(typer->isRun);
    EXPECT_EQ(finished, 1);
}

// The grid follows only when UpdateWidth is called. A target of 640 gives cells of 64, a tenth of
// it.
TEST_F(LayoutTest, GridCellsFollowTheTargetWidth) {
    GameObject* go = GameObject::Create("Grid");
    auto* grid = go->AddComponent<ui::UIGrid>();
    auto* upd = go->AddComponent<AutoUpdateWidthGrid>();
    GameObject* target = GameObject::Create("Target");
    upd->m_widget_target = target->AddComponent<ui::UIWidget>();
    upd->m_widget_target->SetWidth(640);
    upd->m_grid = grid;
    upd->UpdateWidth();
    EXPECT_FLOAT_EQ(grid->cellWidth, 64);
}

// ---- scene and effect helpers

class SceneHelperTest : public ::testing::Test {
protected:
    World world;
    // Some tests stop or restart time, so the scale is put back here, where it also happens when
    // an ASSERT ends a test early.
    void TearDown() override { Time::SetTimeScale(1); }
};

TEST_F(SceneHelperTest, DestroySelfTimerCountsScaledTime) {
    GameObject* go = GameObject::Create("Shell");
    auto* t = go->AddComponent<DestroySelfTimer>();
    t->Timer = 0.1f;
    // Turns false once the object is destroyed, so it can be asked safely afterwards, which the
    // plain pointer cannot.
    Ref<GameObject> ref = go;
    Time::SetTimeScale(0);
    // A whole second passes in real time, ten times the timer, but at scale 0 none of it counts.
    world.RunFor(1);
    EXPECT_TRUE(ref);
    Time::SetTimeScale(1);
    // Two steps make 0.067 s, still under 0.1, and the run after them takes the total past it.
    world.Step(1.0 / 30);
    world.Step(1.0 / 30);
    EXPECT_TRUE(ref);
    world.RunFor(0.1);
    EXPECT_FALSE(ref);
    // Paused timers wait.
    GameObject* other = GameObject::Create("Other");
    auto* p = other->AddComponent<DestroySelfTimer>();
    p->Timer = 0.1f;
    p->Pause();
    Ref<GameObject> otherRef = other;
    world.RunFor(0.5);
    EXPECT_TRUE(otherRef);
}

// After the first round 0.6 s have passed and the object is off. Still being on 0.4 s after the
// second enabling shows that the count began again from the full 0.5 s.
TEST_F(SceneHelperTest, DeactiveSelfTimerRunsAgainOnEachEnabling) {
    GameObject* go = GameObject::Create("Hint");
    go->SetActive(false);  // as a scene sets it: the time before the first enabling
    go->AddComponent<DeactiveSelfTimer>()->Timer = 0.5f;
    go->SetActive(true);
    world.RunFor(0.4);
    EXPECT_TRUE(go->activeSelf());
    world.RunFor(0.2);
    EXPECT_FALSE(go->activeSelf());
    go->SetActive(true);
    world.RunFor(0.4);
    EXPECT_TRUE(go->activeSelf());
}

// 45 steps of 1/30 s make 1.5 s, half a second more than the blink time. A change every 0.2 s
// gives about five in the blinking second, and four are enough here because a change can fall on
// either side of a frame. The last check comes after the blinking has ended.
TEST_F(SceneHelperTest, BlinkTogglesEveryFifthOfASecondThenStaysShown) {
    GameObject* go = GameObject::Create("Pickup");
    go->SetActive(false);
    auto* r = go->AddComponent<MeshRenderer>();
    auto* blink = go->AddComponent<BlinkObject>();
    blink->BlinkTime = 1;
    go->SetActive(true);
    int toggles = 0;
    bool last = r->enabled();
    for (int i = 0; i < 45; ++i) {
        world.Step(1.0 / 30);
        if (r->enabled() != last) ++toggles;
        last = r->enabled();
    }
    EXPECT_GE(toggles, 4);
    EXPECT_TRUE(r->enabled());
}

// The colour rises by 0.35 a second over the first two seconds, stands at 2 after 3.4 s, is back
// at 1 by 4.3 s and stays there. The second half checks that the running component writes the same
// curve to its material: after one second it should be near 0.35.
TEST_F(SceneHelperTest, WakeupMaskColourOverTime) {
    struct Point {
        float t, v;
    };
    for (Point p : {Point{0, 0}, Point{1, 0.35f}, Point{2, 0.7f}, Point{3.4f, 2}, Point{4.3f, 1}, Point{9, 1}})
        EXPECT_NEAR(PostprocessStarter::MaskColorAt(p.t).r, p.v, 1e-4) << p.t;
    GameObject* cam = GameObject::Create("Camera");
    // Kept inactive until the material is assigned, so the component finds it when it first runs.
    cam->SetActive(false);
    auto* fx = cam->AddComponent<PostprocessStarter>();
    Material* m = Material::Create("Hidden/Wakeup");
    m->SetName("Wakeup");
    fx->material = m;
    cam->SetActive(true);
    world.RunFor(1);
    EXPECT_TRUE(fx->isWakeup());
    EXPECT_GT(m->GetColor("_MaskColor").r, 0.2f);
    EXPECT_LT(m->GetColor("_MaskColor").r, 0.5f);
}

TEST_F(SceneHelperTest, TagAndRotatorSwitches) {
    GameObject* go = GameObject::Create("Door");
    auto* tag = go->AddComponent<ChangeTag>();
    tag->TagName = "Enemy";
    tag->SetTag();
    EXPECT_EQ(go->tag(), "Enemy");
    auto* rot = go->AddComponent<Rotator>();
    world.RunFor(0.2);
    // A w of 1 means no rotation at all, so a Rotator does nothing until its switch is set.
    EXPECT_FLOAT_EQ(go->transform()->localRotation().w, 1);
    rot->rotate = true;
    world.RunFor(0.5);
    EXPECT_LT(go->transform()->localRotation().w, 0.9999f);  // turned about its forward axis
    EXPECT_FLOAT_EQ(go->transform()->forward().z, 1);
}

// Parts are grouped under a key made of the lightmap index and the material name, such as
// "0_Wall". A and B share a material but not a lightmap, so they end up in separate meshes. The
// root stays inactive until all parts and the combiner are there, because the merging starts once
// it is switched on.
TEST_F(SceneHelperTest, MeshCombineMergesByLightmapAndMaterial) {
    GameObject* root = GameObject::Create("Level");
    root->SetActive(false);
    Material* wall = Material::Create();
    wall->SetName("Wall");
    Mesh* tri = Mesh::Create("tri");
    tri->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    tri->SetTriangles({0, 1, 2});
    tri->SetUV2({{0, 0}, {1, 0}, {0, 1}});
    auto part = [&](const char* name, Vector3 pos, int lightmap, Material* m) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(root->transform(), false);
        go->transform()->SetLocalPosition(pos);
        go->AddComponent<MeshFilter>()->SetSharedMesh(tri);
        auto* r = go->AddComponent<MeshRenderer>();
        // A part without a material keeps none, which is the case the combiner has to leave out.
        if (m) r->SetSharedMaterials({m});
        r->lightmapIndex = lightmap;
        r->lightmapScaleOffset = {0.5f, 0.5f, 0.25f, 0};
        return go;
    };
    GameObject* a = part("A", {10, 0, 0}, 0, wall);
    GameObject* b = part("B", {0, 5, 0}, 1, wall);
    GameObject* bare = part("Bare", {0, 0, 0}, 0, nullptr);
    auto* combiner = root->AddComponent<TavikMeshCombine>();
    root->SetActive(true);
    world.StepFrames(1);
    EXPECT_EQ(combiner->listGroup(), (std::vector<std::string>{"0_Wall", "1_Wall"}));
    // Merged parts are switched off, since the combined mesh now draws them. The part without a
    // material was not merged, so it has to stay visible.
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_TRUE(bare->activeSelf());
    Transform* g0 = root->transform()->Find("0_Wall");
    ASSERT_NE(g0, nullptr);
    const Mesh* m0 = g0->gameObject()->GetComponent<MeshFilter>()->sharedMesh();
    ASSERT_EQ(m0->vertexCount(), 3);
    EXPECT_EQ(m0->vertices()[1], Vector3(11, 0, 0));  // where the source mesh was
    // The lightmap scale and offset are worked into the coordinates: 1 * 0.5 + 0.25 = 0.75 and 0 *
    // 0.5 + 0 = 0. The merged renderer covers many parts, so it could not carry a separate offset
    // for each.
    EXPECT_EQ(m0->uv2()[1], Vector2(0.75f, 0));
    auto* r0 = g0->gameObject()->GetComponent<MeshRenderer>();
    EXPECT_EQ(r0->lightmapIndex, 0);
    EXPECT_EQ(r0->sharedMaterial(), wall);
    ASSERT_NE(root->transform()->Find("1_Wall"), nullptr);
}

TEST_F(SceneHelperTest, ScrollTexturesByNameAndDirection) {
    struct Case {
        const char* cls;
        Vector2 sign;
    };
    for (Case c : {Case{"AnimationScrollTexture_H", {-1, 0}}, Case{"AnimationScrollTexture_H-rev", {1, 0}},
                   Case{"AnimationScrollTexture_V", {0, -1}}, Case{"AnimationScrollTexture_V-rev", {0, 1}}}) {
        // Each case gets its own world, so its clock and its objects do not carry over to the
        // next.
        World w;
        GameObject* go = GameObject::Create("Water");
        go->AddComponent<MeshRenderer>()->SetSharedMaterials({Material::Create()});
        // Added by its registered name, as a name with "-rev" in it could not be written as a C++
        // type.
        ASSERT_NE(go->AddComponent(c.cls), nullptr) << c.cls;
        w.RunFor(1);
        const Vector2 o = go->GetComponent<MeshRenderer>()->material()->mainTextureOffset();
        // The texture moves a quarter of its size per second. The time is read from the clock
        // because the run may not end on exactly one second.
        const float s = Time::time() * 0.25f;
        EXPECT_NEAR(o.x, c.sign.x * s, 0.02) << c.cls;
        EXPECT_NEAR(o.y, c.sign.y * s, 0.02) << c.cls;
        // Guards the checks above: with a time near 0 all offsets would be near 0 too, and every
        // direction would pass.
        EXPECT_GT(s, 0.2f);
    }
}

// Reports a player that is always found and stands still, so the flare's position can be worked
// out by hand.
class FixedPlayer : public IMainPlayerLocator {
public:
    bool MainPlayerPosition(Vector3* p) const override {
        *p = {5, 0, 5};
        return true;
    }
};

TEST_F(SceneHelperTest, FlareStaysAHundredUnitsFromThePlayerTowardsTheLight) {
    FixedPlayer player;
    TavikFlareFix::SetPlayerLocator(&player);
    GameObject* go = GameObject::Create("Sun");
    auto* flare = go->AddComponent<TavikFlareFix>();
    world.StepFrames(1);
    // With the object facing +z, its z is the player's 5 minus 100, which is -95, while x and y
    // are the player's own.
    EXPECT_EQ(go->transform()->position(), Vector3(5, 0, -95));  // facing +z: the light comes from -z
    EXPECT_EQ(flare->lightOffsetVsMain(), Vector3(0, 0, 100));
    // The locator is a plain pointer to a local object, so it is cleared before that object goes
    // out of scope.
    TavikFlareFix::SetPlayerLocator(nullptr);
}

}  // namespace
