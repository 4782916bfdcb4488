#pragma once
// The hit overlay: a full-screen popup that the player opens when a hit kills it and closes when it
// revives. Its template ("GUI/Popup/BloodSpatterPopup") holds the picture and a tween of alpha that
// plays the fade, slower in the first story chapter.
#include "engine/Object.h"
#include "foundation/PopupBase.h"

namespace game {

class BloodSpatterPopup : public PopupBase {
public:
    static constexpr float kFadeFirstChapter = 0.15f;
    static constexpr float kFade = 0.02f;

    static engine::Ref<BloodSpatterPopup>& Instance();
    static BloodSpatterPopup* Create();
    static void DestroyPopup();

    // The fade's duration (first story chapter or not).
    void Init();
    void OnBackBtnClick() override;
};

}  // namespace game
