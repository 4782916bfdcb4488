/*
 * Fills the daily reward popup and carries out its buttons. Create hands SetInfo to OpenInstance,
 * and SetInfo turns the profile's rank points into a tier, writes the amounts of that tier, then
 * either writes the next tier or hides its panel. The three reward buttons meet in Choose, which
 * sends an index and no amount. Go sends no reward request: it closes the popup and opens either
 * the player-versus-player popup or a notice that the mode is locked.
 */
#include "modes/PopupDailyReward.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "foundation/PopupYes.h"
#include "foundation/UlqDebug.h"
#include "menu/MenuHelpers.h"
#include "menu/MenuServices.h"
#include "modes/EconomyHelpers.h"
#include "modes/EconomyOperations.h"
#include "modes/SideModeHelpers.h"
#include "net/HTTP.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace game {

using namespace engine;

namespace {

// The amount of a tier; a list that runs short gives its last amount (what the server pays).
int AmountAt(const std::vector<int>& list, int tier) {
    // The empty list has to leave first: its upper bound would be -1, and std::clamp is undefined
    // when the upper bound lies below the lower one.
    if (list.empty()) return 0;
    // With the list {10, 20}, tier 3 is clamped to index 1 and gives 20.
    return list[static_cast<std::size_t>(std::clamp(tier, 0, static_cast<int>(list.size()) - 1))];
}

// Tells whether an index can be read, with negative ones turned away before the cast to an
// unsigned type. Unlike AmountAt it does not fall back to the last entry, so SetInfo can tell a
// real next tier from a repeated amount.
bool Has(const std::vector<int>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

// Without a profile the player counts as having 0 rank points, so callers need no null check.
int RankPoint() {
    const GamerInfo* g = menu::Profile();
    return g ? g->PVPRankPoint : 0;
}

}  // namespace

// The slot belongs to the current World; Create and DestroyPopup both work through this one
// reference.
Ref<PopupDailyReward>& PopupDailyReward::instance() {
    return World::Current().Singleton<PopupDailyReward>();
}

PopupDailyReward* PopupDailyReward::Create() {
    return OpenInstance<PopupDailyReward>(instance(), "PopupDailyReward_Version2",
                                          [](PopupDailyReward& p) { p.SetInfo(); });
}

void PopupDailyReward::DestroyPopup() {
    CloseInstance(instance(), true);
}

// Counting makes the result independent of the order of the thresholds. For {100, 200, 300}, 99
// points give tier 0, 200 points give 2 because an exact hit counts, and 300 or more give 3. The
// result runs from 0 to the number of thresholds, so a full reward list has one entry more than
// the threshold list.
int PopupDailyReward::Tier(const std::vector<int>& thresholds, int rankPoint) {
    return static_cast<int>(
        std::count_if(thresholds.begin(), thresholds.end(), [&](int t) { return t <= rankPoint; }));
}

// Only the last threshold is compared, so it has to be the highest of the list. A missing table or
// an empty list counts as the maximum, which also keeps back() from being called on an empty
// vector.
bool PopupDailyReward::IsMaxRank() const {
    const OtherConfig* other = menu::Other();
    if (!other || other->DailyRewardsUpPoint.empty()) return true;
    return RankPoint() >= other->DailyRewardsUpPoint.back();
}

void PopupDailyReward::SetInfo() {
    const OtherConfig* other = menu::Other();
    // Replaces a missing table so that the rest of the method can read one reference without null
    // checks. It is static because o may refer to it until the method ends.
    static const OtherConfig kNone{};
    const OtherConfig& o = other ? *other : kNone;
    const int tier = Tier(o.DailyRewardsUpPoint, RankPoint());
    menu::SetText(lb_Title, menu::Text("Daily_Title"));
    for (auto* label : {&lb_selectBP, &lb_selectEnergy, &lb_selectGold})
        menu::SetText(*label, menu::Text("Daily_SelectThis"));
    menu::SetText(lb_goToPvP, menu::Text("Daily_GotoPvP"));

    _curPoint = RankPoint();
    _curbp = AmountAt(o.DailyRewardsExp, tier);
    _curEnergy = AmountAt(o.DailyRewardsEnergy, tier);
    _curGold = AmountAt(o.DailyRewardsGold, tier);
    menu::SetText(lb_current_point, sidemodes::Format("Daily_CurrentRankPoint", _curPoint));
    menu::SetText(lb_current_bp, std::to_string(_curbp));
    menu::SetText(lb_current_energy, std::to_string(_curEnergy));
    menu::SetText(lb_current_gold, std::to_string(_curGold));
    SetRankIcon();

    // The threshold that opens the next tier sits at index tier, but its amounts sit at tier + 1,
    // since entry 0 of the amounts is for players below the first threshold. With thresholds {100,
    // 200} and 150 points the tier is 1: the next point is entry 1, 200, and the next amounts are
    // entry 2 of each list.
    const bool nextInTable = Has(o.DailyRewardsUpPoint, tier) && Has(o.DailyRewardsExp, tier + 1) &&
                             Has(o.DailyRewardsEnergy, tier + 1) && Has(o.DailyRewardsGold, tier + 1);
    // This return guards the unchecked indexing below. Reaching the top rank is normal and stays
    // silent; only a table that is too short for a reachable tier is logged.
    if (IsMaxRank() || !nextInTable) {
        if (!IsMaxRank())
            Log::Warn("PopupDailyReward: the \"Other\" table has no daily rewards of tier {}", tier + 1);
        ShowNextTier(false);
        return;
    }
    _nextPoint = o.DailyRewardsUpPoint[static_cast<std::size_t>(tier)];
    _highbp = o.DailyRewardsExp[static_cast<std::size_t>(tier + 1)];
    _highEnergy = o.DailyRewardsEnergy[static_cast<std::size_t>(tier + 1)];
    _highGold = o.DailyRewardsGold[static_cast<std::size_t>(tier + 1)];
    menu::SetText(lb_next_point, sidemodes::Format("Daily_NextRankPoint", _nextPoint));
    menu::SetText(lb_higher_bp, std::to_string(_highbp));
    menu::SetText(lb_higher_energy, std::to_string(_highEnergy));
    menu::SetText(lb_higher_gold, std::to_string(_highGold));
    ShowNextTier(true);
}

// Hiding the next tier also moves the left panel to its position for standing alone. Showing it
// leaves the left panel where it is.
void PopupDailyReward::ShowNextTier(bool shown) {
    menu::SetActive(RightPanel.get(), shown);
    if (!shown && LeftPanel) LeftPanel->transform()->SetLocalPosition(kLeftPanelAlone);
}

void PopupDailyReward::SetRankIcon() {
    if (!SprMedal) return;
    const GamerInfo* g = menu::Profile();
    // A rank's medal is numbered from 1, as every other medal of the game.
    SprMedal->SetSpriteName(sidemodes::MedalSprite(g ? static_cast<int>(g->PVPRank) : 0));
}

// True means locked. The chapter is compared first, then the required mission must be cleared: if
// chapter 3 is required and the latest is 2, the answer is true without a look at the mission.
// Without the table the mode counts as locked.
bool PopupDailyReward::CheckPVP() {
    const OtherConfig* other = menu::Other();
    if (!other) return true;
    if (menu::LatestChapterIndex("PopupDailyReward") < other->PVPChapterOpenRequite) return true;
    return !menu::IsMissionClear(other->PVPChapterOpenRequite, other->PVPMissionOpenRequite);
}

// The index is the whole message: 1 for battle points, 2 for energy and 3 for gold, as passed by
// the inline handlers. The popup is not closed here.
void PopupDailyReward::Choose(int rewardIndex, const char* line) {
    UlqDebug::Log(line);
    HTTPGetDailyRewardsRequest request;
    request.reward_index = rewardIndex;
    economy::RequestGetDailyReward(request);
}

// The popup closes before the next one opens. After that only static and free functions are
// called, so nothing here reads the popup's own fields once it has been closed.
void PopupDailyReward::OnClick_BtnGo() {
    UlqDebug::Log("Go to PvP, didnt get reward");
    DestroyPopup();
    if (CheckPVP())
        PopupYes::Create(menu::Text("PVPLockTitle"), menu::Text("OK"), nullptr, menu::Text("PVPLockMess"));
    else
        MenuServices::Modes("the player-versus-player popup").OpenPVPInfo();
    if (Tutorial::Showing()) Tutorial::Next();
}

// While the tutorial is showing, the back button does nothing, so the player cannot leave the
// popup that way in the middle of a step.
void PopupDailyReward::OnBackBtnClick() {
    if (Tutorial::Showing()) return;
    DestroyPopup();
}

// Reaching this popup completes a tutorial step by itself, without a click.
void PopupDailyReward::Start() {
    if (Tutorial::Showing()) Tutorial::Next();
}

}  // namespace game

