// The mission's small designer components in a scene: checkpoints, the win box, the slow-motion
// volume, the game-mode trigger and the object whose damage is the player's death. The volumes
// react to the player's controller only.
#include <gtest/gtest.h>

#include <map>

#include "engine/Layers.h"
#include "engine/Serialize.h"
#include "mission/TavikCheckPoint.h"
#include "mission/tests/core_support.h"

namespace game::testing {
namespace {

using engine::Time;

// Builds one object in the scene's json form. The inner braces rely on the json library's rule
// that a list made up of string-led pairs becomes an object and other lists become arrays.
// Component lists are therefore passed in through an explicit json::array, so that their shape
// does not depend on that guess.
json Box(const std::string& name, const json& at, const json& components) {
    return {{"name", name}, {"position", at}, {"components", components}};
}

// A trigger volume with the component, 2 m wide.
json Volume(const std::string& name, const json& at, const std::string& type,
            const json& fields = json::object()) {
    // The collider comes first and is a trigger, so a body passes through it and is reported
    // instead of being stopped. Positions 10 or 20 m away, as the tests use them, are well outside
    // a volume of this size.
    return Box(name, at,
               json::array({{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {2, 2, 2}}}}},
                            {{"type", type}, {"fields", fields}}}));
}

// A moving object that is not the player (an enemy, a bullet).
json Stranger(const json& at) {
    // Kinematic and without gravity, it stays where MoveTo puts it. It has a body and a collider
    // as a real visitor would, so a volume that ignores it does so because of who it is.
    return Box(
        "Stranger", at,
        json::array({{{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}, {"useGravity", false}}}},
                     {{"type", "BoxCollider"}}}));
}

class Boxes : public MissionTest {
protected:
    // Teleports the object, then runs a tenth of a second so that the physics can notice the new
    // overlap before the caller checks it. The name must exist in the loaded scene, since the
    // result of Find is used unchecked.
    void MoveTo(const char* object, engine::Vector3 at) {
        engine::GameObject::Find(object)->transform()->SetPosition(at);
        RunReal(0.1);
    }
};

// The stranger goes first because a win is never taken back here: after the player's entry
// WinAlready would be true whoever came next, and the check on the stranger would prove nothing.
TEST_F(Boxes, TheWinBoxWinsOnThePlayersEntryOnly) {
    Load("Mission",
         MissionScene({}, json::array({Volume("Win", {0, 0, 0}, "WinBox"), Stranger({0, 0, 20})})));
    MoveTo("Stranger", {0, 0, 0});
    EXPECT_FALSE(gm()->WinAlready());
    MoveTo("Player", {0, 0, 0});
    EXPECT_TRUE(gm()->WinAlready());
    EXPECT_EQ(popups->log.Count("PopupMissionVictory_Create"), 1);

    // Out and in again (time running as under a popup): no second win.
    Time::SetTimeScale(1);
    // The player has to leave before a new entry can be reported. The count of 1 below then shows
    // that the second entry was ignored, not that it did not happen.
    MoveTo("Player", {0, 0, -20});
    MoveTo("Player", {0, 0, 0});
    EXPECT_EQ(popups->log.Count("PopupMissionVictory_Create"), 1);
}

