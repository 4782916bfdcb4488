/*
 * Keeps a strip of tabs, a pager of mission pages, the chapter labels and the globe camera on one
 * shared index, _currentChapterIndex. Init builds or refreshes tabs and pages from the chapter
 * records and has to come before Display, which picks the starting chapter. Later changes, by tab,
 * step or swipe, go through SetCurrentChapterIndex and then start a camera flight. The mission
 * group is sent away for the flight; when the globe calls back, EndCameraFlyToChapter shows the
 * location and, after a short delay, EndCamrateFly returns the group and marks page and tab as
 * selected. The swiped_ flag keeps the pager's own recentring from choosing a chapter.
 */
#include "menu/GUIContainerCampaign.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/AutoType.h"
#include "foundation/UlqDebug.h"
#include "menu/CenterGadgetPanel.h"
#include "menu/GUIChapterItem.h"
#include "menu/GUIMissionChapterItem.h"
#include "menu/GUIMissionIcon.h"
#include "menu/GUIScreenMain.h"
#include "menu/GUIWorldMapManager.h"
#include "menu/MenuHelpers.h"
#include "net/HTTP.h"
#include "ui/SpringPanel.h"
#include "ui/TweenAlpha.h"
#include "ui/TweenPosition.h"
#include "ui/UICamera.h"
#include "ui/UICenterOnChild.h"
#include "ui/UIGrid.h"
#include "ui/UILabel.h"
#include "ui/UIPanel.h"
#include "ui/UIScrollView.h"
#include "ui/UITools.h"
#include "ui/UITweener.h"
#include "ui/UIWidget.h"

namespace game {

using namespace engine;

namespace {

// Null while the hub screen or its globe is absent; callers test for it and then leave the camera
// alone.
GUIWorldMapManager* Globe() {
    GUIScreenMain* hub = GUIScreenMain::Instance();
    return hub ? hub->WorldMapManager() : nullptr;
}

void Reposition(const Ref<GameObject>& root, bool enable) {
    if (!root) return;
    if (auto* grid = root->GetComponent<ui::UIGrid>()) {
        if (enable) grid->SetEnabled(true);
        grid->Reposition();
    }
}

// Bounds-checked lookup that gives null for a bad index or an empty reference. This is why
// _currentChapterIndex can be used with TabAt and PageAt without a range check.
template <class T>
T* At(const std::vector<Ref<T>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)].get() : nullptr;
}

}  // namespace

// The highest chapter the player has reached. Tabs, pages and swipes in this class accept chapters
// up to Latest() + 1, so the next locked chapter can be looked at too.
int GUIContainerCampaign::Latest() {
    return menu::LatestChapterIndex("GUIContainerCampaign");
}

GUIChapterItem* GUIContainerCampaign::TabAt(int index) const {
    return At(list_chapter_item, index);
}

GUIMissionChapterItem* GUIContainerCampaign::PageAt(int index) const {
    return At(list_mission_chapter, index);
}

void GUIContainerCampaign::PlaySound(const std::string& clip) {
    if (!clip.empty()) ui::UITools::PlaySound(clip);
}

