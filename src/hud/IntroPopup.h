#pragma once
// A full-screen story intro page, chosen by index from the pages of its template, shown while the
// game stands still and is silent. The first tap on the background shows a skip hint; a second tap
// while the hint shows ends the intro (after the story's ending pages: the menu scene loads).
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "foundation/PopupBase.h"
#include "ui/UILabel.h"

namespace game {

class IntroPopup : public PopupBase {
public:
    static constexpr float kHintTime = 3;

    std::vector<engine::Ref<engine::GameObject>> IntroList;
    engine::Ref<ui::UILabel> Tap2SkipLb;
    bool isShowingTap2SkipLb = false;
    float showingTime = 0;
    int page = -1;

    static engine::Ref<IntroPopup>& Instance();
    static IntroPopup* Create(int index);
    // Resumes the game, the player's movement, the music and the sound, and closes the popup.
    static void DestroyPopup();

    void OnBkgrClick();
    void OnBackBtnClick() override { DestroyPopup(); }
    void LoadMainSceneAfterCutscene();

    void Update() override;

private:
    void Init(int index);
};

}  // namespace game
