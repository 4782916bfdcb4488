/*
 * Small behaviours that size, move, type out or recolour UI elements, mostly from their per-frame
 * Update. AutoReflectWidth measures its widget once in Awake, then resizes it and shifts its
 * children whenever the source object's x scale changes. AutoTypeText runs one typing coroutine at
 * a time, guarded by isRun. The scroll and snap helpers move by speed times frame time until their
 * own timers or speeds end the motion. The registrations at the end name the fields and methods
 * the engine can reach.
 */
#include "foundation/LayoutHelpers.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Application.h"
#include "platform/Text.h"
#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "foundation/UlqDebug.h"
#include "foundation/Utils.h"
#include "ui/Localization.h"
#include "ui/UIPanel.h"
#include "engine/physics/BoxCollider.h"
#include "ui/UISlider.h"
#include "ui/UITexture.h"

using namespace engine;

namespace game {

// ---- AutoReflectWidth

void AutoReflectWidth::Awake() {
    if (!sourceObj) sourceObj = GameObject::Find("GameFrame");
    // The order of these tests sets the priority, since a later match replaces an earlier one: a
    // UITexture wins over all, and a slider over a sprite. A BoxCollider counts only when no mode
    // has been chosen before it.
    GameObject* go = gameObject();
    if (go->GetComponent<ui::UISprite>()) mode_ = WidgetMode::WM_SPRITE;
    if (go->GetComponent<ui::UIScrollView>()) mode_ = WidgetMode::WM_DRAGPANEL;
    if (go->GetComponent<ui::UILabel>()) mode_ = WidgetMode::WM_LABEL;
    if (go->GetComponent<ui::UISlider>()) mode_ = WidgetMode::WM_SLIDER;
    else if (mode_ == WidgetMode::WM_NULL && go->GetComponent<BoxCollider>()) mode_ = WidgetMode::WM_COLLIDER;
    if (go->GetComponent<ui::UITexture>()) mode_ = WidgetMode::WM_TEXTURE;
    // Must follow the choice of mode and come before the first Reflect. Later widths are worked
    // out from this starting value, not from the last one, so rounding doesn't build up.
    startMyWidth = CurrentWidth();
    if (mode_ == WidgetMode::WM_SLIDER)
        if (auto* s = go->GetComponent<ui::UISlider>()) s->ForceUpdate();
    // Reflect divides by this value, so 0 is replaced by a width of 960.
    if (startSourceWith == 0) startSourceWith = 960;
    Reflect();
}

// What counts as width depends on the mode: x scale for sprites and textures, the clip region's z
// for panels, line width for labels. Reflect uses it as the old width before it writes the new
// one.
float AutoReflectWidth::CurrentWidth() const {
    switch (mode_) {
        case WidgetMode::WM_SPRITE:
        case WidgetMode::WM_TEXTURE: return transform()->localScale().x;
        case WidgetMode::WM_DRAGPANEL:
            if (auto* p = gameObject()->GetComponent<ui::UIPanel>()) return p->baseClipRegion().z;
            return 0;
        case WidgetMode::WM_LABEL: return static_cast<float>(gameObject()->GetComponent<ui::UILabel>()->lineWidth());
        case WidgetMode::WM_SLIDER: {
            auto* s = gameObject()->GetComponent<ui::UISlider>();
            return s && s->foregroundWidget ? s->foregroundWidget->transform()->localScale().x : 0;
        }
        case WidgetMode::WM_COLLIDER: {
            auto* box = gameObject()->GetComponent<BoxCollider>();
            return box ? box->bounds().size().x : 0;
        }
        default: return 0;
    }
}

void AutoReflectWidth::Update() {
    // Without a source the parent's name is logged on every frame, and Reflect returns at once.
    if (!sourceObj) {
        UlqDebug::Log(transform()->parent() ? transform()->parent()->gameObject()->name() : std::string("(none)"));
    }
    Reflect();
}

void AutoReflectWidth::Reflect() {
    if (!sourceObj) return;
    const float s = sourceObj->transform()->localScale().x;
    // Exact comparison is enough because s was stored unchanged, so frames without a change stop
    // here.
    if (s == previousSourceWith) return;
    // For a start width of 200 and a source going from 960 to 1200, AutoFillMode adds the growth
    // and gives 440, while the other mode scales and gives 250.
    float n = AutoFillMode ? startMyWidth + (s - startSourceWith) : startMyWidth * s / startSourceWith;
    float o = CurrentWidth();
    bool moveChildren = true;
    switch (mode_) {
        case WidgetMode::WM_SPRITE:
        case WidgetMode::WM_TEXTURE: {
            Vector3 sc = transform()->localScale();
            sc.x = n;
            transform()->SetLocalScale(sc);
            auto* tex = gameObject()->GetComponent<ui::UITexture>();
            if (mode_ == WidgetMode::WM_TEXTURE && AutoReflectUVTexture && tex && tex->textureWidth > 0) {
                Rect uv = tex->uvRect;
                const float oldX = uv.x, oldW = uv.width;
                const float share = n / static_cast<float>(tex->textureWidth);
                uv.width = share;
                // The left edge moves, the right edge stays.
                auto setLeft = [&](float left) {
                    const float right = uv.x + uv.width;
                    uv.x = left;
                    uv.width = right - left;
                };
                setLeft(std::clamp(oldX + oldW - share, 0.0f, 1.0f));
                if (uv.x + uv.width > 1) setLeft(uv.x - std::min(uv.x + uv.width - 1, 1.0f));
                tex->uvRect = uv;
            }
            break;
        }
        case WidgetMode::WM_DRAGPANEL: {
            auto* p = gameObject()->GetComponent<ui::UIPanel>();
            if (!p) break;
            Vector4 r = p->baseClipRegion();
            r.z = n;
            // Moves the region's centre by half the growth, away from zero, so its inner edge
            // stays put: centre 100 and width 200 become centre 150 and width 300, both starting
            // at 0. A centred region stays centred.
            if (AutoFillMode && r.x != 0) r.x += (r.x > 0 ? 1.0f : -1.0f) * (n - o) / 2;
            p->SetBaseClipRegion(r);
            break;
        }
        case WidgetMode::WM_LABEL:
            // The line width is whole, so a fraction is cut off.
            gameObject()->GetComponent<ui::UILabel>()->SetLineWidth(static_cast<int>(n));
            break;
        case WidgetMode::WM_COLLIDER:
            if (auto* box = gameObject()->GetComponent<BoxCollider>()) box->size.x = n;
            break;
        case WidgetMode::WM_SLIDER:
        case WidgetMode::WM_HTML_CONTENT:
            moveChildren = false;
            break;
        case WidgetMode::WM_NULL:
            // An object with no width of its own lays out its children against the source's old
            // and new widths. While no earlier width is recorded, startSourceWith serves as the
            // old one.
            o = previousSourceWith != 0 ? previousSourceWith : startSourceWith;
            n = s;
            break;
    }
    // Recorded only after the switch, because the WM_NULL case still needs the previous value.
    previousSourceWith = s;
    if (moveChildren && autoRePositionChild) RepositionChildren(o, n);
}

void AutoReflectWidth::RepositionChildren(float o, float n) {
    Transform* t = transform();
    const int count = t->childCount();
    if (count == 0) return;
    if (!AutoFillMode) {
        for (int i = 0; i < count; ++i) {
            Transform* c = t->GetChild(i);
            Vector3 p = c->localPosition();
            // Keeps each child at the same share of the width: x = 50 moves to 62.5 when the width
            // goes from 200 to 250.
            p.x *= n / o;
            c->SetLocalPosition(p);
        }
        return;
    }
    // Looks for the outermost children within the old width, from -o / 2 to o / 2, to act as the
    // edges. Both searches begin with child 0.
    Transform* left = t->GetChild(0);
    Transform* right = left;
    for (int i = 0; i < count; ++i) {
        Transform* c = t->GetChild(i);
        const float x = c->localPosition().x;
        if (x < left->localPosition().x && x >= -o / 2) left = c;
        if (x > right->localPosition().x && x <= o / 2) right = c;
    }
    const float l = left->localPosition().x, r = right->localPosition().x;
    // Needs two distinct edges more than half a unit apart; the negated form also returns when a
    // position is not a number.
    if (!(r - l > 0.5f) || left == right) return;
    const float grow = (n - o) / 2;
    const float mid = (l + r) / 2;
    // The edges move out by grow and children between them are scaled on their own side. With o =
    // 200, n = 300 and edges at -90 and 90, the edges go to -140 and 140 and a child at -45 goes
    // to -70. A child exactly at mid stays, and the tests for 0 protect the divisions.
    for (int i = 0; i < count; ++i) {
        Transform* c = t->GetChild(i);
        Vector3 p = c->localPosition();
        if (c == left) p.x = l - grow;
        else if (c == right) p.x = r + grow;
        else if (p.x < mid && l != 0) p.x *= (l - grow) / l;
        else if (p.x > mid && r != 0) p.x *= (r + grow) / r;
        c->SetLocalPosition(p);
    }
}

// ---- AutoTypeText

void AutoTypeText::Start() {
    if (!InitOnEnable) return;
    m_label = gameObject()->GetComponent<ui::UILabel>();
    // The label's own text is what gets typed. The 0 passed below leaves delayTime as it is.
    if (m_label) text = m_label->text();
    if (!isRun) StartCoroutine(StartAutoType(text, 0));
}

// A call during a run replaces text but types nothing, since StartAutoType quits while isRun is
// set.
void AutoTypeText::ShowTypingText(const std::string& t) {
    text = t;
    StartCoroutine(StartAutoType(text, 0));
}

// Only queues the text. Update starts it once timer is past delayTime, and because timer also runs
// while nothing is queued, that may be on its next call.
void AutoTypeText::ShowUlq(const std::string& t) {
    text = t;
    isWait = true;
}

void AutoTypeText::Update() {
    if (isWait && timer > delayTime) {
        StartCoroutine(StartAutoType(text, 0));
        isWait = false;
        timer = 0;
    }
    // Unscaled time lets a queued text start even while the game's time scale is 0.
    timer += Time::unscaledDeltaTime();
}

// The text is taken by value so that the coroutine keeps its own copy across its waits, even if
// the text field changes meanwhile.
Routine AutoTypeText::StartAutoType(std::string context, float timeDeplay) {
    if (!m_label) m_label = gameObject()->GetComponent<ui::UILabel>();
    if (!m_label || context.empty() || isRun) co_return;
    m_label->SetText("");
    isRun = true;
    if (timeDeplay > 0) delayTime = timeDeplay;
    // Stepping by UTF-16 units shows an accented letter that takes two or three bytes in UTF-8 in
    // one step, not cut in the middle.
    const std::u16string chars = platform::Utf8ToUtf16(context);
    std::u16string shown;
    for (char16_t ch : chars) {
        shown.push_back(ch);
        // The label is tested on each pass because it can change during the wait.
        if (m_label) m_label->SetText(platform::Utf16ToUtf8(shown));
        if (FollowTimeScale) co_await WaitForSeconds{delayTime};
        else co_await Utils::WaitForRealSeconds(delayTime);
    }
    // isRun is still true while the callback runs, so the typing counts as unfinished until it
    // returns.
    if (!onFinished.empty()) onFinished.Execute();
    isRun = false;
}

// ---- AutoUpdateWidthGrid

void AutoUpdateWidthGrid::UpdateWidth() {
    if (!m_widget_target || !m_grid) return;
    // Ten cells share the target's width, so 640 gives cells of 64; the flag then asks the grid to
    // lay itself out again.
    m_grid->cellWidth = static_cast<float>(m_widget_target->width()) / 10;
    m_grid->repositionNow = true;
}

void AutoUpdateWidthGrid::Start() {
    if (!m_grid) m_grid = gameObject()->GetComponent<ui::UIGrid>();
    UpdateWidth();
}

void AutoUpdateWidthGrid::Update() {
    // In play the localization entry decides whether the object is active, and this method leaves
    // the width alone; outside play it keeps the width in step with the target.
    if (Application::isPlaying()) gameObject()->SetActive(ui::Localization::Get(kShowKey) == "true");
    else UpdateWidth();
}

// ---- AutoDragScrollView

AutoDragScrollView::AutoDragScrollView()
    : animationCurve(std::vector<ui::Keyframe>{{0, 0, 0, 1}, {1, 1, 1, 0}}) {}

void AutoDragScrollView::Start() {
    if (!dragItem) dragItem = gameObject()->GetComponent<ui::UIScrollView>();
}

void AutoDragScrollView::Update() {
    if (dragItem) dragItem->MoveRelative({speedUp * Time::deltaTime(), 0, 0});
    if (isCount) {
        // While isCount is set, the speed drops on each frame by the curve's value at timer, so
        // the slowing grows as the curve rises from 0 to 1 over its first second.
        speedUp -= animationCurve.Evaluate(timer);
        timer += Time::deltaTime();
    }
    // Resetting timer makes the next slowdown begin at the start of the curve. A negative speed is
    // set to 0 here too, so lasting motion goes only toward positive x.
    if (speedUp <= 0) {
        speedUp = 0;
        isCount = false;
        timer = 0;
    }
}

// ---- SnapToCenterView

void SnapToCenterView::SetOffset(Vector3 offset) {
    Timer = 0;
    OffsetVector = offset;
    SpeedVector = offset / MaxTime;
}

void SnapToCenterView::Update() {
    const float old = Timer;
    const float dt = Time::deltaTime();
    Timer += dt;
    if (Timer <= MaxTime) {
        transform()->SetPosition(transform()->position() + SpeedVector * dt);
        return;
    }
    // The last step covers only the time left, so the move ends on the offset whatever the frame
    // rate. With MaxTime 0.5, old 0.48 and dt 0.03, it moves for 0.02 seconds.
    if (old < MaxTime) transform()->SetPosition(transform()->position() + SpeedVector * (MaxTime - old));
    SetEnabled(false);
}

// ---- TabButton

void TabButton::SetState(bool isSelected) {
    // Dark text goes with the selected cyan sprite, white text with the other; a part that isn't
    // set is skipped.
    if (Background) Background->SetSpriteName(isSelected ? "button_cyan" : "button_gray_blue");
    if (lblTitle) lblTitle->color = isSelected ? Color(Color32(40, 66, 83, 255)) : Color(Color32(255, 255, 255, 255));
}

}  // namespace game

