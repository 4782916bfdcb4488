/*
 * Builds the older main screen's chapter pages from the player's records and keeps the chosen
 * chapter, the centred page and the screen's mission data in step. Init fills ListChapter, hooks
 * the centring component and then lets MoveToPage pick the first page. A choice made through
 * MoveToPage sets the chapter first and centres afterwards, while a swipe centres first and
 * reaches ChangeCurrentIndexChapter through OnCenterCallBack. The swiped_ flag tells the two
 * apart, so a recentring that no drag began cannot change the chapter. Until Init has run there
 * are no pages to move to.
 */
#include "menu/ChapterScrollView.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/PopupManager.h"
#include "foundation/UlqDebug.h"
#include "menu/ChapterItem.h"
#include "menu/MenuHelpers.h"
#include "menu/MenuServices.h"
#include "menu/ScreenMain.h"
#include "net/HTTP.h"
#include "net/screens/MainGUIManager.h"
#include "ui/TweenAlpha.h"
#include "ui/UICenterOnChild.h"
#include "ui/UIGrid.h"
#include "ui/UIScrollView.h"
#include "ui/UITools.h"

#include "ui/UITexture.h"

namespace game {

using namespace engine;

namespace {
// Falls back to the GUI manager when no instance is set. The cast gives null if the screen found
// there is of another type, so callers test the result.
ScreenMain* OlderScreen() {
    if (ScreenMain* s = ScreenMain::Instance()) return s;
    return dynamic_cast<ScreenMain*>(MainGUIManager::getScreen(GAME_SCREEN::ScreenMain));
}
}  // namespace

// Gives null outside the list, which lets callers ask for a neighbour such as index - 1 without
// checking the ends themselves.
ChapterItem* ChapterScrollView::PageAt(int index) const {
    if (index < 0 || index >= static_cast<int>(ListChapter.size())) return nullptr;
    return ListChapter[static_cast<std::size_t>(index)].get();
}

void ChapterScrollView::Init() {
    if (!m_ScrollView) m_ScrollView = GetComponent<ui::UIScrollView>();
    // Walks a copy of the child list, so destroying a child cannot disturb the iteration.
    if (ChapterItemRoot)
        for (Transform* child : std::vector<Transform*>(ChapterItemRoot->transform()->children()))
            Destroy(child->gameObject());
    ListChapter.clear();
    int start = 0;
    const HTTPUserInfo* user = menu::User();
    HTTP* http = menu::Client();
    auto addPage = [this](const std::string& suffix) -> ChapterItem* {
        if (!ChapterItemPrefab || !ChapterItemRoot) return nullptr;
        GameObject* go = Instantiate(ChapterItemPrefab.get(), ChapterItemRoot->transform());
        go->SetActive(true);
        go->SetName(go->name() + suffix);
        ChapterItem* page = go->GetComponent<ChapterItem>();
        // Only objects that carry a ChapterItem enter the list. Positions in ListChapter serve as
        // chapter indexes elsewhere, so an entry left out shifts the ones behind it.
        if (page) ListChapter.emplace_back(page);
        return page;
    };
    if (user && user->ChapterInfoList && !user->ChapterInfoList->empty()) {
        const auto& records = *user->ChapterInfoList;
        for (int i = 0; i < static_cast<int>(records.size()); ++i) {
            if (ChapterItem* page = addPage(std::to_string(i)))
                page->SetData(records[static_cast<std::size_t>(i)]);
            // The last open chapter wins: with chapters 0 to 2 open and 3 closed, start ends at 2.
            // A chapter selected in the HTTP client, if not negative, then overrides it.
            if (ChapterItem::isOpenChapter(i)) start = i;
        }
        if (http && http->currentChapterSelected() >= 0) start = http->currentChapterSelected();
        if (ChapterItemRoot) ChapterItemRoot->transform()->SetLocalPosition({0, 0, 0});
        if (ScreenMain* older = OlderScreen()) older->Init(static_cast<int>(ListChapter.size()), start);
    } else {
        // Without records the pager still gets one page, made from a substitute record for chapter
        // 0 that is marked CLEAR.
        UlqDebug::Log("list chapter bi null roi. choi tam chapter0 nhe.");
        ChapterInfo substitute;
        substitute.ID = 0;
        substitute.ChapterIdx = 0;
        substitute.Status = ChapterStatusEnum::CLEAR;
        substitute.MissionStatus = 1;
        if (ChapterItem* page = addPage("_Error_0")) page->SetData(substitute);
        start = 0;
    }
    if (ChapterItemRoot)
        if (auto* grid = ChapterItemRoot->GetComponentInChildren<ui::UIGrid>(true)) {
            grid->Reposition();
            Ref<ChapterScrollView> self(this);
            grid->onReposition.Set([self] {
                if (self) self->OnRepositonCallBack();
            });
        }
    if (!m_CenterOnChild) m_CenterOnChild = GetComponentInChildren<ui::UICenterOnChild>(true);
    if (m_CenterOnChild) {
        Ref<ChapterScrollView> self(this);
        m_CenterOnChild->onCenter = [self](GameObject* go) {
            if (self) self->OnCenterCallBack(go);
        };
        m_CenterOnChild->onFinished.Set([self] {
            if (self) {
                // The centring has settled, so the next one counts as the player's only after a
                // new drag.
                self->swiped_ = false;
                self->OnFinishCallBack();
            }
        });
        // Its own recentring (when it starts or is shown again) is not the player's choice.
        if (ui::UIScrollView* sv = m_CenterOnChild->scrollView(); sv && !dragBound_) {
            // Add appends a handler, unlike the assignment and Set above, which replace theirs;
            // dragBound_ keeps a second Init from adding this one again.
            sv->onDragStarted.Add([self] {
                if (self) self->swiped_ = true;
            });
            dragBound_ = true;
        }
    }
    // MoveToPage returns at once for the page already current. Resetting to -1 makes the move run
    // in full even when a rebuild starts on the same chapter as before.
    currentChapterIndex = -1;
    MoveToPage(start);
}

void ChapterScrollView::CenterOn(int index) {
    ChapterItem* page = PageAt(index);
    if (page && m_CenterOnChild) m_CenterOnChild->CenterOn(page->transform());
}

void ChapterScrollView::MoveToPage(int pageIndex) {
    if (pageIndex == currentChapterIndex) return;
    if (pageIndex < 0 || pageIndex >= static_cast<int>(ListChapter.size())) {
        UlqDebug::Log("Exception: Page index out of range");
        return;
    }
    // The index changes before the centring starts, so when onCenter reports this page,
    // OnCenterCallBack finds it already current and does nothing more.
    ChangeCurrentIndexChapter(pageIndex);
    CenterOn(pageIndex);
}

void ChapterScrollView::GoNextPage() {
    CenterOn(1);
}

// Makes n the current chapter and tells the screen and the page, but does not move the pager; that
// is left to the caller. The limit comes from menu::ChapterCount, not from ListChapter, and false
// means that nothing was changed.
bool ChapterScrollView::ChangeCurrentIndexChapter(int n) {
    if (n < 0 || n >= menu::ChapterCount()) return false;
    // Must be set before the next line, because GetMissionIndex looks up the record of
    // currentChapterIndex.
    currentChapterIndex = n;
    currentMissionIndex = GetMissionIndex();
    UlqDebug::Log({"CHAPTER : ", n, "  CURENT MISSION : ", currentMissionIndex});
    if (ScreenMain* older = OlderScreen()) older->SetCurrentMissionData(n, currentMissionIndex);
    if (ChapterItem* page = PageAt(n)) {
        page->OnCurrentMissionClick(currentMissionIndex);
        if (!ChapterItem::isOpenChapter(n)) page->PlayLockGroupAnim();
    }
    Fadein();
    const ChapterInfo* first = menu::ChapterRecord(0);
    const ChapterInfo* second = menu::ChapterRecord(1);
    // The farm tutorial is offered on chapter 1 while it is still locked behind a cleared chapter
    // 0, and only until the player's flag is set.
    if (n == 1 && first && second && first->Status == ChapterStatusEnum::CLEAR &&
        second->Status == ChapterStatusEnum::LOCK && !menu::PlayerFlagSet("Tut_Farm_") &&
        isActiveAndEnabled())
        StartCoroutine(ShowTutorialFarm());
    return true;
}

// Prefers the mission selected in the client when a mission was started before and the selection
// lies more than one below the latest. With latest 5, a selection of 3 is kept, but 4 gives 5.
// Without a record latest is 0, so the result is 0.
int ChapterScrollView::GetMissionIndex() const {
    const ChapterInfo* record = menu::ChapterRecord(currentChapterIndex);
    const int latest = record ? record->GetLatestMission() : 0;
    HTTP* http = menu::Client();
    if (http && http->PreviousStartMissionResponse && http->currentMissionSelected() >= 0 &&
        http->currentMissionSelected() < latest - 1)
        return http->currentMissionSelected();
    return latest;
}

void ChapterScrollView::SetCurrentMissionParticle(Vector3 globalPos) {
    // An empty list would give std::clamp an upper bound of -1, below its lower bound of 0, which
    // it does not allow.
    if (m_currentMissionParticle.empty()) return;
    // Chapters past the marker slots share the last one.
    const auto slot = static_cast<std::size_t>(
        std::clamp(currentChapterIndex, 0, static_cast<int>(m_currentMissionParticle.size()) - 1));
    // With four slots, chapter 6 uses slot 3, and an index of -1 uses slot 0.
    if (GameObject* marker = m_currentMissionParticle[slot].get())
        marker->transform()->SetPosition(globalPos);
    // Leaves only the chosen marker active. Its effect is stopped before and played after the
    // activation, so that it starts again at the new position.
    for (std::size_t i = 0; i < m_currentMissionParticle.size(); ++i) {
        GameObject* marker = m_currentMissionParticle[i].get();
        if (!marker) continue;
        auto* ps = marker->GetComponent<ParticleSystem>();
        if (i == slot) {
            if (ps) ps->Stop();
            marker->SetActive(true);
            if (ps) ps->Play();
        } else {
            marker->SetActive(false);
            if (ps) ps->Stop();
        }
    }
}

// Switches the parent of the centring component, or the component's own object when it has no
// parent. Showing it centres on the current chapter again, as the pager may have recentred itself
// meanwhile.
void ChapterScrollView::Display(bool isDisplay) {
    if (!m_CenterOnChild) return;
    Transform* parent = m_CenterOnChild->transform()->parent();
    GameObject* pager = parent ? parent->gameObject() : m_CenterOnChild->gameObject();
    pager->SetActive(isDisplay);
    if (isDisplay) CenterOn(currentChapterIndex);
}

bool ChapterScrollView::IsDisplay() const {
    if (!m_CenterOnChild) return false;
    Transform* parent = m_CenterOnChild->transform()->parent();
    return (parent ? parent->gameObject() : m_CenterOnChild->gameObject())->activeInHierarchy();
}

// Display_On and Display_Off switch the centring object itself, not its parent. IsDisplay looks at
// the parent when there is one, so it does not reflect these two.
void ChapterScrollView::Display_On() {
    if (m_CenterOnChild) m_CenterOnChild->gameObject()->SetActive(true);
}

void ChapterScrollView::Display_Off() {
    if (m_CenterOnChild) m_CenterOnChild->gameObject()->SetActive(false);
}

void ChapterScrollView::Fadein() {
    if (fadeIn) menu::PlayTween(fadeIn.get(), true, true);
}

Routine ChapterScrollView::ShowTutorialFarm() {
    co_await WaitForSeconds{2};
    ITutorialOverlay* t = MenuServices::Tutorial();
    if (!t) {
        Log::Info("ChapterScrollView: the farm tutorial comes with the in-mission interface (not here)");
        co_return;
    }
    // The flag is written only once an overlay exists, so a player without one is offered the
    // tutorial again later. It is set before Create, so a single attempt counts as shown.
    PlayerPrefs::SetInt(menu::PlayerFlagKey("Tut_Farm_"), 1);
    if (PopupManager* popups = PopupManager::instance()) popups->RemoveAllPopup();
    if (t->Create("Tut_Farm") && t->Exists()) t->ShowTutorialAtIndex(0);
}

void ChapterScrollView::OnCenterCallBack(GameObject* chapter) {
    ChapterItem* page = chapter ? chapter->GetComponent<ChapterItem>() : nullptr;
    if (!page || page->ChapterIndex == currentChapterIndex) return;
    if (!swiped_) {
        // Its own recentring (it started or was shown again): back to the chapter chosen.
        CenterOn(currentChapterIndex);
        return;
    }
    swiped_ = false;
    // Refreshes the pages on both sides of the new chapter from their records; at either end
    // PageAt gives null and that side is skipped.
    if (ChapterItem* before = PageAt(page->ChapterIndex - 1)) before->SetData(page->ChapterIndex - 1);
    if (ChapterItem* after = PageAt(page->ChapterIndex + 1)) after->SetData(page->ChapterIndex + 1);
    // The pager is already centring on this page, so only the index and what depends on it change
    // here, without a call to CenterOn.
    ChangeCurrentIndexChapter(page->ChapterIndex);
    if (!swipeSound.empty()) ui::UITools::PlaySound(swipeSound);
}

void ChapterScrollView::OnRepositonCallBack() {
    MoveToPage(currentChapterIndex);
}

}  // namespace game