// Can run again with fresh records: existing tabs and pages are refilled rather than duplicated.
// Tabs and pages come before the pager's hooks because the centring at the end needs a page to
// exist.
void GUIContainerCampaign::Init(CenterGadgetPanel* centerGadget,
                                const std::vector<ChapterInfo>& list_chapter_info) {
    _centerGadget = centerGadget;
    if (auto* w = GetComponent<ui::UIWidget>(); w && centerGadget) w->SetAnchor(centerGadget->transform());
    InitChapters(list_chapter_info);
    InitMissionChapter(list_chapter_info);
    if (_centerOnChild) {
        Ref<GUIContainerCampaign> self(this);
        _centerOnChild->onCenter = [self](GameObject* go) {
            if (GUIContainerCampaign* c = self.get()) c->OnCenterCallback(go);
        };
        _centerOnChild->onFinished.Set([self] {
            if (GUIContainerCampaign* c = self.get()) c->OnCenterFinishCallback();
        });
        // The centring component also recentres on the page nearest the middle when it starts or
        // is shown again; only a swipe of the player's may choose the chapter that way.
        if (ui::UIScrollView* sv = _centerOnChild->scrollView(); sv && !dragBound_) {
            // onCenter and onFinished are replaced on each Init, but Add appends, so dragBound_
            // makes sure that this handler is added once.
            sv->onDragStarted.Add([self] {
                if (GUIContainerCampaign* c = self.get()) c->swiped_ = true;
            });
            dragBound_ = true;
        }
        CenterPagesOn(_currentChapterIndex);
    }
    // Shrinks the group to nothing instead of deactivating it, so it starts out of sight until
    // GroupMissionOn plays its tween.
    if (group_mission) group_mission->transform()->SetLocalScale({0, 0, 0});
}

void GUIContainerCampaign::InitChapters(const std::vector<ChapterInfo>& list) {
    if (prefab_chapter_item) prefab_chapter_item->gameObject()->SetActive(false);
    for (std::size_t i = 0; i < list.size(); ++i) {
        // A tab from an earlier Init is refilled in place. Tabs beyond the end of a shorter list
        // are not touched by this loop.
        if (GUIChapterItem* tab = TabAt(static_cast<int>(i))) {
            tab->gameObject()->SetActive(true);
            tab->Init(this, list[i]);
            continue;
        }
        // Without a template or a root no later tab could be made either, so the loop ends here
        // instead of moving on to the next record.
        if (!prefab_chapter_item || !root_chapter_item) break;
        GameObject* go = Instantiate(prefab_chapter_item->gameObject(), root_chapter_item->transform());
        GUIChapterItem* tab = go ? go->GetComponent<GUIChapterItem>() : nullptr;
        if (!tab) break;
        tab->Init(this, list[i]);
        go->SetActive(true);
        list_chapter_item.emplace_back(tab);
    }
    // Runs after every tab has its record, as the fade delay depends on the tab's chapter. It also
    // hides the tabs again; they appear when PlayChapterItems calls SetDisplay.
    SetupTween();
    Reposition(root_chapter_item, false);
    // Taken after the layout as the rest position from which MoveBottomChapterItem measures its
    // offsets.
    if (scv_chapter_item) startingScrollPosition = scv_chapter_item->transform()->localPosition();
}

void GUIContainerCampaign::SetupTween() {
    for (const Ref<GUIChapterItem>& tab : list_chapter_item)
        if (tab) tab->ResetToDefault();
}

// Makes pages only up to the next locked chapter: with Latest() at 2, chapters 0 to 3 get one.
// Pages are stored by position but looked up by chapter index through PageAt, so the records have
// to come in chapter order without gaps.
void GUIContainerCampaign::InitMissionChapter(const std::vector<ChapterInfo>& list) {
    if (prefab_mission_item) prefab_mission_item->gameObject()->SetActive(false);
    const int limit = Latest() + 1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (GUIMissionChapterItem* page = PageAt(static_cast<int>(i))) {
            page->Init(list[i]);
            continue;
        }
        if (list[i].ChapterIdx > limit || !prefab_mission_item || !root_mission_item) continue;
        GameObject* go = Instantiate(prefab_mission_item->gameObject(), root_mission_item->transform());
        GUIMissionChapterItem* page = go ? go->GetComponent<GUIMissionChapterItem>() : nullptr;
        if (!page) continue;
        go->SetName(fmt::format("GUIMissionChapterItem_{}", list[i].ChapterIdx));
        page->Init(list[i]);
        go->SetActive(true);
        list_mission_chapter.emplace_back(page);
    }
    // Unlike the tab strip, the page grid is also switched on before it is laid out.
    Reposition(root_mission_item, true);
}

