#pragma once
// Per-World state of the toolkit: the enabled roots, cameras, touch colliders, toggles and
// localized components, the touch routing state and the queue of injected touches. Made on first
// use through World::GetSystem, so nothing leaks from one World (test) to the next.
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "ui/UICamera.h"

namespace ui {

class UIRoot;
class UITouchCollider;
class UIToggle;
class UILocalize;

// Enabled components of one class, in the order they were enabled.
template <class T>
class ComponentList {
public:
    void Add(T* c) {
        Prune();
        for (auto& r : items_)
            if (r.get() == c) return;
        items_.emplace_back(c);
    }
    void Remove(T* c) {
        std::erase_if(items_, [c](const engine::Ref<T>& r) { return !r || r.get() == c; });
    }
    std::vector<T*> Items() {
        Prune();
        std::vector<T*> out;
        out.reserve(items_.size());
        for (auto& r : items_) out.push_back(r.get());
        return out;
    }

private:
    void Prune() {
        std::erase_if(items_, [](const engine::Ref<T>& r) { return !r; });
    }
    std::vector<engine::Ref<T>> items_;
};

class UISystem : public engine::EngineSystem {
public:
    explicit UISystem(engine::World& world) : world_(world) {}
    // The current World's toolkit state (made on first use).
    static UISystem& Get();
    // Null when there is no World or no toolkit state yet.
    static UISystem* Find();

    ComponentList<UIRoot> rootList;
    ComponentList<UICamera> cameras;
    ComponentList<UITouchCollider> colliders;
    ComponentList<UIToggle> toggles;
    ComponentList<UILocalize> localizers;

    // ---- touch routing (UICamera.cpp)
    std::map<int, UITouch> touches;
    UITouch* currentTouch = nullptr;
    int currentTouchID = -1;
    engine::Vector2 lastTouchPosition;
    engine::Vector3 lastHit;
    engine::Ref<engine::GameObject> hovered;
    engine::Ref<engine::GameObject> selected;
    int64_t routedFrame = -1;
    // Injected touch events still to come, one batch per frame.
    std::deque<std::vector<std::function<void(engine::InputState&)>>> injections;

    void AfterUpdate(float dt) override;
    void AfterLateUpdate(float dt) override;

    engine::World& world() { return world_; }

private:
    engine::World& world_;
};

namespace detail {
// Routes this frame's touches once (UICamera's Update, or after Update when no UICamera exists).
void RouteTouches(UISystem& s);
}  // namespace detail

}  // namespace ui
