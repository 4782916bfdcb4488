/*
 * Holds a tap back, answering false, until its conditions are met in the current frame.
 */
#include "Taps.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "ui/UICamera.h"

namespace tavik {

using namespace engine;

bool Tapper::Tap(GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    const Vector2 p = ui::UICamera::ScreenPointOf(go);
    if (stillFrames_ > 0) {
        if (watched_.get() != go) {
            watched_ = go;
            stood_ = 0;
            lastPoint_ = {-1, -1};
        }
        // With stillFrames_ at 3, the first call stores the point and three more calls in place
        // are needed.
        stood_ = Vector2::Distance(p, lastPoint_) < 0.5f ? stood_ + 1 : 0;
        lastPoint_ = p;
        if (stood_ < stillFrames_) return false;
    }
    if (Time::frameCount() - lastTap_ < settleFrames_ || ui::UICamera::pendingInjectionFrames() > 0)
        return false;
    if (ui::UICamera::Raycast(p) != go) return false;
    if (!ui::UICamera::Tap(go)) return false;
    lastTap_ = Time::frameCount();
    // Forgetting the widget makes a further tap on it count its still frames anew.
    watched_ = nullptr;
    return true;
}

}  // namespace tavik
