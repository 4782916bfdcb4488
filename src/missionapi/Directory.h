#pragma once
// How the mission's parts find each other: one directory per World holding the class-level
// instances of the scene's services (cached handles, so a scene change clears them without code
// running), the services that libraries install for the whole run (the popup factories), and the
// "log once" memory of callers that meet a missing implementer.
//
//   IGameManager* gm = IGameManager::Instance();           // by the object "GameManager"
//   IControllerScript* c = IControllerScript::currentController();
//   SetSceneSingleton<IControllerScript>(this);            // a service taking its class-level slot
//   if (!popups) LogMissingOnce("PopupPVPMissionResult", "no side-mode popups: back to the menu");
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>

#include "engine/World.h"
#include "missionapi/Handle.h"

namespace game {

class MissionDirectory final : public engine::EngineSystem {
public:
    explicit MissionDirectory(engine::World&) {}

    // The current World's directory.
    static MissionDirectory& Current();

    // The live pointer kept under a key (null when none was kept or its component is gone).
    void* Get(std::type_index key) const;
    // Keeps `iface` (an interface pointer of `component`) under the key; a null component clears it.
    void Set(std::type_index key, engine::Component* component, void* iface);

    // True the first time it is asked for this key in this World, false afterwards.
    bool FirstTime(std::string_view key);

private:
    struct Slot {
        engine::Ref<engine::Component> component;
        void* iface = nullptr;
    };
    std::unordered_map<std::type_index, Slot> slots_;
    std::unordered_set<std::string> seen_;
};

// ---- class-level instances of scene services

// The slot of I alone, without a search (null when empty or its component is gone).
template <class I>
I* KeptSceneSingleton() {
    return static_cast<I*>(MissionDirectory::Current().Get(typeid(I)));
}

// A service takes its class-level slot (at its creation), or a test puts a double there; null
// empties the slot.
template <class I>
void SetSceneSingleton(I* p) {
    MissionDirectory::Current().Set(typeid(I), ComponentOf(p), static_cast<void*>(p));
}

// The scene's implementer of I: the one in the slot while it lives; otherwise the first active
// component implementing I in the loaded scenes, which then takes the slot; null when none.
template <class I>
I* SceneSingleton() {
    if (I* p = KeptSceneSingleton<I>()) return p;
    I* found = engine::World::Current().FindObjectOfType<I>();
    if (found) SetSceneSingleton<I>(found);
    return found;
}

// The first component implementing I on the active scene object of that name; null when there is
// no such object or it carries no implementation.
template <class I>
I* FindOnObjectNamed(std::string_view objectName) {
    engine::GameObject* go = engine::GameObject::Find(objectName);
    return go ? go->GetComponent<I>() : nullptr;
}

// ---- run-long services (stateless factories installed by the library that implements them)

namespace detail {
template <class I>
struct ServiceKey {};
void* DefaultService(std::type_index key);
void SetDefaultService(std::type_index key, void* p);
}  // namespace detail

// The service of interface I: a double installed for this World while it lives (InstallService),
// else the implementation its library installed for the run (SetDefaultService), else null.
template <class I>
I* Service() {
    if (void* p = MissionDirectory::Current().Get(typeid(detail::ServiceKey<I>))) return static_cast<I*>(p);
    return static_cast<I*>(detail::DefaultService(typeid(I)));
}

// The library that implements I installs its implementation once for the run, from a static
// initialiser; the object must live as long as the program.
template <class I>
void SetDefaultService(I* p) {
    detail::SetDefaultService(typeid(I), static_cast<void*>(p));
}

// A test double (a component implementing I) takes the service over in this World while it lives.
template <class I>
void InstallService(I* p) {
    MissionDirectory::Current().Set(typeid(detail::ServiceKey<I>), ComponentOf(p), static_cast<void*>(p));
}

// ---- missing implementers

// Logs a warning "`what`: `line`" the first time `what` is reported in this World; callers then take
// the fallback their behaviour documents.
void LogMissingOnce(std::string_view what, std::string_view line);

// ---- components of other libraries, added by their registered class name

// Adds the registered component class `className` to the object; null (with one log line per class
// and World) when no library registered a class of that name, or when `go` is null.
engine::Component* AddComponentNamed(engine::GameObject* go, std::string_view className);

// The same, as the interface I of the added component; null when the class does not implement I
// (the added component then stays, and it is logged once).
template <class I>
I* AddComponentByName(engine::GameObject* go, std::string_view className) {
    engine::Component* c = AddComponentNamed(go, className);
    if (!c) return nullptr;
    I* i = dynamic_cast<I*>(c);
    if (!i) LogMissingOnce(className, "the added component does not implement the expected interface");
    return i;
}

}  // namespace game
