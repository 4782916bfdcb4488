#pragma once
// The campaign container of the hub: a strip of chapter tabs and a paged row of chapter pages that
// move together. Selecting a reachable chapter (tab, swipe or arrow) turns the globe to it; when the
// turn ends the location label shows under its place and, half a second later, the mission group
// and the page's mission icons appear.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/GamerInfo.h"

namespace ui {
class UILabel;
class UICenterOnChild;
class UIScrollView;
class UITweener;
}  // namespace ui

namespace game {

class CenterGadgetPanel;
class GUIChapterItem;
class GUIMissionChapterItem;

class GUIContainerCampaign : public engine::Behaviour {
public:
    static constexpr float kLocationOffsetPixels = 70;
    static constexpr float kMissionGroupDelay = 0.5f;

    engine::Ref<engine::GameObject> group_mission;
    engine::Ref<GUIChapterItem> prefab_chapter_item;
    engine::Ref<engine::GameObject> root_chapter_item;
    engine::Ref<ui::UIScrollView> scv_chapter_item;
    engine::Ref<GUIMissionChapterItem> prefab_mission_item;
    engine::Ref<engine::GameObject> root_mission_item;
    engine::Ref<ui::UICenterOnChild> _centerOnChild;
    std::vector<engine::Ref<GUIChapterItem>> list_chapter_item;
    std::vector<engine::Ref<GUIMissionChapterItem>> list_mission_chapter;
    engine::Ref<ui::UILabel> lb_current__chapter_index, lb_current_chapter_name;
    engine::Ref<engine::GameObject> btn_left_navigate, btn_right_navigate;
    engine::Ref<engine::GameObject> eff_mission_icon;
    // Sound clips by name, each may be empty.
    std::string swipeSound, swipeSound2, sifiSound;
    engine::Ref<engine::GameObject> groupLocation;
    engine::Ref<ui::UILabel> textLocaltion;
    engine::Ref<engine::GameObject> ThumbnailGrp;
    engine::Ref<ui::UITweener> first_tween;

    engine::Ref<CenterGadgetPanel> _centerGadget;
    float springStrength = 9;
    engine::Vector3 startingScrollPosition;

    int CurrentChapterIndex() const { return _currentChapterIndex; }
    void SetCurrentChapterIndex(int value);

    void Init(CenterGadgetPanel* centerGadget, const std::vector<ChapterInfo>& list_chapter_info);
    void Display(bool isAnimate);
    void MoveTo(int chapterIndex);
    void MoveLeft();
    void MoveRight();
    void CenterOnCurrentChapter();
    void StartCameraFlyToChapter(int chapID);
    void StartCameraSetToChapter(int chapterID);
    void EndCameraFlyToChapter();
    void OnCenterCallback(engine::GameObject* go);
    void OnCenterFinishCallback();
    void GroupMissionOn();
    void GroupMissionOff();
    void PlayChapterItems();
    void SetPreSelectedToChapterItem();
    void CheckDisableBtnLeftNavigate();
    void SetEffectToMissionIcon();
    void SetEffectToMissionIcon(int chapter_index, int mission_index);
    void TurnOnAllParticle();
    void TurnOffAllParticle();
    void TurnOnLocationGroup();
    void ShowThumbnailPopup();
    void HideThumnailPopup();
    void MarkShowedthubnail() {}
    void PlayFirstTween();
    void MoveBottomChapterItem(engine::Vector3 target);
    void InitFakeChapter();

    // The player's latest chapter index (0 without one, with a log line).
    static int Latest();
    GUIChapterItem* TabAt(int index) const;
    GUIMissionChapterItem* PageAt(int index) const;

private:
    void InitChapters(const std::vector<ChapterInfo>& list);
    void InitMissionChapter(const std::vector<ChapterInfo>& list);
    void SetupTween();
    void SetInfo();
    void CenterPagesOn(int index);
    static void PlaySound(const std::string& clip);
    engine::Routine EndCamrateFly();
    engine::Routine AutoHideThumnailPopup(float seconds);
    void SetParticles(bool on);

    int _currentChapterIndex = 0;
    engine::Coroutine _lastCoroutine;
    // The pages were dragged since the last centring settled: a centring now is the player's swipe.
    bool swiped_ = false;
    bool dragBound_ = false;
};

}  // namespace game
