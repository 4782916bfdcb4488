/*
 * Runs lists of callbacks, where an entry is either a C++ function or a method named by text on a
 * target object. CallbackList::Execute hands the valid entries to CallbackEntry::Execute, which
 * looks the method up in the class registry on every run. ExecuteEntry runs a single entry and can
 * pass it a value.
 */
#include "engine/Events.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Serialize.h"

namespace engine {

// Does not check that the target has such a method, so a valid entry can still fail when it runs.
bool CallbackEntry::IsValid() const {
    if (function) return true;
    return target && !target->destroyPending() && !method.empty();
}

// A stored function takes precedence over the target and is called without firstParameter. For a
// method, the result tells whether a call was made that fitted.
bool CallbackEntry::Execute(const std::any* firstParameter) const {
    if (function) {
        function();
        return true;
    }
    GameObject* go = target.get();
    if (!go || go->destroyPending() || method.empty()) return false;
    const ClassInfo* want = component.empty() ? nullptr : Registry::Find(component);
    if (!component.empty() && !want) {
        Log::Warn("callback: no class named '{}'", component);
        return false;
    }
    std::vector<const MethodInfo*> found;
    for (auto& c : go->components()) {
        if (c->destroyPending() || !c->classInfo()) continue;
        if (want && !c->classInfo()->IsA(want->type)) continue;
        if (firstParameter) {
            c->classInfo()->CallOrder(method, firstParameter, found);
        } else {
            // A designer parameter goes to a method taking one; which one fits, its value decides.
            c->classInfo()->FindMethods(method, found);
            // With a designer parameter, overloads taking one argument come first; without one,
            // those taking none. The stable sort keeps the found order among equals.
            const int wantArity = parameters.empty() ? 0 : 1;
            std::stable_sort(found.begin(), found.end(), [wantArity](const MethodInfo* a, const MethodInfo* b) {
                return (a->arity != wantArity) < (b->arity != wantArity);
            });
        }
        // The first component that has the method settles the result: if none of its overloads
        // fits, later components are not tried.
        if (found.empty()) continue;
        bool ok = false;
        for (const MethodInfo* m : found) {
            // makeRoutine only builds the routine. A Behaviour has to start it, so on a plain
            // Component this overload counts as not fitting.
            if (m->returnsRoutine) {
                auto* b = dynamic_cast<Behaviour*>(c.get());
                Routine r;
                if (!firstParameter && !parameters.empty() && m->arity == 1) {
                    Log::Warn("a routine started from a callback list takes no designer parameter");
                }
                ok = b && m->makeRoutine(c.get(), firstParameter, r);
                if (ok) b->StartCoroutine(std::move(r));
            } else if (firstParameter && m->arity == 1) {
                ok = m->call(c.get(), firstParameter);
            } else if (m->arity == 1 && !parameters.empty()) {
                ok = m->callJson(c.get(), &parameters.front(), nullptr);
            } else {
                // Also reached by a method without parameters when a value was passed in; the
                // value is then dropped.
                ok = m->call(c.get(), nullptr);
            }
            if (ok) break;
        }
        if (!ok) Log::Warn("callback {}.{} on '{}': the parameter does not fit", c->classInfo()->name, method, go->name());
        return ok;
    }
    Log::Warn("callback: '{}' has no method '{}'", go->name(), method);
    return false;
}

void CallbackList::Execute() {
    // Entries may be added or removed while the list runs: run a copy.
    auto copy = entries;
    bool removeOneShots = false;
    for (auto& e : copy) {
        if (!e.IsValid()) continue;
        // Caught per entry, so one that throws does not keep the rest from running.
        try {
            e.Execute();
        } catch (const std::exception& ex) {
            Log::Error("callback failed: {}", ex.what());
        }
        // Reached after a failed call as well, so a one-shot that threw is not tried again.
        removeOneShots |= e.oneShot;
    }
    if (removeOneShots) std::erase_if(entries, [](const CallbackEntry& e) { return e.oneShot; });
}

bool CallbackList::HasValidEntry() const {
    for (auto& e : entries)
        if (e.IsValid()) return true;
    return false;
}

void CallbackList::Add(std::function<void()> f, bool oneShot) {
    CallbackEntry e;
    e.function = std::move(f);
    e.oneShot = oneShot;
    entries.push_back(std::move(e));
}

void CallbackList::Set(std::function<void()> f) {
    entries.clear();
    Add(std::move(f));
}

// Nothing is checked here; target and method are tested when the entry runs. The component name
// stays unset, so the method may belong to any component of the target.
void CallbackList::Add(GameObject* target, std::string method, std::vector<nlohmann::json> parameters) {
    CallbackEntry e;
    e.target = target;
    e.method = std::move(method);
    e.parameters = std::move(parameters);
    entries.push_back(std::move(e));
}

// Runs the entry in place, without the copy, the catch or the one-shot removal of Execute: an
// exception reaches the caller. An index past the end gives false.
bool CallbackList::ExecuteEntry(size_t i, const std::any* value) const {
    if (i >= entries.size() || !entries[i].IsValid()) return false;
    return entries[i].Execute(value);
}

}  // namespace engine
