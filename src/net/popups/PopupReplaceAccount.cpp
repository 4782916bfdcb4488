/*
 * Asks which of two account profiles to keep and passes the choice on as a request. Create opens
 * the popup, has SetInfo fill the labels and then stores the link request with one action per
 * choice. Both choice buttons meet in Answer, which builds the reply, closes the popup and calls
 * the matching action, in that order.
 */
#include "net/popups/PopupReplaceAccount.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "net/popups/PopupText.h"
#include "ui/Localization.h"

using namespace engine;

namespace game {

Ref<PopupReplaceAccount>& PopupReplaceAccount::Instance() {
    return World::Current().Singleton<PopupReplaceAccount>();
}

PopupReplaceAccount* PopupReplaceAccount::Create(const GamerInfo& deviceInfo, const GamerInfo& serverInfo,
                                                 const HTTPCheckAndLinkRequest& request,
                                                 ResolveAction server_action, ResolveAction local_action) {
    PopupReplaceAccount* p = OpenInstance<PopupReplaceAccount>(
        Instance(), "PopupReplaceAccount", [&](PopupReplaceAccount& q) { q.SetInfo(deviceInfo, serverInfo); });
    // When the popup can't be opened, both actions are dropped uncalled and the caller learns it
    // only from the null result.
    if (!p) return nullptr;
    // Stored after OpenInstance has returned, so SetInfo must not depend on the request or the
    // actions.
    p->cacheRequest = request;
    p->ser_action = std::move(server_action);
    p->local_action = std::move(local_action);
    return Instance().get();
}

void PopupReplaceAccount::DestroyPopup() {
    CloseInstance(Instance(), true);
}

void PopupReplaceAccount::SetInfo(const GamerInfo& deviceInfo, const GamerInfo& serverInfo) {
    if (lblTitle) lblTitle->SetText(ui::Localization::Get("ReplaceAccountTitle"));
    if (lblKeepDeviceTitle)
        lblKeepDeviceTitle->SetText(
            popup_text::ToUpper(ui::Localization::Get("ReplaceAccountKeepDeviceTitle")));
    if (lblGetServerTitle)
        lblGetServerTitle->SetText(popup_text::ToUpper(ui::Localization::Get("ReplaceAccountGetServer")));
    if (lblDeviceData)
        lblDeviceData->SetText(ui::Localization::Format("DeviceAccountData", deviceInfo.DisplayName,
                                                        deviceInfo.Level, deviceInfo.Exp));
    if (lblServerData)
        lblServerData->SetText(ui::Localization::Format("ServerAccountData", serverInfo.DisplayName,
                                                        serverInfo.Level, serverInfo.Exp));
}

// Closes the popup first, then hands the answer on (the action may open popups of its own).
void PopupReplaceAccount::Answer(bool isChoiceServer) {
    // Compares the World's reference with this object, so a second click after the close, or one
    // on a popup that has been replaced, sends nothing.
    if (Instance().get() != this) return;  // already answered
    // The reply and the action are copied into locals because the members must not be read once
    // DestroyPopup has run.
    HTTPResolveLinkConflictRequest answer = HTTPResolveLinkConflictRequest::For(cacheRequest, isChoiceServer);
    ResolveAction action = isChoiceServer ? ser_action : local_action;
    DestroyPopup();
    if (action)
        action(std::move(answer));
    else
        Log::Warn("PopupReplaceAccount: no action for the {} choice", isChoiceServer ? "server" : "device");
}

void PopupReplaceAccount::OnGetServerClick() {
    Answer(true);
}

void PopupReplaceAccount::OnKeepLocalClick() {
    Answer(false);
}

void PopupReplaceAccount::OnBackBtnClick() {
    DestroyPopup();
}

}  // namespace game

using game::PopupBase;
using game::PopupReplaceAccount;
// Only the labels and click handlers are registered; cacheRequest and the two actions are set in
// code by Create.
TAVIK_REGISTER(PopupReplaceAccount, PopupBase) {
    c.Field("lblTitle", &PopupReplaceAccount::lblTitle);
    c.Field("lblKeepDeviceTitle", &PopupReplaceAccount::lblKeepDeviceTitle);
    c.Field("lblGetServerTitle", &PopupReplaceAccount::lblGetServerTitle);
    c.Field("lblDeviceData", &PopupReplaceAccount::lblDeviceData);
    c.Field("lblServerData", &PopupReplaceAccount::lblServerData);
    c.Method("OnGetServerClick", &PopupReplaceAccount::OnGetServerClick);
    c.Method("OnKeepLocalClick", &PopupReplaceAccount::OnKeepLocalClick);
    c.Method("OnBackBtnClick", &PopupReplaceAccount::OnBackBtnClick);
}
