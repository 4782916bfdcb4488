/*
 * Three hazards, each run by a countdown in Update. DeathBox finds its own collider, keeps it off
 * until the delay has run out, and sends enter and stay contacts through one check that may kill,
 * damage or destroy. FireController keeps cell values and cell objects in parallel arrays: fire
 * starts on the rim, a turn counter marks the cells that spread next, and the removal calls write
 * to the same arrays. SmokeBombController builds a DeathBox at run time, so it must add a collider
 * first.
 */
#include "mission/level/Hazards.h"

#include <cmath>

#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "foundation/SceneHelpers.h"
#include "foundation/UlqDebug.h"
#include "mission/level/LevelScript.h"
#include "mission/level/Triggers.h"
#include "missionapi/DamageRecords.h"
#include "missionapi/IPlayer.h"
#include "missionapi/MissionNames.h"

namespace game {

using namespace engine;

// ---- DeathBox

void DeathBox::Awake() {
    if (auto* box = GetComponent<BoxCollider>())
        collider = box;
    else if (auto* sphere = GetComponent<SphereCollider>())
        collider = sphere;
    if (collider) {
        collider->isTrigger = true;
    } else {
        UlqDebug::LogError("DeathBox on '" + gameObject()->name() +
                           "' has neither a box nor a sphere collider");
    }
    level::PutOnLayer(gameObject(), names::kLayerTransparentFX);
}

// Relies on Awake having found the collider. Only a delay still to run switches it off, so
// enabling the object again later does not start a new delay.
void DeathBox::OnEnable() {
    if (DelayTime > 0 && collider) collider->SetEnabled(false);
}

void DeathBox::Update() {
    if (!collider) return;
    DelayTime -= Time::deltaTime();
    // DelayTime goes on falling below zero, so after the delay a collider switched off elsewhere
    // comes back on at the next update; isPause is what holds the volume.
    if (DelayTime <= 0 && !collider->enabled()) collider->SetEnabled(true);
}

void DeathBox::Touch(Collider* other) {
    if (isPause || !other || !other->gameObject()) return;
    // Without a PhysicBody there is no speed test. With one, at the default MinSpeedToKill of 5, a
    // speed of 4.9 is ignored and exactly 5 goes through.
    if (PhysicBody && PhysicBody->velocity().magnitude() < MinSpeedToKill) return;
    GameObject* go = other->gameObject();
    if (AffectMainPlayer) {
        if (ITavikFPSController* player = go->GetComponent<ITavikFPSController>()) {
            // Without a rebirth point the reload flag is passed as false, whatever
            // shouldReloadScene holds.
            Transform* reborn = RebornPosition.get();
            StartCoroutine(player->MainPlayerDieByDeathBox(DeathMessage, reborn,
                                                           reborn ? shouldReloadScene : false, IsXuyenBatTu));
        }
    }
    if (AffectAI) {
        if (IHitBox* box = go->GetComponent<IHitBox>()) {
            if (BelongToMainPlayer)
                box->Damage(DamageInfo(Damage, names::kPlayerTeam, DamageType::VEHICLE, gameObject(), false));
            else
                box->Damage(Damage);
        }
    }
    // Applies to whatever passed the checks at the top, even if it is neither player nor hit box;
    // an object with this one's own tag does not use it up.
    if (DestroyWhenHited && go->tag() != gameObject()->tag()) engine::Destroy(gameObject());
}

void DeathBox::OnDestroy() {
    if (Indicator) engine::Destroy(Indicator.get());
}

// ---- FireController

int FireController::CellValue(int x, int z) const {
    // With zSize 10, cell (2, 3) is entry 23. Before Start the answer is -2 everywhere, because
    // Inside also needs setUp_.
    return Inside(x, z) ? m_ArrayCellValue[static_cast<std::size_t>(x * zSize + z)] : -2;
}

GameObject* FireController::Cell(int x, int z) const {
    return Inside(x, z) ? m_ArrayFireCell[static_cast<std::size_t>(x * zSize + z)].get() : nullptr;
}

void FireController::Start() {
    coolDownTime = TimeToExpand;
    if (xSize < 0 || zSize < 0) {
        UlqDebug::LogWarning("FireController: a grid of negative size has no cells");
        // Clamped before the product below: a negative size cast to size_t would ask for an
        // enormous array.
        xSize = std::max(xSize, 0);
        zSize = std::max(zSize, 0);
    }
    const std::size_t n = static_cast<std::size_t>(xSize) * static_cast<std::size_t>(zSize);
    m_ArrayFireCell.assign(n, {});
    m_ArrayCellValue.assign(n, 0);
    setUp_ = true;
    if (!fireCellPrefab) UlqDebug::LogWarning("FireController: no cell template; the grid burns unseen");
    const float c = m_CellSize;
    for (int x = 0; x < xSize; ++x) {
        for (int z = 0; z < zSize; ++z) {
            const bool border = x == 0 || z == 0 || x == xSize - 1 || z == zSize - 1;
            const std::size_t i = static_cast<std::size_t>(x * zSize + z);
            m_ArrayCellValue[i] = border ? 1 : 0;
            if (!fireCellPrefab) continue;
            GameObject* cell = Instantiate(fireCellPrefab.get(), transform());
            // xSize / 2 is a whole-number division: ten cells of size 2 run from -10 to 8, five
            // from -4 to 4, so only an odd count is centred on this object.
            cell->transform()->SetLocalPosition(
                Vector3(static_cast<float>(x) * c - c * static_cast<float>(xSize / 2), 0,
                        static_cast<float>(z) * c - c * static_cast<float>(zSize / 2)));
            cell->SetActive(border);
            m_ArrayFireCell[i] = cell;
        }
    }
    ExpandTurn = 1;
    if (Transform* parent = transform()->parent())
        if (auto* zone = parent->gameObject()->GetComponent<TavikZone>()) {
            m_Zone = zone;
            zone->GetAllRenderer(true);
        }
}

void FireController::Update() {
    // coolDownTime stands still here too, so a hidden or halted fire resumes where it left off.
    if ((m_Zone && !m_Zone->IsVisible()) || !CanExpand || !setUp_) return;
    coolDownTime -= Time::deltaTime();
    if (coolDownTime > 0) return;
    coolDownTime = TimeToExpand;
    auto at = [this](int x, int z) -> int& {
        return m_ArrayCellValue[static_cast<std::size_t>(x * zSize + z)];
    };
    for (int x = 0; x < xSize; ++x) {
        for (int z = 0; z < zSize; ++z) {
            // Values change in place, but new fire carries ExpandTurn + 1 and so cannot spread
            // again in the same pass. Burning neighbours are raised too: on turn 1, corner (0, 0)
            // lifts (0, 1) from 1 to 2 before the scan gets there, so that cell spreads on turn 2
            // instead. Cells put out (-1) are overwritten as well, so fire can come back.
            if (at(x, z) != ExpandTurn) continue;
            if (x + 1 < xSize) at(x + 1, z) = ExpandTurn + 1;
            if (x - 1 >= 0) at(x - 1, z) = ExpandTurn + 1;
            if (z + 1 < zSize) at(x, z + 1) = ExpandTurn + 1;
            if (z - 1 >= 0) at(x, z - 1) = ExpandTurn + 1;
        }
    }
    // Cells left on an older value keep burning but no longer spread; if no cell holds the new
    // number, the spread has ended for good.
    ++ExpandTurn;
    for (int x = 0; x < xSize; ++x)
        for (int z = 0; z < zSize; ++z)
            if (GameObject* cell = Cell(x, z)) cell->SetActive(at(x, z) >= 1);
}

void FireController::PutOut(int x, int z) {
    if (!Inside(x, z)) return;
    // The value must change along with the object: Update shows cells of value 1 or more, so
    // hiding alone would last only until the next spread.
    m_ArrayCellValue[static_cast<std::size_t>(x * zSize + z)] = -1;
    if (GameObject* cell = Cell(x, z)) cell->SetActive(false);
}

void FireController::RemoveFire(int x, int z) {
    if (!Inside(x, z)) {
        UlqDebug::LogWarning(UlqDebug::Join({"FireController: no cell (", x, ", ", z, ") in a grid of ",
                                             xSize, " x ", zSize, ", nothing put out"}));
        return;
    }
    const float halfX = static_cast<float>(xSize) / 2.0f;
    const float halfZ = static_cast<float>(zSize) / 2.0f;
    const bool left = static_cast<float>(x) <= halfX;
    const bool bottom = static_cast<float>(z) <= halfZ;
    if (!left && m_Zone && !m_Zone->IsVisible()) return;
    // With 10 columns, left is 0 to 4 and right is 5 to 9. With 5, left is 0 to 2 and right is 2
    // to 4, so the middle column belongs to both; rows work alike.
    std::vector<int> columns, rows;
    for (int i = 0; i < xSize; ++i)
        if (left ? static_cast<float>(i) < halfX : i >= xSize / 2) columns.push_back(i);
    for (int k = 0; k < zSize; ++k)
        if (bottom ? static_cast<float>(k) < halfZ : k >= zSize / 2) rows.push_back(k);
    for (int i : columns)
        for (int k : rows) PutOut(i, k);
}

void FireController::RemoveAllFire() {
    StartCoroutine(DelayRemoveAllFire(0, 0, xSize - 1, zSize - 1));
}
void FireController::RemoveAllFireExceptLastX() {
    StartCoroutine(DelayRemoveAllFire(0, 0, xSize - 2, zSize - 1));
}
void FireController::RemoveAllFireExceptFirstX() {
    StartCoroutine(DelayRemoveAllFire(1, 0, xSize - 1, zSize - 1));
}
void FireController::RemoveAllFireExceptLastZ() {
    StartCoroutine(DelayRemoveAllFire(0, 0, xSize - 1, zSize - 2));
}

// The bounds are inclusive. Holding CanExpand false also freezes ExpandTurn, so fire outside the
// range can still match it and spread afterwards. The short wait follows each cell, burning or
// not: a full 10 by 10 grid takes about 10.7 seconds.
Routine FireController::DelayRemoveAllFire(int sx, int sz, int ex, int ez) {
    CanExpand = false;
    co_await WaitForSeconds{0.7f};
    for (int x = sx; x <= ex; ++x) {
        for (int z = sz; z <= ez; ++z) {
            PutOut(x, z);
            co_await WaitForSeconds{0.1f};
        }
    }
    CanExpand = true;
}

// ---- SmokeBombController

void SmokeBombController::Start() {
    remainCooldownTime = 0;
    m_TargetScript = GetComponent<ITargetScript>();
    // Worked out once, with the offset in world axes, so later moves or turns of this object do
    // not shift the clouds.
    positionToBomb = transform()->position() + Position;
}

void SmokeBombController::Update() {
    remainCooldownTime -= Time::deltaTime();
    if (remainCooldownTime > 0 || !m_TargetScript || m_TargetScript->isBlind()) return;
    // Reset before the template check, so a missing template is logged once per Cooldown and not
    // on every frame.
    remainCooldownTime = Cooldown;
    if (!SmokePrefab) {
        UlqDebug::LogWarning("SmokeBombController: no smoke template, no cloud");
        return;
    }
    GameObject* cloud = Instantiate(SmokePrefab.get(), positionToBomb, Quaternion::identity);
    cloud->AddComponent<DestroySelfTimer>()->Timer = Duration;
    // The collider must be on the cloud before the DeathBox, whose Awake searches for it. The
    // volume is a slab 1 thick, along x when Position.z is zero or less and along z otherwise.
    auto* box = cloud->AddComponent<BoxCollider>();
    box->size = Position.z <= 0 ? Vector3(1, DeathBoxSize.y, DeathBoxSize.z)
                                : Vector3(DeathBoxSize.x, DeathBoxSize.y, 1);
    box->isTrigger = true;
    cloud->AddComponent<DeathBox>();
}

}  // namespace game

