/*
 * Builds the hub's centre containers from their templates and switches between them. Init clears
 * the old children, makes each container, runs its own Init and then picks the first view, with
 * CheckDisplayCampaign choosing between DisplayDirectCampaign and DisplayMain. The Display methods
 * all go through Switch, which hides the others, shows one and records it as current; they then
 * set isDisplayingMain_ and start the view's own display. Init has to run before them, since the
 * container references are null until then. A container without a template stays null too, so each
 * use checks for that.
 */
#include "menu/CenterGadgetPanel.h"

#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "menu/GUIContainerCampaign.h"
#include "menu/GUIContainerMain.h"
#include "menu/GUIContainerUnlockSystem.h"
#include "menu/GUIEventButton.h"
#include "menu/GUIScreenMain.h"
#include "menu/GUIWorldMapManager.h"
#include "menu/MenuHelpers.h"
#include "menu/MenuServices.h"
#include "menu/TopGadgetPanel.h"
#include "net/HTTP.h"

#include "ui/UILabel.h"

namespace game {

using namespace engine;

namespace {

// A missing template costs a warning and a null result, so Init can carry on with the other
// containers.
GameObject* Make(const Ref<GameObject>& prefab, Transform* parent, const char* what) {
    if (!prefab) {
        Log::Warn("CenterGadgetPanel: no template for the {} container", what);
        return nullptr;
    }
    return Instantiate(prefab.get(), parent);
}

// Null has two causes here: no template, which Make has already reported, or a template without a
// T component. The go test in the second warning keeps a missing template from being logged twice.
template <class T>
T* MakeContainer(const Ref<GameObject>& prefab, Transform* parent, const char* what) {
    GameObject* go = Make(prefab, parent, what);
    T* c = go ? go->GetComponent<T>() : nullptr;
    if (go && !c) Log::Warn("CenterGadgetPanel: the {} container's template has no container", what);
    return c;
}

// Switch and the current-container check work on objects, not components, so this converts a
// reference and passes null through.
template <class C>
GameObject* ObjectOf(const Ref<C>& c) {
    return c ? c->gameObject() : nullptr;
}

}  // namespace

// Init normally supplies the screen; the parent lookup only fills the gap when it has not, and
// never replaces a screen already set.
void CenterGadgetPanel::Start() {
    if (!_screenMain) _screenMain = GetComponentInParent<GUIScreenMain>();
}

// The old value must be saved before it is overwritten. Showing the same container twice in a row
// makes previous and current equal.
void CenterGadgetPanel::SetCurrentContainer(GameObject* go) {
    _previousContainer = _currentCotainer;
    _currentCotainer = go;
}

// Counts down from the last child, so the indexes still to visit stay valid even if a destroyed
// child leaves the list at once.
void CenterGadgetPanel::StartInit() {
    Transform* t = transform();
    for (int i = t->childCount() - 1; i >= 0; --i) Destroy(t->GetChild(i)->gameObject());
}

// StartInit must come first: run after the Make calls, it would destroy the new containers along
// with the old ones.
void CenterGadgetPanel::Init(GUIScreenMain* screenMain) {
    StartInit();
    _screenMain = screenMain;
    Transform* t = transform();
    MainContainer = MakeContainer<GUIContainerMain>(MainPrefab, t, "main");
    CampaignContainer = MakeContainer<GUIContainerCampaign>(CampaignPrefab, t, "campaign");
    FarmContainer = MakeContainer<GUIContainerPlaceholder>(FarmPrefab, t, "farm");
    WeeklyContainer = MakeContainer<GUIContainerPlaceholder>(WeeklyPrefab, t, "weekly");
    PVPContainer = MakeContainer<GUIContainerPlaceholder>(PVPPrefab, t, "player-versus-player");
    UnlockSystemContainer = MakeContainer<GUIContainerUnlockSystem>(UnlockSystemPrefab, t, "unlock system");
    DailyContainer = MakeContainer<GUIContainerPlaceholder>(DailyPrefab, t, "daily");
    BaseContainer = Make(BasePrefab, t, "base");

    if (MainContainer) MainContainer->Init(this);
    if (CampaignContainer) {
        // Stands in when there is no user or no chapter list. Being static, it outlives this call,
        // so the reference handed over does not dangle.
        static const std::vector<ChapterInfo> kNone;
        const HTTPUserInfo* user = menu::User();
        CampaignContainer->Init(this, user && user->ChapterInfoList ? *user->ChapterInfoList : kNone);
    }
    for (const auto& p : {FarmContainer, WeeklyContainer, PVPContainer})
        if (p) p->Init();
    if (UnlockSystemContainer) UnlockSystemContainer->Init(this);
    if (BaseContainer) {
        // The base editor is an optional service. Without it the container object still exists but
        // nothing is created in it, and DisplayBase skips the editor call in the same way.
        if (IBaseEditor* base = MenuServices::Base())
            base->Create(*this, *BaseContainer);
        else
            Log::Info("CenterGadgetPanel: the base editor comes with the base mode (not here)");
    }
    if (DailyContainer) DailyContainer->Init();
    EndInit();

    if (CheckDisplayCampaign())
        DisplayDirectCampaign();
    else
        DisplayMain();
}

// True when the last mission started was a story one, so the player returns to the campaign.
// Chapter 0, mission 0 needs a further look at the latest chapter: with latest chapter 0 and
// latest mission 1 the answer is false and the main view opens, while latest chapter 0 and mission
// 2 gives true.
bool CenterGadgetPanel::CheckDisplayCampaign() const {
    HTTP* http = menu::Client();
    if (!http || !http->PreviousStartMissionResponse) return false;
    const HTTPStartMissionResponse& r = *http->PreviousStartMissionResponse;
    if (r.Type != MISSION_TYPE::STORY) return false;
    if (r.ChapterIdx != 0 || r.MissionIdx != 0) return true;
    const ChapterInfo* latest = menu::LatestChapter("CenterGadgetPanel");
    if (!latest) return false;
    if (latest->ChapterIdx != 0) return true;
    return latest->GetLatestMission() != 1;
}

// Only the four containers that can be shown have an entry; the remaining types give null, which
// CheckCurrentContainer turns into false.
GameObject* CenterGadgetPanel::ContainerOf(GUI_CONTAINER_TYPE type) const {
    switch (type) {
        case GUI_CONTAINER_TYPE::MAIN:
            return ObjectOf(MainContainer);
        case GUI_CONTAINER_TYPE::CAMPAIGN:
            return ObjectOf(CampaignContainer);
        case GUI_CONTAINER_TYPE::UNLOCK_SYSTEM:
            return ObjectOf(UnlockSystemContainer);
        case GUI_CONTAINER_TYPE::BASE:
            return BaseContainer.get();
        default:
            return nullptr;
    }
}

bool CenterGadgetPanel::CheckCurrentContainer(GUI_CONTAINER_TYPE type_container) const {
    GameObject* go = ContainerOf(type_container);
    // Without the null test, a container that was never made would match when there is no current
    // container either.
    return go && go == _currentCotainer.get();
}

// Entries of the hidden list, and shown itself, may be null when a container was not made; a null
// shown also becomes the current container. The back button is only ever switched on here, never
// off.
void CenterGadgetPanel::Switch(GameObject* shown, std::initializer_list<GameObject*> hidden,
                               bool backButton) {
    for (GameObject* go : hidden) menu::SetActive(go, false);
    menu::SetActive(shown, true);
    SetCurrentContainer(shown);
    if (backButton && _screenMain && _screenMain->topGadgetPanel())
        _screenMain->topGadgetPanel()->BtnBackActive();
}

// Hides all seven other containers, not just those that can be shown. This may be the first view
// after Init, when nothing here has hidden the placeholders yet.
void CenterGadgetPanel::DisplayMain() {
    Switch(ObjectOf(MainContainer),
           {ObjectOf(CampaignContainer), ObjectOf(UnlockSystemContainer), ObjectOf(FarmContainer),
            ObjectOf(WeeklyContainer), ObjectOf(PVPContainer), ObjectOf(DailyContainer), BaseContainer.get()},
           false);
    isDisplayingMain_ = true;
    if (MainContainer) StartCoroutine(GUIContainerMain::StaggeredShow(MainContainer));
    if (_screenMain)
        if (GUIWorldMapManager* globe = _screenMain->WorldMapManager()) globe->EffectAllPlaceOff();
    DailyBossCooldown();
}

// Sets the daily button's countdown from the boss response already held by the client. If there is
// none, it requests one and returns without waiting, so the countdown is set by a later
// DisplayMain that finds the response.
void CenterGadgetPanel::DailyBossCooldown() {
    GUIEventButton* daily = MainContainer ? MainContainer->btn_daily.get() : nullptr;
    if (!daily || !daily->lblTimeCD) return;
    HTTP* http = menu::Client();
    if (!http) return;
    if (!http->LastBossInfoResponse()) {
        http->GetBossInfo(false);
        return;
    }
    if (const BossHitInfo* hit = menu::FirstBoss1Hit()) daily->SetTimeCoolDown(hit->ThoiGian);
}

// The campaign as first view: like DisplayMain it must hide the placeholders too. It passes false
// to the container's Display, where DisplayCampain passes true.
void CenterGadgetPanel::DisplayDirectCampaign() {
    Switch(ObjectOf(CampaignContainer),
           {ObjectOf(MainContainer), ObjectOf(UnlockSystemContainer), ObjectOf(FarmContainer),
            ObjectOf(WeeklyContainer), ObjectOf(PVPContainer), ObjectOf(DailyContainer), BaseContainer.get()},
           true);
    isDisplayingMain_ = false;
    if (CampaignContainer) CampaignContainer->Display(false);
}

// This and the two methods below hide only the other containers that can be shown, relying on the
// first view chosen by Init to have hidden the placeholders.
void CenterGadgetPanel::DisplayCampain() {
    Switch(ObjectOf(CampaignContainer),
           {ObjectOf(MainContainer), ObjectOf(UnlockSystemContainer), BaseContainer.get()}, true);
    isDisplayingMain_ = false;
    if (CampaignContainer) CampaignContainer->Display(true);
}

void CenterGadgetPanel::DisplayUnlockSystem() {
    Switch(ObjectOf(UnlockSystemContainer),
           {ObjectOf(MainContainer), ObjectOf(CampaignContainer), BaseContainer.get()}, true);
    isDisplayingMain_ = false;
    if (UnlockSystemContainer) UnlockSystemContainer->Display();
}

void CenterGadgetPanel::DisplayBase() {
    Switch(BaseContainer.get(),
           {ObjectOf(MainContainer), ObjectOf(CampaignContainer), ObjectOf(UnlockSystemContainer)}, true);
    isDisplayingMain_ = false;
    if (IBaseEditor* base = MenuServices::Base()) base->Display();
}

}  // namespace game

