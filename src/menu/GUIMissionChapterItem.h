#pragma once
// A chapter page of the campaign container: the chapter's background and either its mission icons
// in the page's slots (open), the lock face with the unlock requirement, or the coming-soon face.
// Selected at the end of a camera flight, it brings its icons in one after another and starts the
// campaign tutorials the player's progress calls for.
#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/CampaignConfig.h"
#include "foundation/GamerInfo.h"

namespace ui {
class UILabel;
class UITexture;
class UITweener;
}  // namespace ui

namespace game {

class GUIMissionIcon;

class GUIMissionChapterItem : public engine::Behaviour {
public:
    static constexpr float kIconStagger = 0.13f;
    static constexpr int kSlotRows = 7;

    engine::Ref<engine::GameObject> group_lock, group_unlock, group_commingSoon;
    engine::Ref<ui::UITexture> background;
    engine::Ref<GUIMissionIcon> prefab_mission_icon;
    std::vector<engine::Ref<engine::GameObject>> root_mission;
    engine::Ref<ui::UILabel> lock_lb_require, lock_lb_header;
    std::vector<engine::Ref<ui::UILabel>> lock_lb_desctiptions = std::vector<engine::Ref<ui::UILabel>>(4);
    engine::Ref<engine::GameObject> btn_unlock_chapter, btn_go_amory, eff_grid;
    engine::Ref<ui::UITweener> first_tween;

    int chapter_index = 0;
    std::vector<engine::Ref<GUIMissionIcon>> list_mission_icons;
    bool isCanReInit = true;
    // The slot of mission m of chapter r: row min(r, 6), entry min(m, 6).
    static const std::array<std::array<int, kSlotRows>, kSlotRows> _positions_mission;
    static int SlotOf(int chapter, int mission);
    // The page's slots: 16 in rows of 4; the table lays its icons in the lower three rows.
    static constexpr int kPageSlots = 16;
    static constexpr int kFirstRowSlot = 4;
    // The slots of a chapter's icons by its mission count: the table's row while the row holds
    // them, else one slot each (the row's and the free ones, in reading order).
    static std::vector<int> SlotsFor(int chapter, int missionCount);

    void Init(const ChapterInfo& info);
    void OnSelect();
    void OnDeselected();
    void OpenGroupOn();
    void LockGroupOn();
    void OnEffGrid();
    void OffEffGrid();
    bool CheckUnlockChapter() const;
    void OnUnlockClick();
    void OnGoToAmoryClick();
    void PlayFirstTween();
    static bool isOpenChapter(int chapterIndex);
    static bool isOpenChapter(const ChapterInfo& info);
    static float RamdomTimeStartAnimMissionIcon(int index) {
        return static_cast<float>(index) * kIconStagger;
    }

private:
    void InitMissionIcons(const ChapterInfo& info, const ChapterConfig& config);
    void InitLockGroup();
    engine::Routine ShowTutorialFarm();
    // Starts the tutorial `name` (seen once the device flag `tag` is set) once no popup is over
    // the hub, unless it was seen meanwhile.
    engine::Routine StartTutorialOverClearHub(std::string name, std::string tag);
    // The slot object for a slot number (the last one when the template has fewer; null without).
    engine::GameObject* SlotObject(int slot) const;
};

}  // namespace game
