/*
 * Runs a screen of three skill trees of which one is current. InitTree must come first: it loads
 * the configs, builds the trees and makes the basic one current. Choosing a tree only changes
 * _currentTree; OnCurrentTreeClick then makes that tree refresh its titles and panels. Fadein
 * plays the slide-in tweens and prepares them on its first call, while a reset is sent only from
 * the popup's callback.
 */
#include "menu/UserSkillProcress.h"

#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "foundation/ConfigManager.h"
#include "foundation/UlqDebug.h"
#include "menu/MenuHelpers.h"
#include "menu/PopupResetSkill.h"
#include "menu/UserSkillTree.h"
#include "net/HTTP.h"
#include "ui/TweenAlpha.h"
#include "ui/TweenPosition.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UIWidget.h"

namespace game {

using namespace engine;

UserSkillTree* UserSkillProcress::CurrentTree() const {
    return _currentTree.get();
}

void UserSkillProcress::InitTree() {
    // The configs have to be there before the loop, since a tree's Init returns without building
    // anything when it finds no unlock config.
    if (!ConfigManager::instance().IsReaded) ConfigManager::ReadBuiltInConfigs();
    for (const Ref<UserSkillTree>& tree : {_BasicTree, _AdvanceTree, _CharacterTree})
        if (tree) tree->Init();
    _currentTree = _BasicTree;
    menu::SetText(lb_systemRight, menu::Text("System"));
    menu::SetText(lb_functionLeft, menu::Text("Function"));
}

// Stores the choice only; the titles and side panels keep showing the former tree until
// OnCurrentTreeClick runs.
void UserSkillProcress::SetCurrentTree(UserSkillTree* tree) {
    _currentTree = tree;
}

void UserSkillProcress::SetCurrentTreeIndex(int tree) {
    const Ref<UserSkillTree> trees[] = {_BasicTree, _AdvanceTree, _CharacterTree};
    // An index outside 0 to 2 is ignored and the current tree stays.
    if (tree >= 0 && tree < 3) SetCurrentTree(trees[tree].get());
}

void UserSkillProcress::OnCurrentTreeClick() {
    if (_currentTree) _currentTree->OnTreeClick();
}

void UserSkillProcress::InitTweenRightTab() {
    for (ui::TweenPosition* t : GetComponentsInChildren<ui::TweenPosition>(false)) {
        // The anchors are resolved first, so that the position taken as the tween's end is the
        // laid-out one.
        if (auto* w = t->gameObject()->GetComponent<ui::UIWidget>()) w->ResetAndUpdateAnchors();
        t->SetEndToCurrentValue();
    }
    // Without an assigned tween, one is added to the second child, which makes the order of the
    // children matter here.
    if (!leftTweenPosition && transform()->childCount() > 1) {
        GameObject* second = transform()->GetChild(1)->gameObject();
        int w = 0;
        if (auto* widget = second->GetComponent<ui::UIWidget>()) {
            widget->ResetAndUpdateAnchors();
            w = widget->width();
        }
        UlqDebug::CLog({"Fadein: ", w});
        auto* t = second->AddComponent<ui::TweenPosition>();
        const Vector3 p = second->transform()->localPosition();
        // The panel starts one own width to the left: 300 wide and resting at x = 100, it slides
        // from -200 to 100.
        t->from = p - Vector3{static_cast<float>(w), 0, 0};
        t->to = p;
        t->duration = 0.2f;
        t->method = ui::UITweener::Method::EaseInOut;
        menu::PlayTween(t, true, true);
        leftTweenPosition = t;
    }
    // Preparing runs once from Fadein; repeated during a slide, it would take a halfway position
    // for the end.
    isInitTweenRightTab = true;
}

void UserSkillProcress::Fadein() {
    if (fadeIn) menu::PlayTween(fadeIn.get(), true, true);
    if (!isInitTweenRightTab) InitTweenRightTab();
    for (ui::TweenPosition* t : GetComponentsInChildren<ui::TweenPosition>(false))
        menu::PlayTween(t, true, true);
    if (leftTweenPosition) menu::PlayTween(leftTweenPosition.get(), true, true);
}

void UserSkillProcress::OnBtnResetClick() {
    // The popup may outlive this screen, so the callback holds a Ref and checks it when it runs
    // instead of capturing the bare pointer.
    Ref<UserSkillProcress> self(this);
    PopupResetSkill::Create(
        [self] {
            if (UserSkillProcress* p = self.get()) p->SendRequestResetSkill();
        },
        nullptr);
}

void UserSkillProcress::SendRequestResetSkill() {
    menu::RequestResetSkills();
}

}  // namespace game

using engine::Behaviour;
using game::UserSkillProcress;
// _currentTree and isInitTweenRightTab are not registered, as they are run-time state set by
// InitTree and InitTweenRightTab.
TAVIK_REGISTER(UserSkillProcress, Behaviour) {
    c.Field("_BasicTree", &UserSkillProcress::_BasicTree);
    c.Field("_AdvanceTree", &UserSkillProcress::_AdvanceTree);
    c.Field("_CharacterTree", &UserSkillProcress::_CharacterTree);
    c.Field("lb_systemRight", &UserSkillProcress::lb_systemRight);
    c.Field("lb_functionLeft", &UserSkillProcress::lb_functionLeft);
    c.Field("_btn_Reset", &UserSkillProcress::_btn_Reset);
    c.Field("fadeIn", &UserSkillProcress::fadeIn);
    c.Field("leftTweenPosition", &UserSkillProcress::leftTweenPosition);
    c.Method("SetCurrentTreeIndex", &UserSkillProcress::SetCurrentTreeIndex);
    c.Method("OnCurrentTreeClick", &UserSkillProcress::OnCurrentTreeClick);
    c.Method("Fadein", &UserSkillProcress::Fadein);
    c.Method("OnBtnResetClick", &UserSkillProcress::OnBtnResetClick);
    c.Method("InitTree", &UserSkillProcress::InitTree);
}
