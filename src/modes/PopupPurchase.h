#pragma once
// The gem shop ("GUI/Popup/PopupPurchase"): gems for watching rewarded videos, a limited number of
// times per server day; its watch-video button shows while the day's gem videos are below the
// "Other" table's LuotGetGemFromAd. Every shortfall of gems opens it. While a granted gem reward is
// shown the shop is hidden; closing the reward popup shows it again.
#include "engine/Object.h"
#include "foundation/PopupBase.h"

namespace game {

class PopupPurchase : public PopupBase {
public:
    engine::Ref<engine::GameObject> btnWatchVideo;
    // A video was asked for while none was ready: it is shown as soon as one is.
    bool IsNeedShowVideo = false;

    static engine::Ref<PopupPurchase>& instance();
    // Closes an open one, opens a new one, hands the gem reward to the ad facade, logs "NapGemOpen".
    static PopupPurchase* Create();
    static void DestroyPopup();
    // Hides the open shop (a granted reward is being shown) / shows it again.
    static void Hide();
    static void ShowAgain();

    void Init() { CheckWatchAd(); }
    // Shows the watch-video button only while gem videos are left today.
    void CheckWatchAd();
    void OnWatchVideoClick();
    void OnCloseClick() { DestroyPopup(); }
    void OnBackBtnClick() override { DestroyPopup(); }
    void Update() override;
};

}  // namespace game
