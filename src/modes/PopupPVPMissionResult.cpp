/*
 * Fills the popup from the caller's outcome, message and follow-up action, plus the opponent's
 * replay kept in the HTTP client's last start reply. Create hands a setup lambda to OpenInstance;
 * the lambda calls SetInfo, which either fills the widgets and stores the action or closes the
 * popup again. OnClickBtnOk later runs the stored action and closes. Create and DestroyPopup work
 * on the same singleton slot of the current World.
 */
#include "modes/PopupPVPMissionResult.h"

#include "engine/Log.h"
#include "engine/Serialize.h"
#include "modes/SideModeHelpers.h"
#include "net/HTTP.h"
#include "net/services/TavikGPGS.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "ui/UITexture.h"

namespace game {

using namespace engine;
using namespace sidemodes;

Ref<PopupPVPMissionResult>& PopupPVPMissionResult::instance() {
    return World::Current().Singleton<PopupPVPMissionResult>();
}

PopupPVPMissionResult* PopupPVPMissionResult::Create(bool isMainWin, const std::string& mess,
                                                     std::function<void()> action) {
    // The lambda borrows Create's parameters by reference and moves `action` out, so it must run
    // before Create returns and must not be kept.
    PopupPVPMissionResult* p = OpenInstance<PopupPVPMissionResult>(
        instance(), "PopupPVPMissionResult",
        [&](PopupPVPMissionResult& r) { r.SetInfo(isMainWin, mess, std::move(action)); });
    // SetInfo may have closed it (no match to show).
    return p && instance().get() == p ? p : nullptr;
}

void PopupPVPMissionResult::DestroyPopup() {
    CloseInstance(instance(), true);
}

void PopupPVPMissionResult::SetInfo(bool isMainWin, const std::string& mess, std::function<void()> action) {
    HTTP* http = Client();
    const auto* start =
        http && http->PreviousStartMissionResponse ? &*http->PreviousStartMissionResponse : nullptr;
    // A null `start` covers both a missing client and a missing start reply. Everything below
    // dereferences Gamer and `start` without further checks, so these tests must stay first. On
    // this path the action is not stored, so it does not run.
    if (!http || !http->UserInfo().Gamer || !start || start->Type != MISSION_TYPE::PVP) {
        Log::Warn("PopupPVPMissionResult: no player-versus-player match was started: no result to show");
        DestroyPopup();
        return;
    }
    sidemodes::SetText(lb_name1, http->UserInfo().Gamer->DisplayName);
    if (TavikGPGS* gpgs = TavikGPGS::Instance()) {
        gpgs->LoadAvatar(texture_avatar1.get());
        gpgs->LoadAvatar(texture_avatar2.get(), start->Replay ? start->Replay->AvatarUrl : std::string());
    }
    // The opponent's name comes from another player's run: shown as text, never as markup.
    if (lb_name2) lb_name2->SetPlainText(start->Replay ? start->Replay->PlayerName : std::string());
    sidemodes::SetText(lb_mess, mess);
    const std::string win = Text("PopupPVPMissionResult_win"), lose = Text("PopupPVPMissionResult_lose");
    // The two sides are always opposite, with no draw: isMainWin true gives side 1 the win text
    // and colour and side 2 the lose ones.
    sidemodes::SetText(lb_stt1, isMainWin ? win : lose);
    sidemodes::SetText(lb_stt2, isMainWin ? lose : win);
    if (sp_stt1) sp_stt1->color = isMainWin ? color_win : color_lose;
    if (sp_stt2) sp_stt2->color = isMainWin ? color_lose : color_win;
    okAction = std::move(action);
}

void PopupPVPMissionResult::OnClickBtnOk() {
    // The action may load a scene or open another popup: take it before closing.
    auto action = std::move(okAction);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly; a second
    // click then finds no action to run.
    okAction = nullptr;
    if (action) action();
    DestroyPopup();
}

}  // namespace game

using game::PopupBase;
using game::PopupPVPMissionResult;
// okAction is not registered because SetInfo sets it at run time.
TAVIK_REGISTER(PopupPVPMissionResult, PopupBase) {
    c.Field("texture_avatar1", &PopupPVPMissionResult::texture_avatar1);
    c.Field("texture_avatar2", &PopupPVPMissionResult::texture_avatar2);
    c.Field("lb_name1", &PopupPVPMissionResult::lb_name1);
    c.Field("lb_name2", &PopupPVPMissionResult::lb_name2);
    c.Field("lb_mess", &PopupPVPMissionResult::lb_mess);
    c.Field("lb_stt1", &PopupPVPMissionResult::lb_stt1);
    c.Field("lb_stt2", &PopupPVPMissionResult::lb_stt2);
    c.Field("sp_stt1", &PopupPVPMissionResult::sp_stt1);
    c.Field("sp_stt2", &PopupPVPMissionResult::sp_stt2);
    c.Field("color_win", &PopupPVPMissionResult::color_win);
    c.Field("color_lose", &PopupPVPMissionResult::color_lose);
    c.Method("OnClickBtnOk", &PopupPVPMissionResult::OnClickBtnOk);
}
