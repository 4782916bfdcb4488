/*
 * Runs the skill unlock screen: tier tabs with their contents, a detail area for the chosen node,
 * and two side groups that slide in. Init connects the tiers and trees, selects the player's
 * latest tier and prepares the slides, which Display plays. SetSkillNodeData remembers the chosen
 * node and its price, and OnClick_UnlockSkillNode later acts on those remembered values.
 * UpdateFromResponse and OnReset bring the views back in line with the profile after an unlock or
 * a reset.
 */
#include "menu/GUIContainerUnlockSystem.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "foundation/AutoType.h"
#include "foundation/UlqDebug.h"
#include "menu/CenterGadgetPanel.h"
#include "menu/GUIUserSkillNode.h"
#include "menu/GUIUserSkillTier.h"
#include "menu/GUIUserSkillTree.h"
#include "menu/MenuHelpers.h"
#include "menu/MenuServices.h"
#include "menu/PopupResetSkill.h"
#include "net/HTTP.h"
#include "ui/Localization.h"
#include "ui/TweenPosition.h"
#include "ui/TweenScale.h"
#include "ui/UILabel.h"
#include "ui/UIPanel.h"
#include "ui/UISprite.h"
#include "ui/UIToggle.h"
#include "ui/UIWidget.h"

namespace game {

using namespace engine;

namespace {

// A missing group gives an empty list, so callers can loop without testing it first.
std::vector<ui::TweenPosition*> PositionTweens(GameObject* go, bool includeInactive) {
    return go ? go->GetComponentsInChildren<ui::TweenPosition>(includeInactive)
              : std::vector<ui::TweenPosition*>{};
}

// A slide from `offset` beside the group's place to its place.
void AddSlide(GameObject* group, const Vector3& offset) {
    auto* t = group->AddComponent<ui::TweenPosition>();
    // The group's present position becomes the end of the slide, so its anchors must be up to date
    // before this call. With a place at x 100 and an offset of -600, it slides from -500 to 100.
    const Vector3 p = group->transform()->localPosition();
    t->from = p + offset;
    t->to = p;
    t->duration = 0.2f;
    t->method = ui::UITweener::Method::EaseInOut;
    t->ResetToBeginning();
    // The tween is left disabled at its beginning, so the group waits there until a play call.
    t->SetEnabled(false);
}

}  // namespace

void GUIContainerUnlockSystem::Start() {
    menu::SetText(skillNode_Description, "");
}

void GUIContainerUnlockSystem::OnDisable() {
    UlqDebug::CLog("Unlock system tree is Disable == active = false---------------------------");
    ResettAnimLeft();
    ResettAnimRight();
}

// Returns a tier number counted from 1. The loop runs downwards and overwrites its result, so the
// lowest tier not fully unlocked wins: with tiers 1 and 2 complete and 3 not, it gives 3. With
// every tier complete it gives kTierCount; without config or profile it gives 1.
int GUIContainerUnlockSystem::GetLatestTierIndex() {
    const UnlockSystemConfig* cfg = menu::UnlockCfg();
    const GamerInfo* g = menu::Profile();
    int latest = kTierCount;
    for (int t = kTierCount; t >= 1; --t)
        if (!cfg || !g || !cfg->IsTierFullUnlock(t, *g)) latest = t;
    return latest;
}

void GUIContainerUnlockSystem::Init(CenterGadgetPanel* centerGadget) {
    // Anchoring comes first because the slides built at the end of Init take their distance and
    // end position from the laid-out groups.
    if (auto* w = GetComponent<ui::UIWidget>(); w && centerGadget) {
        w->SetAnchor(centerGadget->transform());
        w->ResetAndUpdateAnchors();
    }
    // Tiers count from 1 and the list from 0. A short list or an empty slot is passed over, so a
    // scene may hold fewer than kTierCount tiers.
    for (int t = 1; t <= kTierCount; ++t)
        if (t <= static_cast<int>(list_contentTiers.size()) &&
            list_contentTiers[static_cast<std::size_t>(t - 1)])
            list_contentTiers[static_cast<std::size_t>(t - 1)]->Init(this, t);
    for (GUIUserSkillTree* tree : GetComponentsInChildren<GUIUserSkillTree>(true)) tree->Init(this);
    // Hidden until a node is chosen. OnReset reads this label's active state to tell whether a
    // node is on show.
    menu::SetActive(skillNode_btnUnlock_battlePoint, false);
    ApplyTabs(true);
    InitTweenLeftTab();
    InitTweenRightTab();
}

void GUIContainerUnlockSystem::ApplyTabs(bool hideBeyond) {
    const int latest = GetLatestTierIndex();
    for (int i = 0; i < static_cast<int>(list_btnTiers.size()); ++i) {
        GameObject* tab = list_btnTiers[static_cast<std::size_t>(i)].get();
        if (!tab) continue;
        // `latest` counts from 1 and `i` from 0, so this shows one tab beyond the latest tier.
        // With latest 2, tabs 0 to 2 (tiers 1 to 3) are on; the rest are hidden, or left as they
        // are when hideBeyond is false.
        if (i <= latest)
            tab->SetActive(true);
        else if (hideBeyond)
            tab->SetActive(false);
    }
    // Back to a list index: tier 2 has its tab and content at index 1.
    const int on = latest - 1;
    if (on >= 0 && on < static_cast<int>(list_btnTiers.size()) && list_btnTiers[static_cast<std::size_t>(on)])
        if (auto* toggle = list_btnTiers[static_cast<std::size_t>(on)]->GetComponent<ui::UIToggle>())
            toggle->Set(true);
    // The toolkit's toggles tell nothing when they start switched on: the tier is selected here.
    if (on >= 0 && on < static_cast<int>(list_contentTiers.size()))
        SetCurrentTier(list_contentTiers[static_cast<std::size_t>(on)]);
}

void GUIContainerUnlockSystem::Display() {
    PlayAnimLeft();
    PlayAnimRight();
}

void GUIContainerUnlockSystem::SetCurrentTier(GUIUserSkillTier* tier) {
    // ApplyTabs and a tab's toggle can both ask for the same tier; the second request stops here,
    // so OnSelected is not run again for a tier already selected.
    if (!tier || tier == _currentTier.get()) return;
    _currentTier = tier;
    tier->OnSelected();
    menu::SetText(lb_title, menu::Text(fmt::format("Title_tier_{}", tier->tier_index)));
}

// Takes a tier number counted from 1. Outside a toggle's callback there is no current toggle, and
// the tier is selected directly.
void GUIContainerUnlockSystem::SetCurrentTierIndex(int tier) {
    // The tab's toggle tells both when it goes on and when it goes off.
    if (ui::UIToggle* t = ui::UIToggle::current(); t && !t->value()) return;
    // A number outside the list is ignored and the current tier stays.
    if (tier >= 1 && tier <= static_cast<int>(list_contentTiers.size()))
        SetCurrentTier(list_contentTiers[static_cast<std::size_t>(tier - 1)]);
}

void GUIContainerUnlockSystem::Describe(const std::string& text) {
    if (!skillNode_Description) return;
    // When the label carries an AutoType, the text goes through it and is not also set on the
    // label, so the two do not both write it.
    if (auto* typer = skillNode_Description->gameObject()->GetComponent<AutoType>())
        typer->SetText(text, true);
    else
        skillNode_Description->SetText(text);
}

void GUIContainerUnlockSystem::SetSkillNodeData(UnlockTreeEnum typeTree, int index,
                                                const std::string& nodeName,
                                                const std::string& nodeDescription, int bp_need,
                                                bool isOpen) {
    // These three values are what a later click on the unlock button works with, so they must be
    // set together for the node on show.
    _typeTree = typeTree;
    _indexSkillNode = index;
    bpNeedToUnlock = bp_need;
    // The name is a text key and is looked up here, while the description is shown as it was
    // passed in.
    menu::SetText(skillNode_Name, menu::Text(nodeName));
    Describe(nodeDescription);
    if (skillNode_btnUnlock_battlePoint) {
        const GamerInfo* g = menu::Profile();
        // Having exactly the price is enough: a price of 5 with 5 points is not short. Without a
        // profile the price is shown as out of reach.
        const bool short_ = !g || g->BattlePoint < bp_need;
        skillNode_btnUnlock_battlePoint->SetText(std::to_string(bp_need));
        skillNode_btnUnlock_battlePoint->color = short_ ? color_unlock_2 : color_unlock_1;
        skillNode_btnUnlock_battlePoint->gameObject()->SetActive(true);
    }
    // An owned node keeps its price label but loses the unlock button.
    menu::SetActive(btn_Unlock, !isOpen);
    PlayAnimSkillNode();
}

void GUIContainerUnlockSystem::SetTreeData(UnlockTreeEnum typeTree, const std::string& nameTree) {
    _typeTree = typeTree;
    menu::SetText(skillNode_Name, nameTree);
    // The description key is built from the enum's name, so each tree needs a text under that name
    // with "_Des" added. The tree's own name arrives ready to show.
    Describe(menu::Text(std::string(EnumName(typeTree)) + "_Des"));
    // Hiding the button matters here: _indexSkillNode and bpNeedToUnlock still belong to the node
    // chosen before.
    menu::SetActive(btn_Unlock, false);
    PlayAnimSkillNode();
}

void GUIContainerUnlockSystem::OnClick_UnlockSkillNode() {
    // The tutorial moves on with the click itself, even when the points fall short and the
    // purchase popup opens instead.
    if (Tutorial::IsShowing("C1L4")) Tutorial::Next();
    const GamerInfo* g = menu::Profile();
    // With a price of 12 and 9 points, 3 are missing and the popup is asked for those 3. At 0 or
    // below the unlock request goes out. A missing profile counts as no points.
    const int missing = bpNeedToUnlock - (g ? g->BattlePoint : 0);
    if (missing > 0) {
        if (IModePopups* modes = MenuServices::Current().modes.get())
            modes->OpenBuyBPToUnlock(missing, _typeTree, _indexSkillNode);
        else
            MenuServices::Modes("the battle-point purchase popup");
        // No unlock request is sent while points are missing; the popup receives the tree and node
        // index along with the amount.
        return;
    }
    menu::RequestUnlockSkill(_typeTree, _indexSkillNode);
}

void GUIContainerUnlockSystem::OnBtnResetClick() {
    // The popup's callback may run after this container is gone, so it holds a Ref and tests it
    // before sending the request.
    Ref<GUIContainerUnlockSystem> self(this);
    PopupResetSkill::Create(
        [self] {
            if (GUIContainerUnlockSystem* c = self.get()) c->SendRequestResetSkill();
        },
        nullptr);
}

void GUIContainerUnlockSystem::SendRequestResetSkill() {
    menu::RequestResetSkills();
}

void GUIContainerUnlockSystem::UpdateFromResponse(int unlockTier, const std::string& unlockNodeName) {
    // Every tier is told, not just the one that changed; each gets the tier number and node name
    // to compare with its own.
    for (const Ref<GUIUserSkillTier>& tier : list_contentTiers)
        if (tier) tier->UpdateFromResponse(unlockTier, unlockNodeName);
    // This is read from the profile, so the profile must already hold the new unlock when this
    // method is called.
    const int latest = GetLatestTierIndex();
    // Used as a list index, `latest` points at the tab after the latest tier. Completing tier 2
    // makes it 3: the tab at index 3 is revealed and the one at index 2 is switched on below. With
    // all tiers complete the index can fall past the end, hence the test. No tab is hidden here.
    if (latest < static_cast<int>(list_btnTiers.size()) && list_btnTiers[static_cast<std::size_t>(latest)])
        list_btnTiers[static_cast<std::size_t>(latest)]->SetActive(true);
    const int on = latest - 1;
    if (on >= 0 && on < static_cast<int>(list_btnTiers.size()) && list_btnTiers[static_cast<std::size_t>(on)])
        if (auto* toggle = list_btnTiers[static_cast<std::size_t>(on)]->GetComponent<ui::UIToggle>())
            toggle->Set(true);
    PlayAnimLeft();
    PlayAnimRight();
}

void GUIContainerUnlockSystem::OnCurrentTierNodeClick() {
    if (_currentTier) _currentTier->OnCurrentNodeClick();
}

void GUIContainerUnlockSystem::OnReset() {
    // The reset took nodes back: the views follow the new profile (locked again, covers closed).
    for (const Ref<GUIUserSkillTier>& tier : list_contentTiers)
        if (tier) tier->RefreshOwned();
    // The trees keep node lists of their own, so they are refreshed besides the tiers, including
    // trees that are inactive now.
    for (GUIUserSkillTree* tree : GetComponentsInChildren<GUIUserSkillTree>(true))
        for (const auto& node : tree->m_listNode)
            if (node) node->RefreshOwned();
    // The node in the detail area, shown as it stands now.
    Ref<GUIUserSkillNode> shown;
    // An active price label means a node has been chosen since Init. It is then found again by
    // tree and index among the tiers' nodes; the first match is kept, and a node counts only under
    // the tier it names as its own.
    if (btn_Unlock && skillNode_btnUnlock_battlePoint &&
        skillNode_btnUnlock_battlePoint->gameObject()->activeSelf())
        for (const Ref<GUIUserSkillTier>& tier : list_contentTiers)
            for (const Ref<GUIUserSkillNode>& n :
                 tier ? tier->m_listNode : std::vector<Ref<GUIUserSkillNode>>{})
                if (!shown && n && n->m_tier == tier && n->_treeType == _typeTree &&
                    n->_index == _indexSkillNode)
                    shown = n;
    // This has to follow the search above, which needs _typeTree and _indexSkillNode as the player
    // left them, while selecting a tier runs OnSelected. Falling back from tier 3 to tier 1 leaves
    // only tabs 0 and 1 showing.
    ApplyTabs(true);
    // Handled as a click, so the detail area is filled again from the node's refreshed state.
    if (shown) shown->ProcessNodeClicked();
    // Both groups are rewound before either is played, so they come in together from their
    // starting points.
    ResettAnimLeft();
    ResettAnimRight();
    PlayAnimRight();
    PlayAnimLeft();
}

void GUIContainerUnlockSystem::InitTweenLeftTab() {
    for (ui::TweenPosition* t : PositionTweens(left_group.get(), true)) {
        // The anchors are settled before the end value is taken; otherwise the tween would end at
        // an outdated position.
        if (auto* w = t->gameObject()->GetComponent<ui::UIWidget>()) w->ResetAndUpdateAnchors();
        t->SetEndToCurrentValue();
        t->ResetToBeginning();
    }
    if (!left_group) return;
    // A tween already on the group, such as one added by an earlier Init, is rewound and kept, so
    // the group does not get a second one.
    if (auto* own = left_group->GetComponent<ui::TweenPosition>()) {
        own->ResetToBeginning();
        return;
    }
    ui::UIPanel* panel = ui::UIPanel::Find(left_group->transform());
    if (panel) panel->ResetAndUpdateAnchors();
    // Without a panel the width is 0 and the slide covers no distance.
    const int w = panel ? static_cast<int>(panel->width()) : 0;
    UlqDebug::CLog({"Fadein: ", w});
    // The negative offset brings the group in from the left by one panel width: with a width of
    // 800 and a place at x -100, it starts at -900.
    AddSlide(left_group.get(), {static_cast<float>(-w), 0, 0});
    isInitTweenLeftTab = true;
}

void GUIContainerUnlockSystem::InitTweenRightTab() {
    if (!right_group) return;
    if (auto* own = right_group->GetComponent<ui::TweenPosition>()) {
        own->ResetToBeginning();
        return;
    }
    // The distance here is the width of the group's own widget, where the left side uses its
    // panel. With a width of 400 and a place at x 300, the group starts at 700 and moves left.
    auto* widget = right_group->GetComponent<ui::UIWidget>();
    if (widget) widget->ResetAndUpdateAnchors();
    const int w = widget ? widget->width() : 0;
    UlqDebug::CLog({"Fadein: ", w});
    AddSlide(right_group.get(), {static_cast<float>(w), 0, 0});
    isInitTweenRightTab = true;
}

void GUIContainerUnlockSystem::PlayAnimLeft() {
    if (!isInitTweenLeftTab) return;
    // Tweens on inactive objects are left out, while the left group's setup includes them.
    for (ui::TweenPosition* t : PositionTweens(left_group.get(), false)) menu::PlayTween(t, true, false);
}

void GUIContainerUnlockSystem::PlayAnimRight() {
    if (!isInitTweenRightTab) return;
    for (ui::TweenPosition* t : PositionTweens(right_group.get(), false)) menu::PlayTween(t, true, false);
}

void GUIContainerUnlockSystem::ResettAnimLeft() {
    if (!isInitTweenLeftTab) return;
    for (ui::TweenPosition* t : PositionTweens(left_group.get(), false)) {
        // Leaves the tween enabled at its beginning, whereas AddSlide leaves a new one disabled.
        t->SetEnabled(true);
        t->ResetToBeginning();
    }
}

void GUIContainerUnlockSystem::ResettAnimRight() {
    if (!isInitTweenRightTab) return;
    for (ui::TweenPosition* t : PositionTweens(right_group.get(), false)) {
        t->SetEnabled(true);
        t->ResetToBeginning();
    }
}

void GUIContainerUnlockSystem::PlayAnimSkillNode() {
    // The sprite and its scale tween are optional; without them the detail area still changes,
    // just without the effect.
    if (!sp_TopGreen) return;
    if (auto* t = sp_TopGreen->gameObject()->GetComponent<ui::TweenScale>()) menu::PlayTween(t, true, true);
}

}  // namespace game

