/*
 * Shows both players, counts down and then loads the given scene without any input. SetInfo fills
 * the labels and starts CallActionPVP, keeping its handle in _rep; when the count ends, the
 * coroutine calls OnClickBtnOk, which loads the scene and closes the popup. The coroutine looks
 * the popup up again through instance() after each wait, because it may have closed in the
 * meantime.
 */
#include "modes/PopupPVPPreMatch.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Serialize.h"
#include "modes/SideModeHelpers.h"
#include "net/HTTP.h"
#include "net/screens/LoadingGUIManager.h"
#include "net/services/TavikGPGS.h"
#include "ui/UILabel.h"
#include "ui/UITexture.h"

namespace game {

using namespace engine;
using namespace sidemodes;

Ref<PopupPVPPreMatch>& PopupPVPPreMatch::instance() {
    return World::Current().Singleton<PopupPVPPreMatch>();
}

PopupPVPPreMatch* PopupPVPPreMatch::Create(const std::string& sceneName) {
    return OpenInstance<PopupPVPPreMatch>(instance(), "PopupPVPPreMatch",
                                          [&](PopupPVPPreMatch& p) { p.SetInfo(sceneName); });
}

void PopupPVPPreMatch::DestroyPopup() {
    // Stops the countdown before closing, so that it cannot load the scene later. At the normal
    // end this call comes from inside the countdown itself, through OnClickBtnOk.
    if (PopupPVPPreMatch* p = instance().get()) p->StopAllCoroutines();
    CloseInstance(instance(), true);
}

void PopupPVPPreMatch::SetInfo(const std::string& sceneName) {
    const GamerInfo* g = Profile();
    sidemodes::SetText(lb_name_1, g ? g->DisplayName : std::string());
    HTTP* http = Client();
    const auto* start =
        http && http->PreviousStartMissionResponse ? &*http->PreviousStartMissionResponse : nullptr;
    // False without a client, without a start reply or for another mission type. The popup still
    // opens then, with the fallback opponent name, and the countdown runs.
    const bool pvp = start && start->Type == MISSION_TYPE::PVP;
    if (TavikGPGS* gpgs = TavikGPGS::Instance()) {
        gpgs->LoadAvatar(avatar_1.get());
        gpgs->LoadAvatar(avatar_2.get(), pvp && start->Replay ? start->Replay->AvatarUrl : std::string());
    }
    // The opponent's name comes from another player's run: shown as text, never as markup.
    if (lb_name_2) lb_name_2->SetPlainText(pvp && start->Replay ? start->Replay->PlayerName : std::string("Unknow name"));
    sidemodes::SetText(lb_tip, Text("PopupPVPPreMatch_tip"));
    sidemodes::SetText(lb_btnGo_countdown, std::to_string(timeWait));
    // Filling the same popup twice would otherwise leave two countdowns running, each loading the
    // scene.
    if (_rep) StopCoroutine(_rep);
    _rep = StartCoroutine(CallActionPVP(sceneName));
}

// Takes the name by value so that the coroutine owns its copy: the caller's string may be gone
// after the first wait.
Routine PopupPVPPreMatch::CallActionPVP(std::string sceneName) {
    PopupPVPPreMatch* p = instance().get();
    if (!p) co_return;
    int counter = p->timeWait;
    // With timeWait 3 the label starts at 3 from SetInfo, then shows 2, 1 and 0 a second apart.
    // The go text replaces the 0 with no wait between them, and the scene loads 1.5 seconds later,
    // 4.5 seconds in all. A timeWait of 0 or less goes straight to the go text.
    while (counter >= 1) {
        co_await WaitForSeconds{1};
        --counter;
        if (PopupPVPPreMatch* open = instance().get()) {
            sidemodes::SetText(open->lb_btnGo_countdown, std::to_string(counter));
            if (open->lb_btnGo_countdown) open->ResetAndPlayTween(open->lb_btnGo_countdown->gameObject());
        }
    }
    if (PopupPVPPreMatch* open = instance().get())
        sidemodes::SetText(open->lb_btnGo_countdown, Text("PopupPVPPreMatch_go"));
    co_await WaitForSeconds{1.5f};
    if (PopupPVPPreMatch* open = instance().get()) open->OnClickBtnOk(sceneName);
}

void PopupPVPPreMatch::ResetAndPlayTween(GameObject* go) {
    ResetAndPlayTweens(go);
}

void PopupPVPPreMatch::OnClickBtnOk(const std::string& sceneName) {
    if (sceneName.empty()) {
        Log::Warn("PopupPVPPreMatch: the start reply named no scene: the match does not start");
    } else if (LoadingGUIManager* loading = LoadingGUIManager::Instance()) {
        loading->LoadScene(sceneName);
    } else {
        SceneManager::LoadScene(sceneName);
    }
    // Must stay last: when the countdown calls this method, sceneName refers to the coroutine's
    // own parameter, and closing stops that coroutine.
    DestroyPopup();
}

}  // namespace game

using game::PopupBase;
using game::PopupPVPPreMatch;
TAVIK_REGISTER(PopupPVPPreMatch, PopupBase) {
    c.Field("avatar_1", &PopupPVPPreMatch::avatar_1);
    c.Field("avatar_2", &PopupPVPPreMatch::avatar_2);
    c.Field("lb_name_1", &PopupPVPPreMatch::lb_name_1);
    c.Field("lb_name_2", &PopupPVPPreMatch::lb_name_2);
    c.Field("lb_tip", &PopupPVPPreMatch::lb_tip);
    c.Field("lb_btnGo_countdown", &PopupPVPPreMatch::lb_btnGo_countdown);
    c.Field("timeWait", &PopupPVPPreMatch::timeWait);
}