void GUIContainerCampaign::Display(bool isAnimate) {
    menu::SetActive(ThumbnailGrp, false);
    HTTP* http = menu::Client();
    // Opens on the latest chapter unless the last mission started was a story mission, in which
    // case the player returns to that mission's chapter.
    int current = Latest();
    if (http && http->PreviousStartMissionResponse &&
        http->PreviousStartMissionResponse->Type == MISSION_TYPE::STORY)
        current = http->PreviousStartMissionResponse->ChapterIdx;
    SetCurrentChapterIndex(current);
    Reposition(root_chapter_item, false);
    CenterOnCurrentChapter();
    PlayChapterItems();
    // The animated way leaves the mission group hidden, since EndCamrateFly shows it after the
    // flight. Placing the camera directly brings no callback, so the group and page are switched
    // on here. CenterOnCurrentChapter above has just sent the group away, so GroupMissionOn must
    // follow it.
    if (isAnimate) {
        StartCameraFlyToChapter(_currentChapterIndex);
    } else {
        GroupMissionOn();
        if (GUIMissionChapterItem* page = PageAt(_currentChapterIndex)) page->OnSelect();
        StartCameraSetToChapter(_currentChapterIndex);
    }
    SetEffectToMissionIcon();
}

// The old tab and page are deselected before the index changes, because they are found through it;
// swapping these steps would leave the former tab highlighted. It neither moves the camera nor
// centres the pager, so callers do that next.
void GUIContainerCampaign::SetCurrentChapterIndex(int value) {
    if (GUIChapterItem* tab = TabAt(_currentChapterIndex)) tab->OnDeselected();
    if (GUIMissionChapterItem* page = PageAt(_currentChapterIndex)) page->OnDeselected();
    _currentChapterIndex = value;
    SetPreSelectedToChapterItem();
    SetInfo();
}

void GUIContainerCampaign::SetPreSelectedToChapterItem() {
    if (GUIChapterItem* tab = TabAt(_currentChapterIndex)) tab->PreSelect();
}

void GUIContainerCampaign::SetInfo() {
    // The next locked chapter can be current, but its number and name stay hidden until it is
    // reached.
    if (_currentChapterIndex > Latest()) {
        menu::SetActive(lb_current__chapter_index, false);
        menu::SetActive(lb_current_chapter_name, false);
        return;
    }
    if (!lb_current__chapter_index || !lb_current_chapter_name) return;
    menu::SetActive(lb_current__chapter_index, true);
    menu::SetActive(lb_current_chapter_name, true);
    // The shown number counts from 1 and the text key from 0: index 0 shows number 1 with the name
    // from Chapter_0_Name.
    lb_current__chapter_index->SetText(menu::Text("ChapterLb") + " " +
                                       std::to_string(_currentChapterIndex + 1));
    const std::string name = menu::Text(fmt::format("Chapter_{}_Name", _currentChapterIndex));
    lb_current_chapter_name->SetText(name);
    if (auto* typer = lb_current_chapter_name->gameObject()->GetComponent<AutoType>())
        typer->SetText(name, true);
}

void GUIContainerCampaign::CenterPagesOn(int index) {
    GUIMissionChapterItem* page = PageAt(index);
    if (page && _centerOnChild) _centerOnChild->CenterOn(page->transform());
}

// The index is set before the centring, so when the pager reports this page without a swipe,
// OnCenterCallback finds it already current and has nothing to correct.
void GUIContainerCampaign::MoveTo(int chapterIndex) {
    SetCurrentChapterIndex(chapterIndex);
    StartCameraFlyToChapter(chapterIndex);
    CenterPagesOn(chapterIndex);
}

void GUIContainerCampaign::MoveLeft() {
    if (_currentChapterIndex <= 0) return;
    SetCurrentChapterIndex(_currentChapterIndex - 1);
    CenterOnCurrentChapter();
    StartCameraFlyToChapter(_currentChapterIndex);
}