using engine::Behaviour;
using game::CenterGadgetPanel;
using game::GUIContainerDaily;
using game::GUIContainerFarm;
using game::GUIContainerPlaceholder;
using game::GUIContainerPVP;
using game::GUIContainerWeekly;
// Members are bound by string, so a renamed member needs its string, and whatever refers to that
// string, kept in step. Only the templates are fields; the containers are made at run time by
// Init.
TAVIK_REGISTER(CenterGadgetPanel, Behaviour) {
    c.Field("MainPrefab", &CenterGadgetPanel::MainPrefab);
    c.Field("CampaignPrefab", &CenterGadgetPanel::CampaignPrefab);
    c.Field("FarmPrefab", &CenterGadgetPanel::FarmPrefab);
    c.Field("WeeklyPrefab", &CenterGadgetPanel::WeeklyPrefab);
    c.Field("PVPPrefab", &CenterGadgetPanel::PVPPrefab);
    c.Field("UnlockSystemPrefab", &CenterGadgetPanel::UnlockSystemPrefab);
    c.Field("DailyPrefab", &CenterGadgetPanel::DailyPrefab);
    c.Field("BasePrefab", &CenterGadgetPanel::BasePrefab);
    c.Method("DisplayMain", &CenterGadgetPanel::DisplayMain);
    c.Method("DisplayDirectCampaign", &CenterGadgetPanel::DisplayDirectCampaign);
    c.Method("DisplayCampain", &CenterGadgetPanel::DisplayCampain);
    c.Method("DisplayUnlockSystem", &CenterGadgetPanel::DisplayUnlockSystem);
    c.Method("DisplayBase", &CenterGadgetPanel::DisplayBase);
    c.Method("EndInit", &CenterGadgetPanel::EndInit);
}
// The four classes below name this one as their base and register nothing of their own.
TAVIK_REGISTER(GUIContainerPlaceholder, Behaviour) {
    c.Method("Init", &GUIContainerPlaceholder::Init);
}
TAVIK_REGISTER(GUIContainerFarm, GUIContainerPlaceholder) {}
TAVIK_REGISTER(GUIContainerWeekly, GUIContainerPlaceholder) {}
TAVIK_REGISTER(GUIContainerPVP, GUIContainerPlaceholder) {}
TAVIK_REGISTER(GUIContainerDaily, GUIContainerPlaceholder) {}
