/*
 * Draws a bar whose first fill marks a base value and whose second fill runs from there to a
 * target, with an optional thumb placed at the first value. SetTargetValue2 splits a total into
 * whole wraps and a fraction, PlayAnim starts the clock, and Update then feeds SetValue2 frame by
 * frame; without PlayAnim, the next Update jumps straight to the target. The value setters store
 * the raw number but redraw and notify only when the stepped value changes. The second class rolls
 * random numbers in a label: Play reads the final number from the label's text, and Update writes
 * it back once the time is up.
 */
#include "foundation/Ulq_UIProgressBar.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "ui/UICamera.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "ui/UITouchCollider.h"

using namespace engine;

namespace game {

Ulq_UIProgressBar* Ulq_UIProgressBar::current = nullptr;

namespace {
float RoundEven(float x) { return std::nearbyint(x); }  // the default rounding mode rounds halves to even
}  // namespace

// Snaps a raw value to one of numberOfSteps evenly spaced positions that include both ends. With 5
// steps n is 4, so 0.3 becomes 1.2, rounds to 1 and gives 0.25. Below 2 steps the value stays
// smooth, which also keeps n from being zero.
float Ulq_UIProgressBar::Stepped(float raw) const {
    if (numberOfSteps < 2) return raw;
    const float n = static_cast<float>(numberOfSteps - 1);
    return RoundEven(raw * n) / n;
}

void Ulq_UIProgressBar::RunChange() {
    // A disabled or inactive bar still stores and draws new values, but its listeners are not
    // told.
    if (!enabled() || !gameObject()->activeInHierarchy() || !onChange.HasValidEntry()) return;
    // Handlers can read current to learn which bar called them; it is valid only during Execute.
    current = this;
    onChange.Execute();
    current = nullptr;
}

void Ulq_UIProgressBar::SetValue1(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == mValue1) return;
    const float before = value1();
    mValue1 = v;
    // The raw value is kept even when nothing visible changes. With 5 steps, going from 0.30 to
    // 0.32 stays at 0.25, so there is no redraw and no callback.
    if (before == value1()) return;
    ForceUpdate();
    RunChange();
}

void Ulq_UIProgressBar::SetValue2(float v) {
    // The second fill may not fall behind the first: with mValue1 at 0.4, a request for 0.2 is
    // stored as 0.4.
    v = std::max(std::clamp(v, 0.0f, 1.0f), mValue1);
    if (v == mValue2) return;
    const float before = value2();
    mValue2 = v;
    if (before == value2()) return;
    ForceUpdate();
    RunChange();
    // Reached only after a visible change, so setting the same value again does not repeat
    // onFinish. The flag is cleared before the callbacks, which lets a handler call PlayAnim to
    // start another run.
    if (value2() == mTargetValue2) {
        isWaitToPlay = false;
        onFinish.Execute();
    }
}

void Ulq_UIProgressBar::SetTargetValue2(float v) {
    // The whole part counts full-bar wraps and the rest is where the fill stops: 2.3 gives soDu 2
    // and a target of about 0.3.
    soDu = static_cast<int>(std::floor(v));
    float fraction = std::clamp(v - static_cast<float>(soDu), 0.0f, 1.0f);
    // With no wrap to come, the target cannot lie below the first fill. With wraps pending, the
    // first fill will be reset to 0, so any fraction is allowed.
    const float lower = soDu <= 0 ? mValue1 : 0.0f;
    fraction = std::clamp(fraction, lower, 1.0f);
    if (fraction != mTargetValue2) mTargetValue2 = fraction;
}

void Ulq_UIProgressBar::PlayAnim() {
    // Call this after SetTargetValue2 and before the next Update, or the bar is first shown at its
    // target. The run starts from the first value, not from where the second fill stands.
    isWaitToPlay = true;
    timeCounter = 0;
}

