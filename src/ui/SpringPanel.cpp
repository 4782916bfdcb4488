/*
 * Begin reuses the object's spring or adds one, then sets its goal and enables it. Update takes a
 * step per frame through AdvanceTowardsPosition until that reports arrival, then disables the
 * spring and runs its callbacks.
 */
#include "ui/SpringPanel.h"

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "ui/UIMath.h"
#include "ui/UIPanel.h"
#include "ui/UIScrollView.h"

using namespace engine;

namespace ui {

namespace {
SpringPanel* g_current = nullptr;
}

SpringPanel* SpringPanel::current() {
    return g_current;
}

SpringPanel* SpringPanel::Begin(GameObject* go, const Vector3& pos, float strength) {
    if (!go) return nullptr;
    SpringPanel* sp = go->GetComponent<SpringPanel>();
    if (!sp) sp = go->AddComponent<SpringPanel>();
    sp->target = pos;
    sp->strength = strength;
    sp->SetEnabled(true);
    return sp;
}

void SpringPanel::Stop(GameObject* go) {
    if (!go) return;
    if (auto* sp = go->GetComponent<SpringPanel>()) sp->SetEnabled(false);
}

bool SpringPanel::AdvanceTowardsPosition(float dt) {
    Transform* t = transform();
    Vector3 before = t->localPosition();
    Vector3 after = Vector3::LerpUnclamped(before, target, UIMath::SpringLerpFactor(strength, dt));
    bool done = (after - target).magnitude() < 0.05f;
    // Snapping before delta is taken makes the last move cover the exact remainder. With a start
    // of 0, a target of 100 and a factor of 0.25, x moves by 25 and, without a scroll view,
    // clipOffset.x drops by 25.
    if (done) after = target;
    Vector3 delta = after - before;
    if (delta.sqrMagnitude() > 0) {
        if (auto* sv = GetComponent<UIScrollView>()) {
            sv->MoveRelative(delta);
        } else {
            t->SetLocalPosition(after);
            if (auto* panel = GetComponent<UIPanel>())
                panel->clipOffset = panel->clipOffset - Vector2(delta.x, delta.y);
        }
    }
    return done;
}

void SpringPanel::Update() {
    if (!AdvanceTowardsPosition(RealTime::deltaTime())) return;
    // Off before the callbacks run, so one that calls Begin on this object leaves the spring on.
    SetEnabled(false);
    // Saved and put back, so a spring finishing inside another's callback does not lose the outer
    // one.
    SpringPanel* prev = g_current;
    g_current = this;
    onFinished.Execute();
    g_current = prev;
}

}  // namespace ui

using ui::SpringPanel;
TAVIK_REGISTER(SpringPanel, Behaviour) {
    c.Field("target", &SpringPanel::target);
    c.Field("strength", &SpringPanel::strength);
    c.Field("onFinished", &SpringPanel::onFinished);
}
