#pragma once
// Base of every engine object, and Ref<T>: a handle that reads as null once its object is gone.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Slabs.h"

namespace engine {

class Object;

namespace detail {
// Shared between an object and every handle to it; cleared when the object is deleted.
struct Life {
    Object* object = nullptr;
};
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    // From the engine's slabs (engine/Slabs.h).
    static void* operator new(std::size_t size) { return slabs::Take(size); }
    static void operator delete(void* p, std::size_t size) noexcept { slabs::Give(p, size); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const std::string& name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }
    int GetInstanceID() const { return id_; }
    const std::shared_ptr<detail::Life>& life() const { return life_; }

private:
    std::string name_;
    int id_;
    std::shared_ptr<detail::Life> life_;
};

// A non-owning handle. Compares equal to nullptr once the object is destroyed (at the end of the
// frame of Destroy, or at once with DestroyImmediate), so game code never holds a dangling pointer.
// T may also be an interface a component implements (a class not derived from Object): the handle
// then follows the object that implements it.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p) {
        if (const Object* o = ObjectOf(p)) life_ = o->life();
        if (!life_) ptr_ = nullptr;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    T* get() const { return life_ && life_->object ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    // Two handles are equal when they lead to the same object (whatever class or interface each
    // sees it as), or when both are empty.
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return object() == o.object();
    }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        life_.reset();
        ptr_ = nullptr;
    }
    // The object behind the handle (null once destroyed).
    Object* object() const { return life_ ? life_->object : nullptr; }

private:
    static const Object* ObjectOf(T* p) {
        if (!p) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<const Object*>(p);
        } else {
            static_assert(std::is_polymorphic_v<T>, "Ref<T> of an interface needs a virtual function in it");
            return dynamic_cast<const Object*>(p);
        }
    }

    T* ptr_ = nullptr;
    std::shared_ptr<detail::Life> life_;
};

// Checked down-cast of a handle (null when the object is of another class).
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    return Ref<T>(dynamic_cast<T*>(r.get()));
}

// Registration lists of live objects (the systems' lists of their components): dead entries
// are dropped whenever the list changes.
template <class T>
void AddUnique(std::vector<Ref<T>>& v, T* p) {
    std::erase_if(v, [](const Ref<T>& r) { return !r; });
    for (auto& r : v)
        if (r.get() == p) return;
    v.emplace_back(p);
}
template <class T>
void RemoveOne(std::vector<Ref<T>>& v, T* p) {
    std::erase_if(v, [p](const Ref<T>& r) { return !r || r.get() == p; });
}

}  // namespace engine