void GUIContainerCampaign::MoveRight() {
    // Bounded by the pages that were made, not by all chapters: with four pages the last step ends
    // at index 3, the next locked chapter.
    if (_currentChapterIndex >= static_cast<int>(list_mission_chapter.size()) - 1) return;
    SetCurrentChapterIndex(_currentChapterIndex + 1);
    CenterOnCurrentChapter();
    StartCameraFlyToChapter(_currentChapterIndex);
}

void GUIContainerCampaign::CenterOnCurrentChapter() {
    GroupMissionOff();
    CenterPagesOn(_currentChapterIndex);
}

void GUIContainerCampaign::OnCenterCallback(GameObject* go) {
    GUIMissionChapterItem* page = go ? go->GetComponent<GUIMissionChapterItem>() : nullptr;
    if (!page) return;
    if (!swiped_) {
        // The centring component recentred by itself (it started or was shown again): the pages
        // go back to the chapter chosen.
        if (page->chapter_index != _currentChapterIndex) CenterPagesOn(_currentChapterIndex);
        return;
    }
    // A page out of reach or already current changes nothing. The swipe flag then stays set until
    // OnCenterFinishCallback clears it.
    if (page->chapter_index > Latest() + 1 || page->chapter_index == _currentChapterIndex) return;
    swiped_ = false;
    // The pager is already moving to this page, so unlike MoveTo no CenterPagesOn call is needed.
    SetCurrentChapterIndex(page->chapter_index);
    StartCameraFlyToChapter(_currentChapterIndex);
    PlaySound(swipeSound);
}

void GUIContainerCampaign::OnCenterFinishCallback() {
    UlqDebug::CLog("OnCenterFinishCallback ");
    swiped_ = false;
    CheckDisableBtnLeftNavigate();
}

void GUIContainerCampaign::CheckDisableBtnLeftNavigate() {
    // Hidden on chapter 0, where MoveLeft would do nothing. It is brought up to date each time a
    // centring ends, not when the index changes.
    menu::SetActive(btn_left_navigate, _currentChapterIndex != 0);
}

// Clears the view for the flight: mission group, particles and location label go away and come
// back step by step after EndCameraFlyToChapter.
void GUIContainerCampaign::StartCameraFlyToChapter(int chapID) {
    GroupMissionOff();
    UlqDebug::Log({"StartCameraFlyToChapter: ", chapID});
    CallbackList done;
    // The callback is given by name, so this string, the method and its entry in the registration
    // at the end of the file have to be renamed together.
    done.Add(gameObject(), "EndCameraFlyToChapter");
    // Stops the delayed step of an earlier flight. Otherwise a quick second choice could bring the
    // mission group back while the camera is still moving.
    if (_lastCoroutine) StopCoroutine(_lastCoroutine);
    _lastCoroutine = {};
    if (GUIWorldMapManager* globe = Globe()) globe->RotateCameraToChapter(chapID, done);
    TurnOffAllParticle();
    menu::SetActive(groupLocation, false);
}

void GUIContainerCampaign::StartCameraSetToChapter(int chapterID) {
    if (GUIWorldMapManager* globe = Globe()) globe->SetCameraToChapter(chapterID);
}

void GUIContainerCampaign::EndCameraFlyToChapter() {
    TurnOnLocationGroup();
    UlqDebug::Log("End cam fly");
    // The routine is kept in _lastCoroutine so that the next flight can stop it, and it is started
    // only while this component is active.
    if (isActiveAndEnabled()) _lastCoroutine = StartCoroutine(EndCamrateFly());
}

Routine GUIContainerCampaign::EndCamrateFly() {
    co_await WaitForSeconds{kMissionGroupDelay};
    // The index is read after the wait, so page and tab are those current at that moment.
    // OnSelected ends the preselected stage, and from then on the tab ignores further taps.
    GroupMissionOn();
    if (GUIMissionChapterItem* page = PageAt(_currentChapterIndex)) page->OnSelect();
    if (GUIChapterItem* tab = TabAt(_currentChapterIndex)) tab->OnSelected();
    TurnOnAllParticle();
}

