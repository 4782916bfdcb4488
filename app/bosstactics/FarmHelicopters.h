#pragma once
// The helicopters of a farm yard: two of them fly their rounds over an open yard and fire volleys
// at the player whenever their line is clear, each shot led ahead of the player's walk with a few
// metres of scatter; one hit ends the player. The yard's few pillars shade from one of them at a
// time at best, and a volley from each comes every couple of seconds. So the pilot keeps both in
// mind the way a player does in the game's slowed time:
// - It watches every shot on its way in (a shot speeds up to its full pace within a few tenths of
//   a second and flies straight on until the ground or a wall stops it), and whenever one would
//   come near it walks the way that stays clear of all of them the longest, weighed again every
//   frame, the way it took kept while it stays as good (a walk that turns every frame goes nowhere).
// - It fights from open ground far from where they fly: there their shots take longest to come,
//   and no wall at its back leaves a volley no way out.
// - It shoots them down one at a time with the rifle, which holds what two hulls take (the
//   launcher's rockets are few and slow: it comes second, once the rifle ran dry).
// - Time runs only while it acts: with neither in sight it walks to and fro until one shows.
#include <optional>
#include <unordered_map>
#include <vector>

#include "bosstactics/Cover.h"
#include "bosstactics/Plan.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
}
namespace game {
class ITavikFPSController;
}

namespace tavik::bosstactics {

class FarmHelicopterTactics {
public:
    // A helicopter of a yard: no boss (the chapter's helicopter boss has its own tactics).
    static bool IsHelicopter(engine::GameObject* enemy);

    // Once a frame while a yard's helicopter flies; `eye`: the camera's place, `body`: where the
    // helicopter's hull shows.
    BossPlan Step(game::ITavikFPSController* player, const engine::Vector3& eye,
                  engine::GameObject* helicopter, const engine::Vector3& body, const ClearWay& clear);

    // An enemy shot in flight: where it is, its heading and its pace now (metres a second).
    struct Shot {
        engine::Vector3 at;
        engine::Vector3 heading;
        float speed = 0;
        float reach = 0;  // metres it flies before the level stops it
    };
    // The enemy shots in flight, their pace learnt by watching them from one frame to the next.
    std::vector<Shot> Shots();
    // Metres a shot at `speed` flies in `t` seconds, speeding up to its full pace.
    static float Flown(float speed, float t);

    // How near (level metres) any of `shots` comes to the body of a player whose feet stand at
    // `feet`, who walks at `walking` for `lag` seconds and then at `way` (for `room` metres at
    // most), while the shot is at the body's height. `safeFor`: the seconds until one first comes
    // near enough to hit.
    static float Clearance(const std::vector<Shot>& shots, const engine::Vector3& feet,
                           const engine::Vector3& walking, const engine::Vector3& way, float room, float lag,
                           float* safeFor = nullptr);

    // The way out of the shots' lines, none while none comes near. `walking`: the walk now.
    std::optional<engine::Vector3> OutOfLines(const std::vector<Shot>& shots, const engine::Vector3& feet,
                                              const engine::Vector3& walking, const ClearWay& clear);

    // The open ground it fights from, once it has seen where they fly.
    std::optional<engine::Vector3> Home() const { return home_; }

    static constexpr float kWalk = 5;       // metres a second, the player's walk with a rifle
    static constexpr float kShotPace = 40;  // metres a second, an enemy shot's full pace

    // Times it walked out of the shots' lines.
    int Evasions() const { return evasions_; }

private:
    // Where the helicopters fly, looked at a few times a second.
    void NoteFlights(double now);
    // Open ground far from where they fly, near `position`.
    void FindHome(const engine::Vector3& position);

    struct Seen {
        engine::Vector3 at;
        engine::Vector3 heading;
        double when = 0;
        int frame = -1;
        float speed = 0;
    };
    std::unordered_map<const engine::GameObject*, Seen> seen_;              // the shots, as last seen
    std::unordered_map<const engine::GameObject*, engine::Vector3> items_;  // where the pickups lay
    std::optional<engine::Vector3> way_;                                    // the way out it takes
    engine::Vector3 lastAt_;
    double lastWhen_ = -1;
    engine::Vector3 walking_;  // its own walk, lately
    int evasions_ = 0;
    engine::Vector3 flightSum_;  // where they flew, summed over the looks
    int flights_ = 0;
    double lastFlightLook_ = -1e9;
    std::optional<engine::Vector3> home_;
    double homeWhen_ = -1e9;
    double paceSince_ = 0;  // to and fro while neither shows
    int paceSign_ = 1;
};

}  // namespace tavik::bosstactics
