#pragma once
// The carrier of a revive that reloads the scene: made by the mission manager on an object named
// "ReloadReborn" just before the reload, it survives that one load, waits in the reloaded scene
// for the new player, places it at the reborn pose with the battle points earned before the death
// (RebornWithPosition) and removes itself. It never acts in the scene it was made in, and a second
// scene load before it acted (the player left for the menu, say) removes it without acting, so it
// never reaches a later mission.
#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

class ITavikFPSController;

class ReloadRebornObject : public engine::Behaviour {
public:
    engine::Vector3 RebornPosition;
    engine::Quaternion RebornRotation = engine::Quaternion::identity;

    int BPoint() const { return bPoint_; }
    void SetBPoint(int value) { bPoint_ = value; }
    void SetRebornPositionAndRotation(const engine::Vector3& position, const engine::Quaternion& rotation) {
        RebornPosition = position;
        RebornRotation = rotation;
    }
    bool isRebornAlready() const { return isRebornAlready_; }

    void Awake() override;
    void Update() override;

private:
    int bPoint_ = 0;
    bool isRebornAlready_ = false;
    int bornInScene_ = 0;  // handle of the scene it was made in
    int targetScene_ = 0;  // handle of the scene loaded after it (0: not yet)
};

}  // namespace game
