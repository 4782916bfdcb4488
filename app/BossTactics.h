#pragma once
// What the road's pilot knows of the chapters' bosses, as a player learns it by meeting them:
// where a boss's body shows (a helicopter, a spider or a drone feeds no agent's health, so it is
// found by the body parts that take its hits), how to keep out of the blasts of what the bosses
// throw and fire (grenades, rockets, homing missiles), and how to keep off the line of a melee
// boss's dash. It only looks at the scene; the pilot's fingers do the rest.
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "bosstactics/Drone.h"
#include "bosstactics/FarmHelicopters.h"
#include "bosstactics/Spider.h"
#include "bosstactics/Transformer.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

namespace tavik {

class BossTactics {
public:
    struct Body {
        engine::Ref<engine::GameObject> boss;  // the boss's own object
        engine::Vector3 aim;                   // the middle of its largest body part that takes hits
    };
    // The bosses on show that take hits: the bodies of helicopters and spiders, and of whatever
    // fights under the HUD's boss bar, that feed no agent's health (an agent's are its own).
    static std::vector<Body> Bodies();

    // The way to walk out of the blast of an enemy grenade, rocket or homing missile that would
    // reach `position`, none when none would. `clear(direction, metres)`: nothing blocks that way.
    std::optional<engine::Vector3> Evade(const engine::Vector3& position,
                                         const std::function<bool(const engine::Vector3&, float)>& clear);

    // A boss that dashes at the player: the zombie boss (an agent that fights hand to hand with
    // skills: a dash, a lash, a summoning) and the spider.
    static bool Dashes(engine::GameObject* enemy);

    // Against a boss that dashes (standing still for a while: winding up): the way across the line
    // between the two, to be off it when the dash comes; straight off the line of a dash under way;
    // back from the spider within a few steps (the pilot's fight kites an agent itself).
    std::optional<engine::Vector3> OffDashLine(
        const engine::Vector3& position, engine::GameObject* boss, bool standing,
        const std::function<bool(const engine::Vector3&, float)>& clear);

    // A boss that flies over the arena (a helicopter, the drone): it is shot from where the player
    // stands, since walking toward it only runs the time of its volleys.
    static bool Flies(engine::GameObject* enemy);

    // How far off a boss's middle the crosshair may stray and still be on its body, for the bosses
    // whose bodies are wider than a soldier's (the drone, the spider); none for the others.
    static std::optional<float> HalfBreadth(engine::GameObject* enemy);

    // The last OffDashLine was the way off a dash under way (it outweighs a shot's line).
    bool DashUnderWay() const { return dashUnderWay_; }

    // A boss whose fight has a plan of its own (the drone, fought from cover; a yard's helicopters,
    // whose shots are walked out of): this frame's way for the stick and where the view waits,
    // none for the pilot's own fight. `body`: where it shows.
    std::optional<bosstactics::BossPlan> Plan(game::ITavikFPSController* player, const engine::Vector3& eye,
                                              engine::GameObject* boss, const engine::Vector3& body,
                                              const bosstactics::ClearWay& clear);

    // Times it began to walk out of a blast's reach.
    int Evasions() const { return evasions_; }

private:
    std::optional<engine::Vector3> evading_;  // the way it walks out of a blast
    int evasions_ = 0;
    int side_ = 1;                                                // the side it steps to off a dash's line
    std::optional<std::pair<engine::Vector3, double>> lastLook_;  // where the boss stood, and when
    std::optional<engine::Vector3> lastWay_;  // the way it walked across the boss's line last
    std::optional<engine::Vector3> dashWay_;  // the way off a dash under way, kept until
    double dashUntil_ = 0;
    bool dashUnderWay_ = false;  // this time of the game, when the dash has passed
    bosstactics::DroneTactics drone_;
    bosstactics::FarmHelicopterTactics farmHelicopters_;
    bosstactics::SpiderTactics spider_;
    bosstactics::TransformerTactics transformer_;
};

}  // namespace tavik
