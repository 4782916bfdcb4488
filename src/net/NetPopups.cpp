/*
 * Forwards the client's popup calls to the static functions of PopupYes and PopupNetworkLoading;
 * the object itself holds no state, so closing needs no handle from the call that opened.
 */
#include "net/NetHooks.h"

#include "foundation/PopupNetworkLoading.h"
#include "foundation/PopupYes.h"

namespace game {

void NetPopups::ShowMessage(const std::string& title, const std::string& buttonText, std::function<void()> followUp,
                            const std::string& message) {
    PopupYes::Create(title, buttonText, std::move(followUp), message);
}

void NetPopups::ShowNetworkWait(const std::string& label, float lifeSeconds) {
    PopupNetworkLoading::Create(label, lifeSeconds, true, PopupNetworkLoading::PopupType::NORMAL);
}

void NetPopups::CloseNetworkWait() { PopupNetworkLoading::DestroyPopup(); }

}  // namespace game
