#pragma once
// Scene objects: a name, tag, layer, active flag, a Transform and components.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/Component.h"

namespace engine {

class Scene;

namespace detail {
// dynamic_cast<T*>(c), learnt once for each class of component: a component of a given class is
// T at the same offset (or never is), so later casts of that class read the table (a cast that
// fails walks the whole class tree, and components are asked for their interfaces all the time).
template <class T>
T* ComponentAs(Component* c) {
    struct Entry {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        bool is = false;
    };
    struct Table {
        std::vector<Entry> slots = std::vector<Entry>(64);
        size_t used = 0;
    };
    static Table* const learnt = new Table;  // kept to the end (asked while objects go at exit)
    Table& tb = *learnt;
    const std::type_info* type = &typeid(*c);
    auto home = [&](const std::type_info* t) { return (reinterpret_cast<uintptr_t>(t) >> 4) & (tb.slots.size() - 1); };
    size_t i = home(type);
    for (; tb.slots[i].type; i = (i + 1) & (tb.slots.size() - 1))
        if (tb.slots[i].type == type)
            return tb.slots[i].is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + tb.slots[i].offset) : nullptr;
    T* t = dynamic_cast<T*>(c);
    if (2 * (tb.used + 1) > tb.slots.size()) {
        // Half full: twice the room, the classes learnt so far again.
        std::vector<Entry> old = std::move(tb.slots);
        tb.slots.assign(old.size() * 2, Entry{});
        for (const Entry& e : old)
            if (e.type) {
                size_t j = home(e.type);
                while (tb.slots[j].type) j = (j + 1) & (tb.slots.size() - 1);
                tb.slots[j] = e;
            }
        i = home(type);
        while (tb.slots[i].type) i = (i + 1) & (tb.slots.size() - 1);
    }
    tb.slots[i] = {type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0, t != nullptr};
    ++tb.used;
    return t;
}
}  // namespace detail

// Told each time a watched object stops being active in the hierarchy (by itself or through a
// parent): how a pool keeps its free instances without walking them.
class InactiveWatch {
public:
    virtual void OnInactive(int slot) = 0;

protected:
    ~InactiveWatch() = default;
};

class GameObject final : public Object {
public:
    // A new, active object at the top of the active scene ("new GameObject(name)").
    static GameObject* Create(std::string name = "GameObject");
    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    void SetName(std::string name) override;
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    bool destroyPending() const { return destroyPending_; }
    // One watcher at most (null: none); `slot` is handed back to it. The watcher clears it before
    // it goes.
    void WatchInactive(InactiveWatch* watch, int slot) {
        inactiveWatch_ = watch;
        inactiveSlot_ = slot;
    }
    // Prototypes are loaded templates: never awake, never found, only instantiated.
    bool isPrototype() const { return prototype_; }

    // Components, in the order they were added (the Transform first).
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    Component* AddComponent(std::string_view className);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    Component* GetComponent(std::string_view className) const;

    // Calls a method by name on every component of this object that has it, with zero or one
    // argument (the argument's type must fit the method's).
    void SendMessage(std::string_view method, const std::any& arg = {},
                     SendMessageOptions o = SendMessageOptions::RequireReceiver);
    void SendMessage(std::string_view method, SendMessageOptions o) { SendMessage(method, {}, o); }
    // The same on this object and every descendant (active ones only).
    void BroadcastMessage(std::string_view method, const std::any& arg = {},
                          SendMessageOptions o = SendMessageOptions::RequireReceiver);
    void SendMessageUpwards(std::string_view method, const std::any& arg = {},
                            SendMessageOptions o = SendMessageOptions::RequireReceiver);

    // Lookups over the loaded scenes (active objects only, as the engine does).
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class World;
    friend class Transform;
    explicit GameObject(std::string name);
    Component* Attach(std::unique_ptr<Component> c, const ClassInfo* info);
    void SetActiveInHierarchy(bool on);
    // Returns the number of receivers.
    int Deliver(std::string_view method, const std::any& arg);
    template <class T>
    static void Collect(const GameObject* go, bool includeInactive, std::vector<T*>& out, bool firstOnly);

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool prototype_ = false;
    bool building_ = false;  // being built by a loader: activation waits
    bool indexed_ = false;   // in the World's name and tag indexes
    int worldIndex_ = -1;
    int rootIndex_ = -1;     // slot in its scene's list of top objects
    InactiveWatch* inactiveWatch_ = nullptr;
    int inactiveSlot_ = -1;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

#include "engine/Transform.h"

namespace engine {

const ClassInfo* RegistryFindType(const std::type_info& t);

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c), RegistryFindType(typeid(T)));
    return raw;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_) {
        if (c->destroyPending()) continue;
        if (auto* t = detail::ComponentAs<T>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_) {
        if (c->destroyPending()) continue;
        if (auto* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
void GameObject::Collect(const GameObject* go, bool includeInactive, std::vector<T*>& out, bool firstOnly) {
    if (!includeInactive && !go->activeInHierarchy_ && !go->prototype_) return;
    for (auto& c : go->components_) {
        if (c->destroyPending()) continue;
        if (auto* t = detail::ComponentAs<T>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (int i = 0; i < go->transform_->childCount(); ++i) {
        Collect(go->transform_->GetChild(i)->gameObject(), includeInactive, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    Collect(this, includeInactive, out, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    Collect(this, includeInactive, out, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        const GameObject* go = t->gameObject();
        if (!go->activeInHierarchy_ && !go->prototype_) continue;
        if (auto* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T>
std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

}  // namespace engine
