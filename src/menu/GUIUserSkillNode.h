#pragma once
// A node view of the newer skill screens: icon, name, lock mark, selection highlight and the
// unlock effect. It belongs to a display tier of the unlock-system container or to a tree view.
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/GameEnums.h"
#include "foundation/UnlockSystemConfig.h"

namespace engine {
class ParticleSystem;
}
namespace ui {
class UILabel;
class UISprite;
class TweenPosition;
class TweenAlpha;
}  // namespace ui

namespace game {

class GUIUserSkillTree;
class GUIUserSkillTier;

class GUIUserSkillNode : public engine::Behaviour {
public:
    engine::Ref<ui::UILabel> _labelName;
    engine::Ref<ui::UISprite> bkgNode, bkgText, sp_dot, sp_lock, sp_highligh;
    engine::Ref<engine::GameObject> connectionRoot;
    bool isOpen = false;
    UnlockTreeEnum _treeType = UnlockTreeEnum::GUN_BASIC_TREE;
    int _index = -1;
    engine::Ref<GUIUserSkillTree> m_tree;
    engine::Ref<GUIUserSkillTier> m_tier;
    std::string keyNode;
    engine::Ref<engine::GameObject> particleUnlock;
    engine::Ref<ui::TweenPosition> twpo;
    engine::Ref<ui::TweenAlpha> twap;

    // The tier-based fill: the idx-th name of display tier `tierIndex`.
    void InitInfo(int tierIndex, int nodeIndex, const std::string& keyCode, GUIUserSkillTier* tier);
    // The tree-based fill (defined with the tree view).
    template <class E>
    void InitInfo(const UnlockSystemTreeNode<E>& cfg, UnlockTreeEnum type, GUIUserSkillTree* tree);
    // Re-reads whether the player owns the node (after a reset).
    void RefreshOwned();
    void OnNodeClick();
    void ProcessNodeClicked();
    void UpdateFromResponse(int tierIndex, const std::string& nodeName);
    void TurnOnSelect();
    void TurnOffSelect();
    void UnlockNode(ui::UISprite* bkg);
    void LockNode(ui::UISprite* bkg);
    void InviNode();
    void PlayTweenFoward();
    engine::Routine DeactiveParticle(engine::Ref<engine::ParticleSystem> ps, float timePlay);

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    bool hidden_ = false;
};

}  // namespace game
