#pragma once
// The gem shop ("GUI/Popup/PopupPurchase"): its watch-video button shows while the day's gem videos
// are below the "Other" table's LuotGetGemFromAd. Every shortfall of gems opens it.
#include "engine/Object.h"
#include "foundation/PopupBase.h"

namespace game {

class PopupPurchase : public PopupBase {
public:
    static engine::Ref<PopupPurchase>& instance();
    static PopupPurchase* Create();
    static void DestroyPopup();
    // Shows the watch-video button only while gem videos are left today.
    void CheckWatchAd();

    void OnBackBtnClick() override { DestroyPopup(); }
};

}  // namespace game
