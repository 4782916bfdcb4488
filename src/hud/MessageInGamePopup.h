#pragma once
// The speaker box of a mission: a portrait and a text box that say short lines, each for its own
// lifetime in real time, then the box hides. Level events show the lines of a trigger one by one
// or by number; the mission manager and the replay ghost show single lines of their own.
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/PopupBase.h"
#include "missionapi/MissionTypes.h"
#include "ui/TweenAlpha.h"
#include "ui/TweenScale.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace game {

class MessageInGamePopup : public PopupBase {
public:
    static constexpr float kAnimationTime = 2;

    engine::Ref<engine::GameObject> RootObject;
    engine::Ref<ui::UILabel> MessageLB;
    engine::Ref<ui::UISprite> Guider;
    engine::Ref<ui::TweenAlpha> m_TweenAlpha;
    std::vector<engine::Ref<ui::TweenScale>> TweenScaleList;
    bool ShouldBlink = true;
    MessageInGame m_MessageInGame;
    int index = -1;
    float remainTime = 0;

    // The live box, or null.
    static MessageInGamePopup* instance();
    // A new box for the lines; a box that is still live is released first.
    static MessageInGamePopup* Create(const MessageInGame& m, bool shouldBlink);
    static void Release();

    // The line after the last one shown; outside player-versus-player and weekly-event missions
    // unless ignoreMissionType.
    void ShowNextMessageInGame(bool ignoreMissionType);
    void ShowMessageAtIndex(int idx);
    void OnBackBtnClick() override { Release(); }

    engine::Routine ScaleAnimation();
    engine::Routine BlinkTextGroup();

private:
    static bool MissionTypeHidesLines();
    void ShowLine();
    engine::Routine HideCountdown();
    engine::Coroutine countdown_;
};

}  // namespace game
