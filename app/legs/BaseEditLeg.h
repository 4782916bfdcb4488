#pragma once
// The base editor's menu leg, by touches (taps, and drags through the toolkit's input): the main
// container's base button opens the editor on the player's base; soldiers go from the inventory
// onto slots of two waves, one is swapped for a newly unlocked unit type, one deleted; a slot and
// a wave are bought, a soldier type is filled up to its limit and one more is held back; a soldier
// type is upgraded; a second layout is bought and chosen, then the first again; the top bar's back
// button saves and leaves. Each purchase waits for its reply. What the pages hold at the end and
// what was bought go into the road's event log ("base_edit") for the store's check.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BaseEditorEntry.h"

namespace engine {
class GameObject;
}

namespace tavik {

class RoadLog;

class BaseEditLeg {
public:
    explicit BaseEditLeg(RoadLog& log);

    // Once a frame while the menu is up; false when the leg cannot go on (StuckReason says why).
    bool Step();
    bool Done() const { return step_ >= steps_.size(); }
    const std::string& StuckReason() const { return stuck_; }

private:
    // One step of the leg: true once it is done (it is called again every frame until then).
    struct Stage {
        std::string what;
        std::function<bool()> run;
    };

    bool Stuck(std::string why);

    void Add(std::string what, std::function<bool()> run) {
        steps_.push_back({std::move(what), std::move(run)});
    }
    // Drags a soldier of type 1 from the inventory onto `slot` of the shown wave `wave`.
    void Place(int wave, int slot);

    RoadLog& log_;
    std::vector<Stage> steps_;
    std::size_t step_ = 0;
    int stepFrames_ = 0;
    std::string stuck_;
    EditorTouches touches_;
    // Sub-state of a step with several touches.
    int phase_ = 0;
    nlohmann::json bought_ = nlohmann::json::array();
    int startGold_ = 0;
};

}  // namespace tavik
