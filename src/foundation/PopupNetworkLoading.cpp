/*
 * Counts the wait popup down and, when a NATIVE_LOGIN popup runs out, starts the device login.
 * Create opens the shared instance and stores its text, time and type; Update then does the
 * counting and closing. The login goes through a sender shared by all these popups, so
 * SetLoginSender has to come first, or the timeout logs a warning instead.
 */
#include "foundation/PopupNetworkLoading.h"

#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"

using namespace engine;

namespace game {

namespace {
IDeviceLoginSender* g_loginSender = nullptr;
}

void PopupNetworkLoading::SetLoginSender(IDeviceLoginSender* sender) { g_loginSender = sender; }

Ref<PopupNetworkLoading>& PopupNetworkLoading::instance() {
    return World::Current().Singleton<PopupNetworkLoading>();
}

PopupNetworkLoading* PopupNetworkLoading::Create(const std::string& str, float time, bool /*showMsg*/,
                                                 PopupType type) {
    return OpenInstance<PopupNetworkLoading>(instance(), "PopupNetworkLoading", [&](PopupNetworkLoading& p) {
        if (p.Msg) p.Msg->SetText(str);
        p.LifeTime = time;
        p.m_PopupType = type;
    });
}

void PopupNetworkLoading::DestroyPopup() { CloseInstance(instance(), false); }

void PopupNetworkLoading::Update() {
    // A popup created with a time of zero or less does not count down: it stays until DestroyPopup
    // is called and starts no login.
    if (LifeTime <= 0) return;
    LifeTime -= Time::deltaTime();
    if (LifeTime > 0) return;
    // Copied before closing, so the login choice below does not read a member of a closed popup.
    const PopupType type = m_PopupType;
    if (instance().get() == this) DestroyPopup();
    else {  // an older wait popup still alive in its last frame
        PopupBase::DestroyPopup(this);
        engine::Destroy(gameObject());
    }
    if (type == PopupType::NATIVE_LOGIN) {
        if (g_loginSender) g_loginSender->SendDeviceLogin(kLoginTypeDeviceId, "");
        else Log::Warn("PopupNetworkLoading: no login sender for the device login");
    }
}

}  // namespace game

using game::PopupNetworkLoading;
using game::PopupBase;
TAVIK_REGISTER(PopupNetworkLoading, PopupBase) {
    c.Field("Msg", &PopupNetworkLoading::Msg);
    c.Method("OnBackBtnClick", &PopupNetworkLoading::OnBackBtnClick);
}
