#include "PilotBoomerang.h"

#include <fmt/format.h>

#include "MissionPilot.h"
#include "PilotZipLine.h"
#include "RoadLog.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "missionapi/MissionApi.h"
#include "weapons/FirstBoomerang.h"

namespace tavik {

using namespace engine;
using namespace game;

namespace {

constexpr float kReach = 25;  // metres: a boomerang lying farther off is left alone
constexpr float kThrowMin = 5, kThrowMax = 30;
constexpr int kGiveUpFrames = 1200;  // frames one step of the round may take before it gives up

FirstBoomerang* Held(ITavikFPSController* player) {
    GameObject* held =
        player && player->CurrentWeaponMode() == WeaponMode::BOOMERANG ? player->WeaponObj() : nullptr;
    return held ? held->GetComponent<FirstBoomerang>() : nullptr;
}

}  // namespace

GameObject* PilotBoomerang::Lying(ITavikFPSController* player) const {
    if (done || !player) return nullptr;
    const Vector3 at = TransformOf(player)->position();
    GameObject* best = nullptr;
    float bestDistance = kReach;
    for (FirstBoomerang* b : World::Current().FindObjectsOfType<FirstBoomerang>()) {
        GameObject* go = b->gameObject();
        if (b->isLaunched || go == player->WeaponObj() || go->transform()->parent()) continue;
        if (boomerang && go != boomerang.get()) continue;  // the one it threw, once it threw one
        const float d = Vector3::Distance(at, go->transform()->position());
        if (d < bestDistance && PilotZipLine::Walkable(at, go->transform()->position())) {
            bestDistance = d;
            best = go;
        }
    }
    return best;
}

bool PilotBoomerang::Keeps(ITavikFPSController* player) const {
    return !done && Held(player) != nullptr;
}

// ---- the pilot's part

bool MissionPilot::UseBoomerang(const Seen* target) {
    PilotBoomerang& b = boomerang_;
    if (b.done) return false;
    if (++b.frames > kGiveUpFrames) {
        b.done = true;
        log_.Step("pilot: leaves the boomerang");
        return false;
    }
    FirstBoomerang* held = Held(player_);
    if (held) {
        // Taken up again after its flight: the round is over.
        if (b.picks >= 2) {
            b.done = true;
            return false;
        }
        if (!target || target->distance < kThrowMin || target->distance > kThrowMax) return false;
        // At the enemy it fights: aimed at its body, one press of the fire button.
        Activity("throwing the boomerang");
        Walk(std::nullopt);
        HoldLock(false);
        if (TurnToward(target->aim, 2.0f, false, 2.0f)) {
            Trigger(true);
        } else {
            Trigger(false);
        }
        return true;
    }
    if (b.boomerang && player_->CurrentWeaponMode() == WeaponMode::HAND) {
        auto* flying = b.boomerang->GetComponent<FirstBoomerang>();
        if (flying && b.throws < b.picks) {
            ++b.throws;
            b.frames = 0;
            log_.Step(fmt::format("pilot: threw the boomerang{}",
                                  target ? " at " + target->enemy->name() : std::string()));
        }
        if (flying && flying->isLaunched) {
            // Out and back, time running: a step to either side, the view on the fight.
            if (target && target->distance < 6) return false;  // one that closed in is fought by hand
            Activity("waiting for the boomerang to come back");
            Trigger(false);
            if (target) TurnToward(target->aim, 5.0f, false);
            Sidestep();
            return true;
        }
    }
    // Lying: taken up (before any gun, and again where it fell).
    GameObject* lying = b.Lying(player_);
    if (!lying) return false;
    if (target && target->distance < 6) return false;
    Pick(lying->transform()->position(), 20.0f, true);
    return true;
}

void MissionPilot::NoteBoomerangPick() {
    PilotBoomerang& b = boomerang_;
    FirstBoomerang* held = Held(player_);
    const bool holding = held != nullptr;
    if (holding && !boomerangHeld_) {
        ++b.picks;
        b.frames = 0;
        b.boomerang = held->gameObject();
        log_.Step(b.picks == 1 ? "pilot: took up a boomerang" : "pilot: took the boomerang up where it fell");
    }
    boomerangHeld_ = holding;
}

}  // namespace tavik
