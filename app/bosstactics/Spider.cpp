#include "bosstactics/Spider.h"

#include "engine/GameObject.h"
#include "missionapi/MissionApi.h"

namespace tavik::bosstactics {

using namespace engine;
using namespace game;

bool SpiderTactics::IsSpider(GameObject* boss) {
    return boss && boss->GetComponent<IAISpiderBoss>();
}

std::optional<BossPlan> SpiderTactics::Step(ITavikFPSController* player, const Vector3& /*eye*/,
                                            GameObject* /*spider*/, const Vector3& body,
                                            const ClearWay& /*clear*/) {
    if (auto gun = DroneTactics::BetterGun(player)) {
        BossPlan plan;
        plan.face = body;
        plan.activity = "picking up a gun for the spider";
        plan.pick = gun;
        return plan;
    }
    return std::nullopt;
}

}  // namespace tavik::bosstactics
