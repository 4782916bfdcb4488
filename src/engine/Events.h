#pragma once
// Callback lists: ordered entries set by a designer (target object, method name, parameter values)
// or added in code (a function), run in order. And plain multicast events.
#include <nlohmann/json.hpp>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {

class GameObject;
class Component;

struct CallbackEntry {
    // Designer entry: a method by name on `target` (on its component of class `component` when set,
    // else on the first component that has the method).
    Ref<GameObject> target;
    std::string component;
    std::string method;
    std::vector<nlohmann::json> parameters;
    // Code entry.
    std::function<void()> function;
    bool oneShot = false;

    bool IsValid() const;
    // Runs the entry; `firstParameter` replaces the first designer parameter when given.
    bool Execute(const std::any* firstParameter = nullptr) const;
};

class CallbackList {
public:
    std::vector<CallbackEntry> entries;

    // Runs every entry in order; entries whose target is gone are skipped; one-shot entries go.
    void Execute();
    bool HasValidEntry() const;
    bool empty() const { return entries.empty(); }
    void Clear() { entries.clear(); }
    // Code entries (Set replaces all entries).
    void Add(std::function<void()> f, bool oneShot = false);
    void Set(std::function<void()> f);
    void Add(GameObject* target, std::string method, std::vector<nlohmann::json> parameters = {});
    // Runs entry i alone, with its first parameter replaced by `value` when given.
    bool ExecuteEntry(size_t i, const std::any* value = nullptr) const;
};

// Multicast event for code: Subscribe returns an id for Unsubscribe.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    int Subscribe(Handler h) {
        handlers_.push_back({nextId_, std::move(h)});
        return nextId_++;
    }
    void Unsubscribe(int id) {
        for (auto& e : handlers_)
            if (e.id == id) e.handler = nullptr;
    }
    void Clear() { handlers_.clear(); }
    bool empty() const {
        for (auto& e : handlers_)
            if (e.handler) return false;
        return true;
    }
    void operator()(Args... args) {
        // Copy: handlers may (un)subscribe while the event runs.
        auto copy = handlers_;
        for (auto& e : copy)
            if (e.handler) e.handler(args...);
        std::erase_if(handlers_, [](const Entry& e) { return !e.handler; });
    }

private:
    struct Entry {
        int id;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    int nextId_ = 1;
};

}  // namespace engine
