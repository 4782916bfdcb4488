#pragma once
// The rating prompt ("GUI/Popup/PopupRating"). Rate opens the store page and marks the game rated
// (the popup stays open); later closes it; never closes it and marks the game rated.
#include "engine/Object.h"
#include "foundation/PopupBase.h"

namespace game {

class PopupRating : public PopupBase {
public:
    static engine::Ref<PopupRating>& Instance();
    static PopupRating* Create();
    static void DestroyPopup();

    void OnRateClick();
    void OnLateClick();
    void OnNeverClick();
    void OnBackBtnClick() override;
};

}  // namespace game
