/*
 * Turns pointers to members into type-erased readers, writers and callers, stored per class in the
 * Registry. TAVIK_REGISTER runs a class's describing body during static initialization; there a
 * ClassBuilder wraps each member in lambdas, and the member's type picks the FieldCodec that
 * converts it. Loading passes a LoadContext through these readers, and object references are
 * queued in it as fixups instead of being assigned at once, so RunFixups has to follow the
 * reading. Saving runs the other way with a SaveContext, which settles how a reference is spelled.
 * Methods become callable by name with a std::any or a JSON argument.
 */
#pragma once
// How registered classes describe themselves, and how field values travel between JSON (scenes,
// templates, clones) and C++ members.
//
//   // in the class's .cpp:
//   TAVIK_REGISTER(Door, Behaviour) {
//       c.Field("speed", &Door::speed);
//       c.Field("target", &Door::target);        // Ref<GameObject>: {"ref": "Level/Target"}
//       c.Method("Open", &Door::Open);           // callable by name, 0 or 1 argument
//   }
#include <nlohmann/json.hpp>

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Events.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Registry.h"
#include "engine/Routine.h"

namespace engine {

using json = nlohmann::json;

// State of one load (a scene file, a template, a clone): where references point.
class LoadContext {
public:
    std::string source;                // for log lines
    std::vector<GameObject*> roots;    // the top objects of what is being loaded
    // Assignments still to be made. They may hold addresses of members and vectors, so what was
    // read has to stay in place until they have run.
    std::vector<std::function<void()>> fixups;

    // "Root/Child/Grandchild" from the loaded roots; null (with a log line) when not found.
    GameObject* ResolvePath(std::string_view path) const;
    // A reference written as {"id": N} by a clone to an object outside it.
    static GameObject* ResolveId(int id);
    // A template by resource path ({"asset": "Prefabs/Bullet"}).
    static GameObject* LoadPrototype(std::string_view path);
    void Defer(std::function<void()> f) { fixups.push_back(std::move(f)); }
    void RunFixups();
};

// State of one save (a clone): objects inside it are written by path, others by id.
class SaveContext {
public:
    GameObject* root = nullptr;
    bool Inside(const GameObject* go) const;
    std::string PathOf(const GameObject* go) const;  // from the root, the root's own name first
};

// `go` may be null: the Ref codec passes null for an empty reference.
json WriteObjectRef(const GameObject* go, SaveContext& ctx);
// Reads {"ref": path} / {"id": n} / {"asset": path} / null into a deferred assignment.
bool ReadObjectRef(const json& j, LoadContext& ctx, std::function<void(GameObject*)> assign);

// Left undefined on purpose of selection: a field whose type matches no specialization fails to
// compile, while JsonTo tests for a usable Read and returns false instead.
template <class T, class = void>
struct FieldCodec;

namespace detail {
// Keeps std::vector out of the nlohmann codec further down. That library maps vectors too, so
// without this test two specializations would compete for them.
template <class T>
struct IsStdVector : std::false_type {};
template <class T, class A>
struct IsStdVector<std::vector<T, A>> : std::true_type {};
}  // namespace detail

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_same_v<T, bool>>> {
    static bool Read(const json& j, T& v, LoadContext&) {
        if (j.is_boolean()) { v = j.get<bool>(); return true; }
        // Any nonzero integer counts as true, so 2 reads as true. A float such as 1.0 is refused
        // and leaves the member as it was.
        if (j.is_number_integer()) { v = j.get<int64_t>() != 0; return true; }
        return false;
    }
    static void Write(const T& v, json& j, SaveContext&) { j = v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(const json& j, T& v, LoadContext&) {
        if constexpr (std::is_integral_v<T>) {
            // A JSON number written with a fraction, even 3.0, is a float to the library and is
            // refused for an integral member.
            if (j.is_number_integer() || j.is_number_unsigned()) { v = j.get<T>(); return true; }
            if (j.is_boolean()) { v = j.get<bool>() ? 1 : 0; return true; }
            return false;
        } else {
            // Whole numbers are accepted here: 2 reads as 2.0.
            if (j.is_number()) { v = j.get<T>(); return true; }
            return false;
        }
    }
    static void Write(const T& v, json& j, SaveContext&) { j = v; }
};

// Enums travel as their numeric value, so renumbering the enumerators changes the meaning of data
// already saved.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool Read(const json& j, T& v, LoadContext&) {
        if (!j.is_number_integer()) return false;
        v = static_cast<T>(j.get<int64_t>());
        return true;
    }
    static void Write(const T& v, json& j, SaveContext&) { j = static_cast<int64_t>(v); }
};

