#pragma once
// Moving scenery and the boxes that carry the player along with it. Movers: straight ahead after a
// delay (MoveableEntity), along one axis between two markers, stopping or bouncing
// (MoveableObject, and SpecialMoveableObject on every other frame), and endless trains
// (TrainManager). Carriers: MainMaSatBox on a moving platform or conveyor, DynamicMaSatBox on an
// object that drifts and spins; they hand the player a carried step (UpdateSubMove) and never
// move the player's object themselves.
#include <vector>

#include "engine/AutoMoveAndRotate.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/physics/BoxCollider.h"
#include "missionapi/Handle.h"
#include "missionapi/IPlayer.h"

namespace game {

class MoveableEntity : public engine::Behaviour {
public:
    bool isPause = false;
    float speed = 0.4f;
    float Delay = 0;

    void Pause() { isPause = true; }
    void UnPause() { isPause = false; }
    void Update() override;
};

class MoveableObject : public engine::Behaviour {
public:
    bool isPause = false;
    engine::Vector3 moveDir{0, 0, 1};
    float speed = 0.4f;
    bool reverseDirection = false;
    engine::Ref<engine::Transform> startPoint;
    engine::Ref<engine::Transform> endPoint;
    bool x = true;
    bool y = false;
    bool z = false;
    float reverseTimer = 0;

    void Pause() { isPause = true; }
    void UnPause() { isPause = false; }
    // One frame of motion of `dt` seconds.
    void Step(float dt);

    void Start() override;
    void Update() override;

private:
    int Axis() const { return x ? 0 : (y ? 1 : 2); }
};

class SpecialMoveableObject : public MoveableObject {
public:
    bool IsChan = true;
    void Update() override;
};

class TrainManager : public engine::Behaviour {
public:
    int numberOfCarriages = 8;
    float lenghtOfCarriage = 9;
    float speed = 10;
    engine::Vector3 direction{0, 0, 1};
    engine::Vector3 startPosition;
    engine::Ref<engine::Transform> startPoint;
    engine::Ref<engine::Transform> resetPoint;
    std::vector<engine::Ref<engine::Transform>> listCarriage;  // tail first, head last
    engine::Ref<engine::GameObject> CarriagePrefab;
    bool IsPaused = false;

    void Init();
    void UnPause();

    void Start() override;
    void Update() override;

private:
    // 2 when the train runs along z, 0 along x, -1 along neither.
    int Axis() const;
};

class MainMaSatBox : public engine::Behaviour {
public:
    engine::Ref<engine::BoxCollider> mCollider;
    float speed = -3;
    bool CalculateSpeed = false;
    engine::Vector3 CalculateVel;
    float CaluclateDeltaTime = 0;
    int frame = 0;
    engine::Vector3 PreviousLocalPos;
    engine::Matrix4x4 PreviousMatrix = engine::Matrix4x4::identity;
    bool IsHaveMainPlayerIn = false;

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override { Stay(other); }
    void OnTriggerStay(engine::Collider* other) override { Stay(other); }
    void OnTriggerExit(engine::Collider* other) override;
    void LateUpdate() override;

private:
    void Stay(engine::Collider* other);
    Handle<ITavikFPSController> player_;
};

class DynamicMaSatBox : public engine::Behaviour {
public:
    engine::Ref<engine::BoxCollider> mCollider;
    engine::Ref<engine::AutoMoveAndRotate> mMoveRoot;

    // The carried step of a player at `playerPosition` over `dt` seconds.
    engine::Vector3 CarriedStep(const engine::Vector3& playerPosition, float dt) const;

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override { Stay(other); }
    void OnTriggerStay(engine::Collider* other) override { Stay(other); }
    void OnTriggerExit(engine::Collider* other) override;

private:
    void Stay(engine::Collider* other);
};

}  // namespace game
