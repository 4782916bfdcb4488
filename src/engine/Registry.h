#pragma once
// One registry of component classes: their names, the fields a scene or template may set, and the
// methods that can be called by name (Invoke, SendMessage, callback lists, animation events,
// routines started by name). Scene loading and calls by name both use it.
#include <nlohmann/json_fwd.hpp>

#include <any>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class GameObject;
class LoadContext;
class SaveContext;
struct Routine;

struct FieldInfo {
    std::string name;
    // Sets the field from its JSON text; false (with a log line by the caller) when it does not fit.
    std::function<bool(Component*, const nlohmann::json&, LoadContext&)> read;
    // Writes the field's current value (used to clone objects).
    std::function<void(const Component*, nlohmann::json&, SaveContext&)> write;
};

struct MethodInfo {
    std::string name;
    int arity = 0;                                 // 0 or 1
    std::type_index argType = typeid(void);        // type of the one argument
    bool returnsRoutine = false;
    // Calls with a C++ value (nullptr for no argument). False when the argument does not fit.
    std::function<bool(Component*, const std::any*)> call;
    // Calls with a designer-set JSON value (null for none). False when it does not fit.
    std::function<bool(Component*, const nlohmann::json*, LoadContext*)> callJson;
    // For methods returning a routine: makes the routine (started by the caller).
    std::function<bool(Component*, const std::any*, Routine&)> makeRoutine;
};

class ClassInfo {
public:
    std::string name;
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(void);
    std::function<Component*(GameObject*)> create;  // adds a new instance to the object
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const ClassInfo* Base() const;
    // Searches this class, then its bases.
    const FieldInfo* FindField(std::string_view field) const;
    const MethodInfo* FindMethod(std::string_view method) const;
    // Every method of that name along the class chain (most derived first).
    void FindMethods(std::string_view method, std::vector<const MethodInfo*>& out) const;
    // The methods of that name in the order a call with `arg` (null or empty: no argument) tries
    // them, most derived first within each group. With an argument: the ones taking exactly its
    // type, then the other one-argument ones (a conversion may fit, an int for a float), then the
    // ones taking none. Without: the ones taking none, then the others.
    void CallOrder(std::string_view method, const std::any* arg, std::vector<const MethodInfo*>& out) const;
    bool IsA(std::type_index t) const;
};

// Calls by name: tries the methods in turn until one takes the argument (null or empty: none);
// a method returning a routine is started on its behaviour. Exceptions of the method pass through.
enum class CallResult { NoFit, Called };
CallResult CallMethods(Component* c, const std::vector<const MethodInfo*>& methods, const std::any* arg);

class Registry {
public:
    static ClassInfo& Add(std::string name, std::type_index type, std::type_index base);
    static const ClassInfo* Find(std::string_view name);
    static const ClassInfo* Find(std::type_index type);
    // The most derived registered class of an object (its own or the nearest registered base).
    static const ClassInfo* Of(const Component* c);
};

}  // namespace engine