// A full specialization, so it wins over the nlohmann codec below, whose conditions strings would
// meet as well.
template <>
struct FieldCodec<std::string> {
    static bool Read(const json& j, std::string& v, LoadContext&) {
        if (!j.is_string()) return false;
        v = j.get<std::string>();
        return true;
    }
    static void Write(const std::string& v, json& j, SaveContext&) { j = v; }
};

namespace detail {
// The vector codecs pass &v.x with an `n` of 2, 3 or 4, so those types must keep their components
// side by side in the order x, y, z, w.
bool ReadFloats(const json& j, float* out, int n, const char* const* names);
}

template <>
struct FieldCodec<Vector2> {
    static bool Read(const json& j, Vector2& v, LoadContext&) {
        static const char* const n[] = {"x", "y"};
        return detail::ReadFloats(j, &v.x, 2, n);
    }
    static void Write(const Vector2& v, json& j, SaveContext&) { j = json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vector3> {
    static bool Read(const json& j, Vector3& v, LoadContext&) {
        static const char* const n[] = {"x", "y", "z"};
        return detail::ReadFloats(j, &v.x, 3, n);
    }
    static void Write(const Vector3& v, json& j, SaveContext&) { j = json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<Vector4> {
    static bool Read(const json& j, Vector4& v, LoadContext&) {
        static const char* const n[] = {"x", "y", "z", "w"};
        return detail::ReadFloats(j, &v.x, 4, n);
    }
    static void Write(const Vector4& v, json& j, SaveContext&) { j = json::array({v.x, v.y, v.z, v.w}); }
};
// Three numbers are Euler angles in degrees; four are x, y, z, w.
template <>
struct FieldCodec<Quaternion> {
    static bool Read(const json& j, Quaternion& q, LoadContext&);
    // Four numbers, so that a saved rotation reads back as a quaternion and not as angles.
    static void Write(const Quaternion& q, json& j, SaveContext&) { j = json::array({q.x, q.y, q.z, q.w}); }
};
// [r, g, b, a] as 0..1 floats (a optional) or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
    static bool Read(const json& j, Color& c, LoadContext&);
    static void Write(const Color& c, json& j, SaveContext&) { j = json::array({c.r, c.g, c.b, c.a}); }
};

// The JSON array replaces the old content. Reading stops at the first bad element: [1, "x", 3]
// into a vector of int returns false and leaves 1, 0, 0.
template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array()) return false;
        v.clear();
        // Sized once before any element is read, so each deferred reference already has its slot
        // and index.
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            if (!ReadElement(j[i], v, i, ctx)) return false;
        return true;
    }
    static void Write(const std::vector<T>& v, json& j, SaveContext& ctx) {
        j = json::array();
        for (const auto& e : v) {
            json x;
            FieldCodec<T>::Write(e, x, ctx);
            j.push_back(std::move(x));
        }
    }

private:
    // References resolve later, into the vector by index (the vector may not move by then).
    static bool ReadElement(const json& j, std::vector<T>& v, size_t i, LoadContext& ctx) {
        // Types with a ReadInto get their value through a callback, possibly later; the others are
        // read straight into the slot.
        if constexpr (requires { FieldCodec<T>::ReadInto(j, ctx, std::function<void(T)>{}); }) {
            return FieldCodec<T>::ReadInto(j, ctx, [&v, i](T value) {
                // The slot is looked up again when the callback runs, so the buffer may have been
                // reallocated meanwhile. An index past the end of a shortened vector is dropped.
                if (i < v.size()) v[i] = value;
            });
        } else {
            return FieldCodec<T>::Read(j, v[i], ctx);
        }
    }
};