using engine::Behaviour;
using game::GUIContainerUnlockSystem;
// The current tier and the remembered tree, node index and price are not registered, since the
// methods above set them at run time.
TAVIK_REGISTER(GUIContainerUnlockSystem, Behaviour) {
    c.Field("list_contentTiers", &GUIContainerUnlockSystem::list_contentTiers);
    c.Field("list_btnTiers", &GUIContainerUnlockSystem::list_btnTiers);
    c.Field("lb_title", &GUIContainerUnlockSystem::lb_title);
    c.Field("skillNode_Name", &GUIContainerUnlockSystem::skillNode_Name);
    c.Field("skillNode_Description", &GUIContainerUnlockSystem::skillNode_Description);
    c.Field("skillNode_btnUnlock_battlePoint", &GUIContainerUnlockSystem::skillNode_btnUnlock_battlePoint);
    c.Field("sp_TopGreen", &GUIContainerUnlockSystem::sp_TopGreen);
    c.Field("btn_Unlock", &GUIContainerUnlockSystem::btn_Unlock);
    c.Field("left_group", &GUIContainerUnlockSystem::left_group);
    c.Field("right_group", &GUIContainerUnlockSystem::right_group);
    c.Field("color_unlock_1", &GUIContainerUnlockSystem::color_unlock_1);
    c.Field("color_unlock_2", &GUIContainerUnlockSystem::color_unlock_2);
    c.Method("SetCurrentTierIndex", &GUIContainerUnlockSystem::SetCurrentTierIndex);
    c.Method("OnClick_UnlockSkillNode", &GUIContainerUnlockSystem::OnClick_UnlockSkillNode);
    c.Method("OnBtnResetClick", &GUIContainerUnlockSystem::OnBtnResetClick);
    c.Method("SendRequestResetSkill", &GUIContainerUnlockSystem::SendRequestResetSkill);
    c.Method("OnCurrentTierNodeClick", &GUIContainerUnlockSystem::OnCurrentTierNodeClick);
    c.Method("OnReset", &GUIContainerUnlockSystem::OnReset);
    c.Method("Display", &GUIContainerUnlockSystem::Display);
}
