/*
 * Works out the gold weight of a killed defender and adds it to the battle's total. Type and level
 * select the table entry, and the weight is computed once, inside OnKillBsnEnemy, so the head shot
 * flag and any bonus must be set before that call.
 */
#include "basemode/battle/BsnEnemy.h"

#include <string>

#include "basemode/battle/BSNSpawningManager.h"
#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "foundation/ConfigManager.h"
#include "foundation/UlqDebug.h"
#include "missionapi/Directory.h"
#include "missionapi/IMission.h"

namespace game {

void BsnEnemy::Init(int type, int level) {
    enemyType = type;
    enemyLevel = level;
}

float BsnEnemy::GetGoldWeights() const {
    const auto& cfg = ConfigManager::instance().BsnCfg;
    // Without a table the kill still goes through, with weight 0.
    if (!cfg) return 0;
    const float headshot = isKilledWithHeadshot ? cfg->HeadshotGoldBonusRate : 1.0f;
    // The factors multiply. A table weight of 10 with a head shot rate of 1.5 and a bonusGold of
    // 0.2 gives 10 × 1.5 × 1.2 = 18; without either it stays 10.
    return cfg->GetEnemyWeight(enemyType, enemyLevel) * headshot * (bonusGold + 1.0f);
}

void BsnEnemy::OnKillBsnEnemy() {
    if (IGameManager* gm = IGameManager::Instance(); gm && gm->IsReplaying()) return;
    const float weight = GetGoldWeights();
    BSNSpawningManager* battle = BSNSpawningManager::Instance();
    if (!battle) {
        LogMissingOnce("BSNSpawningManager (defender killed)",
                       "no base-attack battle: the kill weighs nothing");
        return;
    }
    battle->AddGoldWeight(weight);
    UlqDebug::Log(UlqDebug::Join({gameObject()->name(), ", level #", enemyLevel, " is killed",
                                  isKilledWithHeadshot ? " with a head shot" : "",
                                  ", total weight: ", battle->TotalWeight()}));
}

}  // namespace game

using engine::Behaviour;
using game::BsnEnemy;
TAVIK_REGISTER(BsnEnemy, Behaviour) {
    c.Field("enemyType", &BsnEnemy::enemyType);
    c.Field("enemyLevel", &BsnEnemy::enemyLevel);
    c.Field("bonusGold", &BsnEnemy::bonusGold);
    c.Field("isKilledWithHeadshot", &BsnEnemy::isKilledWithHeadshot);
}
