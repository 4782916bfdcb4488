#pragma once
// A thrown item in flight: a prop the player throws, a gun thrown away, or an object an enemy
// throws at the player (launched toward a point with SetTarget). On a contact at 2 units per
// second or more it hurts or stuns an enemy (player throws) or hits the player (enemy throws), and
// breaks what it carries. It goes at the end of its life, at its first contact after 1.5 seconds,
// or 1 second after it hit an enemy; an immortal item only loses this component, after its life.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/PhysicsTypes.h"
#include "missionapi/IWeapons.h"

namespace game {

class ThrowingItem : public engine::Behaviour, public IThrowingItem {
public:
    // The shortest flight an enemy throw is computed with (a target at the same height difference
    // as its distance, or no gravity, would give none).
    static constexpr float kMinFlightTime = 0.1f;
    // Contacts of an item slower than this do nothing.
    static constexpr float kMinHitSpeed = 2.0f;

    bool mIsImmotal = false;  // "isImmotal"
    float mLifeTimer = 4;     // "LifeTimer"
    float PassTimer = 0;
    engine::Vector3 target;
    bool hasTarget = false;
    bool IsAIThrow = false;

    // ---- IThrowingItem
    float LifeTimer() const override { return mLifeTimer; }
    void SetLifeTimer(float seconds) override { mLifeTimer = seconds; }
    bool isImmotal() const override { return mIsImmotal; }
    void SetIsImmotal(bool value) override { mIsImmotal = value; }
    void SetAIThrow(bool isAI) override { IsAIThrow = isAI; }
    void SetTarget(engine::Vector3 point) override;

    // The launch toward `target` (an enemy throw) and the tumble; without a target only the tumble.
    void Go();
    // A player-thrown item on an enemy's hit box.
    void OnHitEnemy(IHitBox* hitbox, const engine::ContactPoint& contact);
    // The flight time of an enemy throw over horizontal distance d, height difference dy, under the
    // vertical gravity g (negative); never below kMinFlightTime.
    static float FlightTime(float d, float dy, float g);

    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& c) override;

private:
    float lastSpeed_ = 0;  // the body's speed going into the latest physics step
};

}  // namespace game
