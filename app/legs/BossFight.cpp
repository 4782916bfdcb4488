// The boss mode's fight: the transformer as the pilot's target (it carries no health: it cannot be
// killed, the fight is scored by the damage dealt to it and ends at its last phase's threshold, so
// it is not among the tagged enemies; its main body's hit box is aimed at until the fight is over),
// and whether the fight ended there.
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

bool BossFightWon() {
    for (game::AITransformerBoss* boss : engine::FindObjectsOfType<game::AITransformerBoss>(true))
        if (boss->_fightEnded) return true;
    return false;
}

}  // namespace tavik
