#pragma once
// Animator controllers: state machines as data, loaded from JSON text assets
// (assets/Resources/PATH.json) with Resources::Load<AnimatorController>("PATH").
//
// {
//   "parameters": [
//     {"name": "Speed", "type": "float", "default": 0},
//     {"name": "Weapon", "type": "int", "default": 1},
//     {"name": "Grounded", "type": "bool", "default": true},
//     {"name": "Fire", "type": "trigger"}
//   ],
//   "layers": [{
//     "name": "Base Layer", "weight": 1, "defaultState": "Idle",   // default: the first state
//     "states": [{
//       "name": "Idle", "tag": "Ground", "length": 1.5, "speed": 1, "loop": true,
//       "events": [{"time": 0.5, "function": "Footstep", "int": 1}],   // time: normalized
//       "pose": {"Hips/Spine": {"position": [0, 1, 0], "rotation": [0, 90, 0]}},
//       "motion": "Animations/Boss/WalkL"   // a clip file (AnimationClip.h) whose curves it plays
//     }],
//     "transitions": [{
//       "from": "Idle",                      // a state name, or "any" / "Any State"
//       "to": "Run",
//       "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}],
//       "hasExitTime": false, "exitTime": 0.75,
//       "duration": 0.25,                    // seconds
//       "offset": 0,                         // normalized start time in the destination
//       "canTransitionToSelf": false         // any-state transitions only
//     }]
//   }]
// }
//
// Condition modes: "If" / "IfNot" (bool, trigger), "Greater" / "Less" (float, int),
// "Equals" / "NotEqual" (int). States: length in seconds (default 1), speed (default 1),
// loop (default false), tag (IsTag). Every name must resolve; a controller with an unknown state or
// parameter, a wrong mode for a parameter's type or a transition with neither condition nor exit
// time is refused as a whole (a log line names the problem).
//
// Bones ("pose"): local position and/or rotation (3 Euler degrees or x, y, z, w) of child
// transforms by path below the animator's object, written by the animator each frame while the
// state plays, blended over transitions (see Animator.h).
//
// Motions: while a state plays, its clip's curves are sampled at the state's time in seconds
// (normalized time x length; looping states wrap at their length, others hold the end) and
// written over the bones' poses, blended over transitions and by the layer's weight.
//
// Names hash with Animator::StringToHash (FNV-1a, 32 bit); the full path of a state is
// "LayerName.StateName".
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationEvent.h"

namespace engine {

// FNV-1a 32-bit hash of a name, as an int (Animator::StringToHash).
int AnimatorHash(std::string_view name);

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1;  // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct BonePose {
    std::string path;
    std::optional<Vector3> position;
    std::optional<Quaternion> rotation;
};

struct AnimatorStateDef {
    std::string name;
    std::string tag;
    int shortNameHash = 0;
    int fullPathHash = 0;
    int tagHash = 0;
    float length = 1;
    float speed = 1;
    bool loop = false;
    std::vector<AnimationEventDef> events;  // sorted by time
    std::vector<BonePose> pose;
    std::string motion;             // the clip file of its curves, if any
    Ref<AnimationClip> motionClip;  // loaded with the controller
};

struct AnimatorTransitionDef {
    int from = -1;  // state index; -1: any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;  // seconds
    float offset = 0;
    bool canTransitionToSelf = false;
};

struct AnimatorLayerDef {
    std::string name;
    float weight = 1;
    int defaultState = 0;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransitionDef> anyState;                // in file order
    std::vector<std::vector<AnimatorTransitionDef>> fromState;  // per state, in file order

    int FindState(std::string_view nameOrPath) const;
    int FindStateByHash(int hash) const;
};

class AnimatorController final : public Object {
public:
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorLayerDef> layers;

    // None (with a log line naming `source`) for text that is not a valid controller.
    static std::unique_ptr<AnimatorController> Parse(std::string_view jsonText, std::string_view source);
    int FindParameter(int hash) const;
};

}  // namespace engine
