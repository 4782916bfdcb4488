/*
 * Fills one tier's node views with the names the unlock config lists for it, and shows either the
 * nodes or the lock cover. Init has to come first, because its index picks the names and decides
 * which lower tier must be full. Later responses and refreshes go through the node views, and then
 * the cover is chosen again from the profile.
 */
#include "menu/GUIUserSkillTier.h"

#include "engine/Log.h"
#include "engine/Serialize.h"
#include "menu/GUIContainerUnlockSystem.h"
#include "menu/GUIUserSkillNode.h"
#include "menu/MenuHelpers.h"

namespace game {

using namespace engine;

void GUIUserSkillTier::Init(GUIContainerUnlockSystem* container, int index) {
    _container = container;
    tier_index = index;
    const UnlockSystemConfig* cfg = menu::UnlockCfg();
    const std::vector<std::string>* names = cfg ? cfg->GetTierStringData(index) : nullptr;
    if (!names) return;
    if (names->size() > m_listNode.size())
        Log::Warn("GUIUserSkillTier: tier {} names {} nodes but has {} views; the rest are not shown", index,
                  names->size(), m_listNode.size());
    // The shorter list sets the bound: 5 names and 4 views fill k = 0 to 3, and with 3 names the
    // fourth view is not touched.
    for (std::size_t k = 0; k < names->size() && k < m_listNode.size(); ++k)
        if (GUIUserSkillNode* node = m_listNode[k].get())
            node->InitInfo(index, static_cast<int>(k), (*names)[k], this);
    SettingUpElements();
}

bool GUIUserSkillTier::IsOpen() const {
    if (tier_index <= 1) return true;
    const UnlockSystemConfig* cfg = menu::UnlockCfg();
    const GamerInfo* g = menu::Profile();
    // Missing config or profile counts as closed. Tier 3, for example, asks whether tier 2 is
    // full.
    return cfg && g && cfg->IsTierFullUnlock(tier_index - 1, *g);
}

void GUIUserSkillTier::SettingUpElements() {
    const bool open = IsOpen();
    menu::SetActive(group_lock, !open);
    menu::SetActive(group_node, open);
}

void GUIUserSkillTier::OnSelected() {
    for (const Ref<GUIUserSkillNode>& n : m_listNode)
        if (n) n->PlayTweenFoward();
}

void GUIUserSkillTier::SetCurrentIndexNode(GUIUserSkillNode* node) {
    // Picking the node that is already current must not switch its selection off.
    if (_currentNode && _currentNode.get() != node) _currentNode->TurnOffSelect();
    _currentNode = node;
}

void GUIUserSkillTier::OnCurrentNodeClick() {
    if (_currentNode) _currentNode->ProcessNodeClicked();
}

void GUIUserSkillTier::UpdateFromResponse(int unlockTier, const std::string& unlockNodeName) {
    for (const Ref<GUIUserSkillNode>& n : m_listNode)
        if (n) n->UpdateFromResponse(unlockTier, unlockNodeName);
    SettingUpElements();
}

void GUIUserSkillTier::RefreshOwned() {
    // Views whose m_tier is another tier or unset are passed over.
    for (const Ref<GUIUserSkillNode>& n : m_listNode)
        if (n && n->m_tier.get() == this) n->RefreshOwned();
    SettingUpElements();
}

}  // namespace game

using engine::Behaviour;
using game::GUIUserSkillTier;
TAVIK_REGISTER(GUIUserSkillTier, Behaviour) {
    c.Field("group_node", &GUIUserSkillTier::group_node);
    c.Field("group_lock", &GUIUserSkillTier::group_lock);
    c.Field("m_listNode", &GUIUserSkillTier::m_listNode);
    c.Method("OnSelected", &GUIUserSkillTier::OnSelected);
    c.Method("OnCurrentNodeClick", &GUIUserSkillTier::OnCurrentNodeClick);
}
