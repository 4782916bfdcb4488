// The boss mode's fight: the transformer as the pilot's target (it carries no health: it cannot be
// killed, the fight is scored by the damage dealt to it, so it is not among the tagged enemies; its
// main body's hit box is aimed at until the fight is over), and how far the fight went.
#include "PilotTargets.h"
#include "bosses/AITransformerBoss.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "legs/SideModeLeg.h"

namespace tavik {

namespace {

std::vector<PilotTarget> Transformers() {
    std::vector<PilotTarget> out;
    for (game::AITransformerBoss* boss : engine::FindObjectsOfType<game::AITransformerBoss>()) {
        if (!boss->enabled() || boss->_fightEnded) continue;
        engine::Transform* body = boss->transform()->Find("MainBody");
        engine::Collider* box = body ? body->gameObject()->GetComponent<engine::Collider>() : nullptr;
        if (!box) continue;  // nothing of it can be hit
        out.push_back({boss->gameObject(), box->bounds().center});
    }
    return out;
}

TAVIK_PILOT_TARGETS(Transformers);

}  // namespace

BossFightOutcome BossFightResult() {
    BossFightOutcome out;
    for (game::AITransformerBoss* boss : engine::FindObjectsOfType<game::AITransformerBoss>(true)) {
        out.found = true;
        out.lastThreshold = boss->_fightEnded;
        out.firstThreshold = boss->PhaseList.empty() ? 0.f : boss->PhaseList.front().TongDamage;
        out.phase = boss->_currentPhaseIndex;
        out.phases = static_cast<int>(boss->PhaseList.size());
        break;
    }
    return out;
}

}  // namespace tavik