TEST_F(Boxes, TheLatestCheckpointEnteredIsTheRevivePoint) {
    // A bare object without components is enough as a revive pose. It must be in the scene's list
    // under this name, because the second checkpoint refers to it by name.
    json reborn = {{"name", "CustomReborn"}, {"position", {9, 0, 9}}};
    Load("Mission", MissionScene({}, json::array({Volume("First", {0, 0, 0}, "TavikCheckPoint"),
                                                  Volume("Second", {10, 0, 0}, "TavikCheckPoint",
                                                         {{"RebornPostion", {{"ref", "CustomReborn"}}}}),
                                                  reborn, Stranger({20, 0, 20})})));
    auto* first = engine::GameObject::Find("First")->GetComponent<TavikCheckPoint>();
    // The scene's json gives the volume no layer, so this one was set by the component itself.
    EXPECT_EQ(first->gameObject()->layer(), engine::LayerMask::NameToLayer("TransparentFX"));
    MoveTo("Stranger", {0, 0, 0});
    EXPECT_FALSE(gm()->mTavikCheckPoint) << "only the player counts";

    MoveTo("Player", {0, 0, 0});
    ASSERT_EQ(gm()->mTavikCheckPoint.get(), first);
    // The json left the field unset, so the checkpoint filled it with its own transform. Code that
    // reads the revive point can then use the field without a separate case for a missing pose.
    EXPECT_EQ(first->RebornPostion.get(), first->transform()) << "its own pose when none is set";
    MoveTo("Player", {10, 0, 0});
    auto* second = engine::GameObject::Find("Second")->GetComponent<TavikCheckPoint>();
    EXPECT_EQ(gm()->mTavikCheckPoint.get(), second);
    EXPECT_EQ(second->RebornPostion.get(), engine::GameObject::Find("CustomReborn")->transform());
    // TriggerOnce was not set in the json, and the result below shows that it is on by default:
    // First was used up by the entry at the start, so entering it again leaves Second in place.
    MoveTo("Player", {0, 0, -20});
    MoveTo("Player", {0, 0, 0});
    EXPECT_EQ(gm()->mTavikCheckPoint.get(), second) << "a spent checkpoint does not take it back";

    // A checkpoint that registers on every entry does.
    first->TriggerOnce = false;
    // The flag is consulted at the time of entry, so turning it off also brings back a checkpoint
    // that was already spent. Leaving and entering again is needed, as the player is still
    // standing inside First.
    MoveTo("Player", {0, 0, -20});
    MoveTo("Player", {0, 0, 0});
    EXPECT_EQ(gm()->mTavikCheckPoint.get(), first);
}

TEST_F(Boxes, SlowMotionVolumesActOnTheFirstEntryOnly) {
    Load("Mission", MissionScene({}, json::array({Volume("NoSlow", {0, 0, 0}, "SlowMotionTrigger"),
                                                  Volume("Slow", {10, 0, 0}, "SlowMotionTrigger",
                                                         {{"StartSlowMotion", true}})})));
    MoveTo("Player", {0, 0, 0});
    // The player is told the opposite of StartSlowMotion. NoSlow leaves it unset and forces slow
    // motion to stop (true); Slow sets it and lifts that stop (false).
    EXPECT_EQ(player()->log.Last("SetForceStopSlowMotion"), "SetForceStopSlowMotion(true)");
    MoveTo("Player", {10, 0, 0});
    EXPECT_EQ(player()->log.Last("SetForceStopSlowMotion"), "SetForceStopSlowMotion(false)");
    MoveTo("Player", {0, 0, -20});
    MoveTo("Player", {0, 0, 0});
    // Two volumes entered once give two calls. The third entry, back into NoSlow, adds none, so
    // the state set by Slow stays in force.
    EXPECT_EQ(player()->log.Count("SetForceStopSlowMotion"), 2);
}

// The target of the trigger's list.
class ModeListener : public engine::Behaviour {
public:
    int runs = 0;
    // Reached by its name from the trigger's event list, so the name registered below must match
    // the "Run" written in the scene's json.
    void Run() { ++runs; }
};
// Registration runs while the program's globals are initialised, before any test, so the scene
// loader can create the component from its type name. The constant exists to give that call a
// place to run.
const bool kModeListenerRegistered = engine::RegisterClass<ModeListener, engine::Behaviour>(
    "ModeListener", [](engine::ClassBuilder<ModeListener>& c) { c.Method("Run", &ModeListener::Run); });

// The first type and event describe the mission being played, the second pair what the trigger
// asks for, and runs is how often the listener must have been called.
struct ModeCase {
    const char* name;
    MISSION_TYPE missionType;
    WEEKLY_EVENT weekly;
    MISSION_TYPE triggerType;
    WEEKLY_EVENT triggerWeekly;
    int runs;
};
// googletest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of its raw bytes.
void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

