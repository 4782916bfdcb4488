/*
 * Shows one intro page over a halted, muted game and puts the game back when the page is left.
 * Init stops movement, time, sound and music, and DestroyPopup reverses these before it closes the
 * shared instance. Background taps go through two states held in isShowingTap2SkipLb: the first
 * tap shows the hint and a second one leaves, while Update returns to the first state when the
 * hint has run out.
 */
#include "hud/IntroPopup.h"

#include "engine/PlayerPrefs.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioListener.h"
#include "foundation/SettingManager.h"
#include "foundation/UlqDebug.h"
#include "hud/HudHelpers.h"
#include "missionapi/IMission.h"
#include "missionapi/IPlayer.h"
#include "net/records/MissionRecords.h"

using namespace engine;

namespace game {

namespace {
// The volume comes from the stored setting, or 1 when none is stored, so the value that Init
// overwrites need not be remembered.
void RestoreSound() {
    AudioListener::SetVolume(PlayerPrefs::GetFloat(SettingManager::kSoundVolume, 1));
}
}  // namespace

Ref<IntroPopup>& IntroPopup::Instance() {
    return World::Current().Singleton<IntroPopup>();
}

IntroPopup* IntroPopup::Create(int index) {
    return OpenInstance<IntroPopup>(Instance(), "IntroPopup", [index](IntroPopup& p) { p.Init(index); });
}

void IntroPopup::Init(int index) {
    page = index;
    // Exactly the page at `index` is switched on; an index outside the list, such as -1, hides
    // them all.
    for (size_t k = 0; k < IntroList.size(); ++k)
        hud::SetActive(IntroList[k].get(), static_cast<int>(k) == index);
    hud::SetActive(Tap2SkipLb, false);
    isShowingTap2SkipLb = false;
    if (ITavikFPSController* player = hud::Player()) player->SetCharacterController(false);
    // Replaces a time scale left from before the popup, so the pause begins from normal speed.
    Time::SetTimeScale(1);
    hud::SetPause(true);
    AudioListener::SetVolume(0);
    if (IGameManager* gm = hud::Manager()) gm->DisableMusic();
}

void IntroPopup::DestroyPopup() {
    hud::SetPause(false);
    if (ITavikFPSController* player = hud::Player()) player->SetCharacterController(true);
    if (IGameManager* gm = hud::Manager()) gm->EnableMusic();
    RestoreSound();
    CloseInstance(Instance(), true);
}

void IntroPopup::OnBkgrClick() {
    UlqDebug::Log("On Bkgr Click");
    if (!isShowingTap2SkipLb) {
        // The hint's time starts afresh with each showing.
        showingTime = 0;
        isShowingTap2SkipLb = true;
        hud::SetActive(Tap2SkipLb, true);
        return;
    }
    const HTTPStartMissionResponse* reply = hud::StartReply();
    // After these missions the way out is the menu scene. This branch does not pass through
    // DestroyPopup, so it has to restore the listener's volume itself.
    if (reply && reply->ChapterIdx == 6 && (reply->MissionIdx == 2 || reply->MissionIdx == 6)) {
        LoadMainSceneAfterCutscene();
        RestoreSound();
        return;
    }
    DestroyPopup();
}

void IntroPopup::LoadMainSceneAfterCutscene() {
    hud::LoadSceneMain();
}

void IntroPopup::Update() {
    if (!isShowingTap2SkipLb) return;
    // Counts real time because the game is paused here. A second tap 2 seconds after the first
    // leaves the intro; one after 4 seconds finds the hint gone and only shows it again.
    showingTime += hud::RealDeltaTime();
    if (showingTime > kHintTime) {
        hud::SetActive(Tap2SkipLb, false);
        isShowingTap2SkipLb = false;
    }
}

}  // namespace game

using game::IntroPopup;
using game::PopupBase;
TAVIK_REGISTER(IntroPopup, PopupBase) {
    c.Field("IntroList", &IntroPopup::IntroList);
    c.Field("Tap2SkipLb", &IntroPopup::Tap2SkipLb);
    c.Method("OnBkgrClick", &IntroPopup::OnBkgrClick);
    c.Method("OnBackBtnClick", &IntroPopup::OnBackBtnClick);
    c.Method("LoadMainSceneAfterCutscene", &IntroPopup::LoadMainSceneAfterCutscene);
}
