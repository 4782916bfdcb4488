#pragma once
// The energy popup ("GUI/Popup/PopupEnergy"): refill the energy to the cap with gems, or watch a
// video for energy. Every mission start from a menu opens it instead of starting when the energy
// is short.
#include "engine/Object.h"
#include "foundation/PopupBase.h"

namespace game {

class PopupEnergy : public PopupBase {
public:
    static engine::Ref<PopupEnergy>& instance();
    static PopupEnergy* Create();
    static void DestroyPopup();

    void OnBackBtnClick() override { DestroyPopup(); }
};

}  // namespace game
