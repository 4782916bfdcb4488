/*
 * Shows a text while a scaled-time countdown runs in Update, then closes the popup. What follows
 * depends on the kind given to Create: NORMAL just closes, while NATIVE_LOGIN also sends a login
 * request with the device identifier held by HTTP.
 */
#include "basemode/popups/PopupBSNMatchFinding.h"

#include "engine/Serialize.h"
#include "engine/Time.h"
#include "menu/MenuHelpers.h"
#include "net/HTTP.h"
#include "ui/UILabel.h"

namespace game {

using namespace engine;

Ref<PopupBSNMatchFinding>& PopupBSNMatchFinding::instance() {
    return World::Current().Singleton<PopupBSNMatchFinding>();
}

PopupBSNMatchFinding* PopupBSNMatchFinding::Create(const std::string& str, float time, bool, PopupType type) {
    return OpenInstance<PopupBSNMatchFinding>(instance(), "PopupBSNMatchFinding",
                                              [&](PopupBSNMatchFinding& p) {
                                                  menu::SetText(p.Msg, str);
                                                  p.LifeTime = time;
                                                  p.m_PopupType = type;
                                              });
}

void PopupBSNMatchFinding::DestroyPopup() {
    CloseInstance(instance(), false);
}

void PopupBSNMatchFinding::Update() {
    // A life time of zero or less is no countdown at all: a popup created with time 0 stays until
    // DestroyPopup is called. The same test keeps an expired popup from running the steps below
    // twice.
    if (LifeTime <= 0) return;
    LifeTime -= Time::deltaTime();
    if (LifeTime > 0) return;
    // Read before closing, so the choice below does not touch the popup's fields after
    // DestroyPopup.
    const PopupType kind = m_PopupType;
    DestroyPopup();
    if (kind != PopupType::NATIVE_LOGIN) return;
    HTTP* http = HTTP::Existing();
    if (!http) return;
    HTTPLoginRequest request;
    request.LoginType = LoginType::DEVICE_ID;
    request.SuggestDisplayName = "";
    request.DeviceID = http->DeviceID;
    http->Login(std::move(request));
}

}  // namespace game

using game::PopupBase;
using game::PopupBSNMatchFinding;
TAVIK_REGISTER(PopupBSNMatchFinding, PopupBase) {
    c.Field("Msg", &PopupBSNMatchFinding::Msg);
    c.Field("LifeTime", &PopupBSNMatchFinding::LifeTime);
    c.Field("m_PopupType", &PopupBSNMatchFinding::m_PopupType);
    c.Method("OnBackBtnClick", &PopupBSNMatchFinding::OnBackBtnClick);
}