void GUIContainerCampaign::TurnOnLocationGroup() {
    if (!groupLocation) return;
    // The label is looked up once and kept. The search includes inactive children, since the group
    // is usually still hidden at this point.
    if (!textLocaltion) textLocaltion = groupLocation->GetComponentInChildren<ui::UILabel>(true);
    GUIWorldMapManager* globe = Globe();
    if (globe && globe->m3DCamera && _currentChapterIndex >= 0 &&
        _currentChapterIndex < static_cast<int>(globe->StoryChapter.size())) {
        const PlaceOnWorldMap& place = globe->StoryChapter[static_cast<std::size_t>(_currentChapterIndex)];
        if (place.Object3D) {
            // Carries the chapter's place on the globe over to the interface: first to screen
            // pixels through the 3D camera, then to the interface's world space. The offset is
            // subtracted in between, so it is measured in pixels. The group keeps its own z and
            // with it its depth.
            Vector3 screen = globe->m3DCamera->WorldToScreenPoint(place.Object3D->transform()->position());
            const Vector3 world = ui::UICamera::ScreenToWorld({screen.x, screen.y - kLocationOffsetPixels},
                                                              groupLocation.get());
            groupLocation->transform()->SetPosition(
                {world.x, world.y, groupLocation->transform()->position().z});
        }
    }
    // Runs even when the place was not found; the label then shows the right name at its former
    // position.
    if (textLocaltion) {
        textLocaltion->SetText(menu::Text(fmt::format("Location_Name_{}", _currentChapterIndex)));
        menu::PlayTween(textLocaltion->gameObject()->GetComponent<ui::TweenAlpha>(), true, true);
    }
    groupLocation->SetActive(true);
}

// Plays the tween in the opposite direction to GroupMissionOn and leaves the object active. A
// group without a tweener is left as it is.
void GUIContainerCampaign::GroupMissionOff() {
    if (!group_mission) return;
    if (auto* t = group_mission->GetComponent<ui::UITweener>()) menu::PlayTween(t, true, false);
}

void GUIContainerCampaign::GroupMissionOn() {
    if (!group_mission) return;
    group_mission->SetActive(true);
    auto* t = group_mission->GetComponent<ui::UITweener>();
    if (!t) return;
    menu::PlayTween(t, false, false);
    PlaySound(swipeSound2);
    PlaySound(sifiSound);
}

void GUIContainerCampaign::PlayChapterItems() {
    for (const Ref<GUIChapterItem>& tab : list_chapter_item)
        if (tab) tab->SetDisplay();
}

// The effect marks the latest mission of the latest chapter, whichever chapter is current; the
// current index only has to be a valid one.
void GUIContainerCampaign::SetEffectToMissionIcon() {
    if (_currentChapterIndex < 0 || _currentChapterIndex >= menu::ChapterCount()) return;
    const ChapterInfo* latest = menu::LatestChapter("GUIContainerCampaign");
    if (!latest) return;
    SetEffectToMissionIcon(latest->ChapterIdx, latest->GetLatestMission());
}

void GUIContainerCampaign::SetEffectToMissionIcon(int chapter_index, int mission_index) {
    if (!eff_mission_icon) return;
    GUIMissionChapterItem* page = PageAt(chapter_index);
    // Gives null when the chapter has no page or the mission index lies outside that page's icons.
    GUIMissionIcon* icon =
        page && mission_index >= 0 && mission_index < static_cast<int>(page->list_mission_icons.size())
            ? page->list_mission_icons[static_cast<std::size_t>(mission_index)].get()
            : nullptr;
    if (!icon) {
        if (Transform* holder = eff_mission_icon->transform()->parent())
            holder->gameObject()->SetActive(false);
        return;
    }
    eff_mission_icon->SetActive(true);
    // Moves the one shared effect object under the icon, so it follows the page when it scrolls.
    // The zero local position puts it at the icon's origin.
    eff_mission_icon->transform()->SetParent(icon->transform(), false);
    eff_mission_icon->transform()->SetLocalPosition({0, 0, 0});
}

