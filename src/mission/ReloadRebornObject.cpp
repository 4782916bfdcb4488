/*
 * Carries a reborn pose and battle points over one scene load and hands them to the player of the
 * new scene. Awake notes the current scene's handle; Update then waits for a different handle,
 * then for a player, and acts once.
 */
#include "mission/ReloadRebornObject.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Serialize.h"
#include "engine/World.h"
#include "foundation/UlqDebug.h"
#include "missionapi/IMission.h"
#include "missionapi/IPlayer.h"

namespace game {

using namespace engine;

namespace {
int ActiveSceneHandle() {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->handle() : 0;
}
}  // namespace

void ReloadRebornObject::Awake() {
    // At once: the reload follows in the same frame, before this object's first frame.
    DontDestroyOnLoad(gameObject());
    bornInScene_ = ActiveSceneHandle();
}

void ReloadRebornObject::Update() {
    if (isRebornAlready_) return;
    const int scene = ActiveSceneHandle();
    if (scene == bornInScene_) return;  // the reload has not happened yet
    // The first new scene becomes the only valid target. Made in scene 3 and first seen in 4, it
    // acts in 4 and gives up in 5.
    if (targetScene_ == 0) targetScene_ = scene;
    if (scene != targetScene_) {
        UlqDebug::LogWarning(
            "ReloadReborn: another scene was loaded before the player came back; the revive is dropped");
        Destroy(gameObject());
        return;
    }
    IGameManager* gm = IGameManager::Instance();
    // With a game manager only its player counts, so a null there means waiting for a later frame.
    ITavikFPSController* player = gm ? gm->MainPlayer() : FindMainPlayer();
    if (!player) return;  // the new player is not there yet
    isRebornAlready_ = true;
    player->RebornWithPosition(RebornPosition, RebornRotation, bPoint_);
    Destroy(gameObject());
}

}  // namespace game

using engine::Behaviour;
using game::ReloadRebornObject;

TAVIK_REGISTER(ReloadRebornObject, Behaviour) {
    c.Field("RebornPosition", &ReloadRebornObject::RebornPosition);
    c.Field("RebornRotation", &ReloadRebornObject::RebornRotation);
    c.Property("BPoint", &ReloadRebornObject::BPoint, &ReloadRebornObject::SetBPoint);
}
