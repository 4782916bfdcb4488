#pragma once
// The older main screen's bottom bar (the chapter's number and name, one mini icon per chapter, the
// home button that folds the option group, the back-to-home button of the skill-tree view), and
// GUIStretchSprite, a widget that grows from nothing and then reveals its label's text.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace ui {
class UILabel;
class UIButton;
class UISprite;
}  // namespace ui

namespace game {

class MiniIconChapter;

class BottomGadgetPanel : public engine::Behaviour {
public:
    engine::Ref<ui::UILabel> ChapterNumber, ChapterName;
    int m_CurrentChapterIndex = 0;
    engine::Ref<engine::GameObject> MiniIconChapterRoot;
    engine::Ref<engine::GameObject> MiniIconChapterPrefab;
    std::vector<engine::Ref<MiniIconChapter>> _listOfMiniIcon;
    engine::Ref<ui::UIButton> btn_Home, btn_BackToHome;
    engine::Ref<engine::GameObject> option_group;
    engine::Ref<ui::UISprite> bgr_homeDisplay;

    void InitMiniIconChapter(int totalList);
    void SetChapterData(int chapterIndex);
    void SetTextInfo(int chapterIndex);
    void SetTextInfo(const std::string& info, const std::string& infor2);
    void Display_MiniIconBar(bool isDisplay);
    void Display_ButtonHome(bool isDisplay);
    void OnBtnHomeClick();
    void OnBtnBackToHomeClick();
    void OnBtnSettingClick();
    void OnBtnWatchVideoClick();
    void TestShowAlpha(const std::string& nameCall);

    void FixedUpdate() override;
};

class GUIStretchSprite : public engine::Behaviour {
public:
    engine::Ref<ui::UILabel> m_label;
    std::string m_text;
    float speed = 1;
    float startTime = 0;
    float journeyLength = 0;

    void Stretch();
    void FillCallBack();
    void ResetAll();

    void Start() override;
    void Update() override { Stretch(); }
};

}  // namespace game
