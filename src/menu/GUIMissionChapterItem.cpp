/*
 * Builds and runs one chapter page. Init stores the chapter index and then shows a mission view, a
 * lock view or a coming-soon view, with at most one of the three groups switched on. Mission icons
 * go to page slots picked from a fixed table, and the lock view takes its texts and buttons from
 * the config and the player's progress. Selecting the page plays the icon tweens and may start a
 * tutorial; deselecting resets the tweens. Init has to run before the other calls, since the lock
 * texts, the tutorial choice and the unlock popup depend on the stored index.
 */
#include "menu/GUIMissionChapterItem.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "foundation/PopupManager.h"
#include "foundation/UlqDebug.h"
#include "menu/CenterGadgetPanel.h"
#include "menu/GUIMissionIcon.h"
#include "menu/GUIScreenMain.h"
#include "menu/MenuHelpers.h"
#include "menu/MenuServices.h"
#include "menu/PopupUnlockChapter.h"
#include "net/screens/MainGUIManager.h"
#include "ui/Localization.h"
#include "ui/UILabel.h"
#include "ui/UITexture.h"
#include "ui/UITweener.h"

namespace game {

using namespace engine;

// One row per chapter and one column per mission. The slots in a row ascend, so missions follow
// reading order, and none is below 4, which leaves the top row of the page free.
const std::array<std::array<int, GUIMissionChapterItem::kSlotRows>, GUIMissionChapterItem::kSlotRows>
    GUIMissionChapterItem::_positions_mission = {{
        {4, 5, 7, 8, 10, 13, 15},
        {4, 6, 9, 11, 12, 14, 15},
        {4, 5, 7, 8, 10, 11, 13},
        {4, 6, 7, 8, 9, 11, 14},
        {4, 5, 7, 8, 10, 11, 14},
        {4, 5, 7, 9, 10, 12, 14},
        {4, 6, 7, 8, 12, 13, 14},
    }};

// Chapter 1, mission 2 gives slot 9. Both indices are clamped, so later chapters reuse the last
// row and later missions share the last column; SlotsFor is the one that spreads extra missions
// over free slots.
int GUIMissionChapterItem::SlotOf(int chapter, int mission) {
    const auto row = static_cast<std::size_t>(std::clamp(chapter, 0, kSlotRows - 1));
    const auto col = static_cast<std::size_t>(std::clamp(mission, 0, kSlotRows - 1));
    return _positions_mission[row][col];
}

// Returns exactly one slot per mission, and an empty list for a count of zero or less. Three
// missions in chapter 0 get slots 4, 5 and 7.
std::vector<int> GUIMissionChapterItem::SlotsFor(int chapter, int missionCount) {
    const auto& row = _positions_mission[static_cast<std::size_t>(std::clamp(chapter, 0, kSlotRows - 1))];
    const int count = std::max(0, missionCount);
    std::vector<int> slots(row.begin(), row.begin() + std::min(count, kSlotRows));
    if (count <= kSlotRows) return slots;
    // More missions than the row has slots: the page's free slots join the row's (those of the
    // table's three rows first, then the top row), and the icons take them in reading order, each
    // a slot of its own.
    for (int pass = 0; pass < 2; ++pass)
        for (int s = pass == 0 ? kFirstRowSlot : 0; s < (pass == 0 ? kPageSlots : kFirstRowSlot); ++s)
            if (static_cast<int>(slots.size()) < count &&
                std::find(slots.begin(), slots.end(), s) == slots.end())
                slots.push_back(s);
    // The free slots were appended at the end, so without sorting the extra missions would sit
    // between earlier ones on the page.
    std::sort(slots.begin(), slots.end());
    if (static_cast<int>(slots.size()) < count) {
        Log::Warn("GUIMissionChapterItem: {} missions for {} slots; the last ones share the last slot", count,
                  kPageSlots);
        // The list can't be empty here: this point is reached only with more missions than the row
        // has slots, so the whole row was copied in. Repeating the last slot keeps the promise of
        // one entry per mission.
        slots.resize(static_cast<std::size_t>(count), slots.back());
    }
    return slots;
}

// Chapter 0 counts as open whatever its status says.
bool GUIMissionChapterItem::isOpenChapter(const ChapterInfo& info) {
    return info.Status == ChapterStatusEnum::OPEN || info.Status == ChapterStatusEnum::CLEAR ||
           info.ChapterIdx == 0;
}

// A chapter without a record counts as closed.
bool GUIMissionChapterItem::isOpenChapter(int chapterIndex) {
    const ChapterInfo* info = menu::ChapterRecord(chapterIndex);
    return info && isOpenChapter(*info);
}

void GUIMissionChapterItem::Init(const ChapterInfo& info) {
    // An open page is built only once. A locked page, or one without a config, leaves the flag
    // set, so a later Init can build it after the chapter has opened.
    if (!isCanReInit) return;
    // Hidden before the paths split, because only the lock view may switch it on again.
    menu::SetActive(btn_go_amory, false);
    // The page stands for its record's chapter even when the table lacks that chapter (a swipe to
    // it must not read as chapter 0).
    chapter_index = info.ChapterIdx;
    const ChapterConfig* cfg = menu::ChapterCfg(info.ChapterIdx);
    if (!cfg) {
        UlqDebug::CLog({"ERRO in Init GUIMissionChapterItem index = ", info.ChapterIdx});
        return;
    }
    menu::SetTexture(background.get(), cfg->BackgroundImg);
    if (!isOpenChapter(info)) {
        InitLockGroup();
        return;
    }
    list_mission_icons.clear();
    InitMissionIcons(info, *cfg);
    // The icons now exist, and another pass would place a second set over them.
    isCanReInit = false;
}

// Falls back from the wanted slot to the last one that is set, and then to the page object itself.
// InitMissionIcons uses the result without a null check and relies on this.
GameObject* GUIMissionChapterItem::SlotObject(int slot) const {
    if (slot >= 0 && slot < static_cast<int>(root_mission.size()) &&
        root_mission[static_cast<std::size_t>(slot)])
        return root_mission[static_cast<std::size_t>(slot)].get();
    // A template with fewer slots than the table names: the last slot it has.
    for (auto it = root_mission.rbegin(); it != root_mission.rend(); ++it)
        if (*it) {
            Log::Warn("GUIMissionChapterItem: the page has no slot {}; its last slot is used", slot);
            return it->get();
        }
    Log::Warn("GUIMissionChapterItem: the page has no mission slots");
    return gameObject();
}

void GUIMissionChapterItem::InitMissionIcons(const ChapterInfo& info, const ChapterConfig& config) {
    (void)info;
    // A chapter that is open but has no missions yet shows the coming-soon group instead of an
    // empty page.
    if (config.ListMission.empty()) {
        menu::SetActive(group_commingSoon, true);
        menu::SetActive(group_lock, false);
        menu::SetActive(group_unlock, false);
        OffEffGrid();
        return;
    }
    if (!prefab_mission_icon) {
        Log::Warn("GUIMissionChapterItem: no mission icon template");
        return;
    }
    // The template is switched off so that it doesn't show beside its copies; each copy is
    // switched on after its own Init.
    prefab_mission_icon->gameObject()->SetActive(false);
    // One entry per mission comes back even when there are too many of them, so indexing it with m
    // stays in range.
    const std::vector<int> slots = SlotsFor(chapter_index, static_cast<int>(config.ListMission.size()));
    for (int m = 0; m < static_cast<int>(config.ListMission.size()); ++m) {
        GameObject* parent = SlotObject(slots[static_cast<std::size_t>(m)]);
        GameObject* go = Instantiate(prefab_mission_icon->gameObject(), parent->transform());
        GUIMissionIcon* icon = go ? go->GetComponent<GUIMissionIcon>() : nullptr;
        if (!icon) return;
        go->SetName(fmt::format("MissionIcon_{}", m));
        // The text key is built from both zero-based indices: mission 2 of chapter 1 reads
        // "Chapter_1_Mission_2".
        const std::string name = menu::Text(fmt::format("Chapter_{}_Mission_{}", chapter_index, m));
        icon->Init(m, chapter_index, config.ListMission[static_cast<std::size_t>(m)], name,
                   RamdomTimeStartAnimMissionIcon(m));
        go->SetActive(true);
        list_mission_icons.emplace_back(icon);
    }
    OpenGroupOn();
}

// Fills the texts of the lock view and decides which button it offers. Without a config the
// required level reads as 0.
void GUIMissionChapterItem::InitLockGroup() {
    const ChapterConfig* cfg = menu::ChapterCfg(chapter_index);
    const int level = cfg ? cfg->levelRequireUnlock : 0;
    std::string require = ui::Localization::FormatPattern(
        menu::Text(fmt::format("ChapterUnlock_require_{}", chapter_index)), {std::to_string(level)});
    menu::SetText(lock_lb_header, menu::Text(fmt::format("ChapterUnlock_header_{}", chapter_index)));
    for (std::size_t i = 0; i < lock_lb_desctiptions.size(); ++i)
        menu::SetText(lock_lb_desctiptions[i],
                      menu::Text(fmt::format("ChapterUnlock_des_{}_{}", chapter_index, i)));
    if (CheckUnlockChapter()) {
        const OtherConfig* other = menu::Other();
        // The unlock button also depends on a config switch, so a player who meets the condition
        // may still not see it.
        menu::SetActive(btn_unlock_chapter, other && other->OpenUnlockChapter == 1);
        // Only the part before the first '&' is kept, so "A&B" becomes "A". A text that starts
        // with '&' stays whole, as cutting it would leave nothing.
        if (const auto amp = require.find('&'); amp != std::string::npos && amp > 0)
            require = require.substr(0, amp);
        // This button stands in for the unlock button, so the check has to come after that one was
        // switched on or off above. It is offered up to chapter index 5.
        if ((!btn_unlock_chapter || !btn_unlock_chapter->activeSelf()) && chapter_index <= 5)
            menu::SetActive(btn_go_amory, true);
    } else {
        menu::SetActive(btn_unlock_chapter, false);
        menu::SetActive(btn_go_amory, false);
    }
    menu::SetText(lock_lb_require, require);
    LockGroupOn();
}

// The latest chapter must be cleared. Without a record for it the answer is false.
bool GUIMissionChapterItem::CheckUnlockChapter() const {
    const ChapterInfo* latest = menu::LatestChapter("GUIMissionChapterItem");
    return latest && latest->IsChapterClear() && latest->ChapterIdx < menu::ChapterCount();
}

void GUIMissionChapterItem::OpenGroupOn() {
    menu::SetActive(group_unlock, true);
    menu::SetActive(group_lock, false);
    menu::SetActive(group_commingSoon, false);
    OnEffGrid();
}

void GUIMissionChapterItem::LockGroupOn() {
    menu::SetActive(group_lock, true);
    menu::SetActive(group_unlock, false);
    menu::SetActive(group_commingSoon, false);
    OffEffGrid();
}

void GUIMissionChapterItem::OnEffGrid() {
    menu::SetActive(eff_grid, true);
}

void GUIMissionChapterItem::OffEffGrid() {
    if (!eff_grid) return;
    eff_grid->SetActive(false);
    // The effect grid is also moved under the first child of its grandparent, but only if that
    // child is itself inactive. Any missing link in the chain leaves the grid where it is, and the
    // last comparison keeps it from becoming its own parent.
    Transform* parent = eff_grid->transform()->parent();
    Transform* grand = parent ? parent->parent() : nullptr;
    Transform* first = grand && grand->childCount() > 0 ? grand->GetChild(0) : nullptr;
    if (first && !first->gameObject()->activeSelf() && first != eff_grid->transform())
        eff_grid->transform()->SetParent(first, true);
}

// Plays the icon tweens, each with its own delay, and then starts at most one tutorial. Inactive
// icons are passed over.
void GUIMissionChapterItem::OnSelect() {
    for (const Ref<GUIMissionIcon>& icon : list_mission_icons)
        if (icon && icon->isActiveAndEnabled())
            icon->StartCoroutine(icon->PlayAllTween(icon->_timeDelayToDisplay));

    // Checked before the chapter cases and on whichever page is selected, so this tutorial takes
    // precedence over theirs. It applies between clearing mission 2 and mission 3 of chapter 0.
    if (menu::IsMissionClear(0, 2) && !menu::IsMissionClear(0, 3) && !menu::PlayerFlagSet("C1L4_")) {
        StartCoroutine(StartTutorialOverClearHub("C1L4", "C1L4_"));
        return;
    }
    // A missing record reads as LOCK, which is why the cases below also test that the record
    // exists. Without that test, a missing chapter 1 would pass for a locked one and start the
    // farm tutorial.
    auto status = [](int chapter) {
        const ChapterInfo* c = menu::ChapterRecord(chapter);
        return c ? c->Status : ChapterStatusEnum::LOCK;
    };
    switch (chapter_index) {
        case 2:
            if (menu::ChapterRecord(2) && status(2) == ChapterStatusEnum::CLEAR &&
                !menu::PlayerFlagSet("Tut_DailyEvent_"))
                StartCoroutine(StartTutorialOverClearHub("Tut_DailyEvent", "Tut_DailyEvent_"));
            break;
        case 1:
            if (menu::ChapterRecord(0) && menu::ChapterRecord(1) && status(0) == ChapterStatusEnum::CLEAR &&
                status(1) == ChapterStatusEnum::LOCK && !menu::PlayerFlagSet("Tut_Farm_")) {
                StartCoroutine(ShowTutorialFarm());
                return;
            }
            if (menu::ChapterRecord(1) && status(1) == ChapterStatusEnum::CLEAR &&
                !menu::PlayerFlagSet("Tut_PVP_"))
                StartCoroutine(StartTutorialOverClearHub("Tut_PVP", "Tut_PVP_"));
            break;
        case 0:
            if (Tutorial::Is("C1L2")) Tutorial::Next();
            break;
        default:
            break;
    }
}

// The strings are taken by value because the coroutine outlives the call: references to the
// caller's temporaries would dangle after the wait.
Routine GUIMissionChapterItem::StartTutorialOverClearHub(std::string name, std::string tag) {
    // What the arrival opened over the hub (the level-up of a win) closes first: the tutorial's
    // overlay would cover its button.
    co_await WaitUntil{[] { return !menu::PopupOverHub(); }};
    // The flag is tested again, since the same tutorial may have been started elsewhere during the
    // wait.
    if (!menu::PlayerFlagSet(tag)) Tutorial::Start(name, menu::PlayerFlagKey(tag));
}

Routine GUIMissionChapterItem::ShowTutorialFarm() {
    co_await WaitForSeconds{1};
    ITutorialOverlay* t = MenuServices::Tutorial();
    // Leaving here without setting the flag means that the next selection of chapter 1 can try
    // again.
    if (!t) {
        Log::Info("GUIMissionChapterItem: the farm tutorial comes with the in-mission interface (not here)");
        co_return;
    }
    PlayerPrefs::SetInt(menu::PlayerFlagKey("Tut_Farm_"), 1);
    // Open popups are removed at once, whereas StartTutorialOverClearHub waits for the player to
    // close them.
    if (PopupManager* popups = PopupManager::instance()) popups->RemoveAllPopup();
    if (t->Create("Tut_Farm") && t->Exists()) t->ShowTutorialAtIndex(0);
}

// Inactive icons are reset too, although OnSelect skips them.
void GUIMissionChapterItem::OnDeselected() {
    for (const Ref<GUIMissionIcon>& icon : list_mission_icons)
        if (icon) icon->ResetAllTween();
}

void GUIMissionChapterItem::PlayFirstTween() {
    menu::ResetTweens(gameObject());
    if (first_tween) menu::PlayTween(first_tween.get(), true, true);
}

// The page itself doesn't change here. It is still open to Init, which switches it to the mission
// view once the chapter's record is open.
void GUIMissionChapterItem::OnUnlockClick() {
    UlqDebug::CLog("OnUnlockClick");
    PopupUnlockChapter::Create(chapter_index);
}

void GUIMissionChapterItem::OnGoToAmoryClick() {
    // The cast gives null when the hub screen is missing or of another type, and the tap then does
    // nothing.
    auto* hub = dynamic_cast<GUIScreenMain*>(MainGUIManager::getScreen(GAME_SCREEN::GUIScreenMain));
    if (hub && hub->centerGadgetPanel()) hub->centerGadgetPanel()->DisplayUnlockSystem();
}

}  // namespace game