void Ulq_UIProgressBar::SetForeground1Widget(ui::UIWidget* w) {
    if (mFG1.get() == w) return;
    mFG1 = w;
    // The redraw waits for the next Update, so replacing several widgets in one frame costs one
    // redraw. SetFillDirection, in contrast, redraws at once.
    mIsDirty = true;
}
void Ulq_UIProgressBar::SetForeground2Widget(ui::UIWidget* w) {
    if (mFG2.get() == w) return;
    mFG2 = w;
    mIsDirty = true;
}
void Ulq_UIProgressBar::SetBackgroundWidget(ui::UIWidget* w) {
    if (mBG.get() == w) return;
    mBG = w;
    mIsDirty = true;
}
void Ulq_UIProgressBar::SetFillDirection(FillDirection d) {
    if (mFill == d) return;
    mFill = d;
    ForceUpdate();
}

float Ulq_UIProgressBar::alpha() const {
    if (mFG1) return mFG1->alpha();
    if (mFG2) return mFG2->alpha();
    if (mBG) return mBG->alpha();
    return 1;
}

void Ulq_UIProgressBar::SetAlpha(float a) {
    ui::UIWidget* thumbWidget = thumb ? thumb->gameObject()->GetComponent<ui::UIWidget>() : nullptr;
    for (ui::UIWidget* w : {mFG1.get(), mFG2.get(), mBG.get(), thumbWidget}) {
        if (!w) continue;
        w->SetAlpha(a);
        // A widget faded to nothing must not keep catching touches, so its collider follows the
        // alpha the widget reports after the change.
        if (auto* col = w->gameObject()->GetComponent<ui::UITouchCollider>()) col->SetEnabled(w->alpha() > 0.001f);
    }
}

float Ulq_UIProgressBar::LocalToValue(Vector2 localPos) const {
    if (!mFG1) return value1();
    const ui::Corners c = mFG1->localCorners();
    float v;
    // Corner 0 is bottom left, 1 top left and 2 top right. With x running from -100 to 100, a
    // point at 50 gives 150 / 200 = 0.75, or 0.25 when inverted. The result is not clamped, so
    // points beyond the widget fall outside 0 to 1.
    if (isHorizontal()) v = (localPos.x - c[0].x) / (c[2].x - c[0].x);
    else v = (localPos.y - c[0].y) / (c[1].y - c[0].y);
    return isInverted() ? 1 - v : v;
}

float Ulq_UIProgressBar::ScreenToValue(Vector2 screenPos) const {
    // The toolkit maps screen points onto the plane of its root, which the bar lies in.
    const Vector3 world = ui::UICamera::ScreenToWorld(screenPos, gameObject());
    const Vector3 local = transform()->InverseTransformPoint(world);
    return LocalToValue({local.x, local.y});
}

void Ulq_UIProgressBar::OnPan(Vector2 delta) {
    if (!enabled()) return;
    float v = mValue2;
    // The delta is added directly in bar units, so 0.1 is a tenth of the bar. The sign makes a
    // drag along the fill direction raise the value.
    switch (mFill) {
        case FillDirection::LeftToRight: v += delta.x; break;
        case FillDirection::RightToLeft: v -= delta.x; break;
        case FillDirection::BottomToTop: v += delta.y; break;
        case FillDirection::TopToBottom: v -= delta.y; break;
    }
    v = std::clamp(v, 0.0f, 1.0f);
    SetValue2(v);
    mValue2 = v;
}

void Ulq_UIProgressBar::SetThumbPosition(Vector3 worldPos) {
    if (!thumb) return;
    Transform* parent = thumb->parent();
    if (!parent) {
        if ((thumb->position() - worldPos).magnitude() > 0.00001f) thumb->SetPosition(worldPos);
        return;
    }
    Vector3 local = parent->InverseTransformPoint(worldPos);
    // Rounding to whole local units keeps the thumb on the parent's unit grid. The distance checks
    // in both branches skip writes that would not move it noticeably.
    local = {std::nearbyint(local.x), std::nearbyint(local.y), 0};
    if ((thumb->localPosition() - local).magnitude() > 0.001f) thumb->SetLocalPosition(local);
}

