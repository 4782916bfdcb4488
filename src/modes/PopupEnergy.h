#pragma once
// The energy popup ("GUI/Popup/PopupEnergy"): refill the energy to the cap with gems, or watch a
// video for energy. Every mission start from a menu opens it instead of starting when the energy
// is short, and so does the top bar's energy button. It shows the time to the next regenerated
// point and to full energy; the server decides and applies every amount.
//
// At the cap the refill buys nothing (the server refuses it too), so its button is disabled there.
#include <string>

#include "engine/Object.h"
#include "foundation/PopupBase.h"
#include "platform/TimeSpan.h"

namespace ui {
class UILabel;
class UIButton;
}  // namespace ui

namespace game {

class PopupEnergy : public PopupBase {
public:
    engine::Ref<ui::UILabel> lblDescription, lblWait, lblWait0, lblWait1, lblWatchVideo, lblFill0, lblFill1;
    engine::Ref<ui::UIButton> btnFill, btnWatchVideo;
    // A video was asked for while none was ready: it is shown as soon as one is.
    bool IsNeedShowVideo = false;

    static engine::Ref<PopupEnergy>& instance();
    // Closes an open one, opens and fills a new one, hands the energy reward to the ad facade and
    // logs "TheLucOpen". Null (with a warning) when the template cannot be made.
    static PopupEnergy* Create();
    static void DestroyPopup();

    void Init();
    void InitState();
    // The server client and its user data exist and the gems pay for that many points.
    bool CheckMuaTheLuc(int theLucCanMua) const;
    void OnFillClick();
    void OnWatchVideoClick();
    void OnCloseClick() { DestroyPopup(); }
    void OnBackBtnClick() override { DestroyPopup(); }
    void Update() override;

    // The countdown texts: "{0}'{1}''" of the next point, "{0}h:{1}'{2}''" of the full bar.
    static std::string NextPointText(platform::TimeSpan t1);
    static std::string FullEnergyText(platform::TimeSpan t2);
    // The time to full energy when the next point comes in t1 and `missing` points are missing.
    static platform::TimeSpan FullEnergyTime(platform::TimeSpan t1, int missing, int minutesPerPoint);

private:
    // The energy is at (or above) the cap: nothing to refill.
    static bool EnergyFull();
};

}  // namespace game
