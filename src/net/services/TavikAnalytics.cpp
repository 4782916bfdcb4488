/*
 * Finds or builds the one analytics object and forwards named events to the platform's service.
 * Instance caches what it finds in the World's slot, Awake opens the gate, and TavikTrackingEvent
 * drops an event silently while the gate is closed or no service exists.
 */
#include "net/services/TavikAnalytics.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/World.h"
#include "foundation/KeptAlive.h"
#include "platform/Services.h"

using namespace engine;

namespace game {

TavikAnalytics* TavikAnalytics::Instance() {
    if (!World::HasCurrent()) return nullptr;
    auto& slot = World::Current().Singleton<TavikAnalytics>();
    if (TavikAnalytics* a = slot.get()) return a;
    if (GameObject* go = GameObject::Find(kObjectName)) {
        if (auto* a = go->GetComponent<TavikAnalytics>()) {
            // Cached so that later calls skip the search by name.
            slot = a;
            return a;
        }
    }
    GameObject* proto = Resources::Load<GameObject>(kTemplate);
    if (!proto) {
        Log::Warn("TavikAnalytics: template {} is missing", kTemplate);
        return nullptr;
    }
    GameObject* go = Instantiate(proto);
    auto* a = go ? go->GetComponent<TavikAnalytics>() : nullptr;
    if (!a) {
        Log::Warn("TavikAnalytics: template {} has no TavikAnalytics", kTemplate);
        return nullptr;
    }
    slot = a;
    return a;
}

void TavikAnalytics::Awake() {
    if (!KeepAlive(this)) {
        // A copy returns with the flag set, so its events are dropped even if `available` is true
        // on it.
        duplicate_ = true;
        return;
    }
    available = true;
}

void TavikAnalytics::OnApplicationPause(bool paused) {
    // A return to the game opens the gate again; a pause does not close it.
    if (!paused) available = true;
}

void TavikAnalytics::TavikTrackingEvent(const std::string& eventName,
                                        const platform::AnalyticsParams& parameters) {
    // The World is checked before Services::Current() is asked for the analytics service.
    if (!available || duplicate_ || !World::HasCurrent()) return;
    platform::Analytics* service = platform::Services::Current().analytics.get();
    if (!service) return;
    if (!parameters.empty())
        service->LogEvent(eventName, parameters);
    else
        service->LogEvent(eventName);
}

}  // namespace game

using engine::Behaviour;
using game::TavikAnalytics;
TAVIK_REGISTER(TavikAnalytics, Behaviour) {
    c.Field("available", &TavikAnalytics::available);
}
