// The rows of the boss and endless reward tables.
#include "engine/Serialize.h"
#include "modes/BossRewardRow.h"
#include "modes/EndlessRewardRow.h"
#include "modes/SideModeHelpers.h"
#include "ui/UILabel.h"

namespace game {

using namespace sidemodes;

// A PercentTop of 100 covers everyone left over and gets the fixed "remain" text; any other value,
// say 10, goes into the "top" format as its argument.
void BossRewardRow::SetInfo(const BossConfig::Rank& rank) {
    sidemodes::SetText(lblTop, rank.PercentTop == 100 ? Text("BossRewardRow_Remain")
                                                      : Format("BossRewardRow_Top", rank.PercentTop));
    sidemodes::SetText(lblBP, std::to_string(rank.PhanThuong.BP));
    sidemodes::SetText(lblExp, std::to_string(rank.PhanThuong.BP));
    sidemodes::SetText(lblGem, std::to_string(rank.PhanThuong.Gem));
}

// Rank arrives as finished text and is shown as it is, without a lookup by key. Only the per-kill
// caption is localized. The numbers go through the "{0}" format, unlike the boss row, which uses
// std::to_string.
void EndlessRewardRow::SetInfo(const std::string& Rank, int BP, int Gem) {
    sidemodes::SetText(lbKillCount, platform::Format("{0}", Rank));
    sidemodes::SetText(lblBP, platform::Format("{0}", BP));
    sidemodes::SetText(lblGem, platform::Format("{0}", Gem));
    sidemodes::SetText(lbPerKill, Text("Endless_PerKill"));
}

}  // namespace game

using game::BossRewardRow;
using game::EndlessRewardRow;
// Both rows are plain behaviours with label fields only; they show nothing of their own until a
// caller runs SetInfo.
TAVIK_REGISTER(BossRewardRow, engine::Behaviour) {
    c.Field("lblTop", &BossRewardRow::lblTop);
    c.Field("lblBP", &BossRewardRow::lblBP);
    c.Field("lblExp", &BossRewardRow::lblExp);
    c.Field("lblGem", &BossRewardRow::lblGem);
}
TAVIK_REGISTER(EndlessRewardRow, engine::Behaviour) {
    c.Field("lbKillCount", &EndlessRewardRow::lbKillCount);
    c.Field("lblBP", &EndlessRewardRow::lblBP);
    c.Field("lbPerKill", &EndlessRewardRow::lbPerKill);
    c.Field("lblGem", &EndlessRewardRow::lblGem);
}
