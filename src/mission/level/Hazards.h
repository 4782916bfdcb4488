#pragma once
// Hazards: the death volume (DeathBox) that kills the player at a touch and may hurt enemies'
// hit boxes on every physics step, the spreading fire grid (FireController) and the smoke bomb
// that lays a cloud with a death volume in it at intervals (SmokeBombController).
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "missionapi/Handle.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/ILevel.h"

namespace game {

class TavikZone;

class DeathBox : public engine::Behaviour, public IDeathBox {
public:
    engine::Ref<engine::Collider> collider;
    bool isPause = false;
    float DelayTime = 0;
    bool AffectMainPlayer = true;
    bool AffectAI = false;
    bool DestroyWhenHited = false;
    bool BelongToMainPlayer = false;
    std::string DeathMessage;
    bool shouldReloadScene = false;
    engine::Ref<engine::Transform> RebornPosition;
    bool shouldShowInEditor = true;
    engine::Ref<engine::Rigidbody> PhysicBody;
    float MinSpeedToKill = 5;
    bool IsXuyenBatTu = false;
    float Damage = 100;
    engine::Ref<engine::GameObject> Indicator;

    // IDeathBox
    bool IsPause() const override { return isPause; }
    void SetIsPause(bool value) override { isPause = value; }
    void SetIndicator(engine::GameObject* marker) override { Indicator = marker; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    // Enter counts as the first step inside.
    void OnTriggerEnter(engine::Collider* other) override { Touch(other); }
    void OnTriggerStay(engine::Collider* other) override { Touch(other); }
    void OnDestroy() override;

private:
    void Touch(engine::Collider* other);
};

class FireController : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> fireCellPrefab;
    int xSize = 10;
    int zSize = 10;
    float m_CellSize = 2;
    float TimeToExpand = 2;
    float coolDownTime = 0;
    // Row-major by x: cell (x, z) is entry x * zSize + z.
    std::vector<engine::Ref<engine::GameObject>> m_ArrayFireCell;
    std::vector<int> m_ArrayCellValue;
    int ExpandTurn = 0;
    engine::Ref<TavikZone> m_Zone;
    bool CanExpand = true;

    // The cell's value (0 never burnt, 1 or more burning since that step, -1 put out); -2 outside.
    int CellValue(int x, int z) const;
    engine::GameObject* Cell(int x, int z) const;

    void RemoveFireLeftBottom() { RemoveFire(0, 0); }
    void RemoveFireLeftTop() { RemoveFire(0, zSize - 1); }
    void RemoveFireRightBottm() { RemoveFire(xSize - 1, 0); }
    void RemoveFireRightTop() { RemoveFire(xSize - 1, zSize - 1); }
    // Puts out at once the quadrant holding cell (x, z).
    void RemoveFire(int x, int z);
    void RemoveAllFire();
    void RemoveAllFireExceptLastX();
    void RemoveAllFireExceptFirstX();
    void RemoveAllFireExceptLastZ();
    // Stops the spread, puts the cells of the range out one every 0.1 s of game time after 0.7 s,
    // then lets the fire spread again.
    engine::Routine DelayRemoveAllFire(int sx, int sz, int ex, int ez);

    void Start() override;
    void Update() override;

private:
    bool Inside(int x, int z) const { return x >= 0 && z >= 0 && x < xSize && z < zSize && setUp_; }
    void PutOut(int x, int z);
    bool setUp_ = false;
};

class SmokeBombController : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> SmokePrefab;
    float Duration = 0;
    float Cooldown = 0;
    engine::Vector3 Position;
    engine::Vector3 DeathBoxSize;
    float remainCooldownTime = 0;
    Handle<ITargetScript> m_TargetScript;
    engine::Vector3 positionToBomb;

    void Start() override;
    void Update() override;
};

}  // namespace game
