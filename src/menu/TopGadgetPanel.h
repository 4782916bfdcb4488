#pragma once
// The bar across the top of both main screens: the player's name, avatar, level badge and
// experience bar, the energy (bar, "7/30" text and the time to the next point), gems, gold, battle
// points and the day's chest stock, with the buy buttons, the options drop-down, the newer
// screen's back button and the older screen's skill-tree toggle. Energy and gems count up to a
// raised value step by step from the values the bar shows.
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "platform/SocialLogin.h"

namespace ui {
class UILabel;
class UISprite;
class UITexture;
class UIProgressBar;
}  // namespace ui

namespace game {

class GUIScreenMain;
class UserSkillProcress;

class TopGadgetPanel : public engine::Behaviour {
public:
    static constexpr int kMaxLevelBadge = 20;
    static constexpr float kTheLucStep = 0.25f;   // seconds between two energy points shown
    static constexpr float kGemTotalTime = 3.0f;  // a gem count-up lasts about this long
    static constexpr float kGemStepTime = 0.02f;

    engine::Ref<GUIScreenMain> screenMain;
    engine::Ref<ui::UILabel> DisplayNameLb, LevelLb, ExpLb;
    engine::Ref<ui::UISprite> LevelIcon;
    engine::Ref<ui::UIProgressBar> ExpPb;
    engine::Ref<engine::GameObject> btn_top_back;
    engine::Ref<ui::UIProgressBar> TheLucPb;
    engine::Ref<ui::UILabel> TheLucLb, GemLb, BattlePointLb, unlockLb, systemLb;
    // The time until the next energy point ("04:59"), hidden while the energy is full.
    engine::Ref<ui::UILabel> TheLucTimeLb;
    engine::Ref<UserSkillProcress> m_UserSkillProcess;
    bool isDisplaySystemUnlockGroup = false;
    engine::Ref<ui::UITexture> AvatarTexture;
    engine::Ref<ui::UISprite> AvatarSprite;
    engine::Ref<engine::GameObject> option_group, option_bkg;
    engine::Ref<ui::UILabel> GoldLb, ChestStockNormal, ChestStockGray;
    engine::Ref<engine::GameObject> miniChestObj;
    engine::Ref<engine::GameObject> particleTheLuc;
    int cachedTheLuc = 0;
    engine::Ref<engine::GameObject> particleGem;
    int cachedGem = 0;

    void Init(GUIScreenMain* screen);
    void SetText();
    void UpdateData();
    void UpdateGem();
    engine::Routine UpdateCachedTheLuc();
    engine::Routine UpdateCachedGem(int realGem, float deltaGem);
    void SetupTheLuc(int theLuc);
    void DisplayTheLucNoCached(int theLuc) { SetupTheLuc(theLuc); }
    void DisplayTheLucWithVisual(int theLuc) { SetupTheLuc(theLuc); }
    void DisplayGem(int gem);
    void PlayHieuUngTheLuc();
    void PlayHieuUngGem();
    void BtnBackActive();
    void BtnBackDeactive();
    void SetupOptionGroup();
    void DeactiveUserSkillProcess();
    // The energy countdown label from the start-up's energy timer.
    void UpdateTheLucCountdown();

    // Buttons.
    void BuyTheLuc();
    void BuyGem();
    void BuyGold();
    void OnClick_btnTreasureChest();
    void BtnSystemUnlockOnClick();
    void OnClick_Back();
    void OnClick_Option();
    void OnClick_BkgOption();
    void OnClick_BtnSetting();
    void OnClick__BtnWatchVideo();
    void AddTheLuc();
    void DotTheLuc();
    void ChangeAvatarFromFB(const platform::SocialPicture& picture);

    void Update() override;

    // "04:59" / "1:02:03" for a span in seconds (negative counts as 0).
    static std::string CountdownText(double seconds);

private:
    engine::GameObject* OptionBackground() const;
    bool theLucRunning_ = false;
};

}  // namespace game
