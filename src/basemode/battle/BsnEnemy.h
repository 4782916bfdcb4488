#pragma once
// The base-attack tag of a defender unit: its type and level (written by the spawn gate that made
// it), whether the killing hit was a head shot, and its gold weight, which its death adds to the
// battle's collected weight.
//
//   unit template "Prefabs/Enemy/BSN/BSN_Zombie": ..., BsnEnemy {}
//   health at 0 in a base attack: defender->Headshot() (a head shot), defender->OnKillBsnEnemy()
#include "engine/Component.h"
#include "missionapi/IModes.h"

namespace game {

class BsnEnemy : public engine::Behaviour, public IBsnEnemy {
public:
    int enemyType = 0;
    int enemyLevel = 0;
    float bonusGold = 0;  // a bonus factor on the gold weight; nothing sets it in battle
    bool isKilledWithHeadshot = false;

    void Init(int type, int level);
    void SetBonusGold(float value) { bonusGold = value; }
    // Weight of the table's level data × HeadshotGoldBonusRate after a head shot × (bonusGold + 1);
    // 0 (logged by the table) for a type or level it does not hold.
    float GetGoldWeights() const;

    // ---- IBsnEnemy
    void Headshot() override { isKilledWithHeadshot = true; }
    // Adds the gold weight to the battle's collected weight (nothing while a replay plays).
    void OnKillBsnEnemy() override;
};

}  // namespace game
