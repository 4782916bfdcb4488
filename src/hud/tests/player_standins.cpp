// Stand-ins, for this test program only, of the player's touch-control classes that the HUD root's
// template names (the player's library is not linked here): they take the template's fields and
// record what the HUD asks of them.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Events.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "missionapi/IPlayer.h"
#include "player_standins.h"
#include "ui/TweenPosition.h"
#include "ui/UISprite.h"

namespace game::hudtest {

using engine::Behaviour;

TAVIK_REGISTER(TavikMoveStick, Behaviour) {
    c.Field("CanSpire", &TavikMoveStick::CanSpire);
    c.Field("LookTouchPad", &TavikMoveStick::LookTouchPad);
    c.Field("ScaleFactor", &TavikMoveStick::ScaleFactor);
}
TAVIK_REGISTER(TavikGunCrossHair, Behaviour) {
    c.Field("m_ListSprite", &TavikGunCrossHair::m_ListSprite);
    c.Field("m_ListTweenPositionZoom", &TavikGunCrossHair::m_ListTweenPositionZoom);
    c.Field("m_ListTweenFire", &TavikGunCrossHair::m_ListTweenFire);
}
TAVIK_REGISTER(TavikTouchpad, Behaviour) {
    c.Field("PadSize", &TavikTouchpad::PadSize);
    c.Field("TapButton", &TavikTouchpad::TapButton);
    c.Field("IsGetTap", &TavikTouchpad::IsGetTap);
}
TAVIK_REGISTER(TavikButtonHandler, Behaviour) {
    c.Field("Name", &TavikButtonHandler::Name);
    c.Field("onDown", &TavikButtonHandler::onDown);
    c.Field("onUp", &TavikButtonHandler::onUp);
}

}  // namespace game::hudtest
