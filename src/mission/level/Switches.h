#pragma once
// Switches that level scripts call: objects and colliders on and off, the death volumes under a
// root paused and resumed, ragdolls cleared; and the meshes that hide when the camera is far.
#include <vector>

#include "engine/Events.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "missionapi/Handle.h"
#include "missionapi/ILevel.h"

namespace game {

class TurnOnOffObject : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> listObject;
    void TurnOn();
    void TurnOff();
};

class TurnOnOffMultilObject : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> TurnOffList;
    std::vector<engine::Ref<engine::GameObject>> TurnOnList;
    engine::CallbackList EventDelegates;
    // Off first, then on (an object in both lists ends active), then the event list.
    void TurnOnOff();
    void TurnOff();
    void TurnOn();
};

class TurnOnOffCollider : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Collider>> listCollider;
    void TurnOn();
    void TurnOff();
};

class DeathBox;

class TurnOffDeathBox : public engine::Behaviour, public ITurnOffDeathBox {
public:
    engine::Ref<engine::Transform> RootTransform;
    std::vector<engine::Ref<DeathBox>> m_ListDeathBox;

    void EnableDeathBox() override;
    void DisableDeathBox() override;

    void Start() override;
};

class TurnOnOffBaseOnDistanceWithPlayer : public engine::Behaviour {
public:
    float DistanceTurnOff = 10;
    float DistanceTurnOn = 8;
    std::vector<engine::Ref<engine::MeshRenderer>> ListRenderer;
    bool IsVisualOn = true;

    void SetVisual(bool val);

    void Start() override;
    void Update() override;
};

class DestroyRagdoll : public engine::Behaviour {
public:
    // Every direct child carrying a health, dead or alive, clears its body.
    void DestroyAllRagdoll();
};

}  // namespace game