bool Ulq_UIProgressBar::DrawHorizontalFill(ui::UIWidget* w, float value) {
    auto* sprite = dynamic_cast<ui::UISprite*>(w);
    if (sprite && sprite->type == ui::SpriteType::Filled) {
        // A sprite with any other fill direction keeps it, and only its fill amount changes.
        if (sprite->fillDirection == ui::FillDirection::Horizontal || sprite->fillDirection == ui::FillDirection::Vertical) {
            sprite->fillDirection = ui::FillDirection::Horizontal;
            sprite->invert = isInverted();
        }
        sprite->SetFillAmount(value);
        return false;
    }
    // The region holds left, bottom, right and top as fractions. A value of 0.25 shows 0 to 0.25
    // across, or 0.75 to 1 when inverted.
    w->drawRegion = isInverted() ? Vector4(1 - value, 0, 1, 1) : Vector4(0, 0, value, 1);
    // ForceUpdate may have hidden this widget at an earlier, near-empty value, so it is switched
    // on again before the caller decides anew.
    w->SetEnabled(true);
    return true;
}

void Ulq_UIProgressBar::ForceUpdate() {
    mIsDirty = false;
    if (mFG1 && mFG2) {
        const float v1 = value1(), v2 = value2();
        if (isHorizontal()) {
            const bool region1 = DrawHorizontalFill(mFG1.get(), v1);
            const bool region2 = DrawHorizontalFill(mFG2.get(), v2);
            if (region2 && v2 < 0.001f) mFG2->SetEnabled(false);
            if (region1 && !region2 && v1 < 0.001f) mFG2->SetEnabled(false);
        } else {
            auto* s1 = dynamic_cast<ui::UISprite*>(mFG1.get());
            auto* s2 = dynamic_cast<ui::UISprite*>(mFG2.get());
            if (s1 && s1->type == ui::SpriteType::Filled && s2) {
                if (s1->fillDirection == ui::FillDirection::Horizontal || s1->fillDirection == ui::FillDirection::Vertical) {
                    s1->fillDirection = ui::FillDirection::Vertical;
                    s1->invert = isInverted();
                }
                s1->SetFillAmount(v1);
                s2->type = ui::SpriteType::Filled;
                s2->fillDirection = ui::FillDirection::Vertical;
                s2->invert = isInverted();
                s2->SetFillAmount(v2);
            } else {
                mFG1->drawRegion = isInverted() ? Vector4(0, 1 - v1, 1, 1) : Vector4(0, 0, 1, v1);
                mFG1->SetEnabled(true);
                if (v1 < 0.001f) mFG2->SetEnabled(false);
            }
        }
    }
    // The thumb runs along the second foreground, or along the background when there is none, so
    // it can be placed even if the fills above were not drawn.
    ui::UIWidget* along = mFG2 ? mFG2.get() : mBG.get();
    if (thumb && along) {
        ui::Corners c = along->localCorners();
        const Vector4 b = along->border();  // left, bottom, right, top
        // Pulls the corners in by the border, so the thumb travels over the inner area only. This
        // is done in local space, before the corners are turned into world points.
        c[0].x += b.x; c[1].x += b.x; c[2].x -= b.z; c[3].x -= b.z;
        c[0].y += b.y; c[3].y += b.y; c[1].y -= b.w; c[2].y -= b.w;
        Transform* t = along->transform();
        for (Vector3& p : c) p = t->TransformPoint(p);
        Vector3 from, to;
        if (isHorizontal()) {
            from = (c[0] + c[1]) * 0.5f;
            to = (c[2] + c[3]) * 0.5f;
        } else {
            from = (c[0] + c[3]) * 0.5f;
            to = (c[1] + c[2]) * 0.5f;
        }
        // The thumb follows the first value, not the animated one. With ends at x 10 and 210, a
        // value of 0.25 puts it at 60, or at 160 when inverted.
        const float f = isInverted() ? 1 - value1() : value1();
        SetThumbPosition(from + (to - from) * f);
    }
}

void Ulq_UIProgressBar::Start() {
    Upgrade();
    OnStart();
    // Reports the initial value, but not while another bar's callbacks run: RunChange ends by
    // setting current to null, which would wipe that bar's entry.
    if (!current && onChange.HasValidEntry()) RunChange();
    if (mNotifyWhenMax) mNotifyWhenMax->SetActive(false);
    ForceUpdate();
}

