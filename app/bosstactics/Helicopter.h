#pragma once
// The road's pilot against the helicopter boss, as a player learns it by meeting it.
// - The boss cannot be hurt while it drops paratroopers (its bar goes down then, after it was up):
//   the shots go to the troopers meanwhile.
// - Its gun fires only with a clear line to the player, in bursts along its attack paths, each shot
//   led where the player walks with a few metres of scatter, one shot enough to kill. So the player
//   fights from a pillar on its side of the arena: in the pillar's shadow while the boss's shots
//   come, out beside it to fire once a burst is over.
// - Its homing missiles steer too slowly to follow one who walks: each goes off about where the
//   player stood when it was fired, and a pillar between takes it and its blast. Beside the
//   pillar it ducks back into the shadow before one comes down; with no pillar near it walks a
//   loop and steps off it where one would go off; unarmed it goes for a gun between two missiles.
#include <functional>
#include <optional>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace tavik {

class HelicopterTactics {
public:
    // The helicopter boss in the fight, none when there is none (or it fell).
    static engine::GameObject* Boss();
    // `helicopter` is a helicopter boss not worth a shot now: it takes no hits (its bar, up before,
    // is down), or ground enemies are about (its next phase waits for them).
    static bool Unhurt(engine::GameObject* helicopter);
    // An enemy on the ground is alive (a guard, a trooper).
    static bool GroundEnemies();
    // How far off the middle of `enemy`'s body a shot may be aimed, metres: the helicopter boss's
    // hull is large, and the barrel's line onto it decides the shot.
    static float AimReach(engine::GameObject* enemy);

    // Where a missile in flight goes off (on the ground, or on the body it was fired at), and in
    // how many seconds of the game's time.
    struct Impact {
        engine::Vector3 at;
        float in = 0;
    };
    static std::vector<Impact> Impacts();

    // The way to walk this frame while a helicopter boss fights, none when there is none (or the
    // pilot's own fight may walk). `clear(direction, metres)`: nothing blocks that way.
    std::optional<engine::Vector3> Way(const engine::Vector3& position, bool armed,
                                       const std::function<bool(const engine::Vector3&, float)>& clear);

    // The last Way walks out of a missile's reach (it outweighs a shot's line).
    bool Escaping() const { return escaping_; }
    // The last Way keeps the player in a pillar's shadow, the boss's burst coming: no shot.
    bool Hiding() const { return hiding_; }

    static constexpr float kLoopRadius = 6;
    static constexpr float kBlastReach = 4.5f;  // a missile's blast, metres
    static constexpr float kWalk = 5;           // the player's walk with a rifle, metres a second

private:
    std::optional<engine::Vector3> Loop(const engine::Vector3& here, const engine::Vector3& boss,
                                        const std::vector<Impact>& impacts,
                                        const std::function<bool(const engine::Vector3&, float)>& clear);
    // The way about a pillar: into its shadow, or out beside it.
    std::optional<engine::Vector3> AtPillar(const engine::Vector3& here, const engine::Vector3& boss,
                                            const std::vector<Impact>& impacts);

    // To and fro along `along` (a few steps each way, game time), so that time runs.
    engine::Vector3 Pace(const engine::Vector3& along);

    std::optional<engine::Vector3> centre_;
    int sense_ = 1;  // round the loop one way (1) or the other (-1)
    bool escaping_ = false;
    bool hiding_ = false;
    engine::Ref<engine::Collider> pillar_;
    int side_ = 1;               // the side of the pillar it fires from
    double lastBurst_ = -1e9;    // game time a shot of the boss's was last seen coming
    double hiddenSince_ = -1e9;  // game time it went into the shadow
    int pace_ = 1;               // to and fro where it stands, so that time runs
    double paceSince_ = 0;
};

}  // namespace tavik