using namespace game;
// mode_ and startMyWidth are left out because Awake works them out from the object itself.
TAVIK_REGISTER(AutoReflectWidth, Behaviour) {
    c.Field("sourceObj", &AutoReflectWidth::sourceObj);
    c.Field("autoRePositionChild", &AutoReflectWidth::autoRePositionChild);
    c.Field("AutoFillMode", &AutoReflectWidth::AutoFillMode);
    c.Field("AutoReflectUVTexture", &AutoReflectWidth::AutoReflectUVTexture);
    c.Field("startSourceWith", &AutoReflectWidth::startSourceWith);
}
// The running state (isRun, isWait, timer) isn't registered; the two show methods are, so they can
// be reached by name.
TAVIK_REGISTER(AutoTypeText, Behaviour) {
    c.Field("text", &AutoTypeText::text);
    c.Field("delayTime", &AutoTypeText::delayTime);
    c.Field("FollowTimeScale", &AutoTypeText::FollowTimeScale);
    c.Field("InitOnEnable", &AutoTypeText::InitOnEnable);
    c.Field("m_label", &AutoTypeText::m_label);
    c.Field("onFinished", &AutoTypeText::onFinished);
    c.Method("ShowTypingText", &AutoTypeText::ShowTypingText);
    c.Method("ShowUlq", &AutoTypeText::ShowUlq);
}
TAVIK_REGISTER(AutoUpdateWidthGrid, Behaviour) {
    c.Field("m_grid", &AutoUpdateWidthGrid::m_grid);
    c.Field("m_widget_target", &AutoUpdateWidthGrid::m_widget_target);
    c.Method("UpdateWidth", &AutoUpdateWidthGrid::UpdateWidth);
}
TAVIK_REGISTER(AutoDragScrollView, Behaviour) {
    c.Field("dragItem", &AutoDragScrollView::dragItem);
    c.Field("speedUp", &AutoDragScrollView::speedUp);
    c.Field("isCount", &AutoDragScrollView::isCount);
}
// Only the duration is registered; offset and speed come from SetOffset at run time.
TAVIK_REGISTER(SnapToCenterView, Behaviour) { c.Field("MaxTime", &SnapToCenterView::MaxTime); }
TAVIK_REGISTER(TabButton, Behaviour) {
    c.Field("Background", &TabButton::Background);
    c.Field("lblTitle", &TabButton::lblTitle);
    c.Method("OnClick", &TabButton::OnClick);
}
TAVIK_REGISTER(DragThresholdModifier, Behaviour) {
    c.Field("ModDragThresHold", &DragThresholdModifier::ModDragThresHold);
    c.Field("UseTavikDragMessage", &DragThresholdModifier::UseTavikDragMessage);
}