using engine::Behaviour;
using namespace game;

// The property IsPause and the field isPause reach the same flag. Scene data may refer to these
// strings, so they should stay as spelled even if a member is renamed.
TAVIK_REGISTER(DeathBox, Behaviour) {
    c.Property("IsPause", &DeathBox::IsPause, &DeathBox::SetIsPause);
    c.Field("isPause", &DeathBox::isPause);
    c.Field("DelayTime", &DeathBox::DelayTime);
    c.Field("AffectMainPlayer", &DeathBox::AffectMainPlayer);
    c.Field("AffectAI", &DeathBox::AffectAI);
    c.Field("DestroyWhenHited", &DeathBox::DestroyWhenHited);
    c.Field("BelongToMainPlayer", &DeathBox::BelongToMainPlayer);
    c.Field("DeathMessage", &DeathBox::DeathMessage);
    c.Field("shouldReloadScene", &DeathBox::shouldReloadScene);
    c.Field("RebornPosition", &DeathBox::RebornPosition);
    c.Field("shouldShowInEditor", &DeathBox::shouldShowInEditor);
    c.Field("PhysicBody", &DeathBox::PhysicBody);
    c.Field("MinSpeedToKill", &DeathBox::MinSpeedToKill);
    c.Field("IsXuyenBatTu", &DeathBox::IsXuyenBatTu);
    c.Field("Damage", &DeathBox::Damage);
    c.Field("Indicator", &DeathBox::Indicator);
    c.Method("SetIndicator", &DeathBox::SetIndicator);
}

