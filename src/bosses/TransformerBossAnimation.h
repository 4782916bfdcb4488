#pragma once
// The transformer boss's body: its animator's side steps, hatches, hand animations and
// phase-change move, and, after each frame's animation, the turning of the upper body, the right
// arm and the gun barrels toward the player (and the laser net's beams moved with the body).
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Animator;
}

namespace game {

class TransformerSkillBomXang;

class TransformerBossAnimation : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    float MoveTimeCycleMin = 15;
    float MoveTimeCycleMax = 30;
    float _MoveTime = 15;
    int _CurrentSide = 0;  // -1 after a step to the left, +1 to the right, 0 in the middle
    engine::Ref<engine::Transform> UpperBody;
    engine::Ref<engine::Transform> RighHand;
    engine::Ref<engine::Transform> MainBody;
    engine::Ref<engine::Transform> _MainPlayerTransform;
    engine::Ref<TransformerSkillBomXang> LuoiLaser;
    engine::Quaternion _OriginRighHand;
    bool _ManualRotateRightHand = false;
    float _RerturnOriginTime = 0;
    float StartRotateRightHandTime = -1;
    engine::Quaternion LastRightHandQuat;
    std::vector<engine::Ref<engine::Transform>> List6NongGun;
    int _CurrentRequestCount = 0;  // open requests not closed yet; never below 0

    void WalkL();
    void WalkR();
    void WalkLBack();
    void WalkRBack();
    void FireR();
    void FireL();
    // After `delay` seconds: the trigger "FireL".
    engine::Routine ReloadAnimLeftHand(float delay);
    // The right arm aims at the player; off: it returns to rest over one second.
    void AnimateRightHand(bool on);
    void ChangePhase();
    // The hatches open on the first request and close when the last open one is closed; a close
    // without an open request is ignored.
    void RequestOpen();
    void RequestClose();
    void AddRotate6NongGun(engine::Transform* gun);
    void RemoveRotate6NongGun(engine::Transform* gun);

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void Trigger(int hash);
    engine::Transform* Player();
    void TurnUpperBody(const engine::Vector3& player);
    void TurnRightHand(const engine::Vector3& player, float dt);

    int hWalkL_ = 0, hWalkLBack_ = 0, hWalkR_ = 0, hWalkRBack_ = 0, hFireL_ = 0, hFireR_ = 0, hChangePhase_ = 0,
        hOpen_ = 0, hClose_ = 0;
};

}  // namespace game
