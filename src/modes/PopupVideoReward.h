#pragma once
// What the player got for watching a rewarded video ("GUI/Popup/PopupVideoReward"): energy or
// gems, as the server's reward reply says. The gem shop hides while a gem reward shows and comes
// back when it closes.
#include "engine/Object.h"
#include "foundation/PopupBase.h"
#include "net/records/Operations.h"

namespace ui {
class UILabel;
}

namespace game {

class PopupVideoReward : public PopupBase {
public:
    engine::Ref<ui::UILabel> lbTheLuc, lbGem;
    engine::Ref<engine::GameObject> theLucGrp, gemGrp;

    static engine::Ref<PopupVideoReward>& Instance();
    static PopupVideoReward* Create(const HTTPGetRewardFromWatchAdResponse& response);
    // Closes it; a closed gem reward shows the hidden gem shop again with its video button updated.
    static void DestroyPopup();

    void Init(const HTTPGetRewardFromWatchAdResponse& response);
    void OnOKClick() { DestroyPopup(); }
    void OnBackBtnClick() override { DestroyPopup(); }
};

}  // namespace game
