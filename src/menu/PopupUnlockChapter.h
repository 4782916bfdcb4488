#pragma once
// The chapter popups: PopupUnlockChapter ("GUI/Popup/PopupUnlockChapter") shows what a locked
// chapter asks for (its level, the experience still missing and its gem price) and sends nothing;
// PopupUnlockChapterSuccess ("GUI/Popup/PopupUnlockChapterSuccess") announces a newly opened chapter
// and clears the loading screen's new-chapter mark.
#include "engine/Object.h"
#include "foundation/PopupBase.h"

namespace ui {
class UILabel;
class UISprite;
}  // namespace ui

namespace game {

class PopupUnlockChapter : public PopupBase {
public:
    engine::Ref<ui::UILabel> lb_exp_reward, lb_exp_nummber, lb_bp_reward, lb_bp_number, lb_lvl_reward,
        lb_lvl_number;
    engine::Ref<ui::UISprite> sp_lvl;
    engine::Ref<ui::UILabel> lb_gem_need;
    int chapter_index = 0;
    int gemNeed = 0;

    static engine::Ref<PopupUnlockChapter>& instance();
    static PopupUnlockChapter* Create(int chapter_index);
    static void DestroyPopup();
    void SetInfo(int chapter);
    void OnClickBtnOk() { DestroyPopup(); }
    void OnClickBtnClose() { DestroyPopup(); }
    void OnBackBtnClick() override { DestroyPopup(); }
};

class PopupUnlockChapterSuccess : public PopupBase {
public:
    engine::Ref<ui::UILabel> lb_unlocedText, lb_unlocedChapter;

    static engine::Ref<PopupUnlockChapterSuccess>& instance();
    static PopupUnlockChapterSuccess* Create();
    static void DestroyPopup();
    void SetInfo();
    void OnOKBtnClick() { DestroyPopup(); }
    void OnBackBtnClick() override { DestroyPopup(); }
};

}  // namespace game