// ReadInto hands the value to a callback instead of a fixed place, which lets ClassBuilder::Field
// add a lifetime check and the vector codec store by index.
template <class T>
struct FieldCodec<Ref<T>> {
    static bool ReadInto(const json& j, LoadContext& ctx, std::function<void(Ref<T>)> assign) {
        return ReadObjectRef(j, ctx, [assign = std::move(assign)](GameObject* go) {
            if constexpr (std::is_same_v<T, GameObject>) {
                assign(Ref<T>(go));
            } else {
                // The component is looked up when the fixup runs, not when the JSON is read, so it
                // may be added to its object in between. A null object gives an empty Ref.
                assign(Ref<T>(go ? go->GetComponent<T>() : nullptr));
            }
        });
    }
    static bool Read(const json& j, Ref<T>& v, LoadContext& ctx) {
        // Captures `v` by address, so `v` has to stay in place until the fixup has run.
        return ReadInto(j, ctx, [&v](Ref<T> r) { v = r; });
    }
    static void Write(const Ref<T>& v, json& j, SaveContext& ctx) {
        if constexpr (std::is_same_v<T, GameObject>) {
            j = WriteObjectRef(v.get(), ctx);
        } else if constexpr (std::is_base_of_v<Component, T>) {
            // Only the owning object is written, not which component was meant; reading finds it
            // again by the type T through GetComponent.
            j = WriteObjectRef(v ? v->gameObject() : nullptr, ctx);
        } else {
            // An interface: the object of the component that implements it.
            auto* c = dynamic_cast<Component*>(v.object());
            j = WriteObjectRef(c ? c->gameObject() : nullptr, ctx);
        }
    }
};

template <>
struct FieldCodec<CallbackList> {
    static bool Read(const json& j, CallbackList& v, LoadContext& ctx);
    static void Write(const CallbackList& v, json& j, SaveContext& ctx);
};

// Records with a nlohmann mapping of their own (to_json / from_json).
template <class T>
struct FieldCodec<T, std::enable_if_t<!std::is_arithmetic_v<T> && !std::is_enum_v<T> &&
                                      !detail::IsStdVector<T>::value &&
                                      nlohmann::detail::has_from_json<json, T>::value &&
                                      nlohmann::detail::has_to_json<json, T>::value>> {
    static bool Read(const json& j, T& v, LoadContext& ctx) {
        try {
            // The library throws on a missing key or a wrong type. The conversion finishes before
            // the assignment starts, so a throw there leaves `v` unchanged.
            v = j.get<T>();
            return true;
        } catch (const std::exception& e) {
            Log::Warn("{}: {}", ctx.source, e.what());
            return false;
        }
    }
    static void Write(const T& v, json& j, SaveContext&) { j = v; }
};

