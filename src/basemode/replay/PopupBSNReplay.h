#pragma once
// The replay viewer ("GUI/Popup/PopupBSNReplay"): how a player of the revenge list attacked the
// user's base. It loads the user's own base map scene ("BSN_map" and the layout number) beside the
// menu, hides the menu's screens and 3D objects, takes the base scene's player and wave spawner out
// and puts the recorded attacker (ReplayCharacter) and defenders (BSNReplayEnemies) in, watched
// through the scene's top-down camera. When the defenders' replay is over, 1.5 s of real time
// later the scene is unloaded, the menu is shown again with the time scale and physics step it had,
// and the watch-again button appears; the back key closes the viewer at any time (cleaning up
// first, also while the scene is still loading).
//
//   Create --> loading (menu hidden) --> replaying --> ended (menu back, button) --> replaying ...
//
// The scene is prepared in the frame its load completes, before any of its objects starts, so its
// mission manager is in replay mode from its start (no intro, music or opponent of its own). A
// recording without a first position and rotation sample, or one that no base attack can have made
// (times, steps, scales, counts or positions out of bounds, see foundation/RecordChecks.h), is not
// played and nothing is loaded: a log line says why and a message tells the player.
// Without a base map of the user's own the viewer does not open and says why.
#include <memory>
#include <optional>
#include <string>

#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/MissionReplayData.h"
#include "foundation/PopupBase.h"

namespace engine {
class Scene;
}

namespace game {

class PopupBSNReplay : public PopupBase {
public:
    static constexpr const char* kSceneNamePrefix = "BSN_map";
    static constexpr float kReplayButtonDelay = 1.5f;

    int guiMainScene = 0;  // the menu scene (its handle)
    int loadedScene = 0;   // the base map scene while it is loaded (its handle); 0 when none
    engine::Ref<engine::GameObject> replayCharacter;
    MissionReplayBinaryString replay;
    engine::Ref<engine::GameObject> replayButton;  // set in the template

    PopupBSNReplay() { ResetOnBegin = true; }

    static engine::Ref<PopupBSNReplay>& instance();
    // Closes (and cleans up) an open viewer, then opens this one over the user's base; null when the
    // user has no base map or its scene does not exist (a message says so).
    static PopupBSNReplay* Create(const MissionReplayBinaryString& replayString);
    static void DestroyPopup();

    void StartViewReplay(const MissionReplayBinaryString& replayString);
    void ShowReplayButton();
    engine::Routine ShowReplayButtonAfter(float duration);
    void OnClickReplayButton();
    void OnBackBtnClick() override;
    // Back to the menu: the scene unloaded, the menu's objects shown, the time scale and physics
    // step as the viewer found them.
    void CleanUp();
    engine::Routine ViewReplay(MissionReplayBinaryString replayString);
    void EnableObjectsInGUIScene(bool enable);
    // The menu's screens and 3D objects of that scene shown or hidden.
    static void EnableObjectsInScene(engine::Scene* scene, bool enable);

    // The base map scene of the user's own base ("BSN_map2" for layout 2), or "" without one.
    static std::string UserBaseScene();
    // The attack's run, read and checked against what a base attack can record; none (and why)
    // when it is refused.
    static std::optional<MissionReplayData> ReadRun(const MissionReplayBinaryString& replayString,
                                                    std::string* why);

private:
    struct Loading;
    void Prepare(engine::Scene& scene, const MissionReplayData& data);
    void RememberTime();
    void RestoreTime();
    std::optional<float> foundTimeScale_, foundFixedDeltaTime_;
    std::shared_ptr<Loading> loading_;
};

}  // namespace game