void Ulq_UIProgressBar::Update() {
    if (mIsDirty) ForceUpdate();
    if (!isWaitToPlay) {
        // Without an animation the wraps are skipped: the first fill is emptied as if they had
        // happened, so it cannot hold the second one above the target.
        if (soDu > 0) SetValue1(0);
        SetValue2(mTargetValue2);
        return;
    }
    // No mission clock here: the engine's unscaled frame time is the real frame time.
    timeCounter += Time::unscaledDeltaTime();
    if (soDu > 0) {
        // Aims at soDu rather than at 1, and SetValue2 caps the result. From 0 with 2 wraps left,
        // the bar is full after half a second and stays full for the rest of that second.
        SetValue2(value1() + (static_cast<float>(soDu) - value1()) * std::min(timeCounter, 1.0f));
        if (timeCounter > 1) {
            // After a wrap both fills restart from empty. From 0.5 with a total of 1.3, the first
            // second runs 0.5 to 1 and the next one 0 to 0.3.
            SetValue1(0);
            timeCounter = 0;
            --soDu;
            if (mNotifyWhenMax) mNotifyWhenMax->SetActive(true);
        }
    } else {
        SetValue2(value1() + (mTargetValue2 - value1()) * std::min(timeCounter, 1.0f));
    }
}

void Ulq_GUI_Anim_Number::Awake() {
    if (!m_label) m_label = gameObject()->GetComponent<ui::UILabel>();
}

void Ulq_GUI_Anim_Number::Play() {
    ui::UILabel* label = m_label.get();
    if (!label) return;
    const std::string text = label->text();
    // The whole text must be a number that fits an int. An empty text, "12a" or an overflowing
    // number leads to the warning and a target of 0. The final number must be in the label before
    // each call, since this overwrites target_number.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), target_number);
    if (ec != std::errc() || end != text.data() + text.size()) {
        Log::Warn("Ulq_GUI_Anim_Number: '{}' is no whole number", text);
        target_number = 0;
    }
    label->SetText("");
    mStarted = false;
}

void Ulq_GUI_Anim_Number::Update() {
    ui::UILabel* label = m_label.get();
    const float now = Time::realtimeSinceStartup();
    if (!mStarted) {
        mStarted = true;
        finished = false;
        // Despite its name, this holds the moment the roll ends. It is set in the first Update
        // after Play, so the duration counts from that frame.
        mStartTime = now + duration;
    } else if (finished) {
        return;
    }
    if (now > mStartTime) {
        if (label) label->SetText(std::to_string(target_number));
        finished = true;
    } else if (label) {
        label->SetText(std::to_string(Random::Range(0, 99999)));
    }
}

}  // namespace game

using game::Ulq_GUI_Anim_Number;
using game::Ulq_UIProgressBar;
// The animation state (mTargetValue2, soDu, timeCounter, isWaitToPlay) is not registered. The
// target thus begins at 0 until code sets it, and an idle Update moves the second value there, or
// to the first value if that is higher.
TAVIK_REGISTER(Ulq_UIProgressBar, Behaviour) {
    c.Field("thumb", &Ulq_UIProgressBar::thumb);
    c.Field("mBG", &Ulq_UIProgressBar::mBG);
    c.Field("mFG1", &Ulq_UIProgressBar::mFG1);
    c.Field("mFG2", &Ulq_UIProgressBar::mFG2);
    c.Field("mValue1", &Ulq_UIProgressBar::mValue1);
    c.Field("mValue2", &Ulq_UIProgressBar::mValue2);
    c.Field("mFill", &Ulq_UIProgressBar::mFill);
    c.Field("mNotifyWhenMax", &Ulq_UIProgressBar::mNotifyWhenMax);
    c.Field("numberOfSteps", &Ulq_UIProgressBar::numberOfSteps);
    c.Field("onChange", &Ulq_UIProgressBar::onChange);
    c.Field("onFinish", &Ulq_UIProgressBar::onFinish);
    c.Method("PlayAnim", &Ulq_UIProgressBar::PlayAnim);
    c.Method("ForceUpdate", &Ulq_UIProgressBar::ForceUpdate);
}
TAVIK_REGISTER(Ulq_GUI_Anim_Number, Behaviour) {
    c.Field("target_number", &Ulq_GUI_Anim_Number::target_number);
    c.Field("duration", &Ulq_GUI_Anim_Number::duration);
    c.Field("m_label", &Ulq_GUI_Anim_Number::m_label);
    c.Method("Play", &Ulq_GUI_Anim_Number::Play);
}