namespace detail {

// any_cast matches the exact stored type only, so the common numeric types are tried one after
// another. An int 3 reaches a float parameter as 3.0, and a double 2.7 reaches an int parameter as
// 2. Returns false when nothing fits.
template <class A>
bool AnyTo(const std::any& a, A& out) {
    if (auto* p = std::any_cast<A>(&a)) { out = *p; return true; }
    if constexpr (std::is_arithmetic_v<A> || std::is_enum_v<A>) {
        auto conv = [&](auto v) { out = static_cast<A>(v); return true; };
        if (auto* p = std::any_cast<int>(&a)) return conv(*p);
        if (auto* p = std::any_cast<float>(&a)) return conv(*p);
        if (auto* p = std::any_cast<double>(&a)) return conv(*p);
        if (auto* p = std::any_cast<int64_t>(&a)) return conv(*p);
        if (auto* p = std::any_cast<bool>(&a)) return conv(*p);
    }
    if constexpr (std::is_same_v<A, std::string>) {
        // A string literal put into a std::any is stored as const char*, which the exact match
        // above misses.
        if (auto* p = std::any_cast<const char*>(&a)) { out = *p; return true; }
    }
    if constexpr (std::is_pointer_v<A>) {
        // A plain nullptr is stored as std::nullptr_t, not as the pointer type A, so it needs its
        // own test.
        if (auto* p = std::any_cast<std::nullptr_t>(&a)) { out = nullptr; return true; }
    }
    return false;
}

template <class A>
bool JsonTo(const json& j, A& out, LoadContext* ctx) {
    LoadContext local;
    LoadContext& c = ctx ? *ctx : local;
    if constexpr (requires { FieldCodec<A>::Read(j, out, c); }) {
        bool ok = FieldCodec<A>::Read(j, out, c);
        // Fixups in the local context would be lost with it, so they run here, while `out` is
        // still alive.
        if (!ctx) c.RunFixups();
        return ok;
    } else {
        return false;
    }
}

// Builds the type-erased callers around one typed `invoke` lambda. Their casts are unchecked: the
// Component passed in must really be a T. The signature takes non-const member functions only, so
// a const method cannot be registered. The callers return true when the method ran, or when
// makeRoutine filled `out`.
template <class T, class R, class... A>
void FillMethod(MethodInfo& m, R (T::*fn)(A...)) {
    static_assert(sizeof...(A) <= 1, "methods called by name take zero or one argument");
    m.arity = sizeof...(A);
    m.returnsRoutine = std::is_same_v<R, Routine>;
    if constexpr (sizeof...(A) == 0) {
        m.argType = typeid(void);
        auto invoke = [fn](Component* c) -> R { return (static_cast<T*>(c)->*fn)(); };
        m.call = [invoke](Component* c, const std::any*) {
            if constexpr (std::is_same_v<R, Routine>) {
                Log::Warn("a routine method called as a plain method does not run");
                (void)c;
                // The method is not even entered: its Routine would be discarded. Such methods go
                // through makeRoutine.
                return false;
            } else {
                invoke(c);
                return true;
            }
        };
        // Copies the finished m.call, so it must come after that assignment. The JSON argument is
        // ignored, as the method takes none.
        m.callJson = [m0 = m.call](Component* c, const json*, LoadContext*) { return m0(c, nullptr); };
        if constexpr (std::is_same_v<R, Routine>) {
            m.makeRoutine = [invoke](Component* c, const std::any*, Routine& out) {
                out = invoke(c);
                return true;
            };
        }
    } else {
        using Arg = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
        // Decay drops const and reference: a const std::string& parameter is held as a std::string
        // of its own. Because `a` is then moved into the call, a method taking a non-const lvalue
        // reference does not compile.
        m.argType = typeid(Arg);
        auto invoke = [fn](Component* c, Arg&& a) -> R { return (static_cast<T*>(c)->*fn)(std::move(a)); };
        m.call = [invoke](Component* c, const std::any* arg) {
            Arg a{};
            // With no argument, or an empty one, the method still runs and gets a
            // value-initialized Arg, such as 0 for an int. Only an argument that cannot be
            // converted stops the call.
            if (arg && arg->has_value() && !AnyTo(*arg, a)) return false;
            if constexpr (std::is_same_v<R, Routine>) {
                (void)c;
                return false;
            } else {
                invoke(c, std::move(a));
                return true;
            }
        };
        m.callJson = [invoke](Component* c, const json* j, LoadContext* ctx) {
            Arg a{};
            // JSON null counts as no argument, like a null pointer.
            if (j && !j->is_null() && !JsonTo(*j, a, ctx)) return false;
            if constexpr (std::is_same_v<R, Routine>) {
                (void)c;
                return false;
            } else {
                invoke(c, std::move(a));
                return true;
            }
        };
        // Set for methods returning Routine only; for others makeRoutine is not assigned, and
        // returnsRoutine tells the two apart.
        if constexpr (std::is_same_v<R, Routine>) {
            m.makeRoutine = [invoke](Component* c, const std::any* arg, Routine& out) {
                Arg a{};
                if (arg && arg->has_value() && !AnyTo(*arg, a)) return false;
                out = invoke(c, std::move(a));
                return true;
            };
        }
    }
}

}  // namespace detail