using game::PopupBase;
using game::PopupDailyReward;
// Registers the widgets and button handlers under string names. The number fields are left out
// because SetInfo computes them from the profile and the table.
TAVIK_REGISTER(PopupDailyReward, PopupBase) {
    c.Field("SprMedal", &PopupDailyReward::SprMedal);
    c.Field("LeftPanel", &PopupDailyReward::LeftPanel);
    c.Field("RightPanel", &PopupDailyReward::RightPanel);
    c.Field("lb_Title", &PopupDailyReward::lb_Title);
    c.Field("lb_selectBP", &PopupDailyReward::lb_selectBP);
    c.Field("lb_selectEnergy", &PopupDailyReward::lb_selectEnergy);
    c.Field("lb_selectGold", &PopupDailyReward::lb_selectGold);
    c.Field("lb_goToPvP", &PopupDailyReward::lb_goToPvP);
    c.Field("lb_current_point", &PopupDailyReward::lb_current_point);
    c.Field("lb_next_point", &PopupDailyReward::lb_next_point);
    c.Field("lb_current_bp", &PopupDailyReward::lb_current_bp);
    c.Field("lb_current_energy", &PopupDailyReward::lb_current_energy);
    c.Field("lb_current_gold", &PopupDailyReward::lb_current_gold);
    c.Field("lb_higher_bp", &PopupDailyReward::lb_higher_bp);
    c.Field("lb_higher_energy", &PopupDailyReward::lb_higher_energy);
    c.Field("lb_higher_gold", &PopupDailyReward::lb_higher_gold);
    c.Method("OnClick_BtnBP", &PopupDailyReward::OnClick_BtnBP);
    c.Method("OnClick_BtnStanima", &PopupDailyReward::OnClick_BtnStanima);
    c.Method("OnClick_BtnGold", &PopupDailyReward::OnClick_BtnGold);
    c.Method("OnClick_BtnGo", &PopupDailyReward::OnClick_BtnGo);
    c.Method("OnCancelButtonClick", &PopupDailyReward::OnCancelButtonClick);
    c.Method("OnBackBtnClick", &PopupDailyReward::OnBackBtnClick);
}
