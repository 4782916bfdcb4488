/*
 * Fills the row of layout icons, tracks the pick and hands it to the base editor when it is
 * confirmed. PopupMapChange::Init numbers and locks the icons, then taps the one for the editor's
 * working layout. A tap on an unlocked icon writes only the chooser's _layoutIndex; the editor
 * keeps its layout until OnClick_BtnChange copies that index over. UnlockLayout opens a lock in
 * place and selects the icon through the same tap path.
 */
#include "basemode/editor/PopupMapChange.h"

#include <fmt/format.h>

#include "basemode/editor/EditorData.h"
#include "basemode/editor/GUIContainerBase.h"
#include "basemode/editor/PopupUnlockLayout.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "menu/MenuServices.h"
#include "net/records/HTTPUserInfo.h"
#include "ui/Localization.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace game {

using namespace engine;

// ---------------------------------------------------------------- BSNLayoutIcon

void BSNLayoutIcon::Init(int index, bool isLock) {
    Locked = isLock;
    _index = index;
    // Indices count from 0 and the text keys from 1, so icon 0 reads "BSNLayoutName1".
    editor::SetLabel(_LayoutName.get(), ui::Localization::Get(fmt::format("BSNLayoutName{}", index + 1)));
    if (SelectEffect) SelectEffect->SetActive(false);
    if (_lockSpr) _lockSpr->gameObject()->SetActive(Locked);
}

void BSNLayoutIcon::OnClick() {
    if (Locked) {
        // Returning here leaves the chooser's pick and the highlight on the icon selected before.
        PopupUnlockLayout::Create(_index);
        return;
    }
    if (PopupMapChange* chooser = PopupMapChange::instance().get()) chooser->_layoutIndex = _index;
    // The loop clears every sibling icon, this one included, so its own highlight must be lit
    // afterwards or it would go out again.
    if (Transform* parent = transform()->parent())
        for (int i = 0; i < parent->childCount(); ++i)
            if (auto* icon = parent->GetChild(i)->gameObject()->GetComponent<BSNLayoutIcon>())
                icon->Unselect();
    if (SelectEffect) SelectEffect->SetActive(true);
}

void BSNLayoutIcon::Unlock() {
    // The lock has to be cleared before OnClick, which would otherwise open the unlock popup
    // instead of selecting the icon.
    Locked = false;
    if (_lockSpr) _lockSpr->gameObject()->SetActive(false);
    OnClick();
}

void BSNLayoutIcon::Unselect() {
    if (SelectEffect) SelectEffect->SetActive(false);
}

// ---------------------------------------------------------------- PopupMapChange

Ref<PopupMapChange>& PopupMapChange::instance() {
    return World::Current().Singleton<PopupMapChange>();
}

PopupMapChange* PopupMapChange::Create() {
    return OpenInstance<PopupMapChange>(instance(), "PopupMapChange", [](PopupMapChange& p) { p.Init(); });
}

void PopupMapChange::DestroyPopup() {
    CloseInstance(instance(), true);
}

BSNLayoutIcon* PopupMapChange::Icon(int idx) const {
    // Null covers a missing root, an index outside the row and a child without the icon component,
    // so callers test the result.
    if (!_rootLayout || idx < 0 || idx >= _rootLayout->transform()->childCount()) return nullptr;
    return _rootLayout->transform()->GetChild(idx)->gameObject()->GetComponent<BSNLayoutIcon>();
}

void PopupMapChange::Init() {
    const HTTPUserInfo* user = editor::User();
    // Without user data every icon is locked. Icon 0 asks for the map record of layout 1.
    for (int i = 0; _rootLayout && i < _rootLayout->transform()->childCount(); ++i)
        if (BSNLayoutIcon* icon = Icon(i)) icon->Init(i, !user || !user->GetUserMapInfoByLayout(i + 1));
    const GUIContainerBase* editorView = GUIContainerBase::instance().get();
    _layoutIndex = editorView ? editorView->currentWorkingLayout : 0;
    if (BSNLayoutIcon* icon = Icon(_layoutIndex)) icon->OnClick();
}

void PopupMapChange::Update() {
    // showTut is a latch: this popup moves the tutorial on from "Tut_Farm" once, not on each
    // frame.
    if (!showTut && Tutorial::IsShowing("Tut_Farm")) {
        Tutorial::Next();
        showTut = true;
    }
}

void PopupMapChange::UnlockLayout(int idx) {
    if (BSNLayoutIcon* icon = Icon(idx)) icon->Unlock();
}

void PopupMapChange::OnClick_BtnChange() {
    if (Tutorial::Showing()) Tutorial::Next();
    // PopupUnlockLayout::SendRequestUnlockLayout clears this flag; until it is set again the popup
    // stays open and the editor is untouched.
    if (!canChangeNow) return;
    if (GUIContainerBase* editorView = GUIContainerBase::instance().get()) {
        editorView->currentWorkingLayout = _layoutIndex;
        editorView->SelectLayout(_layoutIndex);
    } else {
        Log::Info("PopupMapChange: no base editor to switch to layout {}", _layoutIndex + 1);
    }
    DestroyPopup();
}

void PopupMapChange::OnCancelButtonClick() {
    // A running tutorial blocks both the cancel and the back button, since OnBackBtnClick comes
    // through here.
    if (Tutorial::Showing()) return;
    DestroyPopup();
}

}  // namespace game

using engine::Behaviour;
using game::BSNLayoutIcon;
using game::PopupBase;
using game::PopupMapChange;
TAVIK_REGISTER(BSNLayoutIcon, Behaviour) {
    c.Field("_index", &BSNLayoutIcon::_index);
    c.Field("_LayoutName", &BSNLayoutIcon::_LayoutName);
    c.Field("Locked", &BSNLayoutIcon::Locked);
    c.Field("SelectEffect", &BSNLayoutIcon::SelectEffect);
    c.Field("_lockSpr", &BSNLayoutIcon::_lockSpr);
    c.Method("OnClick", &BSNLayoutIcon::OnClick);
}
TAVIK_REGISTER(PopupMapChange, PopupBase) {
    c.Field("_rootLayout", &PopupMapChange::_rootLayout);
    c.Method("OnClick_BtnChange", &PopupMapChange::OnClick_BtnChange);
    c.Method("OnCancelButtonClick", &PopupMapChange::OnCancelButtonClick);
    c.Method("OnBackBtnClick", &PopupMapChange::OnBackBtnClick);
}
