#pragma once
// A node view of the older skill-tree screen: its look follows whether the player owns the node;
// a click selects it and fills the older main screen's right panel with its name, description,
// price and the unlock button.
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
}  // namespace ui

namespace game {

class UserSkillTree;

class UserSkillNode : public engine::Behaviour {
public:
    engine::Ref<ui::UILabel> _labelName;
    engine::Ref<ui::UISprite> bkgNode;
    bool isOpen = false;
    UnlockTreeEnum _treeType = UnlockTreeEnum::GUN_BASIC_TREE;
    int _index = -1;
    engine::Ref<UserSkillTree> m_tree;
    std::string keyNode;
    bool EditModeOn = true;
    engine::Ref<ui::UISprite> bkgText, sp_lock, sp_highligh;
    engine::Ref<engine::GameObject> particleUnlock;
    engine::Ref<ui::UISprite> sp_dot;
    engine::Ref<engine::GameObject> connectionRoot;

    template <class E>
    void InitInfo(const UnlockSystemTreeNode<E>& cfg, UnlockTreeEnum type, UserSkillTree* tree);
    void OnNodeClick();
    void ProcessNodeClicked();
    void UnlockNode(ui::UISprite* bkg);
    void LockNode(ui::UISprite* bkg);
    void TurnOnSelect();
    void TurnOffSelect();
    void InviNode();
    void UpdateFromResponse(int tree, int UpdateId);
    engine::Routine DeactiveParticle(engine::Ref<engine::ParticleSystem> ps, float timePlay);

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    bool hidden_ = false;
};

}  // namespace game
