#pragma once
// Runs an AnimatorController (AnimatorController.h) on an object.
//
// Each frame, after every Update and before LateUpdate (AnimationSystem.h), each layer:
//   1. advances its state's normalized time by dt * animator speed * state speed / length (also
//      the destination's during a transition); normalized time keeps growing past 1 in states
//      that do not loop;
//   2. fires the events passed: a point of a looping state once per pass over it (a step that
//      skips over a point still fires it), of other states once;
//   3. ends a finished transition (OnStateExit of the state left), or else takes the first
//      transition that applies: any-state transitions first, then those of the current state,
//      in file order. A transition applies when all its conditions hold and, with an exit time,
//      when the time passed exitTime in this step (looping states with exitTime < 1: in any
//      pass) or is past it (other states). The triggers of a transition taken are reset, so a
//      trigger is used by one transition only. A transition in progress is not interrupted by
//      other transitions. Duration 0 switches at once.
// Then bones are posed (see AnimatorController.h: "pose"), each layer over the one below by its
// weight. LateUpdate code can override them; they are written again the next frame.
// Method calls from events and the state hooks run after the layer's step, in order.
//
// Play / CrossFade act at once (state info reads the new state right away); Play with the default
// normalizedTime keeps the time of a state already playing, else starts at 0. A CrossFade started
// during a transition first completes the transition in progress.
// updateMode: 0 normal (scaled time), 1 with the fixed step, 2 unscaled time. cullingMode and
// applyRootMotion are kept for the game (nothing is rendered; a state's motion writes its curves
// to the transforms it names, the animator's own object included).
// Disabling the animator pauses it; its state stays.
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

class Animator;
class Transform;

struct AnimatorStateInfo {
    std::string name;  // "" when there is no state (GetNextAnimatorStateInfo outside a transition)
    int nameHash = 0;  // the full path hash
    int fullPathHash = 0;
    int shortNameHash = 0;
    int tagHash = 0;
    float normalizedTime = 0;
    float length = 0;  // seconds
    float speed = 1;
    float speedMultiplier = 1;
    bool loop = false;
    std::string layerName;

    // True for the short name or the full path "Layer.State".
    bool IsName(std::string_view n) const;
    bool IsTag(std::string_view tag) const;
};

struct AnimatorTransitionInfo {
    float normalizedTime = 0;  // 0..1 progress of the transition
    float duration = 0;        // seconds
    bool anyState = false;
};

// Implemented by behaviours on the animator's object that want to hear of state changes:
// enter when a transition into the state starts (or Play switches to it), exit when the
// transition out of it ends.
class AnimatorStateListener {
public:
    virtual ~AnimatorStateListener() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
};

class Animator : public Behaviour {
public:
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    // Designer fields.
    std::string controller;  // resource path of the controller
    float speed = 1;
    bool applyRootMotion = false;
    int cullingMode = 0;
    int updateMode = 0;

    static int StringToHash(std::string_view name) { return AnimatorHash(name); }

    // Runtime controller swap: parameters go back to their defaults, layers to their default
    // states. An empty path removes the controller. False (no change) when the path does not load.
    bool SetController(const std::string& path);
    const AnimatorController* runtimeAnimatorController() const { return ctrl_.get(); }
    bool hasController() const { return static_cast<bool>(ctrl_); }

    // Parameters. Unknown names or wrong types: a warning (once per name) and no change / 0.
    void SetFloat(std::string_view name, float v) { SetFloat(StringToHash(name), v); }
    void SetFloat(int hash, float v);
    // Moves toward v with a critically damped spring of time dampTime.
    void SetFloat(std::string_view name, float v, float dampTime, float deltaTime) {
        SetFloat(StringToHash(name), v, dampTime, deltaTime);
    }
    void SetFloat(int hash, float v, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int hash) const;
    void SetInteger(std::string_view name, int v) { SetInteger(StringToHash(name), v); }
    void SetInteger(int hash, int v);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int hash) const;
    void SetBool(std::string_view name, bool v) { SetBool(StringToHash(name), v); }
    void SetBool(int hash, bool v);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int hash) const;
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    bool HasParameter(std::string_view name) const { return HasParameter(StringToHash(name)); }
    bool HasParameter(int hash) const;
    int parameterCount() const;

    // States. layer -1: the first layer that has the state. Unknown states: a warning, no change.
    void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);
    // normalizedDuration is a fraction of the current state's length.
    void CrossFade(std::string_view state, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = 0);
    void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1,
                              float fixedTimeOffset = 0);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;
    bool IsInTransition(int layer) const;

    int layerCount() const;
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float w);

    // Advances by dt seconds of the animator's clock (before `speed`); AnimationSystem calls it.
    void Step(float dt);
    // Writes the bone poses of the current states.
    void ApplyPose();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct StatePlay {
        int state = -1;
        double time = 0;  // normalized
    };
    struct LayerRun {
        StatePlay current;
        StatePlay next;
        bool inTransition = false;
        bool anyState = false;
        float elapsed = 0;
        float duration = 0;
        float weight = 1;
        // Bone values when the transition started (blended from toward the destination's pose).
        std::vector<std::pair<Vector3, Quaternion>> fromPose;
    };
    struct ParamValue {
        float f = 0;
        int i = 0;
        bool b = false;
        float damp = 0;  // SetFloat damping velocity
    };
    enum class Hook { Enter, Exit };
    struct Pending {
        enum Kind { Event, StateHook } kind;
        int layer = 0;
        AnimationEventDef event;
        Hook hook = Hook::Enter;
        AnimatorStateInfo info;
    };

    bool EnsureController();
    void Reset();
    const AnimatorControllerParameter* Param(int hash, AnimatorControllerParameterType type,
                                             int* index) const;
    void Warn(int hash, const char* what) const;
    AnimatorStateInfo Info(int layer, const StatePlay& p) const;
    void StepLayer(int li, float dt);
    bool Applies(const AnimatorTransitionDef& t, int li, double prev, double now) const;
    void StartTransition(int li, int to, float seconds, float offset, bool anyState);
    void SwitchNow(int li, int to, double time);
    void Notify(int li, const StatePlay& p, Hook hook);
    void RunPending();
    void SnapshotPose(int li, int state);
    // Writes the curves of the layer's states (the next one's at `k` of a transition).
    void ApplyMotions(int li, float k);
    Transform* Bone(const std::string& path);
    int ResolveLayer(int stateHash, int layer, int* state) const;

    Ref<AnimatorController> ctrl_;
    std::string loadedPath_;
    std::vector<ParamValue> params_;
    std::vector<LayerRun> layers_;
    std::vector<Pending> pending_;
    bool running_ = false;
    bool enteredDefaults_ = false;
    mutable std::vector<int> warned_;
    std::vector<std::pair<std::string, Ref<Transform>>> bones_;
};

}  // namespace engine
