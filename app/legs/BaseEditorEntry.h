#pragma once
// The base editor by touches, as a player gives them, and the way a player takes from the hub into
// the base mode's battles.
//
// EditorTouches: taps and drags on the editor's widgets, one at a time: a widget is touched once it
// shows, has stood still for a few frames (the editor slides in) and a touch at its middle reaches
// it; the next touch waits for the last one to arrive. Each touch is a line of the road's log.
//
// BaseEditorEntry: the hub's base button opens the base editor on the player's base; a base with
// no soldier on its shown layout gets one (dragged from the inventory onto the first slot of the
// first wave), since the editor's attack and revenge buttons ask for one; then the editor's attack
// or revenge button is tapped (the button saves the base first).
#include <string>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine
namespace game {
class CenterGadgetPanel;
}

namespace tavik {

class RoadLog;

// The hub's centre panel (its main container and the base editor), none while the hub is not up.
game::CenterGadgetPanel* HubCenter();
// The object at `path` under `c`'s object, or none.
engine::GameObject* ChildAt(const engine::Component* c, const char* path);
// Presses the main screen's developer key A, which opens the base-mode choice in a build with the
// developer tools: true once pressed (the caller lets it go in the next frame); false while the hub
// is not up, or, with `why` set, in a build without the tools.
bool PressModeChoiceKey(RoadLog& log, std::string& why);

class EditorTouches {
public:
    explicit EditorTouches(RoadLog& log) : log_(log) {}

    // Once a frame, before the touches of that frame.
    void Frame() { ++sinceTouch_; }
    // The last touch has arrived.
    bool Settled() const;
    // Taps `go` once it can take a tap; true in the frame of the tap.
    bool Tap(engine::GameObject* go, const std::string& what);
    // Drags from `from` to `to` once both can take it; true once the drag has been let go.
    bool Drag(engine::GameObject* from, engine::GameObject* to, const std::string& what);

private:
    bool ReadyToTouch(engine::GameObject* go);
    void Touched(const std::string& what);

    RoadLog& log_;
    engine::Ref<engine::GameObject> watched_;
    engine::Vector2 lastPoint_{-1, -1};
    int stillFrames_ = 0;
    int sinceTouch_ = 1000;
};

class BaseEditorEntry {
public:
    enum class Button { Attack, Revenge };

    BaseEditorEntry(Button button, RoadLog& log) : button_(button), log_(log), touches_(log) {}

    // Once a frame while the menu is up; true in the frame the editor's button was tapped. Stuck
    // when the hub or the editor cannot be reached (StuckReason says why).
    bool Step();
    bool Stuck() const { return !stuck_.empty(); }
    const std::string& StuckReason() const { return stuck_; }

private:
    enum class Phase { BaseButton, Editor, Soldier, Button };

    Button button_;
    RoadLog& log_;
    EditorTouches touches_;
    Phase phase_ = Phase::BaseButton;
    int dragged_ = 0;  // drags made
    int sinceDrag_ = 0;
    std::string stuck_;
};

}  // namespace tavik
