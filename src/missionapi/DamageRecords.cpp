/*
 * Turns hits, stuns and melee notices into engine messages sent by name to the struck object, and
 * registers the dismemberment component's fields. The senders differ only in message name and in
 * the type they put into the `std::any`; one helper does the sending.
 */
#include "missionapi/DamageRecords.h"

#include <any>

#include "engine/Serialize.h"
#include "engine/render/Asset.h"
#include "missionapi/IDamageModel.h"
#include "missionapi/MissionNames.h"

namespace game {

namespace {
void Send(engine::GameObject* target, const char* method, const std::any& arg) {
    // Null targets are dropped here, so the senders above the engine call need no check of their
    // own.
    if (target) target->SendMessage(method, arg, engine::SendMessageOptions::DontRequireReceiver);
}
}  // namespace

void SendDamage(engine::GameObject* target, float damage) { Send(target, names::kMsgDamage, damage); }
// The address makes the `std::any` hold a `BulletInfo*`; passing `info` itself would copy the
// record and lose what receivers write.
void SendDamage(engine::GameObject* target, BulletInfo& info) { Send(target, names::kMsgDamage, &info); }
void SendDamage(engine::GameObject* target, ExplosionInfo& info) { Send(target, names::kMsgDamage, &info); }
void SendStunAI(engine::GameObject* target, float seconds) { Send(target, names::kMsgStunAI, seconds); }
void SendUpdateObjectMelee(engine::GameObject* victim, IBaseScript* attacker) {
    Send(victim, names::kMsgUpdateObjectMelee, attacker);
}

bool DismembermentScript::IsVisibleLastFrame() const { return myRenderer && myRenderer->isVisible(); }

TAVIK_REGISTER(DismembermentScript, engine::Behaviour) {
    c.Field("isEnabled", &DismembermentScript::isEnabled);
    c.Field("myHitBox", &DismembermentScript::myHitBox);
    c.Field("damageMinimum", &DismembermentScript::damageMinimum);
    c.Field("materialSet", &DismembermentScript::materialSet);
    c.Field("effect", &DismembermentScript::effect);
    c.Field("myRenderer", &DismembermentScript::myRenderer);
    c.Field("effectSpawn", &DismembermentScript::effectSpawn);
    c.Field("shouldParentEffectToSpawn", &DismembermentScript::shouldParentEffectToSpawn);
}

}  // namespace game