using engine::Behaviour;
using game::GUIMissionChapterItem;
// The strings repeat the member names with their spelling, as in "group_commingSoon" and
// "lock_lb_desctiptions"; correcting one changes the registered name. The index, the icon list and
// the build flag aren't registered, as Init sets them.
TAVIK_REGISTER(GUIMissionChapterItem, Behaviour) {
    c.Field("group_lock", &GUIMissionChapterItem::group_lock);
    c.Field("group_unlock", &GUIMissionChapterItem::group_unlock);
    c.Field("group_commingSoon", &GUIMissionChapterItem::group_commingSoon);
    c.Field("background", &GUIMissionChapterItem::background);
    c.Field("prefab_mission_icon", &GUIMissionChapterItem::prefab_mission_icon);
    c.Field("root_mission", &GUIMissionChapterItem::root_mission);
    c.Field("lock_lb_require", &GUIMissionChapterItem::lock_lb_require);
    c.Field("lock_lb_header", &GUIMissionChapterItem::lock_lb_header);
    c.Field("lock_lb_desctiptions", &GUIMissionChapterItem::lock_lb_desctiptions);
    c.Field("btn_unlock_chapter", &GUIMissionChapterItem::btn_unlock_chapter);
    c.Field("btn_go_amory", &GUIMissionChapterItem::btn_go_amory);
    c.Field("eff_grid", &GUIMissionChapterItem::eff_grid);
    c.Field("first_tween", &GUIMissionChapterItem::first_tween);
    c.Method("OnUnlockClick", &GUIMissionChapterItem::OnUnlockClick);
    c.Method("OnGoToAmoryClick", &GUIMissionChapterItem::OnGoToAmoryClick);
    c.Method("PlayFirstTween", &GUIMissionChapterItem::PlayFirstTween);
    c.Method("OnSelect", &GUIMissionChapterItem::OnSelect);
    c.Method("OnDeselected", &GUIMissionChapterItem::OnDeselected);
}
