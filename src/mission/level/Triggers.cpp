/*
 * Turns the player's entering and leaving of volumes into runs of callback lists, or into showing
 * and hiding scenery. Physics calls the enter and exit handlers, which drop colliders that aren't
 * the player's, update a flag or count, and then start a delayed list run or switch the collected
 * renderers. Start clears a box's flags, gathers a zone's contents or runs an unpaused list at
 * once. The registrations at the end bind names to the designer's fields and to the methods.
 */
#include "mission/level/Triggers.h"

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/physics/Collider.h"
#include "mission/level/LevelScript.h"
#include "missionapi/MissionNames.h"

namespace game {

using namespace engine;

// ---- TriggerBox

void TriggerBox::Awake() {
    // A collider placed by the designer keeps its size; one is added when there is none, so the
    // box can always sense contacts.
    mCollider = GetComponent<BoxCollider>();
    if (!mCollider) mCollider = gameObject()->AddComponent<BoxCollider>();
    mCollider->isTrigger = true;
    level::PutOnLayer(gameObject(), names::kLayerTransparentFX);
}

void TriggerBox::Start() {
    _triggerEnter = false;
    _triggerExit = false;
}

void TriggerBox::SetEnable() {
    gameObject()->SetActive(true);
}
void TriggerBox::SetDisable() {
    gameObject()->SetActive(false);
}

Routine TriggerBox::ExcueEvent(float delay, CallbackList* triggerEvents) {
    return level::RunListAfter(delay, triggerEvents);
}

void TriggerBox::OnTriggerEnter(Collider* other) {
    if (TriggerOnce && _triggerEnter) return;
    if (!level::PlayerOnCollider(other)) return;
    // Set after the player test, so other colliders don't use up the single run, and before the
    // delay, so a second entry during the wait can't start another.
    _triggerEnter = true;
    StartCoroutine(ExcueEvent(Delay, &OnTriggerEnterEvent));
}

void TriggerBox::OnTriggerExit(Collider* other) {
    // Leaving has its own flag: with TriggerOnce the box can still run each of its two lists once.
    if (TriggerOnce && _triggerExit) return;
    if (!level::PlayerOnCollider(other)) return;
    _triggerExit = true;
    StartCoroutine(ExcueEvent(Delay, &OnTriggerExitEvent));
}

// ---- TavikEventTrigger

void TavikEventTrigger::Start() {
    // This run ignores DelayTime, which applies to TriggerEvent alone.
    if (!IsPause && !EventTriggerList.empty()) EventTriggerList.Execute();
}

void TavikEventTrigger::TriggerEvent() {
    IsPause = false;
    if (EventTriggerList.empty()) return;
    StartCoroutine(level::RunListAfter(DelayTime, &EventTriggerList));
}

// ---- TavikZone

void TavikZone::Start() {
    level::PutOnLayer(gameObject(), names::kLayerTransparentFX);
    // Passing false keeps lists the designer has filled; an empty one is filled from the children.
    GetAllRenderer(false);
}

void TavikZone::SetAllRendererStatus(bool status) {
    m_IsVisible = status;
    for (auto& r : ListMesh)
        if (r) r->SetEnabled(status);
    for (auto& p : ListParticle)
        if (p) p->gameObject()->SetActive(status);
}

void TavikZone::GetAllRenderer(bool forceRefresh) {
    if (forceRefresh || ListMesh.empty()) {
        ListMesh.clear();
        for (MeshRenderer* r : GetComponentsInChildren<MeshRenderer>()) ListMesh.emplace_back(r);
    }
    if (forceRefresh || ListParticle.empty()) {
        ListParticle.clear();
        // The zone's own object is the volume: hiding it would end the zone's sensing for good.
        for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>())
            if (p->gameObject() != gameObject()) ListParticle.emplace_back(p);
    }
    // A start zone's contents stay as the scene has them until the player's first contact.
    if (!IsStartZone) SetAllRendererStatus(false);
}

void TavikZone::OnTriggerEnter(Collider* other) {
    if (!level::PlayerOnCollider(other)) return;
    // Counts the player's colliders inside: with two, the first shows the contents, and they are
    // hidden when the count falls from 2 through 1 to 0.
    if (ColliderCount == 0) SetAllRendererStatus(true);
    ++ColliderCount;
}

void TavikZone::OnTriggerExit(Collider* other) {
    if (!IsDisableWhenLeave || !level::PlayerOnCollider(other)) return;
    --ColliderCount;
    // An exit without a counted entry would give -1, and the next entry would then miss the test
    // for 0 and show nothing.
    if (ColliderCount <= 0) {
        ColliderCount = 0;
        SetAllRendererStatus(false);
    }
}

// ---- ColliderController

void ColliderController::EnableCollider() {
    if (auto* c = GetComponent<Collider>()) c->SetEnabled(true);
}

void ColliderController::DisableCollider() {
    if (auto* c = GetComponent<Collider>()) c->SetEnabled(false);
}

}  // namespace game

using engine::Behaviour;
using namespace game;

TAVIK_REGISTER(TriggerBox, Behaviour) {
    c.Field("TriggerOnce", &TriggerBox::TriggerOnce);
    c.Field("Delay", &TriggerBox::Delay);
    c.Field("OnTriggerEnterEvent", &TriggerBox::OnTriggerEnterEvent);
    c.Field("OnTriggerExitEvent", &TriggerBox::OnTriggerExitEvent);
    c.Method("SetEnable", &TriggerBox::SetEnable);
    c.Method("SetDisable", &TriggerBox::SetDisable);
}

TAVIK_REGISTER(TavikEventTrigger, Behaviour) {
    c.Field("IsPause", &TavikEventTrigger::IsPause);
    c.Field("DelayTime", &TavikEventTrigger::DelayTime);
    c.Field("EventTriggerList", &TavikEventTrigger::EventTriggerList);
    c.Method("TriggerEvent", &TavikEventTrigger::TriggerEvent);
    c.Method("Unpause", &TavikEventTrigger::Unpause);
}

// m_IsVisible and ColliderCount are left out because they are running state.
TAVIK_REGISTER(TavikZone, Behaviour) {
    c.Field("IsDisableWhenLeave", &TavikZone::IsDisableWhenLeave);
    c.Field("IsStartZone", &TavikZone::IsStartZone);
    c.Field("ListMesh", &TavikZone::ListMesh);
    c.Field("ListParticle", &TavikZone::ListParticle);
    c.Method("SetAllRendererStatus", &TavikZone::SetAllRendererStatus);
    c.Method("GetAllRenderer", &TavikZone::GetAllRenderer);
}

TAVIK_REGISTER(ColliderController, Behaviour) {
    c.Method("EnableCollider", &ColliderController::EnableCollider);
    c.Method("DisableCollider", &ColliderController::DisableCollider);
}