void GUIContainerCampaign::SetParticles(bool on) {
    // Inactive children are included in the search; without that, turning the particles on could
    // not find the ones turned off before. It switches whole objects, so other components on them
    // go on and off as well.
    for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>(true)) ps->gameObject()->SetActive(on);
}

void GUIContainerCampaign::TurnOnAllParticle() {
    SetParticles(true);
}

void GUIContainerCampaign::TurnOffAllParticle() {
    SetParticles(false);
}

void GUIContainerCampaign::ShowThumbnailPopup() {
    // A popup already on screen is left alone, which also keeps a second hide timer from starting
    // beside the first.
    if (!ThumbnailGrp || ThumbnailGrp->activeInHierarchy()) return;
    auto* tween = ThumbnailGrp->GetComponent<ui::TweenPosition>();
    // Rewound before the object is activated, so it does not appear at the place where its last
    // run ended.
    if (tween) tween->ResetToBeginning();
    ThumbnailGrp->SetActive(true);
    if (tween) menu::PlayTween(tween, true, false);
    if (isActiveAndEnabled()) StartCoroutine(AutoHideThumnailPopup(10));
}

Routine GUIContainerCampaign::AutoHideThumnailPopup(float seconds) {
    co_await WaitForSeconds{seconds};
    if (ThumbnailGrp)
        if (auto* tween = ThumbnailGrp->GetComponent<ui::TweenPosition>())
            menu::PlayTween(tween, false, false);
    // Leaves half a second for the tween back before the object is switched off; with the 10
    // seconds passed in, the popup is gone after about 10.5 seconds.
    co_await WaitForSeconds{0.5f};
    HideThumnailPopup();
}

void GUIContainerCampaign::HideThumnailPopup() {
    menu::SetActive(ThumbnailGrp, false);
}

void GUIContainerCampaign::PlayFirstTween() {
    if (!first_tween) return;
    // The anchors are brought up to date first, so that the widget is in its laid-out place when
    // the tween starts.
    if (auto* w = first_tween->gameObject()->GetComponent<ui::UIWidget>()) w->ResetAndUpdateAnchors();
    menu::PlayTween(first_tween.get(), true, true);
}

void GUIContainerCampaign::MoveBottomChapterItem(Vector3 target) {
    if (!scv_chapter_item) return;
    ui::UIPanel* panel = scv_chapter_item->panel();
    if (!panel) return;
    // The target is an offset from the rest position and is subtracted, so the strip moves the
    // opposite way: from a rest position of 0, a target x of 200 springs the panel to -200.
    ui::SpringPanel::Begin(panel->gameObject(), startingScrollPosition - target, springStrength);
}

void GUIContainerCampaign::InitFakeChapter() {
    if (!prefab_chapter_item || !root_chapter_item) return;
    // Fills the strip up to ten tabs with locked placeholder records. Each takes the current size
    // as its chapter index, so a strip of six gains chapters 6 to 9.
    while (list_chapter_item.size() <= 9) {
        ChapterInfo fake;
        fake.ChapterIdx = static_cast<int>(list_chapter_item.size());
        fake.Status = ChapterStatusEnum::LOCK;
        GameObject* go = Instantiate(prefab_chapter_item->gameObject(), root_chapter_item->transform());
        GUIChapterItem* tab = go ? go->GetComponent<GUIChapterItem>() : nullptr;
        // Has to leave the method: without a new tab the list does not grow, and the loop would
        // never end.
        if (!tab) return;
        go->SetActive(true);
        tab->Init(this, fake);
        list_chapter_item.emplace_back(tab);
    }
}

}  // namespace game

