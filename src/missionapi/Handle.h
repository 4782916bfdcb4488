#pragma once
// Handles to the mission's service interfaces, and the way from an interface back to its object.
//
// Every interface of this library is implemented by a scene behaviour:
//
//   class GameManager : public engine::Behaviour, public IGameManager { ... };
//
// and found with `go->GetComponent<IGameManager>()` (a cross-cast). A pointer to an interface is
// valid for the current call only; what is kept across frames is a Handle, which reads null once
// the implementing component is gone, exactly like engine::Ref:
//
//   Handle<IHitBox> box = other->GetComponent<IHitBox>();
//   ...
//   if (box) box->StunAI(2.f);
//   engine::GameObject* go = GameObjectOf(box.get());
//
// A Handle is also a designer field: in a scene or template it is written as a reference to the
// object that carries the implementation ({"ref": "Level/Enemy"}).
#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Serialize.h"

namespace game {

// The component behind an interface pointer (null for null).
template <class I>
engine::Component* ComponentOf(I* p) {
    static_assert(std::is_polymorphic_v<I>, "interfaces are polymorphic");
    if constexpr (std::is_base_of_v<engine::Component, I>) {
        return p;
    } else {
        return p ? dynamic_cast<engine::Component*>(p) : nullptr;
    }
}

// The behaviour behind an interface pointer: to enable or disable it, or to run a routine on it.
template <class I>
engine::Behaviour* BehaviourOf(I* p) {
    return dynamic_cast<engine::Behaviour*>(ComponentOf(p));
}

template <class I>
engine::GameObject* GameObjectOf(I* p) {
    engine::Component* c = ComponentOf(p);
    return c ? c->gameObject() : nullptr;
}

template <class I>
engine::Transform* TransformOf(I* p) {
    engine::Component* c = ComponentOf(p);
    return c ? c->transform() : nullptr;
}

// A non-owning handle to an interface implemented by a component; null once that component is
// destroyed (at the end of the frame of Destroy, or at once with DestroyImmediate). A pointer that
// no component implements gives a null handle.
template <class I>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(I* p) : component_(ComponentOf(p)), ptr_(component_ ? p : nullptr) {}

    I* get() const { return component_ ? ptr_ : nullptr; }
    I* operator->() const { return get(); }
    I& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator I*() const { return get(); }

    engine::Component* component() const { return component_.get(); }
    engine::GameObject* gameObject() const {
        engine::Component* c = component_.get();
        return c ? c->gameObject() : nullptr;
    }

    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const I* p) const { return get() == p; }
    template <class J>
    bool operator==(const Handle<J>& o) const {
        return component() == o.component();
    }
    void reset() {
        component_.reset();
        ptr_ = nullptr;
    }

private:
    engine::Ref<engine::Component> component_;
    I* ptr_ = nullptr;
};

// A handle to the first component of the object that implements I (null without one).
template <class I>
Handle<I> HandleOn(engine::GameObject* go) {
    return go ? Handle<I>(go->GetComponent<I>()) : Handle<I>();
}

}  // namespace game

namespace engine {

// A Handle as a designer field: the referenced object's first component implementing the interface.
template <class I>
struct FieldCodec<game::Handle<I>> {
    // Resolved after the whole scene or template is built (the referenced object may come later).
    static bool ReadInto(const json& j, LoadContext& ctx, std::function<void(game::Handle<I>)> assign) {
        return ReadObjectRef(j, ctx, [assign = std::move(assign)](GameObject* go) { assign(game::HandleOn<I>(go)); });
    }
    static bool Read(const json& j, game::Handle<I>& v, LoadContext& ctx) {
        return ReadInto(j, ctx, [&v](game::Handle<I> h) { v = h; });
    }
    static void Write(const game::Handle<I>& v, json& j, SaveContext& ctx) { j = WriteObjectRef(v.gameObject(), ctx); }
};

}  // namespace engine