// TestWithParam already brings in googletest's Test base, so the scene support is mixed in as
// MissionFixture instead of deriving from the MissionTest fixture.
class GameModeTriggerRuns : public ::testing::TestWithParam<ModeCase>, public MissionFixture {};

TEST_P(GameModeTriggerRuns, OnlyInItsMode) {
    const ModeCase& c = GetParam();
    // The trigger has no collider: nobody has to enter it, and loading the scene in the right mode
    // is enough to fire its event. Enum values go into the json as plain integers.
    json trigger =
        Box("Trigger", {0, 0, 0},
            json::array({{{"type", "GameModeTrigger"},
                          {"fields",
                           {{"MissionType", static_cast<int>(c.triggerType)},
                            {"WeeklyEventType", static_cast<int>(c.triggerWeekly)},
                            {"OnCorrectGameModeEvent",
                             json::array({{{"target", {{"ref", "Listener"}}}, {"method", "Run"}}})}}}}}));
    json listener = Box("Listener", {0, 0, 0}, json::array({{{"type", "ModeListener"}}}));
    // No start reply is prepared, so the manager keeps the type and event written here.
    Load("Mission", MissionScene({{"MissionType", static_cast<int>(c.missionType)},
                                  {"WeeklyEventType", static_cast<int>(c.weekly)}},
                                 json::array({trigger, listener})));
    RunReal(0.2);
    EXPECT_EQ(engine::GameObject::Find("Listener")->GetComponent<ModeListener>()->runs, c.runs);
}

// The event matters for weekly missions alone. SwarmedInStory has equal events but different types
// and gives 0; FarmInFarmAnyEvent has MELEE_ONLY against GRENADE_ONLY but the same FARM type and
// still gives 1.
INSTANTIATE_TEST_SUITE_P(
    Modes, GameModeTriggerRuns,
    ::testing::Values(ModeCase{"SwarmedInSwarmed", MISSION_TYPE::WEEKLY_EVENT, WEEKLY_EVENT::SWARMED,
                               MISSION_TYPE::WEEKLY_EVENT, WEEKLY_EVENT::SWARMED, 1},
                      ModeCase{"SwarmedInGrenadeOnly", MISSION_TYPE::WEEKLY_EVENT, WEEKLY_EVENT::GRENADE_ONLY,
                               MISSION_TYPE::WEEKLY_EVENT, WEEKLY_EVENT::SWARMED, 0},
                      ModeCase{"SwarmedInStory", MISSION_TYPE::STORY, WEEKLY_EVENT::SWARMED,
                               MISSION_TYPE::WEEKLY_EVENT, WEEKLY_EVENT::SWARMED, 0},
                      ModeCase{"FarmInFarmAnyEvent", MISSION_TYPE::FARM, WEEKLY_EVENT::MELEE_ONLY,
                               MISSION_TYPE::FARM, WEEKLY_EVENT::GRENADE_ONLY, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Boxes, DamageToAHostageIsThePlayersDeath) {
    Load(
        "Mission",
        MissionScene({}, json::array({Box("Hostage", {3, 0, 3}, json::array({{{"type", "BasicConTin"}}}))})));
    // A recognisable score: the 70 must come back as the first argument of the lose popup, which
    // shows that the popup was given the run's points.
    gm()->SetBattlePoint(70);
    BulletInfo bullet;
    // A message without a receiver is not reported with this option, so a component that stopped
    // listening would show up in the two checks below and not here. The bullet lives on the stack
    // and has to outlast the call.
    engine::GameObject::Find("Hostage")->SendMessage(names::kMsgDamage, &bullet,
                                                     engine::SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(popups->log.Last("PopupMissionLose_Create"), "PopupMissionLose_Create(70, true)");
    EXPECT_TRUE(player()->deadAlready);
}

}  // namespace
}  // namespace game::testing
