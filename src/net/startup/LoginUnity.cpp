/*
 * Checks a saved preference once at scene start and opens the terms popup while that value is
 * missing or zero.
 */
#include "net/startup/LoginUnity.h"

#include "engine/PlayerPrefs.h"
#include "engine/Serialize.h"
#include "net/popups/PopupTermsOfService.h"

namespace game {

void LoginUnity::Start() {
    if (engine::PlayerPrefs::GetInt(PopupTermsOfService::kFirstTimeLoginKey, 0) == 0) PopupTermsOfService::Create(true);
}

}  // namespace game

using game::LoginUnity;
using engine::Behaviour;
TAVIK_REGISTER(LoginUnity, Behaviour) {}
