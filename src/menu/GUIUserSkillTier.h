#pragma once
// One display tier of the unlock-system container: its node views and the lock cover shown in
// their place while the tier is closed (tier N opens when tier N - 1 is full).
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace game {

class GUIContainerUnlockSystem;
class GUIUserSkillNode;

class GUIUserSkillTier : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> group_node, group_lock;
    std::vector<engine::Ref<GUIUserSkillNode>> m_listNode;
    int tier_index = 0;
    engine::Ref<GUIContainerUnlockSystem> _container;
    engine::Ref<GUIUserSkillNode> _currentNode;

    void Init(GUIContainerUnlockSystem* container, int index);
    void SettingUpElements();
    void OnSelected();
    void SetCurrentIndexNode(GUIUserSkillNode* node);
    void OnCurrentNodeClick();
    void UpdateFromResponse(int unlockTier, const std::string& unlockNodeName);
    // Re-reads every node's owned state from the profile, then the cover.
    void RefreshOwned();
    // The tier is open: tier 1, or the tier before it is full.
    bool IsOpen() const;
};

}  // namespace game
