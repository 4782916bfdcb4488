/*
 * Shows one skill node and passes clicks on it to the rest of the unlock screen. InitInfo ties the
 * node to a tree position and reads ownership into isOpen, which Update turns into the owned or
 * locked look every frame. A click, or an unlock response that matches the node, goes through
 * ProcessNodeClicked, which selects the node and fills the hub's detail panel.
 */
#include "menu/GUIUserSkillNode.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "menu/CenterGadgetPanel.h"
#include "menu/GUIContainerUnlockSystem.h"
#include "menu/GUIScreenMain.h"
#include "menu/GUIUserSkillTier.h"
#include "menu/GUIUserSkillTree.h"
#include "menu/MenuHelpers.h"
#include "menu/MenuServices.h"
#include "menu/SkillNodeView.h"
#include "net/screens/MainGUIManager.h"
#include "ui/TweenAlpha.h"
#include "ui/TweenPosition.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "ui/UITouchCollider.h"

namespace game {

using namespace engine;

void GUIUserSkillNode::InitInfo(int tierIndex, int nodeIndex, const std::string& keyCode,
                                GUIUserSkillTier* tier) {
    m_tier = tier;
    UnlockTreeEnum tree = UnlockTreeEnum::GUN_BASIC_TREE;
    int id = 0;
    const UnlockSystemConfig* cfg = menu::UnlockCfg();
    // When the lookup fails, _treeType and _index keep their earlier values, while the ownership
    // test below uses whatever tree and id hold, which start as node 0 of the basic tree.
    if (cfg && cfg->GetTierNoteData(tierIndex, nodeIndex, tree, id)) {
        _treeType = tree;
        _index = id;
    }
    if (bkgNode) bkgNode->SetSpriteName(keyCode);
    keyNode = keyCode;
    menu::SetText(_labelName, menu::Text(keyCode));
    const GamerInfo* g = menu::Profile();
    // Without a config or a profile the node counts as locked.
    isOpen = cfg && g && cfg->IsUnlock(tree, id, *g);
    TurnOffSelect();
}

void GUIUserSkillNode::RefreshOwned() {
    const UnlockSystemConfig* cfg = menu::UnlockCfg();
    const GamerInfo* g = menu::Profile();
    // A name that no tree holds reads as node 0 of the basic tree, as at its fill.
    const UnlockTreeEnum tree = _index >= 0 ? _treeType : UnlockTreeEnum::GUN_BASIC_TREE;
    isOpen = cfg && g && cfg->IsUnlock(tree, _index >= 0 ? _index : 0, *g);
}

void GUIUserSkillNode::Start() {
    skilltree::FindBackground(*this);
    // References already set are kept; the object's own components only fill the gaps.
    if (!twpo) twpo = GetComponent<ui::TweenPosition>();
    if (!twap) twap = GetComponent<ui::TweenAlpha>();
    if (auto* button = GetComponent<ui::UIButton>()) button->onClick.Add(gameObject(), "OnNodeClick");
}

void GUIUserSkillNode::Update() {
    if (isOpen)
        UnlockNode(bkgNode.get());
    else
        LockNode(bkgNode.get());
}

void GUIUserSkillNode::UnlockNode(ui::UISprite* bkg) {
    skilltree::ShowOwned(*this, bkg, true, hidden_);
}

void GUIUserSkillNode::LockNode(ui::UISprite* bkg) {
    // A hidden node (the advanced tree's start) keeps its lock mark hidden.
    skilltree::ShowOwned(*this, bkg, false, hidden_);
}

void GUIUserSkillNode::TurnOnSelect() {
    menu::SetActive(sp_highligh, true);
}

void GUIUserSkillNode::TurnOffSelect() {
    menu::SetActive(sp_highligh, false);
}

void GUIUserSkillNode::InviNode() {
    // Update calls ShowOwned every frame, so hiding once is not enough; the flag is passed along
    // each time to keep the node's hidden state known.
    hidden_ = true;
    skilltree::HideAll(*this);
}

void GUIUserSkillNode::PlayTweenFoward() {
    if (twap) menu::PlayTween(twap.get(), true, true);
}

void GUIUserSkillNode::OnNodeClick() {
    ProcessNodeClicked();
}

void GUIUserSkillNode::ProcessNodeClicked() {
    if (m_tree) m_tree->SetCurrentIndexNode(_index);
    // The tree and tier are told of the new selection before TurnOnSelect runs below, so this node
    // ends up highlighted whatever they do to the highlights.
    if (m_tier) m_tier->SetCurrentIndexNode(this);
    auto* hub = dynamic_cast<GUIScreenMain*>(MainGUIManager::getScreen(GAME_SCREEN::GUIScreenMain));
    if (hub && hub->centerGadgetPanel() && hub->centerGadgetPanel()->UnlockSystemContainer) {
        // The text key joins the tree's enum name and the node number, so node 3 of a tree ends in
        // "_3_des".
        const std::string description =
            menu::Text(fmt::format("Skill_{}_{}_des", EnumName(_treeType), _index));
        const UnlockSystemConfig* cfg = menu::UnlockCfg();
        // A cost of -1 is passed on when there is no config.
        const int cost = cfg ? cfg->GetBPUnlock(_treeType, _index) : -1;
        hub->centerGadgetPanel()->UnlockSystemContainer->SetSkillNodeData(_treeType, _index, keyNode,
                                                                          description, cost, isOpen);
    }
    TurnOnSelect();
    if (Tutorial::IsShowing("C1L4", 0.5f)) {
        // In this tutorial an owned node releases the tutorial, while a locked one moves it to the
        // next step.
        if (isOpen)
            MenuServices::Tutorial()->Release();
        else
            Tutorial::Next();
    }
}

void GUIUserSkillNode::UpdateFromResponse(int tierIndex, const std::string& nodeName) {
    // The response has to match both the tier number and the key name; a node without a tier
    // ignores it.
    if (!m_tier || m_tier->tier_index != tierIndex || nodeName != keyNode) return;
    // Set before ProcessNodeClicked, so the detail panel receives the node as owned and the
    // tutorial takes its release branch.
    isOpen = true;
    ParticleSystem* ps = skilltree::SpawnUnlockEffect(*this);
    ProcessNodeClicked();
    // The timed stop needs an active object to run on, so an inactive node does not start it.
    if (isActiveAndEnabled()) StartCoroutine(DeactiveParticle(Ref<ParticleSystem>(ps), 0.75f));
}

Routine GUIUserSkillNode::DeactiveParticle(Ref<ParticleSystem> ps, float timePlay) {
    // This is a plain function that hands back the helper's routine. The effect is held by Ref,
    // not by raw pointer, across the wait.
    return skilltree::StopEffectAfter(std::move(ps), timePlay);
}

void GUIUserSkillNode::OnDisable() {
    // Hides the effect object as soon as the node is disabled, whether or not the timed stop has
    // finished.
    menu::SetActive(particleUnlock, false);
}

}  // namespace game

using engine::Behaviour;
using game::GUIUserSkillNode;
// The key, tree position, owner and open state are not registered; they are filled at run time.
TAVIK_REGISTER(GUIUserSkillNode, Behaviour) {
    c.Field("_labelName", &GUIUserSkillNode::_labelName);
    c.Field("bkgNode", &GUIUserSkillNode::bkgNode);
    c.Field("bkgText", &GUIUserSkillNode::bkgText);
    c.Field("sp_dot", &GUIUserSkillNode::sp_dot);
    c.Field("sp_lock", &GUIUserSkillNode::sp_lock);
    c.Field("sp_highligh", &GUIUserSkillNode::sp_highligh);
    c.Field("connectionRoot", &GUIUserSkillNode::connectionRoot);
    c.Field("twpo", &GUIUserSkillNode::twpo);
    c.Field("twap", &GUIUserSkillNode::twap);
    c.Method("OnNodeClick", &GUIUserSkillNode::OnNodeClick);
    c.Method("TurnOnSelect", &GUIUserSkillNode::TurnOnSelect);
    c.Method("TurnOffSelect", &GUIUserSkillNode::TurnOffSelect);
    c.Method("PlayTweenFoward", &GUIUserSkillNode::PlayTweenFoward);
}
