/*
 * Stores services at two levels: slots and the log-once memory belong to the current World, while
 * default services sit in one process-wide table behind a mutex. Warnings and adding components by
 * class name build on the log-once memory.
 */
#include "missionapi/Directory.h"

#include <mutex>
#include <string>

#include "engine/Registry.h"
#include "foundation/UlqDebug.h"

namespace game {

MissionDirectory& MissionDirectory::Current() { return engine::World::Current().GetSystem<MissionDirectory>(); }

void* MissionDirectory::Get(std::type_index key) const {
    auto it = slots_.find(key);
    // A destroyed component leaves its entry in the map, so the reference is tested before the raw
    // `iface`, which would otherwise dangle.
    if (it == slots_.end() || !it->second.component) return nullptr;
    return it->second.iface;
}

void MissionDirectory::Set(std::type_index key, engine::Component* component, void* iface) {
    Slot& s = slots_[key];
    s.component = engine::Ref<engine::Component>(component);
    s.iface = component ? iface : nullptr;
}

bool MissionDirectory::FirstTime(std::string_view key) { return seen_.emplace(key).second; }

namespace detail {
namespace {
struct Defaults {
    std::mutex lock;  // installed from static initialisers of several libraries
    std::unordered_map<std::type_index, void*> services;
};
// Built on first call, so a static initialiser in another library can install a service whatever
// the initialisation order.
Defaults& TheDefaults() {
    static Defaults d;
    return d;
}
}  // namespace

void* DefaultService(std::type_index key) {
    Defaults& d = TheDefaults();
    std::lock_guard<std::mutex> g(d.lock);
    auto it = d.services.find(key);
    return it == d.services.end() ? nullptr : it->second;
}

void SetDefaultService(std::type_index key, void* p) {
    Defaults& d = TheDefaults();
    std::lock_guard<std::mutex> g(d.lock);
    if (p) {
        d.services[key] = p;
    } else {
        d.services.erase(key);
    }
}
}  // namespace detail

void LogMissingOnce(std::string_view what, std::string_view line) {
    // Only `what` is the key: a second call with the same `what` but a different `line` logs
    // nothing in this World.
    if (!MissionDirectory::Current().FirstTime(what)) return;
    UlqDebug::LogWarning(std::string(what) + ": " + std::string(line));
}

engine::Component* AddComponentNamed(engine::GameObject* go, std::string_view className) {
    if (!go) return nullptr;
    const engine::ClassInfo* info = engine::Registry::Find(className);
    // A class can be registered yet have no `create`; both cases end in null.
    if (!info || !info->create) {
        LogMissingOnce(className, "no library registered this component class; it is not added");
        return nullptr;
    }
    return info->create(go);
}

}  // namespace game
