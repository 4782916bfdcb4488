#pragma once
// The challenge popup ("GUI/Popup/PopupChallengeInfo"): today's challenge mission (its picture),
// the win streak, what stopping now pays, what one more win would pay and the energy cost. Go
// starts the challenge mission; Stop claims the streak's battle points. The streak and the mission
// are the server's (the daily note of the profile).
#include <string>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "foundation/PopupBase.h"

namespace ui {
class UILabel;
class UISprite;
}  // namespace ui

namespace game {

class PopupChallengeInfo : public PopupBase {
public:
    engine::Ref<ui::UILabel> lb_title, lb_nextTitle, lb_lose, lb_accept, lb_winstreak, lb_nextReward,
        lb_curReward, lb_energy;
    engine::Ref<ui::UISprite> _SprMission;
    engine::Ref<engine::GameObject> _Effect;
    int _missionIndex = 0;
    std::string _missionName;
    int _streak = 0;
    int _curBP = 0;
    int _nextBP = 0;

    static engine::Ref<PopupChallengeInfo>& instance();
    static PopupChallengeInfo* Create();
    static void DestroyPopup();
    // Asks the server for today's mission (the reply refreshes the open popup).
    static void Init();
    void SetInfo();

    // The battle points a streak pays with the "Other" table's rate and base reward.
    static int StreakReward(int streak, float rate, int baseReward);

    void BtnGo_Click();
    void BtnStop_Click();
    void OnCancelButtonClick() { DestroyPopup(); }
    void OnBackBtnClick() override;
};

}  // namespace game
