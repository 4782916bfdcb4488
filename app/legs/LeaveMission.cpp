/*
 * Waits for a kill or the frame limit, then taps the pause button and the popup's way back over as
 * many frames as the taps need. Once left_ is set, Step does nothing more but keep the controls.
 */
#include "legs/LeaveMission.h"

#include "RoadLog.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "hud/GUIManager.h"
#include "hud/PopupPause.h"

namespace tavik {

namespace {

// The mission runs this long before the player leaves it without a kill (frames of 1/30 s).
constexpr int kPlayFrames = 900;

}  // namespace

bool MissionLeaver::Step(int kills, RoadLog& log) {
    if (left_) return true;
    // pausing_ latches the decision. Without a kill, calls 1 to 899 return false and the 900th
    // goes on to pause.
    if (!pausing_ && kills < 1 && ++frames_ < kPlayFrames) return false;
    pausing_ = true;
    if (game::PopupPause* pause = game::PopupPause::Instance().get()) {
        engine::Transform* back = pause->transform()->Find("BackToMenu");
        if (back && taps_.Tap(back->gameObject())) {
            log.Step("tap the pause popup's back-to-menu button (the mission is left without its end)");
            left_ = true;
        }
        return true;
    }
    game::GUIManager* hud = game::GUIManager::Instance();
    engine::Transform* button = hud ? hud->transform()->Find("HUD/TopBar/PauseBtn") : nullptr;
    if (button && taps_.Tap(button->gameObject())) log.Step("tap the HUD's pause button");
    return true;
}

}  // namespace tavik
