#pragma once
// Clip files: keyed curves of an animation clip, loaded from assets/Resources/PATH.json with
// Resources::Load<AnimationClip>("PATH") (cached per World).
//
// {"length": 12, "wrapMode": 2,
//  "events": [{"time": 3, "function": "Fire"}],                  // as in Animation.h (seconds)
//  "curves": [
//    {"path": "", "property": "localPosition.x", "keys": [[0, 0], [6, 10], [12, 0]]},
//    {"path": "Rotor", "property": "localEulerAngles.y", "keys": [[0, 0, 0, 90], [4, 360, 90, 0]]},
//    {"path": "Lamp", "property": "Light.intensity", "keys": [[0, 1], [1, 0]]}]}
//
// A curve animates one float of the object at `path` below the animated object ("" for the object
// itself): "localPosition.x|y|z", "localEulerAngles.x|y|z" (degrees) or "Class.field" (a float
// field a registered component class lets scenes set). A key is [time, value] (linear: its
// tangents follow the straight lines to its neighbours) or [time, value, inTangent, outTangent]
// (slopes in value per second). Between keys a curve is the cubic Hermite of the two keys' values
// and tangents; before the first and after the last key it holds their values (KeyCurve.h).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/KeyCurve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/anim/AnimationEvent.h"

namespace engine {

class Component;
class Transform;

struct CurveBinding {
    enum class Kind { Position, Euler, Float };
    std::string path;
    Kind kind = Kind::Float;
    int axis = 0;           // Position and Euler: 0 x, 1 y, 2 z
    std::string className;  // Float: the component's class
    std::string field;      // Float: its field
    KeyCurve curve;
};

class AnimationClip final : public Object {
public:
    float length = 1;
    int wrapMode = 0;  // as in Animation.h
    std::vector<AnimationEventDef> events;
    std::vector<CurveBinding> curves;

    // None (with a log line naming `source`) for text that is not a valid clip.
    static std::unique_ptr<AnimationClip> Parse(std::string_view jsonText, std::string_view source);
};

// The time at which a clip is sampled after `time` seconds of play: Loop (2) wraps, PingPong (4)
// goes back and forth, every other mode holds the end.
float ClipSampleTime(float time, float length, int wrapMode);

// One frame's curve values on an object's tree: clips are added with their weights, then written.
// A value whose weights add up to 1 or more is their weighted mean; below 1 the rest of the weight
// keeps the value the property has.
class CurveMixer {
public:
    void Add(const AnimationClip& clip, float sampleTime, float weight);
    // Writes the values below `root` (bound by path, once per mixer) and clears them.
    void Apply(Transform* root);

private:
    struct Channel {
        const CurveBinding* binding = nullptr;
        float sum = 0;
        float weight = 0;
    };
    std::vector<Channel> channels_;
};

}  // namespace engine