// The lambdas capture member pointers and never the builder, so it may be gone once the describing
// body returns. The ClassInfo it refers to has to outlive it.
template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    // Entries are kept in the order of the calls, and a name given twice is stored twice.
    template <class M>
    ClassBuilder& Field(std::string name, M T::*member) {
        FieldInfo f;
        f.name = name;
        f.read = [member](Component* c, const json& j, LoadContext& ctx) {
            T* self = static_cast<T*>(c);
            if constexpr (requires { FieldCodec<M>::ReadInto(j, ctx, std::function<void(M)>{}); }) {
                // The assignment may run after the component was destroyed; `life` is tested then,
                // before `self` is touched.
                Ref<Object> life(self);
                return FieldCodec<M>::ReadInto(j, ctx, [self, member, life](M v) {
                    if (life) self->*member = v;
                });
            } else {
                return FieldCodec<M>::Read(j, self->*member, ctx);
            }
        };
        f.write = [member](const Component* c, json& j, SaveContext& ctx) {
            FieldCodec<M>::Write(static_cast<const T*>(c)->*member, j, ctx);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A field set through functions (a property).
    template <class V>
    ClassBuilder& Property(std::string name, V (T::*getter)() const, void (T::*setter)(V)) {
        using D = std::decay_t<V>;
        FieldInfo f;
        f.name = name;
        f.read = [setter](Component* c, const json& j, LoadContext& ctx) {
            // Read into a local first, so the setter runs once, with a complete value, and not at
            // all when the JSON has the wrong type.
            D v{};
            if (!FieldCodec<D>::Read(j, v, ctx)) return false;
            (static_cast<T*>(c)->*setter)(v);
            return true;
        };
        f.write = [getter](const Component* c, json& j, SaveContext& ctx) {
            FieldCodec<D>::Write((static_cast<const T*>(c)->*getter)(), j, ctx);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    // V has to come out the same from getter and setter. A getter returning std::string with a
    // setter taking const std::string& fits this overload only; if both use const std::string&,
    // the one above is chosen.
    template <class V>
    ClassBuilder& Property(std::string name, V (T::*getter)() const, void (T::*setter)(const V&)) {
        using D = std::decay_t<V>;
        FieldInfo f;
        f.name = name;
        f.read = [setter](Component* c, const json& j, LoadContext& ctx) {
            D v{};
            if (!FieldCodec<D>::Read(j, v, ctx)) return false;
            (static_cast<T*>(c)->*setter)(v);
            return true;
        };
        f.write = [getter](const Component* c, json& j, SaveContext& ctx) {
            FieldCodec<D>::Write((static_cast<const T*>(c)->*getter)(), j, ctx);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // The compiler deduces R and A from the pointer; FillMethod rejects more than one parameter at
    // compile time.
    template <class R, class... A>
    ClassBuilder& Method(std::string name, R (T::*fn)(A...)) {
        MethodInfo m;
        m.name = std::move(name);
        detail::FillMethod<T>(m, fn);
        info_.methods.push_back(std::move(m));
        return *this;
    }

private:
    ClassInfo& info_;
};

// Returns true only so that the call can initialize a static variable, which is what makes it run
// without being called from anywhere.
template <class T, class Base>
bool RegisterClass(const char* name, void (*describe)(ClassBuilder<T>&)) {
    static_assert(std::is_base_of_v<Base, T>);
    ClassInfo& info = Registry::Add(name, typeid(T), typeid(Base));
    // An abstract class, or one without a default constructor, gets no `create` here, but its
    // fields and methods are still described.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info.create = [](GameObject* go) -> Component* { return go->AddComponent<T>(); };
    }
    ClassBuilder<T> b(info);
    if (describe) describe(b);
    return true;
}

}  // namespace engine

// The describing function is declared first because the initializer needs its address; the braces
// after the macro become its body. Class is pasted into identifiers, so it must be a plain name
// without "::". Door gives TavikDescribe_Door and the registered name "Door".
#define TAVIK_REGISTER(Class, Base)                                                                    \
    static void TavikDescribe_##Class(::engine::ClassBuilder<Class>& c);                              \
    [[maybe_unused]] static const bool tavik_registered_##Class =                                     \
        ::engine::RegisterClass<Class, Base>(#Class, &TavikDescribe_##Class);                          \
    static void TavikDescribe_##Class([[maybe_unused]] ::engine::ClassBuilder<Class>& c)
