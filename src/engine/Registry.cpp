/*
 * Keeps one process-wide table of component classes, indexed by name and by C++ type, and answers
 * lookups on it. A ClassInfo stores only the type of its base, so each step up a class chain goes
 * through the type index again, and an unregistered base ends the walk. A call by name gathers
 * candidates along that chain, ranks them by how well they suit the argument, then tries them
 * until one accepts.
 */
#include "engine/Registry.h"
#include "engine/RegistryListing.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Routine.h"

namespace engine {
namespace {

struct Tables {
    std::deque<ClassInfo> classes;  // stable addresses
    std::unordered_map<std::string, ClassInfo*> byName;
    std::unordered_map<std::type_index, ClassInfo*> byType;
};

// Built on first use, so classes can be registered from static initialisers whatever order those
// run in.
Tables& T() {
    static Tables t;
    return t;
}

}  // namespace

ClassInfo& Registry::Add(std::string name, std::type_index type, std::type_index base) {
    auto& t = T();
    // A type registered again gets its existing entry back; the new name and base are ignored.
    if (auto it = t.byType.find(type); it != t.byType.end()) return *it->second;
    if (t.byName.count(name)) Log::Error("class '{}' registered twice", name);
    ClassInfo& info = t.classes.emplace_back();
    info.name = std::move(name);
    info.type = type;
    info.baseType = base;
    // The name has been moved into info, so the key is taken from there.
    t.byName[info.name] = &info;
    t.byType.emplace(type, &info);
    return info;
}

const ClassInfo* Registry::Find(std::string_view name) {
    auto& t = T();
    auto it = t.byName.find(std::string(name));
    return it == t.byName.end() ? nullptr : it->second;
}

const ClassInfo* Registry::Find(std::type_index type) {
    auto& t = T();
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> RegisteredClasses() {
    std::vector<const ClassInfo*> out;
    for (const ClassInfo& c : T().classes) out.push_back(&c);
    return out;
}

const ClassInfo* Registry::Of(const Component* c) {
    if (!c) return nullptr;
    if (c->classInfo()) return c->classInfo();
    return Find(typeid(*c));
}

const ClassInfo* RegistryFindType(const std::type_info& t) { return Registry::Find(std::type_index(t)); }

const ClassInfo* ClassInfo::Base() const {
    // typeid(void) marks a class without a base. A class given as its own base would make the
    // walks below endless.
    if (baseType == typeid(void) || baseType == type) return nullptr;
    return Registry::Find(baseType);
}

const FieldInfo* ClassInfo::FindField(std::string_view field) const {
    for (const ClassInfo* c = this; c; c = c->Base())
        for (auto& f : c->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* ClassInfo::FindMethod(std::string_view method) const {
    for (const ClassInfo* c = this; c; c = c->Base())
        for (auto& m : c->methods)
            if (m.name == method) return &m;
    return nullptr;
}

void ClassInfo::FindMethods(std::string_view method, std::vector<const MethodInfo*>& out) const {
    for (const ClassInfo* c = this; c; c = c->Base())
        for (auto& m : c->methods)
            if (m.name == method) out.push_back(&m);
}

void ClassInfo::CallOrder(std::string_view method, const std::any* arg,
                          std::vector<const MethodInfo*>& out) const {
    out.clear();
    FindMethods(method, out);
    if (out.size() < 2) return;
    const bool has = arg && arg->has_value();
    // Lower ranks are tried first. For an int argument and the candidates f(float), f(int), f(),
    // the ranks are 1, 0, 2, so f(int) goes first.
    auto rank = [&](const MethodInfo* m) {
        if (!has) return m->arity == 0 ? 0 : 1;
        if (m->arity == 1) return m->argType == std::type_index(arg->type()) ? 0 : 1;
        return 2;
    };
    // The sort must be stable: FindMethods lists the most derived first, and that order has to
    // survive within a rank.
    std::stable_sort(out.begin(), out.end(),
                     [&](const MethodInfo* a, const MethodInfo* b) { return rank(a) < rank(b); });
}

CallResult CallMethods(Component* c, const std::vector<const MethodInfo*>& methods, const std::any* arg) {
    const std::any* given = arg && arg->has_value() ? arg : nullptr;
    for (const MethodInfo* m : methods) {
        if (m->returnsRoutine) {
            auto* b = dynamic_cast<Behaviour*>(c);
            Routine r;
            // A refusal here is not final: the next candidate is tried.
            if (!b || !m->makeRoutine(c, given, r)) continue;
            b->StartCoroutine(std::move(r));
            return CallResult::Called;
        }
        if (m->call(c, m->arity == 1 ? given : nullptr)) return CallResult::Called;
    }
    return CallResult::NoFit;
}

bool ClassInfo::IsA(std::type_index t) const {
    for (const ClassInfo* c = this; c; c = c->Base())
        if (c->type == t) return true;
    return false;
}

}  // namespace engine
