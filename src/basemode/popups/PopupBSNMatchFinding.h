#pragma once
// The wait while the server looks for an opponent ("GUI/Popup/PopupBSNMatchFinding"): a text and
// a life time of scaled seconds, after which it closes itself (the NATIVE_LOGIN kind then logs in
// again by the device identifier). The find-opponent reply closes it, whatever the reply; the back
// key does nothing.
#include <string>

#include "engine/Object.h"
#include "foundation/PopupBase.h"

namespace ui {
class UILabel;
}

namespace game {

class PopupBSNMatchFinding : public PopupBase {
public:
    enum class PopupType : int { NORMAL = 0, NATIVE_LOGIN = 1 };

    engine::Ref<ui::UILabel> Msg;
    float LifeTime = 30;
    PopupType m_PopupType = PopupType::NORMAL;

    PopupBSNMatchFinding() { ResetOnBegin = true; }

    static engine::Ref<PopupBSNMatchFinding>& instance();
    // `str` is shown as it stands (callers pass "Finding Match"); `showMsg` has no effect.
    static PopupBSNMatchFinding* Create(const std::string& str, float time, bool showMsg, PopupType type);
    static void DestroyPopup();

    void Update() override;
    void OnBackBtnClick() override {}
};

}  // namespace game
