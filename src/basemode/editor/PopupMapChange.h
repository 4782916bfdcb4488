#pragma once
// The layout chooser ("GUI/Popup/PopupMapChange"): one icon per layout, locked where the player has
// no map record of it. Tapping an unlocked icon selects it, a locked one opens the layout unlock
// popup (PopupUnlockLayout); Change switches the live base editor to the selected layout. While a
// layout bought through the gem exchange waits for its reply, Change does nothing.
#include "engine/Component.h"
#include "engine/Object.h"
#include "foundation/PopupBase.h"

namespace ui {
class UILabel;
class UISprite;
}  // namespace ui

namespace game {

// One layout icon of the chooser; icon i stands for the layout whose ID is i + 1.
class BSNLayoutIcon : public engine::Behaviour {
public:
    int _index = 0;
    engine::Ref<ui::UILabel> _LayoutName;
    bool Locked = false;
    engine::Ref<engine::GameObject> SelectEffect;
    engine::Ref<ui::UISprite> _lockSpr;

    void Init(int index, bool isLock);
    void OnClick();
    void Unlock();
    void Unselect();
};

class PopupMapChange : public PopupBase {
public:
    engine::Ref<engine::GameObject> _rootLayout;
    int _layoutIndex = 0;
    bool canChangeNow = true;
    bool showTut = false;

    static engine::Ref<PopupMapChange>& instance();
    static PopupMapChange* Create();
    static void DestroyPopup();

    void Init();
    void SetInfo() {}
    void Update() override;
    void UnlockLayout(int idx);
    void OnClick_BtnChange();
    void OnCancelButtonClick();
    void OnBackBtnClick() override { OnCancelButtonClick(); }

    BSNLayoutIcon* Icon(int idx) const;
};

}  // namespace game
