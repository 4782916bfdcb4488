/*
 * Fills one chapter page and handles its mission icons and the small chapter icons. SetData leads
 * to Fill, which loads the chapter's config once and then builds either the open page, with icons
 * and dotted lines, or the locked page with its unlock requirements. On the open page the icons'
 * scale tweens are chained, each starting the next, and the last one reveals the dots. A tapped
 * icon passes its chapter and mission to the older screen and the HTTP client, and takes over the
 * click animation from the icon held in a shared slot. ResetData is needed to rebuild a page that
 * is already filled.
 */
#include "menu/ChapterItem.h"

#include <algorithm>
#include <cctype>
#include <numeric>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "foundation/LayoutHelpers.h"
#include "foundation/UlqDebug.h"
#include "menu/ChapterScrollView.h"
#include "menu/GUIMissionIcon.h"
#include "menu/MenuHelpers.h"
#include "menu/ScreenMain.h"
#include "net/HTTP.h"
#include "net/screens/MainGUIManager.h"
#include "ui/Localization.h"
#include "ui/TweenScale.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "ui/UITexture.h"
#include "ui/UITouchCollider.h"
#include "ui/UITweener.h"

namespace game {

using namespace engine;

namespace {

// Works byte by byte. The lambda takes unsigned char because toupper is undefined for negative
// values, which a plain char can hold for bytes above 127.
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// Null when there is no such screen or it is of another type, so callers must check the result.
ScreenMain* OlderScreen() {
    return dynamic_cast<ScreenMain*>(MainGUIManager::getScreen(GAME_SCREEN::ScreenMain));
}

}  // namespace

// clang-format off
const ChapterItem::PositionTable ChapterItem::m_ListMissionIconPositionForScreen3_2 = {{
    {{-390, 113}, {-356, -52}, {-217, 31}, {-129, -107}, {51, -68}, {72, 118}},
    {{-393, 126}, {-217, 128}, {-310, -72}, {-98, -45}, {48, 119}, {103, -83}},
    {{-393, 39}, {-296, -96}, {-112, -60}, {-229, 101}, {-40, 140}, {126, 57}, {43, -91}},
    {{-364.7f, 108}, {-400, -87.2f}, {-186, -57}, {42, -101.8f}, {125, 90}, {-30, 70}, {-182, 142}},
    {{-393, 39}, {-296, -96}, {-229, 101}, {-112, -60}, {-40, 140}, {102, 38}, {62, -125}},
    {{-364.7f, 108}, {-400, -87.2f}, {-186, -57}, {42, -101.8f}, {125, 90}, {-30, 70}, {-182, 142}},
    {{-364.7f, 108}, {-400, -87.2f}, {-186, -57}, {42, -101.8f}, {125, 90}, {-30, 70}, {-182, 142}},
}};
// One row per chapter, one local position per mission in mission order. CreateMissionItem also
// uses this table when the ratio is neither 4:3 nor 3:2, or when there is no GUI manager. The
// order within a row matters, because the dotted lines join neighbouring entries.
const ChapterItem::PositionTable ChapterItem::m_ListMissionIconPositionForScreen16_9 = {{
    {{-478, 115}, {-413, -53}, {-250, 44}, {-110, -99}, {119.6f, -52}, {101, 139}},
    {{-478, 128}, {-210, 133}, {-304, -88}, {-56, -74}, {87.2f, 106}, {194, -85}},
    {{-447, 37}, {-325, -97}, {-113, -55}, {-235, 90}, {-5, 135}, {198.8f, 85.3f}, {90, -97}},
    {{-398.6f, 115.2f}, {-476, -101.2f}, {-176.5f, -65.1f}, {130, -101.8f}, {209.9f, 94.4f}, {-7.4f, 62}, {-195.7f, 124}},
    {{-447, 37}, {-325, -97}, {-235, 90}, {-113, -55}, {-5, 135}, {172, 53}, {83, -126}},
    {{-447, 37}, {-325, -97}, {-235, 90}, {-113, -55}, {-5, 135}, {172, 53}, {83, -126}},
    {{-447, 37}, {-325, -97}, {-235, 90}, {-113, -55}, {-5, 135}, {172, 53}, {83, -126}},
}};
// Narrower than the 16:9 table: x runs from -362 to 83 here, against -478 to 209.9 there. The
// icons placed with it are also scaled to 0.9.
const ChapterItem::PositionTable ChapterItem::m_ListMissionIconPositionForScreen4_3 = {{
    {{-344.3f, 130}, {-311, -90}, {-202.3f, 50}, {-104, -104.3f}, {53.4f, -68}, {25.3f, 106.5f}},
    {{-362, 80.7f}, {-157, 103}, {-286, -108}, {-103, -76.7f}, {18, 86}, {68, -79}},
    {{-360, 78}, {-286, -80}, {-125, -31}, {-210, 120}, {-27, 137}, {83, 14}, {2.7f, -108}},
    {{-324.6f, 108}, {-362, -93}, {-176, -60}, {22, -111}, {82, 113}, {-44, 48}, {-175, 133}},
    {{-358, 23}, {-278, -90}, {-220, 75}, {-119, -55}, {-60, 108}, {64, 24}, {17, -112}},
    {{-358, 23}, {-278, -90}, {-220, 75}, {-119, -55}, {-60, 108}, {64, 24}, {17, -112}},
    {{-358, 23}, {-278, -90}, {-220, 75}, {-119, -55}, {-60, 108}, {64, 24}, {17, -112}},
}};
// clang-format on

const std::vector<Vector2>& ChapterItem::RowFor(const PositionTable& table, int chapter) {
    // Chapters outside the table use the nearest row: with seven rows, chapter 9 gets row 6 and
    // chapter -1 gets row 0. The table must not be empty.
    return table[static_cast<std::size_t>(std::clamp(chapter, 0, static_cast<int>(table.size()) - 1))];
}

// ---- the mission icon

Ref<MissionIcon>& MissionIcon::currentIcon() {
    // One slot per world, shared by the icons of all pages, so selecting an icon on one page can
    // stop the animation of an icon on another.
    return World::Current().Singleton<MissionIcon>();
}

// Icon images, lock state, done mark and title offset are only set when the config exists and
// names an image; the title text depends on name_mission alone.
void MissionIcon::SetData(int index, int chapterIndex, const ChapterMissionConfig* chapterMissionConfig,
                          const std::string& name_mission, int offsetH) {
    m_MissionIndex = index;
    m_ChapterIndex = chapterIndex;
    hasConfig = chapterMissionConfig != nullptr;
    // The config is copied, so the icon does not depend on the caller's pointer later. With a null
    // pointer the old copy remains, and hasConfig tells whether it applies.
    if (chapterMissionConfig) m_ChapterMissionConfig = *chapterMissionConfig;
    if (chapterMissionConfig && !chapterMissionConfig->IconImg.empty()) {
        const std::string texture =
            std::string(GUIMissionIcon::kTextureFolder) + chapterMissionConfig->IconImg;
        menu::SetTexture(textureLock.get(), texture);
        menu::SetTexture(textureUnlock.get(), texture);
        // A mission is locked until the one before it is cleared: mission 3 waits for mission 2.
        // Mission 0 has none before it and is never locked.
        isLock = index >= 1 && !menu::IsMissionClear(chapterIndex, index - 1);
        menu::SetActive(iconDone, menu::IsMissionClear(chapterIndex, index));
        // offsetH counts steps of 55 units: the -1 passed by CreateMissionItem puts the title root
        // at y = -55.
        if (missonNameRoot)
            missonNameRoot->transform()->SetLocalPosition({0, static_cast<float>(offsetH) * 55, 0});
    }
    if (!name_mission.empty()) {
        menu::SetActive(missionName, true);
        // With an AutoTypeText on the object the title goes through it; otherwise the label is set
        // directly.
        if (auto* typer = GetComponent<AutoTypeText>())
            typer->ShowUlq(Upper(name_mission));
        else
            menu::SetText(missionName, Upper(name_mission));
    }
}

// Applies isLock on each frame, so a change to the flag needs no further call. Disabling the
// collider is what keeps a locked icon from being touched.
void MissionIcon::Update() {
    menu::SetActive(textureLock, isLock);
    menu::SetActive(textureUnlock, !isLock);
    if (auto* c = GetComponent<ui::UITouchCollider>()) c->SetEnabled(!isLock);
}

// Records the selection in both places that keep it, then moves the click animation to this icon.
// Either the older screen or the client may be absent, and the other steps still run.
void MissionIcon::PlayMission() {
    ScreenMain* older = OlderScreen();
    if (older) {
        older->SetCurrentMissionData(m_ChapterIndex, m_MissionIndex);
        if (older->m_ChapterScrollView)
            older->m_ChapterScrollView->SetCurrentMissionParticle(transform()->position());
    }
    if (HTTP* http = menu::Client()) {
        http->SetCurrentChapterSelected(m_ChapterIndex);
        http->SetCurrentMissionSelected(m_MissionIndex);
    }
    Ref<MissionIcon>& current = currentIcon();
    // The old icon must be stopped before the slot is overwritten, or nothing would refer to it
    // any more. A second click on the same icon skips the stop and just plays again.
    if (current && current.get() != this) current->PlayAnim(false);
    current = this;
    PlayAnim(true);
}

void MissionIcon::PlayAnim(bool play) {
    if (!tweenClick) return;
    // A tween stopped midway would leave its object at an in-between size, so the scale goes back
    // to 1 before the tween is disabled.
    if (!play) tweenClick->transform()->SetLocalScale({1, 1, 1});
    tweenClick->SetEnabled(play);
}

// ---- the small chapter icon

void MiniIconChapter::Start() {
    if (auto* button = GetComponent<ui::UIButton>()) {
        button->onClick.Clear();
        button->onClick.Add(gameObject(), "MyClick");
    }
}

void MiniIconChapter::MyClick() {
    if (ScreenMain* older = OlderScreen()) older->ScrollToPage(m_index);
}

void MiniIconChapter::Update() {
    menu::SetActive(m_CurrentChapterSprite, isCurrentChapter);
}

// ---- the page

bool ChapterItem::isOpenChapter(int chapterIndex) {
    // Chapter 0 counts as open whatever its status, as long as it has a record; a chapter without
    // a record is not open.
    const ChapterInfo* info = menu::ChapterRecord(chapterIndex);
    return info && (info->Status == ChapterStatusEnum::OPEN || info->Status == ChapterStatusEnum::CLEAR ||
                    info->ChapterIdx == 0);
}

// True for a chapter that is still locked but whose predecessor is cleared, so it could be
// unlocked next. With chapter 1 cleared, chapter 2 gives true while its status is LOCK and false
// once it is OPEN. Chapter 0 has no predecessor and always gives false.
bool ChapterItem::isUnlockChapter(int chapterIndex) {
    if (chapterIndex <= 0 || chapterIndex >= menu::ChapterRecordCount()) return false;
    const ChapterInfo* c = menu::ChapterRecord(chapterIndex);
    const ChapterInfo* before = menu::ChapterRecord(chapterIndex - 1);
    return c && before && c->Status == ChapterStatusEnum::LOCK && before->IsChapterClear();
}

GameObject* ChapterItem::GetMissionIcon(int index) const {
    if (index < 0 || index >= static_cast<int>(m_ListMissionIcon.size())) return nullptr;
    return m_ListMissionIcon[static_cast<std::size_t>(index)].get();
}

// Only the index is taken from the record; Fill looks the status up again through isOpenChapter.
void ChapterItem::SetData(const ChapterInfo& info) {
    Fill(info.ChapterIdx);
}

void ChapterItem::SetData(int Index) {
    Fill(Index);
}

// Fill returns at once while the flag is set, so it has to be cleared first. The chapter shown is
// the last one given to Fill.
void ChapterItem::ResetData() {
    isInitinated_ = false;
    SetData(ChapterIndex);
}

// Does nothing on a page already filled. ChapterIndex is stored before the config is looked up,
// and the flag is set only after it is found, so a page whose config was missing can be filled by
// a later call.
void ChapterItem::Fill(int i) {
    if (isInitinated_) return;
    menu::SetActive(group_commingSoon, false);
    ChapterIndex = i;
    const ChapterConfig* cfg = menu::ChapterCfg(i);
    if (!cfg) {
        UlqDebug::LogError(UlqDebug::Join({"Cant load Chapter ", i, " Config"}));
        return;
    }
    // The copy must be made before the branches below, as both CreateMissionItem and
    // SetNewChapterData read m_ChapterConfig.
    m_ChapterConfig = *cfg;
    isInitinated_ = true;
    menu::SetTexture(background.get(), cfg->BackgroundImg);
    menu::SetText(ChapterName, menu::Text(fmt::format("Chapter_{}_Name", i)));
    // Walks a copy of the child list, so that destroying children cannot disturb the loop.
    if (MissionRoot)
        for (Transform* child : std::vector<Transform*>(MissionRoot->transform()->children()))
            Destroy(child->gameObject());
    // These lists refer to the objects being destroyed, so they are emptied before new icons and
    // dots are added.
    m_ListMissionIcon.clear();
    m_ListDotLine.clear();
    if (DotLineRoot)
        for (Transform* child : std::vector<Transform*>(DotLineRoot->transform()->children()))
            Destroy(child->gameObject());
    if (isOpenChapter(i)) {
        CreateMissionItem();
        OpenGroupOn();
    } else {
        SetNewChapterData();
        LockGroupOn();
    }
}

// Places one icon per configured mission, links their tweens so that they appear in turn, and lays
// the dots between them. A chapter with no missions gets the coming-soon state instead.
void ChapterItem::CreateMissionItem() {
    MainGUIManager* gui = MainGUIManager::instance();
    const auto ratio = gui ? gui->ScreenRatio() : MainGUIManager::SCREEN_RATIO::SCREEN_16_9;
    const PositionTable& table =
        ratio == MainGUIManager::SCREEN_RATIO::SCREEN_4_3   ? m_ListMissionIconPositionForScreen4_3
        : ratio == MainGUIManager::SCREEN_RATIO::SCREEN_3_2 ? m_ListMissionIconPositionForScreen3_2
                                                            : m_ListMissionIconPositionForScreen16_9;
    const float s = ratio == MainGUIManager::SCREEN_RATIO::SCREEN_4_3 ? 0.9f : 1.0f;
    MissionIconPosition = RowFor(table, ChapterIndex);
    if (m_ChapterConfig.ListMission.empty()) {
        OnCommingSoon();
        return;
    }
    if (!MissionIconPrefab || !MissionRoot) return;
    // Holds the tween of the icon made in the last round, so that its finish callback can start
    // the current one. With three icons the order is 0, 1, 2 and then the dots.
    ui::TweenScale* previous = nullptr;
    for (int m = 0; m < static_cast<int>(m_ChapterConfig.ListMission.size()); ++m) {
        GameObject* go = Instantiate(MissionIconPrefab.get(), MissionRoot->transform());
        // The icon stays inactive while it is named, placed and filled, and is switched on again
        // at the end of the round.
        go->SetActive(false);
        go->SetName(fmt::format("MissionIcon_{}", m));
        menu::SetActive(DotLineRoot, false);
        // Missions beyond the end of the row have no place of their own and are put at y = -1000.
        const Vector2 p = m < static_cast<int>(MissionIconPosition.size())
                              ? MissionIconPosition[static_cast<std::size_t>(m)]
                              : Vector2{0, -1000};
        go->transform()->SetLocalPosition({p.x, p.y, 0});
        go->transform()->SetLocalScale({s, s, s});
        auto* tween = go->GetComponent<ui::TweenScale>();
        // The tween's end scale must match the scale chosen for the screen, or the animation would
        // finish at the template's size.
        if (tween) tween->to = {s, s, s};
        m_ListMissionIcon.emplace_back(go);
        const ChapterMissionConfig* cfg = menu::MissionCfg(ChapterIndex, m);
        auto* icon = go->GetComponent<MissionIcon>();
        if (cfg && icon) {
            icon->SetData(m, ChapterIndex, cfg,
                          menu::Text(fmt::format("Chapter_{}_Mission_{}", ChapterIndex, m)), -1);
            if (previous && tween) {
                // The callback runs later, when the earlier tween ends, so it holds a Ref and
                // tests it before use instead of keeping a raw pointer.
                Ref<ui::TweenScale> next(tween);
                previous->onFinished.Add([next] {
                    if (next) menu::PlayTween(next.get(), true, false);
                });
            }
        } else if (!cfg) {
            UlqDebug::LogError(
                UlqDebug::Join({"Cant load Mission ", m, " Chapter ", ChapterIndex, " config"}));
        }
        // Puts the icon at the tween's start before it becomes active, so it does not show at full
        // size while waiting its turn.
        if (tween) tween->ResetToBeginning();
        go->SetActive(true);
        previous = tween;
    }
    // Six icons give five segments. Writing k + 1 < size instead of k < size - 1 avoids unsigned
    // wrap-around when the list is empty.
    for (std::size_t k = 0; k + 1 < m_ListMissionIcon.size(); ++k)
        SetDotLineData(m_ListMissionIcon[k]->transform()->localPosition(),
                       m_ListMissionIcon[k + 1]->transform()->localPosition());
    // After the loop this is the last icon's tween; its end reveals the dots, which have been
    // hidden since the icons were made.
    if (previous) {
        Ref<ChapterItem> self(this);
        previous->onFinished.Add([self] {
            if (self) self->PlayAnimDotLine();
        });
    }
    // Comes last, so that all the callbacks are in place before the first tween runs.
    PlayAnimMissionIcon();
}

// Starts only the first icon, after half a second; the finish callbacks set up in
// CreateMissionItem start the others.
void ChapterItem::PlayAnimMissionIcon() {
    if (m_ListMissionIcon.empty() || !m_ListMissionIcon.front()) return;
    GameObject* first = m_ListMissionIcon.front().get();
    first->SetActive(true);
    if (auto* tween = first->GetComponent<ui::TweenScale>()) {
        tween->delay = 0.5f;
        menu::PlayTween(tween, true, false);
    }
}

void ChapterItem::PlayAnimDotLine() {
    menu::SetActive(DotLineRoot, true);
}

// Lays dots from start to end, kDotStep apart, and stops after the first dot at or past the end. A
// length of 2.5 steps gives four dots, at 0, 1, 2 and 3 steps. At most kMaxDot + 1 dots are made,
// however long the line.
void ChapterItem::SetDotLineData(const Vector3& startPosition, const Vector3& endPosition) {
    std::vector<Ref<GameObject>> segment;
    if (MissionDotLinePrefab && DotLineRoot) {
        const Vector3 dir = (endPosition - startPosition).normalized();
        const float length = Vector3::Distance(startPosition, endPosition);
        float angle = Vector3::Angle(dir, Vector3::right);
        // Angle gives no sign, so a falling line needs it added: from (-478, 115) to (-413, -53)
        // the angle is about 69 degrees and becomes -69.
        if (startPosition.y > endPosition.y) angle = -angle;
        for (int k = 0; k <= kMaxDot; ++k) {
            GameObject* dot = Instantiate(MissionDotLinePrefab.get(), DotLineRoot->transform());
            dot->SetActive(true);
            const float along = kDotStep * static_cast<float>(k);
            dot->transform()->SetLocalPosition(startPosition + dir * along);
            dot->transform()->SetLocalEulerAngles({0, 0, angle});
            segment.emplace_back(dot);
            if (along >= length) break;
        }
    }
    // Added even when no dots could be made, so that entry k always belongs to the gap between
    // icons k and k + 1.
    m_ListDotLine.push_back(std::move(segment));
}

// Fills the locked page: the texts come from keys built with the chapter index, and the
// requirement shows a level and the experience still missing.
void ChapterItem::SetNewChapterData() {
    menu::SetText(n_titleChaper, menu::Text(fmt::format("ChapterUnlock_{}", ChapterIndex)));
    int level = m_ChapterConfig.levelRequireUnlock;
    int need = 0;
    const OtherConfig* other = menu::Other();
    const GamerInfo* g = menu::Profile();
    if (other && !other->MaxExp.empty()) {
        const int length = static_cast<int>(other->MaxExp.size());
        // A level outside the experience table becomes its last index: with 10 entries, both 12
        // and -1 become 9. The requirement text then shows this adjusted level.
        if (level < 0 || level >= length) level = length - 1;
        long long sum = 0;
        // Adds up the experience of each level from the player's own to the one before the target.
        // For target 5 and a player at level 3 with 40 points, entries of 100 and 150 give 250, so
        // 210 are needed. Without a profile the count starts at level 0 with no points.
        for (int j = std::max(g ? g->Level : 0, 0); j < level; ++j)
            sum += other->MaxExp[static_cast<std::size_t>(j)];
        // A player at or past the level needs nothing more (never a negative amount).
        need = static_cast<int>(std::max<long long>(0, sum - (g ? g->Exp : 0)));
    }
    // The level is the first argument and the missing experience the second; the localized pattern
    // has to follow that order.
    menu::SetText(n_requite, ui::Localization::FormatPattern(
                                 menu::Text(fmt::format("ChapterUnlock_require_{}", ChapterIndex)),
                                 {std::to_string(level), std::to_string(need)}));
    menu::SetText(n_header, menu::Text(fmt::format("ChapterUnlock_header_{}", ChapterIndex)));
    for (std::size_t i = 0; i < n_description.size(); ++i)
        menu::SetText(n_description[i], menu::Text(fmt::format("ChapterUnlock_des_{}_{}", ChapterIndex, i)));
    if (nsp_avatar) nsp_avatar->SetSpriteName("bgr_new_chapter");
    if (nsp_top) {
        auto rgba = [](int r, int gg, int b) {
            return Color{r / 255.0f, gg / 255.0f, b / 255.0f, 220 / 255.0f};
        };
        // Chapters other than these three keep the colour the sprite already has. The alpha is 220
        // of 255, about 0.86.
        if (ChapterIndex == 1)
            nsp_top->color = rgba(155, 105, 30);
        else if (ChapterIndex == 2)
            nsp_top->color = rgba(85, 60, 99);
        else if (ChapterIndex == 3)
            nsp_top->color = rgba(18, 154, 107);
    }
    LockGroupOn();
}

// This and LockGroupOn set both groups each time, so that exactly one of them is showing.
void ChapterItem::OpenGroupOn() {
    menu::SetActive(group_open, true);
    menu::SetActive(group_lock, false);
}

void ChapterItem::LockGroupOn() {
    menu::SetActive(group_lock, true);
    menu::SetActive(group_open, false);
}

// Leaves the open and lock groups alone: when it is reached from Fill, OpenGroupOn still runs
// afterwards. The background gets a dark grey, 30 of 255 or about 0.12 per channel.
void ChapterItem::OnCommingSoon() {
    menu::SetActive(group_commingSoon, true);
    if (background) background->color = Color{30 / 255.0f, 30 / 255.0f, 30 / 255.0f, 1};
}

void ChapterItem::OffCommingSoon() {
    menu::SetActive(group_commingSoon, false);
}

// Selects a mission from code through the same PlayMission call an icon uses; an index without an
// icon is ignored.
void ChapterItem::OnCurrentMissionClick(int missionIconIndex) {
    GameObject* go = GetMissionIcon(missionIconIndex);
    if (!go) return;
    if (auto* icon = go->GetComponent<MissionIcon>()) icon->PlayMission();
}

void ChapterItem::PlayLockGroupAnim() {
    if (!group_lock) return;
    std::vector<ui::UITweener*> tweens = group_lock->GetComponentsInChildren<ui::UITweener>(false);
    UlqDebug::CLog({"PlayLockGroupAnim:", static_cast<int>(tweens.size())});
    for (ui::UITweener* t : tweens) menu::PlayTween(t, true, true);
}

}  // namespace game

