#pragma once
// A small popup that pauses the game, shows two messages one after the other and closes itself
// (the back key closes it early); closing resumes the game.
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/PopupBase.h"

namespace game {

class ExplainTutorialPopup : public PopupBase {
public:
    engine::Ref<engine::GameObject> Message1, Message2;
    float DelayShowMessage2 = 2.5f;
    float DelayHideMesage2 = 2.5f;

    static engine::Ref<ExplainTutorialPopup>& Instance();
    static ExplainTutorialPopup* Create();
    static void DestroyPopup();

    void OnBackBtnClick() override { DestroyPopup(); }

private:
    engine::Routine Play();
};

}  // namespace game
