#pragma once
// The chapter pager of the older main screen: one page per chapter record, snapped one at a time
// by the toolkit's centring component; it keeps the current chapter and its mission, tells the
// screen, moves the current page's mission marker and starts the farm tutorial once.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace ui {
class UIScrollView;
class UICenterOnChild;
class UITexture;
class TweenAlpha;
}  // namespace ui

namespace game {

class ChapterItem;

class ChapterScrollView : public engine::Behaviour {
public:
    engine::Ref<ui::UIScrollView> m_ScrollView;
    std::vector<engine::Ref<ChapterItem>> ListChapter;
    engine::Ref<engine::GameObject> ChapterItemPrefab;
    engine::Ref<engine::GameObject> ChapterItemRoot;
    engine::Ref<ui::UICenterOnChild> m_CenterOnChild;
    engine::Ref<ui::UITexture> bkgTexture;
    engine::Ref<ui::TweenAlpha> fadeIn;
    std::string swipeSound;
    std::vector<engine::Ref<engine::GameObject>> m_currentMissionParticle =
        std::vector<engine::Ref<engine::GameObject>>(4);
    int currentChapterIndex = -1;
    int currentMissionIndex = 0;

    void Init();
    void MoveToPage(int pageIndex);
    void GoNextPage();
    int GetCurrentChapterIndex() const { return currentChapterIndex; }
    bool ChangeCurrentIndexChapter(int newChapterIndex);
    int GetMissionIndex() const;
    void SetCurrentMissionParticle(engine::Vector3 globalPos);
    void Display(bool isDisplay);
    bool IsDisplay() const;
    void Display_On();
    void Display_Off();
    void Fadein();
    engine::Routine ShowTutorialFarm();
    void OnCenterCallBack(engine::GameObject* chapter);
    void OnFinishCallBack() {}
    void OnRepositonCallBack();

private:
    ChapterItem* PageAt(int index) const;
    // The pages were dragged since the last centring settled (the centring is the player's).
    bool swiped_ = false;
    bool dragBound_ = false;
    void CenterOn(int index);
};

}  // namespace game
