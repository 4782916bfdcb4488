#pragma once
// Keeps one child of its object (the content of a scroll view above it, usually a grid) centred in
// the view. After every drag of the view it centres the child nearest to the middle of the clip
// region; a fast swipe (release speed of at least swipeVelocity, or a drag longer than
// nextPageThreshold when that is above 0) that ends near the child it started on moves to the next
// or previous child instead, in the direction of the swipe. Centring glides the view with a
// SpringPanel of springStrength; onCenter runs when a child is chosen, onFinished when the spring
// settles.
#include <functional>

#include "engine/Component.h"
#include "engine/Events.h"
#include "engine/Object.h"

namespace engine {
class Transform;
}

namespace ui {

class UIScrollView;

class UICenterOnChild : public engine::Behaviour {
public:
    float springStrength = 8;
    float nextPageThreshold = 0;  // parent units of drag; 0 = off
    float swipeVelocity = 600;    // parent units per second; 0 = off
    std::function<void(engine::GameObject*)> onCenter;
    engine::CallbackList onFinished;

    engine::GameObject* centeredObject() const { return centered_.get(); }
    UIScrollView* scrollView() const;

    // Centres the child nearest to the middle of the view (or the next one after a swipe).
    void Recenter();
    // Glides the view so that `target` (a child of this object) sits in its middle.
    void CenterOn(engine::Transform* target);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    engine::Ref<engine::GameObject> centered_;
    bool started_ = false;
};

}  // namespace ui
