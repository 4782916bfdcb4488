#pragma once
// The legacy clip player: named clips with a length, speed, wrap mode, events at times in seconds
// and keyed curves, played by name. The player keeps the time, weight and playing state of each
// clip, fires its events and, each step, writes the curves of the playing clips sampled at their
// times and blended by their weights (AnimationClip.h: CurveMixer).
//
// Scene fields: "clip" (the default clip), "playAutomatically" (plays it at Start), "wrapMode"
// (for clips whose own is Default), "clips": [{"name": "Reload", "length": 1.2, "speed": 1,
//   "wrapMode": 1, "events": [{"time": 0.4, "function": "OnMagOut", "int": 1}]},
//   {"name": "Circle", "file": "Animations/Helicopter/Circle"}]
// A clip with a "file" takes its curves from that clip file (AnimationClip.h), and its length, wrap
// mode and events too where the entry does not give them.
// Wrap modes: 0 Default (the component's; Once when both are Default), 1 Once (stops and rewinds at
// the end), 2 Loop, 4 PingPong, 8 ClampForever (holds the end, still playing).
// Events fire once per pass over their time; a step that skips a time still fires it.
// Steps after Update and before LateUpdate with the scaled frame time (AnimationSystem.h).
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationEvent.h"

namespace engine {

enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

struct AnimationClipDef {
    std::string name;
    float length = 1;
    float speed = 1;
    int wrapMode = 0;
    std::vector<AnimationEventDef> events;
    std::string file{};  // the clip file of its curves, if any (may be left out of an initializer)
};
void to_json(nlohmann::json& j, const AnimationClipDef& c);
void from_json(const nlohmann::json& j, AnimationClipDef& c);
// The "clips" field as one record (a plain vector of records does not register as a field).
struct AnimationClipList {
    std::vector<AnimationClipDef> items;
};
void to_json(nlohmann::json& j, const AnimationClipList& c);
void from_json(const nlohmann::json& j, AnimationClipList& c);

class AnimationState {
public:
    std::string name;
    float length = 1;
    float speed = 1;
    float time = 0;  // seconds since the clip started (keeps growing in Loop / PingPong)
    float weight = 0;
    bool enabled = false;  // playing
    WrapMode wrapMode = WrapMode::Default;
    std::vector<AnimationEventDef> events;  // sorted by time

    float normalizedTime() const { return length > 0 ? time / length : 0; }
    void SetNormalizedTime(float t) { time = t * length; }

private:
    friend class Animation;
    Ref<AnimationClip> curves_;  // the clip file's curves
    float targetWeight_ = 1;
    float fadeRate_ = 0;  // weight per second toward targetWeight_; 0: no fade
    bool stopWhenFaded_ = false;
};

class Animation : public Behaviour {
public:
    std::string clip;
    bool playAutomatically = true;
    int wrapMode = 0;
    std::vector<AnimationClipDef> clips;

    // Plays the clip (the default clip without a name), stopping every other. A clip already
    // playing keeps its time. False (with a log line) for an unknown clip.
    bool Play();
    bool Play(const std::string& name);
    // Fades the clip in and every other playing clip out over `fadeLength` seconds.
    bool CrossFade(const std::string& name, float fadeLength = 0.3f);
    void Stop();
    void Stop(const std::string& name);
    void Rewind(const std::string& name);
    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;
    // The state of a clip, or null.
    AnimationState* operator[](std::string_view name) { return GetState(name); }
    AnimationState* GetState(std::string_view name);
    void AddClip(const AnimationClipDef& def);
    void RemoveClip(std::string_view name);
    int GetClipCount() const;

    void Step(float dt);
    AnimationClipList clipList() const { return {clips}; }
    void SetClipList(const AnimationClipList& l);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Sync();
    WrapMode EffectiveWrap(const AnimationState& s) const;
    void StopState(AnimationState& s);

    std::vector<AnimationState> states_;
};

}  // namespace engine
