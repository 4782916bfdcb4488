/*
 * Flips groups of objects, colliders, death boxes and mesh renderers for level scripts, and clears
 * ragdolls. The list switches act only when one of their methods is called, while the distance
 * switch polls the main camera in Update. The death box and distance switches work on lists
 * gathered in Start, so children added under them later are not covered. Empty references in a
 * list are skipped, so one missing entry does not stop the rest.
 */
#include "mission/level/Switches.h"

#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "mission/level/Hazards.h"
#include "missionapi/IDamageModel.h"

namespace game {

using namespace engine;

namespace {
void SetAllActive(const std::vector<Ref<GameObject>>& list, bool on) {
    for (const auto& go : list)
        if (go) go->SetActive(on);
}
}  // namespace

void TurnOnOffObject::TurnOn() {
    SetAllActive(listObject, true);
}
void TurnOnOffObject::TurnOff() {
    SetAllActive(listObject, false);
}

void TurnOnOffMultilObject::TurnOnOff() {
    TurnOff();
    TurnOn();
    if (!EventDelegates.empty()) EventDelegates.Execute();
}
void TurnOnOffMultilObject::TurnOff() {
    SetAllActive(TurnOffList, false);
}
void TurnOnOffMultilObject::TurnOn() {
    SetAllActive(TurnOnList, true);
}

void TurnOnOffCollider::TurnOn() {
    for (const auto& c : listCollider)
        if (c) c->SetEnabled(true);
}
void TurnOnOffCollider::TurnOff() {
    for (const auto& c : listCollider)
        if (c) c->SetEnabled(false);
}

// ---- TurnOffDeathBox

void TurnOffDeathBox::Start() {
    // Start can run twice: by hand from EnableDeathBox or DisableDeathBox, then again as the
    // engine's own call. Without the clear, each box would be listed twice.
    m_ListDeathBox.clear();
    // With no root the list stays empty, and both switches do nothing.
    if (!RootTransform) return;
    for (DeathBox* box : RootTransform->gameObject()->GetComponentsInChildren<DeathBox>())
        m_ListDeathBox.emplace_back(box);
}

void TurnOffDeathBox::EnableDeathBox() {
    // The zombie boss may ask before this component's first frame: collect then.
    if (!started()) Start();
    for (const auto& box : m_ListDeathBox)
        if (box) box->SetIsPause(false);
}

void TurnOffDeathBox::DisableDeathBox() {
    if (!started()) Start();
    for (const auto& box : m_ListDeathBox)
        if (box) box->SetIsPause(true);
}

// ---- TurnOnOffBaseOnDistanceWithPlayer

void TurnOnOffBaseOnDistanceWithPlayer::Start() {
    ListRenderer.clear();
    for (MeshRenderer* r : GetComponentsInChildren<MeshRenderer>()) ListRenderer.emplace_back(r);
}

void TurnOnOffBaseOnDistanceWithPlayer::SetVisual(bool val) {
    // Update asks for a state on nearly every frame; this return means the renderers are touched
    // only when the state changes.
    if (val == IsVisualOn) return;
    for (const auto& r : ListRenderer)
        if (r) r->SetEnabled(val);
    IsVisualOn = val;
}

void TurnOnOffBaseOnDistanceWithPlayer::Update() {
    Camera* cam = Camera::main();
    if (!cam) return;
    const float d2 = (transform()->position() - cam->transform()->position()).sqrMagnitude();
    // Squared distances save a square root. The gap between the two limits prevents flicker at the
    // border: with 10 and 8, the meshes hide above 100 and return below 64, so at distance 9 (81)
    // they keep their last state. DistanceTurnOn should stay below DistanceTurnOff to keep that
    // gap.
    if (d2 > DistanceTurnOff * DistanceTurnOff)
        SetVisual(false);
    else if (d2 < DistanceTurnOn * DistanceTurnOn)
        SetVisual(true);
}

// ---- DestroyRagdoll

void DestroyRagdoll::DestroyAllRagdoll() {
    // The loop walks a copy of the child list, so it stays valid even if clearing a body changes
    // the real list.
    for (Transform* child : std::vector<Transform*>(transform()->children()))
        if (auto* health = child->gameObject()->GetComponent<IHealthScript>()) health->DestroyRagdoll();
}

}  // namespace game

using engine::Behaviour;
using namespace game;

TAVIK_REGISTER(TurnOnOffObject, Behaviour) {
    c.Field("listObject", &TurnOnOffObject::listObject);
    c.Method("TurnOn", &TurnOnOffObject::TurnOn);
    c.Method("TurnOff", &TurnOnOffObject::TurnOff);
}

TAVIK_REGISTER(TurnOnOffMultilObject, Behaviour) {
    c.Field("TurnOffList", &TurnOnOffMultilObject::TurnOffList);
    c.Field("TurnOnList", &TurnOnOffMultilObject::TurnOnList);
    c.Field("EventDelegates", &TurnOnOffMultilObject::EventDelegates);
    c.Method("TurnOnOff", &TurnOnOffMultilObject::TurnOnOff);
    c.Method("TurnOff", &TurnOnOffMultilObject::TurnOff);
    c.Method("TurnOn", &TurnOnOffMultilObject::TurnOn);
}

TAVIK_REGISTER(TurnOnOffCollider, Behaviour) {
    c.Field("listCollider", &TurnOnOffCollider::listCollider);
    c.Method("TurnOn", &TurnOnOffCollider::TurnOn);
    c.Method("TurnOff", &TurnOnOffCollider::TurnOff);
}

// m_ListDeathBox is not registered, because Start rebuilds it from RootTransform.
TAVIK_REGISTER(TurnOffDeathBox, Behaviour) {
    c.Field("RootTransform", &TurnOffDeathBox::RootTransform);
    c.Method("EnableDeathBox", &TurnOffDeathBox::EnableDeathBox);
    c.Method("DisableDeathBox", &TurnOffDeathBox::DisableDeathBox);
}

TAVIK_REGISTER(TurnOnOffBaseOnDistanceWithPlayer, Behaviour) {
    c.Field("DistanceTurnOff", &TurnOnOffBaseOnDistanceWithPlayer::DistanceTurnOff);
    c.Field("DistanceTurnOn", &TurnOnOffBaseOnDistanceWithPlayer::DistanceTurnOn);
    c.Method("SetVisual", &TurnOnOffBaseOnDistanceWithPlayer::SetVisual);
}

TAVIK_REGISTER(DestroyRagdoll, Behaviour) {
    c.Method("DestroyAllRagdoll", &DestroyRagdoll::DestroyAllRagdoll);
}
