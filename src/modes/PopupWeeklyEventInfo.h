#pragma once
// The weekly event popup ("GUI/Popup/PopupWeeklyEventInfo"): this week's event (one of four kinds)
// with its description and energy cost; Go asks the server for the week's mission and closes.
#include "engine/Object.h"
#include "foundation/PopupBase.h"

namespace ui {
class UILabel;
}

namespace game {

class PopupWeeklyEventInfo : public PopupBase {
public:
    engine::Ref<ui::UILabel> lb_Title, lb_Description, lb_btn_go, lb_btn_staminaNeed;

    static engine::Ref<PopupWeeklyEventInfo>& instance();
    static PopupWeeklyEventInfo* Create();
    static void DestroyPopup();
    void SetInfo();
    // The table row shown for a week index: below 0 the first, past the table the last.
    static int RowOfWeek(int weekIndex, int rowCount);

    void OnGoClick();
    void OnCloseClick() { DestroyPopup(); }
    void OnBackBtnClick() override { DestroyPopup(); }
};

}  // namespace game