using engine::Behaviour;
using game::GUIContainerCampaign;
// Run-time state such as the tab and page lists, the current index and the swipe flag is not
// registered; Init and the later calls set it up.
TAVIK_REGISTER(GUIContainerCampaign, Behaviour) {
    c.Field("group_mission", &GUIContainerCampaign::group_mission);
    c.Field("prefab_chapter_item", &GUIContainerCampaign::prefab_chapter_item);
    c.Field("root_chapter_item", &GUIContainerCampaign::root_chapter_item);
    c.Field("scv_chapter_item", &GUIContainerCampaign::scv_chapter_item);
    c.Field("prefab_mission_item", &GUIContainerCampaign::prefab_mission_item);
    c.Field("root_mission_item", &GUIContainerCampaign::root_mission_item);
    c.Field("_centerOnChild", &GUIContainerCampaign::_centerOnChild);
    c.Field("lb_current__chapter_index", &GUIContainerCampaign::lb_current__chapter_index);
    c.Field("lb_current_chapter_name", &GUIContainerCampaign::lb_current_chapter_name);
    c.Field("btn_left_navigate", &GUIContainerCampaign::btn_left_navigate);
    c.Field("btn_right_navigate", &GUIContainerCampaign::btn_right_navigate);
    c.Field("eff_mission_icon", &GUIContainerCampaign::eff_mission_icon);
    c.Field("swipeSound", &GUIContainerCampaign::swipeSound);
    c.Field("swipeSound2", &GUIContainerCampaign::swipeSound2);
    c.Field("sifiSound", &GUIContainerCampaign::sifiSound);
    c.Field("groupLocation", &GUIContainerCampaign::groupLocation);
    c.Field("textLocaltion", &GUIContainerCampaign::textLocaltion);
    c.Field("ThumbnailGrp", &GUIContainerCampaign::ThumbnailGrp);
    c.Field("first_tween", &GUIContainerCampaign::first_tween);
    c.Field("springStrength", &GUIContainerCampaign::springStrength);
    c.Method("MoveLeft", &GUIContainerCampaign::MoveLeft);
    c.Method("MoveRight", &GUIContainerCampaign::MoveRight);
    c.Method("MoveTo", &GUIContainerCampaign::MoveTo);
    c.Method("EndCameraFlyToChapter", &GUIContainerCampaign::EndCameraFlyToChapter);
    c.Method("CenterOnCurrentChapter", &GUIContainerCampaign::CenterOnCurrentChapter);
    c.Method("GroupMissionOn", &GUIContainerCampaign::GroupMissionOn);
    c.Method("GroupMissionOff", &GUIContainerCampaign::GroupMissionOff);
    c.Method("PlayChapterItems", &GUIContainerCampaign::PlayChapterItems);
    c.Method("SetPreSelectedToChapterItem", &GUIContainerCampaign::SetPreSelectedToChapterItem);
    c.Method("CheckDisableBtnLeftNavigate", &GUIContainerCampaign::CheckDisableBtnLeftNavigate);
    c.Method("TurnOnAllParticle", &GUIContainerCampaign::TurnOnAllParticle);
    c.Method("TurnOffAllParticle", &GUIContainerCampaign::TurnOffAllParticle);
    c.Method("ShowThumbnailPopup", &GUIContainerCampaign::ShowThumbnailPopup);
    c.Method("HideThumnailPopup", &GUIContainerCampaign::HideThumnailPopup);
    c.Method("MarkShowedthubnail", &GUIContainerCampaign::MarkShowedthubnail);
    c.Method("PlayFirstTween", &GUIContainerCampaign::PlayFirstTween);
    c.Method("MoveBottomChapterItem", &GUIContainerCampaign::MoveBottomChapterItem);
    c.Method("InitFakeChapter", &GUIContainerCampaign::InitFakeChapter);
}
