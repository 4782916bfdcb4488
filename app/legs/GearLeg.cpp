#include "GearLeg.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "../RoadLog.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "foundation/GamerInfo.h"
#include "foundation/UnlockSystemConfig.h"
#include "menu/CenterGadgetPanel.h"
#include "menu/GUIContainerMain.h"
#include "menu/GUIContainerUnlockSystem.h"
#include "menu/GUIEventButton.h"
#include "menu/GUIScreenMain.h"
#include "menu/GUIUserSkillNode.h"
#include "menu/GUIUserSkillTier.h"
#include "menu/MenuHelpers.h"
#include "menu/MenuServices.h"

namespace tavik {

using namespace engine;
using namespace game;

namespace {

// Within a tier, the nodes a fight is won by come first: the rounds, the rate of fire, the shots'
// speed, the walk; the rest of the tier after them (a tier opens once the one before is owned).
constexpr std::array<const char*, 8> kFirst = {"AMMO",        "FIRE_RATE",  "BULLET_SPEED", "MOVE_SPEED",
                                               "GUN_ADVANCE", "PICK_SPEED", "ZOOM",         "MELEE_RANGE"};

struct Node {
    UnlockTreeEnum tree = UnlockTreeEnum::GUN_BASIC_TREE;
    int id = -1;
};

std::optional<Node> NodeNamed(const std::string& name) {
    if (auto id = ParseEnum<GunBasicUnlockEnum>(name))
        return Node{UnlockTreeEnum::GUN_BASIC_TREE, static_cast<int>(*id)};
    if (auto id = ParseEnum<GunAdvanceUnlockEnum>(name))
        return Node{UnlockTreeEnum::GUN_ADVANCE_TREE, static_cast<int>(*id)};
    if (auto id = ParseEnum<CharacterUnlockEnum>(name))
        return Node{UnlockTreeEnum::CHARACTER_TREE, static_cast<int>(*id)};
    return std::nullopt;
}

int Rank(const std::string& name) {
    for (std::size_t i = 0; i < kFirst.size(); ++i)
        if (name.rfind(kFirst[i], 0) == 0) return static_cast<int>(i);
    return static_cast<int>(kFirst.size());
}

// The next node to buy: the first one not owned of the lowest tier not fully owned, in the order
// above; none when the points do not reach it (or every tier is owned).
std::string NextNode(const UnlockSystemConfig& cfg, const GamerInfo& g) {
    for (int t = 1; t <= GUIContainerUnlockSystem::kTierCount; ++t) {
        const auto* names = cfg.GetTierStringData(t);
        if (!names) continue;
        std::vector<std::string> order(names->begin(), names->end());
        std::stable_sort(order.begin(), order.end(),
                         [](const std::string& a, const std::string& b) { return Rank(a) < Rank(b); });
        for (const std::string& name : order) {
            const auto node = NodeNamed(name);
            if (!node || cfg.IsUnlock(node->tree, node->id, g)) continue;
            const int cost = cfg.GetBPUnlock(node->tree, node->id);
            return cost >= 0 && g.BattlePoint >= cost && cfg.IsParentUnlock(node->tree, node->id, g) ? name
                                                                                                     : "";
        }
    }
    return "";
}

// Frames an unlock's reply is given before the leg gives up on it.
constexpr int kReplyFrames = 300;

// The display tier (1 to 6) that lists `node`, 0 when none does.
int TierOf(const UnlockSystemConfig& cfg, const std::string& node) {
    for (int t = 1; t <= GUIContainerUnlockSystem::kTierCount; ++t)
        if (const auto* names = cfg.GetTierStringData(t))
            for (const std::string& n : *names)
                if (n == node) return t;
    return 0;
}

}  // namespace

bool GearShopping::Tap(GameObject* go, const std::string& what) {
    if (!go || !taps_.Tap(go)) return false;
    log_.Step("tap " + what);
    return true;
}

bool GearShopping::Step() {
    if (done_) return true;
    GUIScreenMain* hub = GUIScreenMain::Instance();
    CenterGadgetPanel* center = hub ? hub->centerGadgetPanel() : nullptr;
    const GamerInfo* g = menu::Profile();
    const UnlockSystemConfig* cfg = menu::UnlockCfg();
    if (!center || !center->CurrentContainer() || !g || !cfg) return false;
    GUIContainerUnlockSystem* screen = center->UnlockSystemContainer.get();

    std::string next = NextNode(*cfg, *g);
    if (!asked_.empty()) {
        // An unlock was asked: its reply owns the node (or the leg stops waiting for it).
        if (next == asked_ && ++waited_ < kReplyFrames) return false;
        if (next != asked_)
            log_.Event("unlock", {{"node", asked_}, {"battlePoints", askedCost_}},
                       fmt::format("unlocked {} ({} battle points left)", asked_, g->BattlePoint));
        if (next == asked_) next.clear();
        asked_.clear();
    }

    const bool onScreen = center->CheckCurrentContainer(GUI_CONTAINER_TYPE::UNLOCK_SYSTEM);
    // Nothing (more) to buy: the hub as it came, once the skill tree it opened is left. A tutorial
    // running in the hub leads the way itself.
    if ((next.empty() && !(opened_ && onScreen)) || (!opened_ && Tutorial::Exists())) {
        done_ = true;
        return true;
    }
    if (center->CheckCurrentContainer(GUI_CONTAINER_TYPE::MAIN)) {
        if (next.empty()) return false;
        GUIContainerMain* main = center->MainContainer.get();
        GUIEventButton* unlock = main ? main->btn_unlock_system.get() : nullptr;
        if (unlock && unlock->ShowState && !unlock->mShowing &&
            Tap(unlock->gameObject(), "the skill tree button"))
            opened_ = true;
        return false;
    }
    if (!onScreen || next.empty() || !screen) {
        if (Transform* back = hub->transform()->Find("TopGadgetPanel/BtnBack"))
            Tap(back->gameObject(), "the top bar's back button");
        return false;
    }
    const int tier = TierOf(*cfg, next);
    if (tier < 1 || tier > static_cast<int>(screen->list_contentTiers.size())) {
        log_.Step(fmt::format("the skill tree shows no tier of {}: nothing more bought", next));
        done_ = true;
        return true;
    }
    GUIUserSkillTier* content = screen->list_contentTiers[static_cast<std::size_t>(tier - 1)].get();
    if (!content) return false;
    if (screen->_currentTier.get() != content) {
        if (tier <= static_cast<int>(screen->list_btnTiers.size()))
            Tap(screen->list_btnTiers[static_cast<std::size_t>(tier - 1)].get(),
                fmt::format("the tab of tier {}", tier));
        return false;
    }
    GUIUserSkillNode* node = nullptr;
    for (const Ref<GUIUserSkillNode>& n : content->m_listNode)
        if (n && n->keyNode == next) node = n.get();
    if (!node) return false;
    if (screen->_indexSkillNode != node->_index || screen->_typeTree != node->_treeType ||
        !screen->btn_Unlock || !screen->btn_Unlock->activeInHierarchy()) {
        Tap(node->gameObject(), "the node " + next);
        return false;
    }
    if (Tap(screen->btn_Unlock.get(), "the unlock button of " + next)) {
        asked_ = next;
        waited_ = 0;
        if (const auto node = NodeNamed(next)) askedCost_ = cfg->GetBPUnlock(node->tree, node->id);
    }
    return false;
}

}  // namespace tavik
