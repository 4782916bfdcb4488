#pragma once
// The grappling hook's line, on the hook hand: a tube from a point of the hand to an end that
// travels out at speedHook, to the point the player's ray hit (aimed shot) or, after a miss, along
// the aim until a distance from the camera, where the hook fails with a message (free shot).
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Mesh.h"
#include "engine/Routine.h"
#include "engine/render/Material.h"
#include "missionapi/IWeapons.h"
#include "weapons/RopeTube.h"

namespace game {

class DrawHooker : public engine::Behaviour, public IDrawHooker {
public:
    engine::Vector3 mTargetPoint;  // "TargetPoint"
    bool mIsMoving = false;        // "IsMoving"
    bool mHookDone = false;        // "HookDone"
    float speedHook = 150;
    bool m_StopVisual = false;
    int RopeSegmentSides = 10;
    int TotalLinks = 1;  // one straight link: the only shape the tube has
    float RopeDiameter = 0.07f;
    float RopeDiameterScaleX = 1, RopeDiameterScaleY = 1;
    float RopeTextureTileMeters = 4;
    float TotalRopeLength = 0;
    engine::Ref<engine::Mesh> RopeMesh;
    engine::Ref<engine::GameObject> StartVisualPoint;
    engine::Ref<engine::Transform> EndVisualPoint;
    engine::Ref<engine::Material> RopeMaterial;
    bool NeedUpdateMesh = false;

    // ---- IDrawHooker
    engine::Vector3 TargetPoint() const override { return mTargetPoint; }
    void SetTargetPoint(engine::Vector3 point) override { mTargetPoint = point; }
    engine::Routine ShootHooker(engine::Vector3 target, float maxDistance) override;
    bool HookDone() const override { return mHookDone; }
    void SetHookDone(bool value) override { mHookDone = value; }
    void RemoveHookLine() override;
    bool IsMoving() const override { return mIsMoving; }
    void SetIsMoving(bool value) override { mIsMoving = value; }

    void GenerateMesh();
    void UpdateMesh() { NeedUpdateMesh = true; }
    void LateUpdateMesh();
    void StopHookVisual();
    RopeTubeShape Shape() const;

    void LateUpdate() override;
};

}  // namespace game