using engine::Behaviour;
using game::ChapterItem;
using game::MiniIconChapter;
using game::MissionIcon;
// The fields are the parts set in the icon's template. Indexes, lock flag and config copy are not
// registered, because SetData fills them at run time.
TAVIK_REGISTER(MissionIcon, Behaviour) {
    c.Field("missonNameRoot", &MissionIcon::missonNameRoot);
    c.Field("textureLock", &MissionIcon::textureLock);
    c.Field("textureUnlock", &MissionIcon::textureUnlock);
    c.Field("missionName", &MissionIcon::missionName);
    c.Field("iconDone", &MissionIcon::iconDone);
    c.Field("tweenClick", &MissionIcon::tweenClick);
    c.Method("PlayMission", &MissionIcon::PlayMission);
    c.Method("PlayAnim", &MissionIcon::PlayAnim);
}
TAVIK_REGISTER(MiniIconChapter, Behaviour) {
    c.Field("m_CurrentChapterSprite", &MiniIconChapter::m_CurrentChapterSprite);
    // MiniIconChapter::Start adds its click handler under this exact name.
    c.Method("MyClick", &MiniIconChapter::MyClick);
}
// Only template parts are registered as fields; the icon and dot lists, the chapter index and the
// filled flag are built up by Fill.
TAVIK_REGISTER(ChapterItem, Behaviour) {
    c.Field("group_open", &ChapterItem::group_open);
    c.Field("group_lock", &ChapterItem::group_lock);
    c.Field("group_commingSoon", &ChapterItem::group_commingSoon);
    c.Field("background", &ChapterItem::background);
    c.Field("ChapterName", &ChapterItem::ChapterName);
    c.Field("MissionRoot", &ChapterItem::MissionRoot);
    c.Field("MissionIconPrefab", &ChapterItem::MissionIconPrefab);
    c.Field("DotLineRoot", &ChapterItem::DotLineRoot);
    c.Field("MissionDotLinePrefab", &ChapterItem::MissionDotLinePrefab);
    c.Field("n_titleChaper", &ChapterItem::n_titleChaper);
    c.Field("n_requite", &ChapterItem::n_requite);
    c.Field("n_header", &ChapterItem::n_header);
    c.Field("n_description", &ChapterItem::n_description);
    c.Field("nsp_avatar", &ChapterItem::nsp_avatar);
    c.Field("nsp_top", &ChapterItem::nsp_top);
    c.Method("ResetData", &ChapterItem::ResetData);
    c.Method("PlayLockGroupAnim", &ChapterItem::PlayLockGroupAnim);
    c.Method("CreateChapterParticle", &ChapterItem::CreateChapterParticle);
}