using engine::Behaviour;
using game::ChapterScrollView;
TAVIK_REGISTER(ChapterScrollView, Behaviour) {
    c.Field("m_ScrollView", &ChapterScrollView::m_ScrollView);
    c.Field("ChapterItemPrefab", &ChapterScrollView::ChapterItemPrefab);
    c.Field("ChapterItemRoot", &ChapterScrollView::ChapterItemRoot);
    c.Field("m_CenterOnChild", &ChapterScrollView::m_CenterOnChild);
    c.Field("bkgTexture", &ChapterScrollView::bkgTexture);
    c.Field("fadeIn", &ChapterScrollView::fadeIn);
    c.Field("swipeSound", &ChapterScrollView::swipeSound);
    c.Field("m_currentMissionParticle", &ChapterScrollView::m_currentMissionParticle);
    c.Method("MoveToPage", &ChapterScrollView::MoveToPage);
    c.Method("GoNextPage", &ChapterScrollView::GoNextPage);
    c.Method("Display_On", &ChapterScrollView::Display_On);
    c.Method("Display_Off", &ChapterScrollView::Display_Off);
    c.Method("Fadein", &ChapterScrollView::Fadein);
    c.Method("OnFinishCallBack", &ChapterScrollView::OnFinishCallBack);
    c.Method("OnRepositonCallBack", &ChapterScrollView::OnRepositonCallBack);
}
