#pragma once
// The player in a mission, by touches only. Each frame it looks at what a player sees (the enemies
// in view and where they stand relative to the camera, the pickups, the exit, the level around it,
// the HUD's popups) and decides its fingers: one on the move stick, one dragging the look pad, one
// holding the lock-on button, one on the fire button, a tap on the grenade button. It never calls
// into the game to move, kill or win.
//
// What it does, in order of need: pick up a gun when it holds none and the mission allows guns;
// fight the enemy in view (turn to it, hold lock-on, fire; bare hands close in first; grenades are
// thrown at a group); otherwise walk the level's paths toward the exit, the nearest enemy or the
// next pickup, and keep walking (time runs only while the player acts) while it waits for what is
// to come. Against the chapters' bosses it follows BossTactics (the bosses' bodies, the blasts
// to walk out of, the dash lines to keep off). With `lose` set it lets itself be hit once before
// it fights (armed first, and once the mission's tutorial has shown its last step); in endless
// survival it stops fighting after a few kills, since only its death ends the run.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "BossTactics.h"
#include "Fingers.h"
#include "PilotBoomerang.h"
#include "bosstactics/Helicopter.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/GameEnums.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

namespace game {
class ITavikFPSController;
}

namespace tavik {

class RoadLog;

struct PilotOptions {
    bool lose = false;  // die once (and take the revive) before winning
    int endlessKillsBeforeDeath = 4;
};

class MissionPilot {
public:
    // TAVIK_PILOT_TRACE=N in the environment prints what it sees every N frames (its place and
    // aim, the nearest enemy, the shots in flight, its fingers), for looking into a run.
    MissionPilot(PilotOptions options, RoadLog& log)
        : options_(options),
          log_(log),
          traceEvery_(std::max(
              0, std::atoi(std::getenv("TAVIK_PILOT_TRACE") ? std::getenv("TAVIK_PILOT_TRACE") : "0"))) {}

    // Once per frame while the mission scene is up; its touches reach the game in the next frame.
    void Step();
    // Lifts every finger (the mission is over, a popup is up).
    void LiftAll();
    // The pilot meant to die and did.
    bool DiedOnPurpose() const { return diedOnPurpose_; }
    // Frames in which it had nothing to do at all (no enemy, no goal, no way).
    int IdleFrames() const { return idleFrames_; }

private:
    struct Seen {
        engine::Ref<engine::GameObject> enemy;
        engine::Vector3 aim;
        float distance = 0;
        engine::Vector2 screen;  // where it shows on the screen
        bool onScreen = false;
        bool inView = false;       // on the screen with a clear line from the camera
        bool standing = false;     // it has not moved for a while of the game's time
        engine::Vector3 velocity;  // metres per second of the game's time, lately
    };
    // Where each enemy stood since when (game time), to tell which ones stand still.
    struct Stand {
        engine::Vector3 at;
        double since = 0;
        int frame = -1;  // the frame it was last seen in
        // Where it was at the last sample of its pace, when, and the pace since.
        engine::Vector3 sampledAt;
        double sampledWhen = 0;
        int sampledFrame = 0;
        engine::Vector3 velocity;
    };
    mutable std::unordered_map<const engine::GameObject*, Stand> stands_;

    void Decide();
    void Look();
    void NoteThreat(const std::vector<Seen>& enemies);
    void Trace(const std::vector<Seen>& enemies) const;
    std::vector<Seen> Enemies() const;
    // Where the enemy's body shows (the middle of its largest body part), else `fallback`.
    static engine::Vector3 BodyAim(engine::GameObject* enemy, const engine::Vector3& fallback);
    std::optional<engine::Vector3> GunPickup(bool grenadesToo) const;
    std::optional<engine::Vector3> Exit() const;
    // The way out of the line of an enemy shot about to hit, if one is.
    std::optional<engine::Vector3> Dodge();
    // No wall within `distance` that way.
    bool Clear(const engine::Vector3& direction, float distance) const;
    // The nearest place enemies come from that it has not walked to yet.
    std::optional<engine::Vector3> NextPlace();
    // The middle of the places enemies come from (an arena's middle).
    engine::Vector3 ArenaMiddle() const;

    // Learns how fast its own gun's shots fly (game metres a second) by watching them.
    void WatchOwnShots();
    // Where to aim so that a shot meets the target: ahead of one that moves, by its pace times the
    // shot's flight.
    engine::Vector3 Lead(const Seen& target) const;
    void Fight(const Seen& target);
    // The gun's line of fire meets the enemy's body first, or, led ahead of a moving one, passes
    // near `led` with nothing in the way before it.
    bool LineOnto(engine::GameObject* enemy, const engine::Vector3& led, bool leading) const;
    // The way back from a boss that fights hand to hand when it comes near, if it is one.
    std::optional<engine::Vector3> KiteFrom(const Seen& target);
    void FightBareHanded(const Seen& target);
    void ThrowGrenadeAt(const Seen& target);
    // A grenade it threw has not gone off yet.
    // Away from a grenade of its own on the ground near it (its blast kills the thrower within
    // 2 m), or nothing.
    std::optional<engine::Vector3> OutOfOwnBlast() const;
    bool OwnGrenadeLive() const;
    void Offer(const Seen& target);  // walk into the open toward it, without firing
    static bool BaseAttack();        // the mission is a base attack
    // The nearest enemy was offered a death for long enough in vain (it is fought instead).
    bool OfferedInVain(const std::vector<Seen>& enemies);
    engine::Ref<engine::GameObject> offeredTo_;  // the enemy offered a death, since when (game time)
    double offeredSince_ = 0;
    std::vector<engine::Ref<engine::GameObject>> offeredInVain_;
    // Walks the level's paths toward `point` (turning the view along the way unless `turn` is off);
    // false once within `arriveWithin`.
    bool GoTo(const engine::Vector3& point, float arriveWithin, bool turn = true);
    void Wander();
    // Nothing to fight: on to the exit, the nearest enemy, the arena's middle or where enemies
    // come from, else about.
    void WalkOn(const std::vector<Seen>& enemies, game::MISSION_TYPE mode);
    // Short steps to either side, the view kept, so that time runs.
    void Sidestep();
    // Walks to the item and picks it, the view within `tolerance` degrees of it; `patient`: no
    // second touch while the hands are busy with a pick.
    void Pick(const engine::Vector3& item, float tolerance = 20.0f, bool patient = false);

