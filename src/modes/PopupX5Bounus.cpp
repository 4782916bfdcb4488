/*
 * Builds the offer to multiply a won mission's rewards for gems and passes the player's choice to
 * the win report. Create closes competing popups and has SetInfo fill the new one: cost, reward
 * rows, then the experience bar. The rows form a chain in which each waits for the one before it
 * to finish, starting from the opening tween. Both buttons end in economy::WinMission with the
 * stored battle points and differ only in the multiplier flag, but accepting first has to pass the
 * gem check.
 */
#include "modes/PopupX5Bounus.h"

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "foundation/Ulq_UIProgressBar.h"
#include "menu/MenuHelpers.h"
#include "missionapi/Directory.h"
#include "missionapi/IHud.h"
#include "modes/EconomyHelpers.h"
#include "modes/PopupPurchase.h"
#include "net/HTTP.h"
#include "ui/UIGrid.h"
#include "ui/UILabel.h"
#include "ui/UITweener.h"

namespace game {

using namespace engine;

namespace {

// The cost of the multiplier by the mode of the last start reply; none for other modes.
std::optional<int> CostOf(MISSION_TYPE type, const OtherConfig& o) {
    // The empty result for other modes lets SetInfo tell "no price" from a price of 0 and keep
    // gem_need as it was.
    switch (type) {
        case MISSION_TYPE::STORY:
            return o.StoryMissionNhanKetQuaGem;
        case MISSION_TYPE::FARM:
            return o.FarmMissionNhanKetQuaGem;
        case MISSION_TYPE::PVP:
            return o.PVPNhanKetQuaGem;
        default:
            return std::nullopt;
    }
}

}  // namespace

Ref<PopupX5Bounus>& PopupX5Bounus::instance() {
    return World::Current().Singleton<PopupX5Bounus>();
}

PopupX5Bounus* PopupX5Bounus::Create(MISSION_TYPE missionType, int battlePoint, int bpThuong, int bpTong,
                                     int exp) {
    if (instance()) DestroyPopup();
    if (IMissionPopups* popups = IMissionPopups::Get()) popups->PopupHoanThanh_DestroyPopup();
    return OpenInstance<PopupX5Bounus>(instance(), "PopupX5Bounus", [&](PopupX5Bounus& p) {
        p.SetInfo(missionType, battlePoint, bpThuong, bpTong, exp);
    });
}

void PopupX5Bounus::DestroyPopup() {
    CloseInstance(instance(), true);
}

void PopupX5Bounus::SetText() {
    menu::SetText(lb_x5_des, menu::Text("PopupX5Bounus_des"));
    menu::SetText(lb_exp, menu::Text("PopupX5Bounus_exp"));
    menu::SetText(lb_levelUp, menu::Text("PopupX5Bounus_levelUp"));
}

// Both values are fractions of the level's full bar: with 30 experience, a gain of 50 and a full
// bar of 100 they are 0.3 and 0.8. The target isn't clamped, so 80 plus 50 gives 1.3, past the end
// of the bar. A level outside the table, or a full bar of 0 or less, returns early, which also
// keeps the division from meeting zero.
std::pair<float, float> PopupX5Bounus::ExpBar(int exp, int level, int gain, const std::vector<int>& maxExp) {
    if (level < 0 || static_cast<std::size_t>(level) >= maxExp.size()) return {1.0f, 1.0f};
    const int full = maxExp[static_cast<std::size_t>(level)];
    if (full <= 0) return {1.0f, 1.0f};
    const float m = static_cast<float>(full);
    return {static_cast<float>(exp) / m, (static_cast<float>(exp) + static_cast<float>(gain)) / m};
}

void PopupX5Bounus::SetInfo(MISSION_TYPE missionType, int battlePoint, int bpThuong, int bpTong, int exp) {
    // CreateRowRewardItem takes an empty list to mean "first row", so leftovers would tie the new
    // chain to old rows.
    listItems.clear();
    BattlePoint = battlePoint;
    SetText();
    const OtherConfig* other = menu::Other();
    const HTTP* http = menu::Client();
    // The price follows the type in the last start reply, while the row texts below follow the
    // missionType argument.
    if (other && http && http->PreviousStartMissionResponse)
        if (auto cost = CostOf(http->PreviousStartMissionResponse->Type, *other)) gem_need = *cost;
    menu::SetText(lb_gemNeed, std::to_string(gem_need));
    // Without the table the rows read "x1" and the bar counts the battle points once.
    const int factor = other ? other->NhanKetQuaHeso : 1;

    CreateRowRewardItem(menu::Text("BPTrongTran"), battlePoint, factor, RewardType::BP);
    // A bonus of 0 gets no row; the battle point and experience rows appear even at 0.
    if (bpThuong != 0)
        CreateRowRewardItem(menu::Text(missionType == MISSION_TYPE::STORY ? "BPThuongLanDau" : "BPThuong"),
                            bpThuong, factor, RewardType::BP);
    CreateRowRewardItem(menu::Text("PopupX5Bounus_EXPText"), exp, factor, RewardType::EXP);
    if (missionType == MISSION_TYPE::PVP)
        CreateRowRewardItem(menu::Text("PopupX5Bounus_PVPText"), other ? other->PvPWinPoint : 0, factor,
                            RewardType::PVP_RANK);

    const GamerInfo* g = menu::Profile();
    static const std::vector<int> kNoBars;
    // The gain is the total battle points times the factor: bpTong 24 with factor 5 moves the
    // target by 120. Without a profile the bar starts from 0 experience at level 0.
    const auto [start, target] =
        ExpBar(g ? g->Exp : 0, g ? g->Level : 0, bpTong * factor, other ? other->MaxExp : kNoBars);
    if (pb_expProcess) {
        pb_expProcess->SetValue1(start);
        pb_expProcess->SetTargetValue2(target);
    }
}

// Adds one row and links its appearance to the end of the previous row, so the order of calls in
// SetInfo is the order in which the rows appear.
void PopupX5Bounus::CreateRowRewardItem(const std::string& text, int number, int heSoNhan,
                                        RewardType rewardType) {
    if (!RewardItemPrefab || !root) return;
    GameObject* row = Instantiate(RewardItemPrefab.get(), root->transform());
    row->transform()->SetLocalScale({1, 1, 1});
    RewardItem* item = row->GetComponent<RewardItem>();
    // A template without a RewardItem can't join the chain, so its copy is removed before it
    // enters listItems.
    if (!item) {
        Destroy(row);
        return;
    }
    item->SetInfo(text, std::to_string(number) + " x" + std::to_string(heSoNhan), rewardType, false);
    // Must be read before the new item is appended; afterwards back() would be the row itself,
    // which would then wait for its own end.
    Ref<RewardItem> previous = listItems.empty() ? Ref<RewardItem>() : listItems.back();
    listItems.emplace_back(item);
    // The row stays inactive until its turn in the chain.
    row->SetActive(false);

    // The callbacks run later, so they hold references and test them before use instead of
    // capturing raw pointers.
    Ref<RewardItem> self(item);
    Ref<PopupX5Bounus> popup(this);
    auto display = [self] {
        if (self) self->OnDisplay();
    };
    auto reposition = [popup] {
        if (popup) popup->Reposition();
    };
    // Three starting points: after the previous row, after the opening tween for the first row, or
    // at once when there is no tween. Without the last case the first row, and with it the whole
    // chain, would never start.
    if (previous) {
        previous->AddOnFinished(display);
        previous->AddOnFinished(reposition);
    } else if (tween_first) {
        tween_first->onFinished.Add(display, true);
        tween_first->onFinished.Add(reposition, true);
    } else {
        display();
        reposition();
    }
}

void PopupX5Bounus::Reposition() {
    if (!root) return;
    if (auto* grid = root->GetComponent<ui::UIGrid>()) grid->Reposition();
}

void PopupX5Bounus::OnOkeBtnClick() {
    // A negative cost counts as a shortage.
    if (gem_need < 0) {
        PopupPurchase::Create();
        return;
    }
    // On a shortage the win isn't reported yet; the player can still press either button
    // afterwards.
    if (economy::OpenGemShopIfShort(gem_need)) return;
    economy::WinMission(BattlePoint, true);
}

void PopupX5Bounus::OnNoBtnClick() {
    economy::WinMission(BattlePoint, false);
}

}  // namespace game

