/*
 * Plays a recorded base attack on the player's own base map, loaded next to the menu scene. Create
 * checks the map and the recording and opens the viewer; ViewReplay hides the menu and starts the
 * load, whose completion calls Prepare to turn the scene into a replay stage. CleanUp undoes this:
 * it restores time and the menu and unloads the map. loadedScene, 0 when no map is shown, tells
 * these steps what there is to undo, and loading_ keeps a second load from starting.
 */
#include "basemode/replay/PopupBSNReplay.h"

#include <fmt/format.h>

#include "basemode/battle/BSNSpawningManager.h"
#include "basemode/replay/BSNReplayEnemies.h"
#include "basemode/replay/ReplayCharacter.h"
#include "basemode/replay/ReplayPlayback.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "foundation/ConfigManager.h"
#include "foundation/LocalizedText.h"
#include "foundation/PopupYes.h"
#include "foundation/RecordChecks.h"
#include "foundation/UlqDebug.h"
#include "foundation/Utils.h"
#include "missionapi/BaseModeRun.h"
#include "missionapi/Directory.h"
#include "missionapi/IHud.h"
#include "missionapi/IMission.h"
#include "missionapi/IPlayer.h"
#include "net/HTTP.h"

namespace game {

using namespace engine;

namespace {

// The menu scene's objects the viewer hides while the base scene is shown: the screens, the globe
// and the globe's camera (the popup layer stays).
struct MenuObject {
    const char* root;
    const char* child;  // under the root; null: the root itself
};
// Names are matched against the scene's root objects; a child is then looked up below its root.
constexpr MenuObject kMenuObjects[] = {
    {"UI Root", "Screens"}, {"WorldMap3D", nullptr}, {"WorldCamera", nullptr}};

// Null without a server client or a profile, so callers must test it.
const BSNMapInfo* UserBaseMap() {
    const HTTP* http = HTTP::Existing();
    const GamerInfo* gamer = HTTP::CurrentProfile();
    return http && gamer ? http->UserInfo().GetUserMapInfoByMID(gamer->BaseMapID) : nullptr;
}

}  // namespace

// Reads the recording as a base attack, checked against the base-attack configuration. A refusal
// gives an empty result and its reason in `why`.
std::optional<MissionReplayData> PopupBSNReplay::ReadRun(const MissionReplayBinaryString& replayString,
                                                         std::string* why) {
    const auto& bsn = ConfigManager::instance().BsnCfg;
    return ReadCheckedRun(replayString, RunKind::BaseAttack, bsn.get(), why);
}

// A load in flight: the set-up runs when it completes, whether or not the viewer is still open.
struct PopupBSNReplay::Loading {
    // Tested on completion, because the viewer may have been closed by then.
    Ref<PopupBSNReplay> viewer;
    // Copied from the viewer so that the menu can be brought back even when the viewer is gone.
    int guiScene = 0;
    std::string sceneName;
    MissionReplayData data;
};

Ref<PopupBSNReplay>& PopupBSNReplay::instance() {
    return World::Current().Singleton<PopupBSNReplay>();
}

// The map's layout number picks the scene: layout 3 gives the prefix followed by "3". The result
// is empty when the player has no base map, and both callers test for that.
std::string PopupBSNReplay::UserBaseScene() {
    const BSNMapInfo* map = UserBaseMap();
    return map ? kSceneNamePrefix + std::to_string(map->Layout) : std::string();
}

PopupBSNReplay* PopupBSNReplay::Create(const MissionReplayBinaryString& replayString) {
    // A viewer still open is cleaned up before it is destroyed, as closing alone does not restore
    // the time settings or unload its map.
    if (PopupBSNReplay* open = instance().get()) {
        open->CleanUp();
        DestroyPopup();
    }
    const std::string scene = UserBaseScene();
    // Map and recording are both checked before the popup is made, so a refusal leaves only a
    // message on screen and returns null.
    if (scene.empty() || !SceneManager::Exists(scene)) {
        UlqDebug::LogWarning(scene.empty()
                                 ? std::string("PopupBSNReplay: the player has no base map to replay on")
                                 : fmt::format("PopupBSNReplay: no base map scene '{}'", scene));
        PopupYes::Create(LocalizedText::Get("PopupBSNReplay_NoBaseTitle"), std::nullopt, nullptr,
                         LocalizedText::Get("PopupBSNReplay_NoBaseMess"));
        return nullptr;
    }
    std::string why;
    // This reading serves only as the check; ViewReplay reads the string again for the data it
    // plays.
    const auto run = ReadRun(replayString, &why);
    if (!run || !replay::Playable(*run)) {
        UlqDebug::LogWarning(run ? std::string("PopupBSNReplay: the replay holds no run to play; the viewer does not open")
                                 : "PopupBSNReplay: the replay is refused: " + why);
        PopupYes::Create(LocalizedText::Get("PopupBSNReplay_UnplayableTitle"), std::nullopt, nullptr,
                         LocalizedText::Get("PopupBSNReplay_UnplayableMess"));
        return nullptr;
    }
    PopupBSNReplay* p = InstantiateTemplate<PopupBSNReplay>("PopupBSNReplay");
    if (!p) return nullptr;
    instance() = p;
    Scene* own = p->gameObject()->scene();
    // The menu scene is kept by handle and looked up at each use. It must be set before ViewReplay
    // starts, which hides the menu objects through it.
    p->guiMainScene = own ? own->handle() : 0;
    p->replay = replayString;
    p->StartCoroutine(p->ViewReplay(p->replay));
    if (p->replayButton) p->replayButton->SetActive(false);
    AddToManager(p->gameObject());
    return p;
}

void PopupBSNReplay::DestroyPopup() {
    CloseInstance(instance(), true);
}

void PopupBSNReplay::StartViewReplay(const MissionReplayBinaryString& replayString) {
    StartCoroutine(ViewReplay(replayString));
}

void PopupBSNReplay::ShowReplayButton() {
    StartCoroutine(ShowReplayButtonAfter(kReplayButtonDelay));
}

// Waits in real time, so the replay's time scale cannot stretch or shorten the delay. Then the
// button appears and the map is unloaded, which brings the menu back behind the viewer.
Routine PopupBSNReplay::ShowReplayButtonAfter(float duration) {
    co_await Utils::WaitForRealSeconds(duration);
    if (replayButton) replayButton->SetActive(true);
    CleanUp();
}

// Plays the kept recording from the start, loading the map anew since CleanUp has unloaded it.
void PopupBSNReplay::OnClickReplayButton() {
    StartCoroutine(ViewReplay(replay));
    if (replayButton) replayButton->SetActive(false);
}

void PopupBSNReplay::OnBackBtnClick() {
    if (ITutorialPopup* tutorial = ITutorialPopup::instance(); tutorial && tutorial->isShowing()) return;
    CleanUp();
    DestroyPopup();
}

// Stores each value only if none is held. If the scale was 1 at first and a replay has since
// changed it, a second call still keeps 1 for RestoreTime.
void PopupBSNReplay::RememberTime() {
    if (!foundTimeScale_) foundTimeScale_ = Time::timeScale();
    if (!foundFixedDeltaTime_) foundFixedDeltaTime_ = Time::fixedDeltaTime();
}

// Clearing the stored values makes a second call do nothing and lets the next replay record fresh
// ones.
void PopupBSNReplay::RestoreTime() {
    if (foundTimeScale_) Time::SetTimeScale(*foundTimeScale_);
    if (foundFixedDeltaTime_) Time::SetFixedDeltaTime(*foundFixedDeltaTime_);
    foundTimeScale_.reset();
    foundFixedDeltaTime_.reset();
}

// May be called repeatedly: without a loaded map it only restores the time. While a load is still
// in flight the menu stays hidden here, and the load's completion brings it back if the viewer has
// closed.
void PopupBSNReplay::CleanUp() {
    RestoreTime();
    Scene* loaded = loadedScene ? SceneManager::GetSceneByHandle(loadedScene) : nullptr;
    loadedScene = 0;
    if (!loaded) return;
    if (GameObject* character = replayCharacter.get()) Destroy(character);
    replayCharacter = nullptr;
    EnableObjectsInGUIScene(true);
    // The menu scene becomes active again before the map goes, so the scene being unloaded is not
    // the active one.
    if (Scene* gui = SceneManager::GetSceneByHandle(guiMainScene)) SceneManager::SetActiveScene(gui);
    SceneManager::UnloadSceneAsync(loaded);
}

// Needs no viewer, only a scene, so the load's completion can call it after the viewer is gone. A
// null scene is ignored.
void PopupBSNReplay::EnableObjectsInScene(Scene* scene, bool enable) {
    if (!scene) return;
    for (GameObject* root : scene->GetRootGameObjects())
        for (const MenuObject& m : kMenuObjects) {
            if (root->name() != m.root) continue;
            Transform* t = m.child ? root->transform()->Find(m.child) : root->transform();
            if (t) t->gameObject()->SetActive(enable);
        }
}

void PopupBSNReplay::EnableObjectsInGUIScene(bool enable) {
    EnableObjectsInScene(SceneManager::GetSceneByHandle(guiMainScene), enable);
}

// The string is taken by value because the coroutine can outlive the caller's copy.
Routine PopupBSNReplay::ViewReplay(MissionReplayBinaryString replayString) {
    if (loading_) co_return;  // a load is under way already
    std::string why;
    auto checked = ReadRun(replayString, &why);
    if (!checked) {
        UlqDebug::LogWarning("PopupBSNReplay: the replay is refused: " + why);
        co_return;
    }
    MissionReplayData data = std::move(*checked);
    if (!replay::Playable(data)) {
        UlqDebug::LogWarning(fmt::format(
            "PopupBSNReplay: the replay holds {} position and {} rotation samples; there is no run to play",
            data.ListPos.size(), data.ListRot.size()));
        co_return;
    }
    const std::string sceneName = UserBaseScene();
    // The time settings are recorded before the load, ahead of anything in the map scene that
    // might change them. From here on, a failure must undo both this and the hidden menu.
    RememberTime();
    EnableObjectsInGUIScene(false);
    // Additive loading keeps the menu scene, and this viewer with it, alive beside the map.
    auto op = sceneName.empty() ? nullptr : SceneManager::LoadSceneAsync(sceneName, LoadSceneMode::Additive);
    if (!op) {
        UlqDebug::LogError(
            fmt::format("PopupBSNReplay: the base map scene '{}' cannot be loaded", sceneName));
        EnableObjectsInGUIScene(true);
        RestoreTime();
        co_return;
    }
    auto loading = std::make_shared<Loading>();
    loading->viewer = this;
    loading->guiScene = guiMainScene;
    loading->sceneName = sceneName;
    loading->data = std::move(data);
    loading_ = loading;
    // The callback shares ownership of the load's data, so it does not rely on the viewer or on
    // this coroutine still existing.
    op->completed.push_back([loading](AsyncOperation&) {
        // The scene just loaded is the last of that name.
        Scene* scene = nullptr;
        for (int i = SceneManager::sceneCount() - 1; i >= 0 && !scene; --i)
            if (Scene* s = SceneManager::GetSceneAt(i); s && s->name() == loading->sceneName) scene = s;
        PopupBSNReplay* viewer = loading->viewer.get();
        // Released before the early returns below, so a load that yields no scene does not block
        // the next one. The comparison leaves another load's mark alone.
        if (viewer && viewer->loading_ == loading) viewer->loading_.reset();
        if (!scene) return;
        if (!viewer || viewer->loadedScene != 0) {
            // Closed while loading: nothing is shown; the menu comes back.
            UlqDebug::Log("PopupBSNReplay: closed while the base map loaded; it is unloaded again");
            EnableObjectsInScene(SceneManager::GetSceneByHandle(loading->guiScene), true);
            SceneManager::UnloadSceneAsync(scene);
            return;
        }
        viewer->Prepare(*scene, loading->data);
    });
    co_await op;
}

// Turns the loaded map into a replay stage: live player, interface cameras and wave spawner are
// taken out of action, then the recorded attacker and defenders are put in.
void PopupBSNReplay::Prepare(Scene& scene, const MissionReplayData& data) {
    // Recorded first, since CleanUp finds the map to unload through this handle.
    loadedScene = scene.handle();
    Vector3 start = Vector3::zero;
    BSNReplayEnemies* defenders = nullptr;
    // Each root object takes the first role that fits it, so one with a player controller is never
    // examined for a spawner.
    for (GameObject* root : scene.GetRootGameObjects()) {
        if (root->GetComponent<ITavikFPSController>()) {
            // The position is read before the object is destroyed; the replay character starts
            // where the live player stood.
            start = root->transform()->position();
            DestroyImmediate(root);
        } else if (root->GetComponent<IGUIManager>()) {
            for (Camera* camera : root->GetComponentsInChildren<Camera>(true)) camera->SetEnabled(false);
        } else if (auto* spawner = root->GetComponentInChildren<BSNSpawningManager>(true)) {
            // The spawner is switched off so that it sends no waves of its own, and the recorded
            // defenders are driven from its object instead.
            spawner->SetEnabled(false);
            defenders = spawner->gameObject()->AddComponent<BSNReplayEnemies>();
        } else if (root->name() == "ReplayTopDownCamera" && !root->activeSelf()) {
            root->SetActive(true);
        }
    }
    // The map is the active scene for the length of the replay; CleanUp hands that back to the
    // menu.
    SceneManager::SetActiveScene(&scene);
    if (IGameManager* gm = IGameManager::Instance())
        gm->SetReplayMode();
    else
        LogMissingOnce("GameManager (replay viewer)", "the base map scene has no mission manager");

    GameObject* tmpl = Resources::Load<GameObject>(ReplayCharacter::kTemplate);
    GameObject* character = tmpl ? Instantiate(tmpl, start, tmpl->transform()->rotation()) : nullptr;
    replayCharacter = character;
    // A missing character or spawner is only logged, so the replay can still run with the other
    // side alone.
    if (ReplayCharacter* attacker = character ? character->GetComponent<ReplayCharacter>() : nullptr)
        attacker->SetReplayData(data);
    else
        LogMissingOnce(ReplayCharacter::kTemplate, "no replay character: the attacker is not shown");
    if (defenders)
        defenders->InitReplayData(data);
    else
        LogMissingOnce("BSNSpawningManager (replay viewer)",
                       "the base map scene has no wave spawner: no defenders");

    // The run's map definition becomes the player's own base, the one being replayed; without a
    // run or a map it is left as it was.
    if (BaseModeRun* run = BaseModeRun::Current(); run && HTTP::Existing())
        if (const BSNMapInfo* own = UserBaseMap()) run->SetMapDefData(*own);
}

}  // namespace game

using game::PopupBase;
using game::PopupBSNReplay;
// Only the button is registered as a field; the scene handle, recording and stored time values are
// set by the code while it runs.
TAVIK_REGISTER(PopupBSNReplay, PopupBase) {
    using P = PopupBSNReplay;
    c.Field("replayButton", &P::replayButton);
    c.Method("OnClickReplayButton", &P::OnClickReplayButton);
    c.Method("OnBackBtnClick", &P::OnBackBtnClick);
}
