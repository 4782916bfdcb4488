#pragma once
// The basic level volumes and event lists: the box that reacts to the player (TriggerBox), the
// pausable delayed event list (TavikEventTrigger), the zone that shows its contents only while the
// player is inside (TavikZone) and the collider switch (ColliderController). Volumes react to the
// player's own collider alone; delays are game time.
#include <vector>

#include "engine/Events.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace game {

class TriggerBox : public engine::Behaviour {
public:
    bool TriggerOnce = true;
    float Delay = 0;
    engine::CallbackList OnTriggerEnterEvent;
    engine::CallbackList OnTriggerExitEvent;
    bool _triggerEnter = false;
    bool _triggerExit = false;
    engine::Ref<engine::BoxCollider> mCollider;

    void SetEnable();
    void SetDisable();
    // Waits `delay` seconds of game time, then runs the list (when there is one).
    static engine::Routine ExcueEvent(float delay, engine::CallbackList* triggerEvents);

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};

class TavikEventTrigger : public engine::Behaviour {
public:
    bool IsPause = false;
    float DelayTime = 0;
    engine::CallbackList EventTriggerList;

    // Clears the pause and runs the list after DelayTime (every call its own delayed run).
    void TriggerEvent();
    void Unpause() { IsPause = false; }

    void Start() override;
};

class TavikZone : public engine::Behaviour {
public:
    bool IsDisableWhenLeave = true;
    bool IsStartZone = false;
    std::vector<engine::Ref<engine::MeshRenderer>> ListMesh;
    std::vector<engine::Ref<engine::ParticleSystem>> ListParticle;
    bool m_IsVisible = false;
    int ColliderCount = 0;

    bool IsVisible() const { return m_IsVisible; }
    void SetAllRendererStatus(bool status);
    // Collects the renderers and effects anew when asked (or when a list is empty), then hides
    // everything unless this is a start zone.
    void GetAllRenderer(bool forceRefresh);

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};

class ColliderController : public engine::Behaviour {
public:
    void EnableCollider();
    void DisableCollider();
};

}  // namespace game
