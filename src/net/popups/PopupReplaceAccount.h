#pragma once
// The account-conflict popup ("GUI/Popup/PopupReplaceAccount"): the account being linked already
// holds other progress on the server. Shows both profiles; the player takes the server's progress
// or keeps this device's, and the answer goes to the given action after the popup has closed.
// The back key closes it and sends nothing.
#include <functional>

#include "engine/Object.h"
#include "foundation/GamerInfo.h"
#include "foundation/PopupBase.h"
#include "net/records/LoginRecords.h"
#include "ui/UILabel.h"

namespace game {

class PopupReplaceAccount : public PopupBase {
public:
    using ResolveAction = std::function<void(HTTPResolveLinkConflictRequest)>;

    engine::Ref<ui::UILabel> lblTitle, lblKeepDeviceTitle, lblGetServerTitle, lblDeviceData, lblServerData;
    // The link request that met the conflict; its identifiers go into the answer.
    HTTPCheckAndLinkRequest cacheRequest;
    ResolveAction ser_action, local_action;

    static engine::Ref<PopupReplaceAccount>& Instance();
    static PopupReplaceAccount* Create(const GamerInfo& deviceInfo, const GamerInfo& serverInfo,
                                       const HTTPCheckAndLinkRequest& request, ResolveAction server_action,
                                       ResolveAction local_action);
    static void DestroyPopup();

    void SetInfo(const GamerInfo& deviceInfo, const GamerInfo& serverInfo);
    void OnGetServerClick();
    void OnKeepLocalClick();
    void OnBackBtnClick() override;

private:
    // The answer of a choice (the identifiers of cacheRequest and IsChoiceServer), sent once the
    // popup has closed; nothing when this popup has answered already.
    void Answer(bool isChoiceServer);
};

}  // namespace game