TAVIK_REGISTER(FireController, Behaviour) {
    c.Field("fireCellPrefab", &FireController::fireCellPrefab);
    c.Field("xSize", &FireController::xSize);
    c.Field("zSize", &FireController::zSize);
    c.Field("m_CellSize", &FireController::m_CellSize);
    c.Field("TimeToExpand", &FireController::TimeToExpand);
    c.Field("CanExpand", &FireController::CanExpand);
    c.Method("RemoveFireLeftBottom", &FireController::RemoveFireLeftBottom);
    c.Method("RemoveFireLeftTop", &FireController::RemoveFireLeftTop);
    c.Method("RemoveFireRightBottm", &FireController::RemoveFireRightBottm);
    c.Method("RemoveFireRightTop", &FireController::RemoveFireRightTop);
    c.Method("RemoveAllFire", &FireController::RemoveAllFire);
    c.Method("RemoveAllFireExceptLastX", &FireController::RemoveAllFireExceptLastX);
    c.Method("RemoveAllFireExceptFirstX", &FireController::RemoveAllFireExceptFirstX);
    c.Method("RemoveAllFireExceptLastZ", &FireController::RemoveAllFireExceptLastZ);
}

TAVIK_REGISTER(SmokeBombController, Behaviour) {
    c.Field("SmokePrefab", &SmokeBombController::SmokePrefab);
    c.Field("Duration", &SmokeBombController::Duration);
    c.Field("Cooldown", &SmokeBombController::Cooldown);
    c.Field("Position", &SmokeBombController::Position);
    c.Field("DeathBoxSize", &SmokeBombController::DeathBoxSize);
}
