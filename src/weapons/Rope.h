#pragma once
// A zip line placed in a level: the visible rope between its two visual points and the ride's
// points (start, end and the sag point). While a ride is in progress the rope's far end follows the
// player's rope hand (the joint "jnt_rope_").
#include "engine/Component.h"
#include "engine/Events.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/render/Material.h"
#include "missionapi/IWeapons.h"
#include "weapons/RopeTube.h"

namespace game {

class Rope : public engine::Behaviour, public IRope {
public:
    static constexpr const char* kRopeJoint = "jnt_rope_";

    engine::Ref<engine::GameObject> StartVisualPoint;
    engine::Ref<engine::Transform> EndVisualPoint;
    engine::Ref<engine::Material> RopeMaterial;
    engine::Ref<engine::Transform> JoinPoint, StartPoint, EndPoint;
    float TimeToRope = 5;
    float TurnLeftRightSpeed = 10;
    float MaxAngle = 5;
    engine::CallbackList onStartRopeTrigger;
    engine::Ref<engine::GameObject> HookObj;
    bool IsRoping = false;
    int RopeSegmentSides = 10;
    int TotalLinks = 1;
    float RopeDiameter = 0.1f;
    float RopeDiameterScaleX = 1, RopeDiameterScaleY = 1;
    float RopeTextureTileMeters = 2;
    float TotalRopeLength = 0;
    engine::Ref<engine::Mesh> RopeMesh;
    engine::Ref<engine::Transform> MainPlayerRopeJoint;

    // The ride begins: its callbacks, the hook prop hidden, a thinner rope.
    void StartRope();
    void GenerateMesh();
    // Refreshes the tube at once.
    void UpdateMesh();
    RopeTubeShape Shape() const;

    void Start() override { GenerateMesh(); }
    void LateUpdate() override;
};

}  // namespace game
