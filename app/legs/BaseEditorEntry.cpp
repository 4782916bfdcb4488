/*
 * Walks from the hub to a tapped attack or revenge button, one small step per frame.
 * BaseEditorEntry::Step first advances the frame count of its EditorTouches, then runs the current
 * phase, which moves on once the screen shows the expected state or the needed touch was made.
 * Every tap and drag passes the same gate: the last touch has arrived, the widget has stood still,
 * and a raycast at its point hits it. A false return means call again next frame, unless a stuck
 * reason has been set.
 */
#include "BaseEditorEntry.h"

#include "../RoadLog.h"
#include "basemode/editor/BaseSpawnPoint.h"
#include "basemode/editor/GUIContainerBase.h"
#include "basemode/editor/SoldierDragIcon.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "menu/CenterGadgetPanel.h"
#include "menu/GUIContainerMain.h"
#include "menu/GUIEventButton.h"
#include "menu/GUIScreenMain.h"
#include "ui/UICamera.h"

namespace tavik {

using namespace engine;
using namespace game;

namespace {

// Frames a widget must stand still before it is touched, and the frames a touch takes to arrive.
constexpr int kStillFrames = 3;
constexpr int kTouchFrames = 4;
// Drags of a soldier onto an empty base, and the frames each is given to land.
constexpr int kDrags = 3;
constexpr int kDragPatience = 30;

}  // namespace

CenterGadgetPanel* HubCenter() {
    GUIScreenMain* hub = GUIScreenMain::Instance();
    return hub ? hub->centerGadgetPanel() : nullptr;
}

// A null `c` gives null, so a caller may pass a screen that is not up.
GameObject* ChildAt(const Component* c, const char* path) {
    Transform* t = c ? c->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

bool PressModeChoiceKey(RoadLog& log, std::string& why) {
#ifdef TAVIK_DEVTOOLS
    (void)why;
    // `why` stays untouched here, so the caller can tell a hub worth waiting for from a build that
    // can never do this.
    if (!GUIScreenMain::Instance()) return false;
    log.Step("press the main screen's key A (the base-mode choice)");
    Input::PressKey(KeyCode::A);
    return true;
#else
    (void)log;
    why =
        "the base-mode choice opens by the main screen's developer key A, which only a build with the "
        "developer tools has";
    return false;
#endif
}

// ---------------------------------------------------------------- touches

bool EditorTouches::Settled() const {
    // The frame count alone would let a touch through while earlier input is still queued.
    // sinceTouch_ starts at 1000, so the first touch does not wait.
    return sinceTouch_ >= kTouchFrames && ui::UICamera::pendingInjectionFrames() == 0;
}

// Must be asked every frame for the same widget, since another one restarts the count. A new
// widget at (200, 100) is far from (-1, -1), so the count is 0; three more frames at that point
// make it 3, and the fourth call can pass.
bool EditorTouches::ReadyToTouch(GameObject* go) {
    if (!Settled() || !go || !go->activeInHierarchy()) return false;
    if (watched_.get() != go) {
        watched_ = go;
        stillFrames_ = 0;
        lastPoint_ = {-1, -1};
    }
    const Vector2 p = ui::UICamera::ScreenPointOf(go);
    stillFrames_ = Vector2::Distance(p, lastPoint_) < 0.5f ? stillFrames_ + 1 : 0;
    lastPoint_ = p;
    return stillFrames_ >= kStillFrames && ui::UICamera::Raycast(p) == go;
}

// Forgetting the widget makes a second touch on the same one prove its stillness again.
void EditorTouches::Touched(const std::string& what) {
    log_.Step(what);
    watched_ = nullptr;
    sinceTouch_ = 0;
}

bool EditorTouches::Tap(GameObject* go, const std::string& what) {
    if (!ReadyToTouch(go) || !ui::UICamera::Tap(go)) return false;
    Touched("tap " + what);
    return true;
}

// Only `from` must be still and reachable; `to` need only be active. True says the drag was sent,
// not that anything landed, which the caller has to check.
bool EditorTouches::Drag(GameObject* from, GameObject* to, const std::string& what) {
    if (!to || !to->activeInHierarchy() || !ReadyToTouch(from)) return false;
    ui::UICamera::Drag(ui::UICamera::ScreenPointOf(from), ui::UICamera::ScreenPointOf(to), 6);
    Touched(what + " (" + from->name() + " to " + to->name() + ")");
    return true;
}

// ---------------------------------------------------------------- the way in

bool BaseEditorEntry::Step() {
    // Comes before any early return: without it the count stays at 0 after a touch and no later
    // one would be allowed.
    touches_.Frame();
    GUIContainerBase* editor = GUIContainerBase::instance().get();
    switch (phase_) {
        case Phase::BaseButton: {
            GUIContainerMain* main = HubCenter() ? HubCenter()->MainContainer.get() : nullptr;
            GUIEventButton* b = main ? main->btn_bsn.get() : nullptr;
            if (b && b->ShowState && !b->mShowing && touches_.Tap(b->gameObject(), "the hub's base button"))
                phase_ = Phase::Editor;
            return false;
        }
        case Phase::Editor:
            // The editor on the player's base: its ten slots of the shown wave and its inventory.
            if (!touches_.Settled() || !HubCenter() ||
                !HubCenter()->CheckCurrentContainer(GUI_CONTAINER_TYPE::BASE) || !editor ||
                editor->SpawnPoints.size() != 10 || !editor->InventoryIcon(0))
                return false;
            if (editor->TotalCurrentMobs() > 0) {
                phase_ = Phase::Button;
            } else {
                log_.Step("the base holds no soldier: one goes onto its first slot");
                phase_ = Phase::Soldier;
            }
            return false;
        case Phase::Soldier: {
            BaseSpawnPoint* slot = editor ? editor->SpawnPoints.front().get() : nullptr;
            if (!slot) return false;
            // Checked before the waiting and the drag limit, so a soldier that lands late, even
            // after the last drag, still counts.
            if (slot->_Slot) {
                phase_ = Phase::Button;
                return false;
            }
            // A drag made while the editor still slid in may miss: it is made again a while later.
            if (dragged_ > 0 && ++sinceDrag_ < kDragPatience) return false;
            // Reached only after the last drag has had its 30 frames too.
            if (dragged_ >= kDrags) {
                stuck_ = "the soldier dragged onto the base's first slot did not stay there";
                return false;
            }
            SoldierDragIcon* icon = editor->InventoryIcon(0);
            if (icon && touches_.Drag(icon->gameObject(), slot->gameObject(), "the drag of a soldier")) {
                ++dragged_;
                sinceDrag_ = 0;
            }
            return false;
        }
        case Phase::Button: {
            const bool attack = button_ == Button::Attack;
            GameObject* go = ChildAt(editor, attack ? "Buttons/BtnAttack" : "Buttons/BtnRevenge");
            // A missing editor or button ends the attempt at once, with no waiting.
            if (!editor || !go) {
                stuck_ = "the base editor has no attack or revenge button";
                return false;
            }
            // The phase does not change after the tap, so a caller that keeps stepping would tap
            // again.
            return touches_.Tap(
                go, attack ? "the base editor's attack button" : "the base editor's revenge button");
        }
    }
    return false;
}

}  // namespace tavik