    // ---- the fingers
    // The stick pushed toward a world direction (taken relative to the camera's heading); none:
    // the finger lifts.
    void Walk(std::optional<engine::Vector3> direction);
    void ApplyWalk();
    std::optional<engine::Vector3> walk_;  // this frame's wish for the stick
    // The look pad dragged so that the camera turns toward `point`; true when it faces it within
    // `tolerance` degrees of yaw and `pitchTolerance` of pitch (0: the larger of `tolerance` and 4).
    bool TurnToward(const engine::Vector3& point, float tolerance, bool level = true,
                    float pitchTolerance = 0);
    void HoldLock(bool on);
    void Trigger(bool firing);
    void TapLookPad();
    // A tutorial step on the screen: does what it shows (taps its message, walks on, steps aside,
    // looks about, presses the control its arrow points at). True while one is shown.
    bool FollowTutorial();
    // The mission's tutorial has steps still to show.
    static bool TutorialStepsToCome();
    // A boomerang of the mission (PilotBoomerang.cpp): taken up, thrown at `target`, waited for and
    // taken up again. True while it has the fingers this frame.
    bool UseBoomerang(const Seen* target);
    void NoteBoomerangPick();
    // A zip line (PilotZipLine.cpp): toward a goal no walk reaches, the way to the line and the
    // ride's start; on the line, the ride. True while it has the fingers this frame.
    bool ZipLineToward(const engine::Vector3& goal);
    bool RideZipLine();

    PilotOptions options_;
    RoadLog& log_;
    int traceEvery_ = 0;
    TouchControls controls_;
    BossTactics bossTactics_;
    HelicopterTactics helicopter_;
    Finger move_{11}, look_{12}, lock_{13}, fire_{14}, grenade_{15};
    int tutorialFrames_ = 0;  // frames into the tutorial step shown
    int tutorialStepTouched_ = -1;  // the tutorial step whose first touch it told
    PilotBoomerang boomerang_;
    bool boomerangHeld_ = false;
    bool ridingLine_ = false;

    // This frame's view.
    game::ITavikFPSController* player_ = nullptr;
    engine::Camera* camera_ = nullptr;
    engine::Vector3 eye_, position_, forward_;

    // Look-pad gain: screen pixels per degree of turn, learnt from the camera's answer, which comes
    // this many frames after a drag.
    static constexpr int kLookAnswerFrames = 2;
    float pixelsPerDegree_ = 4.3f;
    float yawAtDrag_ = 0;
    float lastDragPx_ = 0;
    int lookSettle_ = 0;
    // Its own shots in flight (where each was, when) and the speed learnt per weapon.
    struct ShotSeen {
        engine::Vector3 at;
        double when = 0;
        int frame = -1;
    };
    std::unordered_map<const engine::GameObject*, ShotSeen> ownShots_;
    std::unordered_map<int, float> shotSpeeds_;
    int lastShotFrame_ = -1000;                  // the fire button was last held in this frame
    int lastPickFrame_ = -1000;                  // the last touch that picks an item up was in this frame
    int lastLockFrame_ = -1000;                  // the lock-on button was last pressed in this frame
    std::optional<engine::Vector3> dodgingDir_;  // the way it steps out of the shots' lines
    std::optional<engine::Vector3> dodge_;       // this frame's, when a shot is on its way in
    int dodges_ = 0;
    int noLineFrames_ = 0;     // frames aimed at the target with the barrel's line meeting something else
    int stepAsideFrames_ = 0;  // frames left of a step aside toward a clear line
    int shotlessFrames_ = 0;   // frames it fought the same enemy in view without a shot
    int coverWaitFrames_ = 0;  // frames it waited for an enemy in cover to show since the last fight
    int tapFrames_ = 0;
    int grenadeCooldown_ = 0;
    int wanderSign_ = 1;
    int kiteSign_ = 1;
    int wanderFrames_ = 0;
    int idleFrames_ = 0;
    int stuckFrames_ = 0;
    engine::Vector3 lastPosition_;
    engine::Ref<engine::GameObject> lockedOn_;  // the enemy it fights
    std::vector<engine::Vector3> places_;
    bool placesFound_ = false;
    bool wasDead_ = false;
    bool diedOnPurpose_ = false;
    int deaths_ = 0;
    std::string threat_;           // what could kill it next, for the line of its death
    std::string lastActivity_;     // the activity printed last
    std::string pendingActivity_;  // this frame's, and for how many frames in a row
    int pendingFrames_ = 0;
    void Activity(const std::string& what);
};

}  // namespace tavik
