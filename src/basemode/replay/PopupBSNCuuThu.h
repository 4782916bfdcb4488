#pragma once
// The revenge list ("GUI/Popup/PopupBSNCuuThu"): one row (BSNRevengeRow) per player who attacked
// the user's base recently, from the server client's HTTP.BSNCuuThuList. It opens empty and asks
// the server for the list; the list and remove replies rebuild its rows (through the base-mode
// adapter). The row template lies outside the grid and stays inactive.
#include "engine/Object.h"
#include "foundation/PopupBase.h"

namespace ui {
class UIGrid;
class UILabel;
}  // namespace ui

namespace game {

class PopupBSNCuuThu : public PopupBase {
public:
    engine::Ref<ui::UIGrid> _Grid;
    engine::Ref<engine::GameObject> _Person;  // the row template
    engine::Ref<ui::UILabel> _Title;

    PopupBSNCuuThu() { ResetOnBegin = true; }

    static engine::Ref<PopupBSNCuuThu>& instance();
    // Opens the popup with its title and sends the list request.
    static PopupBSNCuuThu* Create();
    static void DestroyPopup();

    void SetInfo();
    // The rows again from HTTP.BSNCuuThuList, in the server's order (none without a list).
    void Init();
    void OnBackBtnClick() override { DestroyPopup(); }
};

}  // namespace game