using game::PopupBase;
using game::PopupX5Bounus;
// The strings are the names under which the fields and click handlers are bound, so they must
// match what refers to them. BattlePoint and listItems are left out because SetInfo fills them at
// run time.
TAVIK_REGISTER(PopupX5Bounus, PopupBase) {
    c.Field("root", &PopupX5Bounus::root);
    c.Field("RewardItemPrefab", &PopupX5Bounus::RewardItemPrefab);
    c.Field("lb_gemNeed", &PopupX5Bounus::lb_gemNeed);
    c.Field("lb_x5_des", &PopupX5Bounus::lb_x5_des);
    c.Field("lb_exp", &PopupX5Bounus::lb_exp);
    c.Field("lb_levelUp", &PopupX5Bounus::lb_levelUp);
    c.Field("tween_first", &PopupX5Bounus::tween_first);
    c.Field("pb_expProcess", &PopupX5Bounus::pb_expProcess);
    c.Field("gem_need", &PopupX5Bounus::gem_need);
    c.Method("OnOkeBtnClick", &PopupX5Bounus::OnOkeBtnClick);
    c.Method("OnNoBtnClick", &PopupX5Bounus::OnNoBtnClick);
    c.Method("OnBackBtnClick", &PopupX5Bounus::OnBackBtnClick);
}
