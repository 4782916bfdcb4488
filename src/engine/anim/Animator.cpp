/*
 * Plays a controller asset: it keeps the parameter values and, per layer, the current state, a
 * possible next state and the progress between them. params_ and layers_ are indexed exactly as
 * the controller's own lists, so Reset rebuilds them together when the controller changes. Step
 * moves one layer at a time; StepLayer only queues events and state hooks, and RunPending then
 * calls them, because game code called from there can switch states, swap the controller or
 * destroy the animator. Play and the CrossFade methods share the same switching code and drain the
 * queue themselves unless a Step is under way.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/World.h"
#include "engine/anim/AnimationSystem.h"

namespace engine {

TAVIK_REGISTER(Animator, Behaviour) {
    c.Field("controller", &Animator::controller);
    c.Field("speed", &Animator::speed);
    c.Field("applyRootMotion", &Animator::applyRootMotion);
    c.Field("cullingMode", &Animator::cullingMode);
    c.Field("updateMode", &Animator::updateMode);
    c.Method("SetTrigger", static_cast<void (Animator::*)(std::string_view)>(&Animator::SetTrigger));
    c.Method("ResetTrigger", static_cast<void (Animator::*)(std::string_view)>(&Animator::ResetTrigger));
}

using PT = AnimatorControllerParameterType;

bool AnimatorStateInfo::IsName(std::string_view n) const {
    if (name.empty()) return false;
    if (n == name) return true;
    // Comparing sizes first keeps the index and substr inside the string: layer "Base" and state
    // "Run" need 4 + 1 + 3 = 8 characters.
    return n.size() == layerName.size() + 1 + name.size() && n.substr(0, layerName.size()) == layerName &&
           n[layerName.size()] == '.' && n.substr(layerName.size() + 1) == name;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const {
    return !name.empty() && AnimatorHash(tag) == tagHash;
}

// ---------------------------------------------------------------- controller

bool Animator::SetController(const std::string& path) {
    if (path.empty()) {
        ctrl_ = nullptr;
        controller.clear();
        loadedPath_.clear();
        Reset();
        return true;
    }
    auto* c = Resources::Load<AnimatorController>(path);
    if (!c) {
        Log::Warn("Animator '{}': no controller '{}'", name(), path);
        if (path == controller) loadedPath_ = path;  // a bad designer path: do not retry every frame
        return false;
    }
    ctrl_ = c;
    controller = path;
    loadedPath_ = path;
    Reset();
    return true;
}

// The designer field can be written directly at run time; a difference from loadedPath_ is how
// that is noticed.
bool Animator::EnsureController() {
    if (controller != loadedPath_) SetController(controller);
    if (!ctrl_ && !layers_.empty()) Reset();  // the controller asset was unloaded
    return static_cast<bool>(ctrl_);
}

void Animator::Reset() {
    // bones_ is kept, as its paths are looked up from this transform and not from the controller.
    // Clearing enteredDefaults_ makes the next Step announce the default states; clearing warned_
    // lets a new controller's bad parameters be reported.
    params_.clear();
    layers_.clear();
    pending_.clear();
    warned_.clear();
    enteredDefaults_ = false;
    const AnimatorController* c = ctrl_.get();
    if (!c) return;
    for (const auto& p : c->parameters) {
        ParamValue v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        params_.push_back(v);
    }
    for (const auto& l : c->layers) {
        LayerRun r;
        r.current.state = l.defaultState;
        r.weight = l.weight;
        layers_.push_back(std::move(r));
    }
}

// ---------------------------------------------------------------- parameters

void Animator::Warn(int hash, const char* what) const {
    if (std::find(warned_.begin(), warned_.end(), hash) != warned_.end()) return;
    warned_.push_back(hash);
    Log::Warn("Animator '{}': {} (parameter hash {})", name(), what, hash);
}

// Loads the controller on demand, since getters may run before the first Step. `index` is written
// only on success: callers leave theirs uninitialized and have to test the result before using it.
const AnimatorControllerParameter* Animator::Param(int hash, PT type, int* index) const {
    const_cast<Animator*>(this)->EnsureController();
    const AnimatorController* c = ctrl_.get();
    int i = c ? c->FindParameter(hash) : -1;
    if (i < 0) {
        Warn(hash, "no such parameter");
        return nullptr;
    }
    const auto& p = c->parameters[i];
    // Bool and Trigger share ParamValue::b and may stand in for each other, so SetBool works on a
    // trigger. Int and Float have fields of their own and are not converted.
    const bool boolish =
        (type == PT::Bool || type == PT::Trigger) && (p.type == PT::Bool || p.type == PT::Trigger);
    if (p.type != type && !boolish) {
        Warn(hash, "parameter of another type");
        return nullptr;
    }
    *index = i;
    return &p;
}

void Animator::SetFloat(int hash, float v) {
    int i;
    if (Param(hash, PT::Float, &i)) {
        params_[i].f = v;
        params_[i].damp = 0;
    }
}

// Makes one step toward v per call, so it has to be called repeatedly to arrive; p.damp carries
// the velocity between calls. Setting the value undamped zeroes it, so that a later damped move
// starts from rest.
void Animator::SetFloat(int hash, float v, float dampTime, float deltaTime) {
    int i;
    if (!Param(hash, PT::Float, &i)) return;
    ParamValue& p = params_[i];
    if (dampTime <= 0) {
        p.f = v;
        p.damp = 0;
        return;
    }
    p.f = Mathf::SmoothDamp(p.f, v, p.damp, dampTime, Mathf::Infinity, deltaTime);
}

float Animator::GetFloat(int hash) const {
    int i;
    return Param(hash, PT::Float, &i) ? params_[i].f : 0.0f;
}

void Animator::SetInteger(int hash, int v) {
    int i;
    if (Param(hash, PT::Int, &i)) params_[i].i = v;
}

int Animator::GetInteger(int hash) const {
    int i;
    return Param(hash, PT::Int, &i) ? params_[i].i : 0;
}

void Animator::SetBool(int hash, bool v) {
    int i;
    if (Param(hash, PT::Bool, &i)) params_[i].b = v;
}

bool Animator::GetBool(int hash) const {
    int i;
    return Param(hash, PT::Bool, &i) ? params_[i].b : false;
}

// The flag stays set until a transition that tests it is taken or something clears it, so a
// trigger set while a layer is in transition can still be used once that has ended.
void Animator::SetTrigger(int hash) {
    int i;
    if (Param(hash, PT::Trigger, &i)) params_[i].b = true;
}

void Animator::ResetTrigger(int hash) {
    int i;
    if (Param(hash, PT::Trigger, &i)) params_[i].b = false;
}

bool Animator::HasParameter(int hash) const {
    const_cast<Animator*>(this)->EnsureController();
    return ctrl_ && ctrl_->FindParameter(hash) >= 0;
}

int Animator::parameterCount() const {
    const_cast<Animator*>(this)->EnsureController();
    return ctrl_ ? static_cast<int>(ctrl_->parameters.size()) : 0;
}

// ---------------------------------------------------------------- states

AnimatorStateInfo Animator::Info(int layer, const StatePlay& p) const {
    // Copies the names, so an info waiting in the queue stays right after the layer has moved on.
    // An index out of range, such as the state -1, gives the default info with an empty name.
    // normalizedTime is not wrapped: 2.25 in a looping state is a quarter into the third pass.
    AnimatorStateInfo info;
    const AnimatorController* c = ctrl_.get();
    if (!c || layer < 0 || layer >= static_cast<int>(c->layers.size())) return info;
    const auto& l = c->layers[layer];
    if (p.state < 0 || p.state >= static_cast<int>(l.states.size())) return info;
    const auto& s = l.states[p.state];
    info.name = s.name;
    info.layerName = l.name;
    info.nameHash = info.fullPathHash = s.fullPathHash;
    info.shortNameHash = s.shortNameHash;
    info.tagHash = s.tagHash;
    info.normalizedTime = static_cast<float>(p.time);
    info.length = s.length;
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    const_cast<Animator*>(this)->EnsureController();
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    return Info(layer, layers_[layer].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    const_cast<Animator*>(this)->EnsureController();
    if (layer < 0 || layer >= static_cast<int>(layers_.size()) || !layers_[layer].inTransition) return {};
    return Info(layer, layers_[layer].next);
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
    AnimatorTransitionInfo t;
    if (layer < 0 || layer >= static_cast<int>(layers_.size()) || !layers_[layer].inTransition) return t;
    const LayerRun& l = layers_[layer];
    t.duration = l.duration;
    t.normalizedTime = l.duration > 0 ? std::clamp(l.elapsed / l.duration, 0.0f, 1.0f) : 1.0f;
    t.anyState = l.anyState;
    return t;
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < static_cast<int>(layers_.size()) && layers_[layer].inTransition;
}

int Animator::layerCount() const {
    const_cast<Animator*>(this)->EnsureController();
    return static_cast<int>(layers_.size());
}

std::string Animator::GetLayerName(int layer) const {
    if (!ctrl_ || layer < 0 || layer >= static_cast<int>(ctrl_->layers.size())) return {};
    return ctrl_->layers[layer].name;
}

int Animator::GetLayerIndex(std::string_view n) const {
    if (!ctrl_) return -1;
    for (size_t i = 0; i < ctrl_->layers.size(); ++i)
        if (ctrl_->layers[i].name == n) return static_cast<int>(i);
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < static_cast<int>(layers_.size()) ? layers_[layer].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float w) {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
        Log::Warn("Animator '{}': no layer {}", name(), layer);
        return;
    }
    layers_[layer].weight = Mathf::Clamp01(w);
}

// Returns the layer and writes the state's index, or returns -1. A negative layer searches from
// layer 0 up, so a hash found in two layers means the lower one.
int Animator::ResolveLayer(int stateHash, int layer, int* state) const {
    const AnimatorController* c = ctrl_.get();
    if (!c) return -1;
    if (layer >= 0) {
        if (layer >= static_cast<int>(c->layers.size())) return -1;
        *state = c->layers[layer].FindStateByHash(stateHash);
        return *state >= 0 ? layer : -1;
    }
    for (size_t i = 0; i < c->layers.size(); ++i) {
        *state = c->layers[i].FindStateByHash(stateHash);
        if (*state >= 0) return static_cast<int>(i);
    }
    return -1;
}

// The info is taken at the time of the call, so an Exit has to be queued before l.current is
// overwritten.
void Animator::Notify(int li, const StatePlay& p, Hook hook) {
    Pending e;
    e.kind = Pending::StateHook;
    e.layer = li;
    e.hook = hook;
    e.info = Info(li, p);
    pending_.push_back(std::move(e));
}

// Replaces the current state without blending. A running transition is completed first: going to C
// during A to B queues Exit A, Exit B, Enter C. Enter B was queued when that transition began, so
// B's hooks stay paired.
void Animator::SwitchNow(int li, int to, double time) {
    LayerRun& l = layers_[li];
    if (l.inTransition) {
        Notify(li, l.current, Hook::Exit);
        l.current = l.next;
        l.inTransition = false;
    }
    Notify(li, l.current, Hook::Exit);
    l.current = {to, time};
    l.next = {};
    Notify(li, l.current, Hook::Enter);
}

void Animator::StartTransition(int li, int to, float seconds, float offset, bool anyState) {
    if (seconds <= 0) {
        SwitchNow(li, to, offset);
        return;
    }
    LayerRun& l = layers_[li];
    // During A to B, a transition to C exits A and makes B the current state at the time it had
    // reached. B's own Exit follows when the blend to C ends.
    if (l.inTransition) {
        Notify(li, l.current, Hook::Exit);
        l.current = l.next;
    }
    l.next = {to, offset};
    l.inTransition = true;
    l.anyState = anyState;
    l.elapsed = 0;
    l.duration = seconds;
    // The blend starts from where the bones are now, not from the old state's pose, so cutting
    // into a running transition does not make them jump.
    SnapshotPose(li, to);
    Notify(li, l.next, Hook::Enter);
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    Play(StringToHash(state), layer, normalizedTime);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    EnsureController();
    int state = -1;
    int li = ResolveLayer(stateHash, layer, &state);
    if (li < 0) {
        Log::Warn("Animator '{}': Play: no state with hash {} in layer {}", name(), stateHash, layer);
        return;
    }
    LayerRun& l = layers_[li];
    // kKeepTime is minus infinity, so it cannot be mistaken for a finite start time. It leaves a
    // state that is already playing alone if no transition is running; otherwise the state starts
    // at 0.
    if (normalizedTime == kKeepTime) {
        if (l.current.state == state && !l.inTransition) return;
        normalizedTime = 0;
    }
    SwitchNow(li, state, normalizedTime);
    // During a Step the hooks stay queued for Step's own RunPending, which takes them in order;
    // outside one they would wait until the next Step.
    if (!running_) RunPending();
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer,
                         float normalizedTimeOffset) {
    EnsureController();
    int s = -1;
    int li = ResolveLayer(StringToHash(state), layer, &s);
    if (li < 0) {
        Log::Warn("Animator '{}': CrossFade: no state '{}'", name(), state);
        return;
    }
    // Read before StartTransition, which may replace the current state. A duration of 0.25 in a
    // state of 2 seconds blends for 0.5 seconds.
    const auto& cur = ctrl_->layers[li].states[layers_[li].current.state];
    StartTransition(li, s, std::max(0.0f, normalizedDuration) * cur.length, normalizedTimeOffset, false);
    if (!running_) RunPending();
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer, float fixedTimeOffset) {
    EnsureController();
    int s = -1;
    int li = ResolveLayer(StringToHash(state), layer, &s);
    if (li < 0) {
        Log::Warn("Animator '{}': CrossFadeInFixedTime: no state '{}'", name(), state);
        return;
    }
    const auto& dest = ctrl_->layers[li].states[s];
    StartTransition(li, s, std::max(0.0f, seconds), fixedTimeOffset / dest.length, false);
    if (!running_) RunPending();
}

// ---------------------------------------------------------------- stepping

bool Animator::Applies(const AnimatorTransitionDef& t, int li, double prev, double now) const {
    for (const auto& c : t.conditions) {
        const ParamValue& v = params_[c.parameter];
        const PT type = ctrl_->parameters[c.parameter].type;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = type == PT::Int ? v.i > c.threshold : v.f > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = type == PT::Int ? v.i < c.threshold : v.f < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = v.i == static_cast<int>(c.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v.i != static_cast<int>(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    if (t.hasExitTime) {
        const auto& s = ctrl_->layers[li].states[layers_[li].current.state];
        const double e = t.exitTime;
        // True only in a step where the time passes exitTime. With 0.75, going from 1.7 to 1.8
        // compares floor(1.05) = 1 with floor(0.95) = 0 and holds; from 1.8 to 1.9 compares 1 with
        // 1 and fails until 2.75. The conditions must hold in that same step.
        if (s.loop && e < 1.0) return std::floor(now - e) > std::floor(prev - e);
        // Stays true once passed, so the conditions may be met later.
        return now >= e;
    }
    return true;
}

void Animator::StepLayer(int li, float dt) {
    const AnimatorLayerDef& def = ctrl_->layers[li];
    LayerRun& l = layers_[li];
    auto advance = [&](StatePlay& p) {
        const auto& s = def.states[p.state];
        const double before = p.time;
        p.time += static_cast<double>(dt) * s.speed / s.length;
        // A negative speed runs the time backward, while ForEachCrossing needs from <= to. The end
        // is left out, so a point on the border of two steps does not fire in both.
        const double lo = std::min(before, p.time), hi = std::max(before, p.time);
        anim_detail::ForEachCrossing(s.events, lo, hi, 1.0,
                                     s.loop ? anim_detail::Passes::Loop : anim_detail::Passes::Once, false,
                                     [&](size_t i) {
                                         Pending e;
                                         e.kind = Pending::Event;
                                         e.layer = li;
                                         e.event = s.events[i];
                                         pending_.push_back(std::move(e));
                                     });
        return before;
    };
    const double prev = advance(l.current);
    const double now = l.current.time;
    if (l.inTransition) {
        advance(l.next);
        l.elapsed += dt;
        if (l.elapsed >= l.duration) {
            // Queued before l.current changes, so listeners get the old state and its last time.
            // The return below means that the step that ends a transition does not start another.
            Notify(li, l.current, Hook::Exit);
            l.current = l.next;
            l.next = {};
            l.inTransition = false;
        }
        return;
    }
    auto take = [&](const AnimatorTransitionDef& t, bool any) {
        // Only the triggers this transition tests are cleared. Layers stepped later in the same
        // Step already see them cleared.
        for (const auto& c : t.conditions)
            if (ctrl_->parameters[c.parameter].type == PT::Trigger) params_[c.parameter].b = false;
        StartTransition(li, t.to, t.duration, t.offset, any);
    };
    for (const auto& t : def.anyState) {
        // Without this, an any-state transition whose conditions stay true would keep restarting
        // its own state.
        if (t.to == l.current.state && !t.canTransitionToSelf) continue;
        if (Applies(t, li, prev, now)) {
            take(t, true);
            return;
        }
    }
    for (const auto& t : def.fromState[l.current.state]) {
        if (Applies(t, li, prev, now)) {
            take(t, false);
            return;
        }
    }
}

void Animator::Step(float dt) {
    if (!EnsureController()) return;
    running_ = true;
    // No transition leads into the default states at the start, so their Enter hooks are queued
    // here, for all layers, ahead of anything from the first layer's step.
    if (!enteredDefaults_) {
        enteredDefaults_ = true;
        for (int li = 0; li < static_cast<int>(layers_.size()); ++li)
            Notify(li, layers_[li].current, Hook::Enter);
    }
    const float scaled = dt * speed;
    Ref<Animator> alive(this);
    // The animator, the controller and the layer count are tested again for each layer, since code
    // called by RunPending can destroy or change them.
    for (int li = 0; li < static_cast<int>(layers_.size()) && alive && ctrl_; ++li) {
        StepLayer(li, scaled);
        RunPending();
    }
    if (!alive) return;
    running_ = false;
    ApplyPose();
}

void Animator::RunPending() {
    Ref<Animator> alive(this);
    // Hooks may queue more work, which this same loop takes up. The limit of 1000 entries stops
    // two states whose hooks keep switching to each other.
    for (int guard = 0; !pending_.empty() && alive && guard < 1000; ++guard) {
        // Taken out before the call, because the called code can append to pending_ or clear it.
        Pending p = std::move(pending_.front());
        pending_.erase(pending_.begin());
        GameObject* go = gameObject();
        if (p.kind == Pending::Event) {
            p.event.Fire(go);
            continue;
        }
        const auto& comps = go->components();
        for (size_t i = 0; i < comps.size() && alive; ++i) {
            auto* listener = dynamic_cast<AnimatorStateListener*>(comps[i].get());
            auto* b = dynamic_cast<Behaviour*>(comps[i].get());
            if (!listener || (b && !b->isActiveAndEnabled()) || comps[i]->destroyPending()) continue;
            if (p.hook == Hook::Enter) {
                listener->OnStateEnter(*this, p.info, p.layer);
            } else {
                listener->OnStateExit(*this, p.info, p.layer);
            }
        }
    }
    if (alive && !pending_.empty()) {
        Log::Warn("Animator '{}': state hooks keep changing state; the rest were dropped", name());
        pending_.clear();
    }
}

// ---------------------------------------------------------------- bones

Transform* Animator::Bone(const std::string& path) {
    // The cache also keeps paths that were not found. An empty entry is looked up again on each
    // call, so a bone that appears later is picked up. The result can be null.
    for (auto& [p, t] : bones_)
        if (p == path) {
            if (!t) t = transform()->Find(path);
            return t.get();
        }
    Transform* t = transform()->Find(path);
    if (!t) Log::Debug("Animator '{}': no bone '{}'", name(), path);
    bones_.emplace_back(path, t);
    return t;
}

void Animator::SnapshotPose(int li, int state) {
    LayerRun& l = layers_[li];
    // fromPose runs parallel to the destination's pose, so a missing bone still gets an entry;
    // skipping it would shift the ones after it.
    l.fromPose.clear();
    for (const auto& b : ctrl_->layers[li].states[state].pose) {
        Transform* t = Bone(b.path);
        l.fromPose.emplace_back(t ? t->localPosition() : Vector3::zero,
                                t ? t->localRotation() : Quaternion::identity);
    }
}

void Animator::ApplyPose() {
    if (!ctrl_) return;
    for (int li = 0; li < static_cast<int>(layers_.size()); ++li) {
        const LayerRun& l = layers_[li];
        const float w = l.weight;
        if (w <= 0) continue;
        const auto& def = ctrl_->layers[li];
        auto put = [&](Transform* t, const std::optional<Vector3>& pos,
                       const std::optional<Quaternion>& rot) {
            if (!t) return;
            // A partial weight blends from what is on the transform at this point, which is why
            // lower layers go first: with 0 there and a pose of 4, weight 0.25 writes 1.
            if (pos) t->SetLocalPosition(w >= 1 ? *pos : Vector3::Lerp(t->localPosition(), *pos, w));
            if (rot) t->SetLocalRotation(w >= 1 ? *rot : Quaternion::Slerp(t->localRotation(), *rot, w));
        };
        const auto& cur = def.states[l.current.state].pose;
        const std::vector<BonePose>* next = l.inTransition ? &def.states[l.next.state].pose : nullptr;
        // Bones that both poses name are left to the blend below; writing the old pose here would,
        // at partial weight, pull them toward it first.
        for (const auto& b : cur) {
            if (next &&
                std::any_of(next->begin(), next->end(), [&](const BonePose& n) { return n.path == b.path; }))
                continue;
            put(Bone(b.path), b.position, b.rotation);
        }
        const float k =
            next && l.duration > 0 ? std::clamp(l.elapsed / l.duration, 0.0f, 1.0f) : (next ? 1.0f : 0.0f);
        ApplyMotions(li, k);
        if (!next) continue;
        for (size_t i = 0; i < next->size(); ++i) {
            const BonePose& b = (*next)[i];
            const auto& from = i < l.fromPose.size()
                                   ? l.fromPose[i]
                                   : std::pair<Vector3, Quaternion>{Vector3::zero, Quaternion::identity};
            std::optional<Vector3> pos;
            std::optional<Quaternion> rot;
            // Two blends follow each other: from the snapshot to the target by k, then in put from
            // the transform's value by the layer weight. From 0 to 10 at k = 0.3 gives 3, which
            // put then weighs.
            if (b.position) pos = Vector3::Lerp(from.first, *b.position, k);
            if (b.rotation) rot = Quaternion::Slerp(from.second, *b.rotation, k);
            put(Bone(b.path), pos, rot);
        }
    }
}

void Animator::ApplyMotions(int li, float k) {
    const LayerRun& l = layers_[li];
    const auto& states = ctrl_->layers[li].states;
    CurveMixer mixer;
    bool any = false;
    auto add = [&](const StatePlay& p, float weight) {
        if (p.state < 0) return;
        const AnimatorStateDef& s = states[p.state];
        if (!s.motionClip) return;
        const float seconds = static_cast<float>(p.time) * s.length;
        mixer.Add(*s.motionClip, ClipSampleTime(seconds, s.length, s.loop ? 2 : 8), weight);
        any = true;
    };
    // The two shares add up to the layer weight: 0.8 at k = 0.25 gives 0.6 and 0.2. Both go into
    // one mixer that is applied once.
    add(l.current, l.weight * (1 - k));
    if (l.inTransition) add(l.next, l.weight * k);
    if (any) mixer.Apply(transform());
}

// ---------------------------------------------------------------- lifetime

void Animator::Awake() {
    if (!controller.empty()) SetController(controller);
}

void Animator::OnEnable() {
    World::Current().GetSystem<AnimationSystem>().Add(this);
}

void Animator::OnDisable() {
    // The system may not exist, hence the pointer test. layers_ and params_ are left alone, so
    // enabling again resumes where it stopped.
    if (auto* s = World::Current().FindSystem<AnimationSystem>()) s->Remove(this);
}

}  // namespace engine
