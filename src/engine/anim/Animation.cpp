/*
 * Keeps one runtime state per named clip and moves the enabled ones forward by each step's time.
 * The public list of definitions is the source, and Sync turns entries that have no state yet into
 * states, so lookups and steps call it first. Play, CrossFade and the stop calls just set time,
 * weight and fade values; Step acts on them. It advances time, gathers crossed events, fades
 * weights, hands curves to a mixer, writes the mixed pose and then fires the events. Enabling and
 * disabling the component adds it to and removes it from the World's AnimationSystem.
 */
#include "engine/anim/Animation.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/World.h"
#include "engine/anim/AnimationSystem.h"

namespace engine {

TAVIK_REGISTER(Animation, Behaviour) {
    c.Field("clip", &Animation::clip);
    c.Field("playAutomatically", &Animation::playAutomatically);
    c.Field("wrapMode", &Animation::wrapMode);
    // Writes go through SetClipList, so the states are rebuilt along with the definitions.
    c.Property("clips", &Animation::clipList, &Animation::SetClipList);
    // The casts pick one overload each: Play with a name, and Stop without one, which stops all
    // clips.
    c.Method("Play", static_cast<bool (Animation::*)(const std::string&)>(&Animation::Play));
    c.Method("Stop", static_cast<void (Animation::*)()>(&Animation::Stop));
}

void to_json(nlohmann::json& j, const AnimationClipDef& c) {
    j = nlohmann::json{{"name", c.name},
                       {"length", c.length},
                       {"speed", c.speed},
                       {"wrapMode", c.wrapMode},
                       {"events", c.events}};
    // Length, wrap mode and events are written even when they came from the clip file, so on
    // reading back the entry's own values win over the file's.
    if (!c.file.empty()) j["file"] = c.file;
}

// Reads one entry, which must have a name: at() throws without it. Values are chosen in the order
// entry, clip file, built-in default. With a file of length 12 and an entry giving no length, the
// result is 12; if the file can't be loaded it is 1.
void from_json(const nlohmann::json& j, AnimationClipDef& c) {
    c = AnimationClipDef{};
    c.name = j.at("name").get<std::string>();
    const AnimationClip* file = nullptr;
    if (j.contains("file")) {
        c.file = j["file"].get<std::string>();
        // Without a current World nothing is loaded, and the entry falls back to the defaults. The
        // path stays in c.file, so Sync can still load the curves later.
        file = World::HasCurrent() ? Resources::Load<AnimationClip>(c.file) : nullptr;
        if (!file) Log::Warn("animation clip '{}': no clip file '{}'; it has no curves", c.name, c.file);
    }
    c.length = j.value("length", file ? file->length : 1.0f);
    c.speed = j.value("speed", 1.0f);
    c.wrapMode = j.value("wrapMode", file ? file->wrapMode : 0);
    // An "events" key replaces the file's events even when its list is empty, which is how an
    // entry silences them.
    if (j.contains("events")) c.events = j["events"].get<std::vector<AnimationEventDef>>();
    else if (file)
        c.events = file->events;
}

void to_json(nlohmann::json& j, const AnimationClipList& c) {
    j = c.items;
}
void from_json(const nlohmann::json& j, AnimationClipList& c) {
    c.items.clear();
    for (const auto& e : j) c.items.push_back(e.get<AnimationClipDef>());
}

void Animation::SetClipList(const AnimationClipList& l) {
    clips = l.items;
    // Sync skips names that already have a state, so old states must go first or changed
    // definitions would be ignored. Clips that were playing stop with them.
    states_.clear();
    Sync();
}

namespace {
WrapMode ToWrap(int w) {
    switch (w) {
        case 1:
            return WrapMode::Once;
        case 2:
            return WrapMode::Loop;
        case 4:
            return WrapMode::PingPong;
        case 8:
            return WrapMode::ClampForever;
        default:
            return WrapMode::Default;
    }
}
}  // namespace

// Adds states for definitions that have none, and leaves existing ones untouched so playback isn't
// disturbed. If two definitions share a name, the first one gets the state. Adding can move the
// vector's storage, which invalidates pointers that GetState returned earlier.
void Animation::Sync() {
    for (const auto& def : clips) {
        if (std::any_of(states_.begin(), states_.end(),
                        [&](const AnimationState& s) { return s.name == def.name; }))
            continue;
        AnimationState s;
        s.name = def.name;
        s.length = def.length > 0 ? def.length : 0;
        s.speed = def.speed;
        s.wrapMode = ToWrap(def.wrapMode);
        s.events = def.events;
        if (!def.file.empty()) s.curves_ = Resources::Load<AnimationClip>(def.file);
        // The stable sort keeps events with equal times in the order they were listed.
        std::stable_sort(
            s.events.begin(), s.events.end(),
            [](const AnimationEventDef& a, const AnimationEventDef& b) { return a.time < b.time; });
        states_.push_back(std::move(s));
    }
}

// The pointer leads into states_, so don't hold it across calls that add or remove clips.
AnimationState* Animation::GetState(std::string_view n) {
    Sync();
    for (auto& s : states_)
        if (s.name == n) return &s;
    return nullptr;
}

void Animation::AddClip(const AnimationClipDef& def) {
    // Dropping the old definition and state first makes a clip of the same name a replacement,
    // which starts out stopped.
    RemoveClip(def.name);
    clips.push_back(def);
    Sync();
}

// Both lists must lose the name: a definition left behind would get a new state at the next Sync.
void Animation::RemoveClip(std::string_view n) {
    std::erase_if(clips, [&](const AnimationClipDef& c) { return c.name == n; });
    std::erase_if(states_, [&](const AnimationState& s) { return s.name == n; });
}

int Animation::GetClipCount() const {
    return static_cast<int>(clips.size());
}

// The clip's own mode wins, then the component's, then Once. The result is never Default, so Step
// needs no case for it.
WrapMode Animation::EffectiveWrap(const AnimationState& s) const {
    WrapMode w = s.wrapMode != WrapMode::Default ? s.wrapMode : ToWrap(wrapMode);
    return w == WrapMode::Default ? WrapMode::Once : w;
}

void Animation::StopState(AnimationState& s) {
    s.enabled = false;
    s.time = 0;
    s.weight = 0;
    s.fadeRate_ = 0;
    s.stopWhenFaded_ = false;
}

bool Animation::Play() {
    if (clip.empty()) {
        Log::Warn("Animation '{}': no default clip to play", name());
        return false;
    }
    return Play(clip);
}

bool Animation::Play(const std::string& n) {
    AnimationState* target = GetState(n);
    if (!target) {
        Log::Warn("Animation '{}': no clip '{}'", name(), n);
        return false;
    }
    for (auto& s : states_)
        if (&s != target) StopState(s);
    // A stopped clip starts from 0. A ClampForever clip holding its end is still enabled, so
    // playing it again does not restart it.
    if (!target->enabled) target->time = 0;
    target->enabled = true;
    target->weight = 1;
    target->targetWeight_ = 1;
    target->fadeRate_ = 0;
    target->stopWhenFaded_ = false;
    return true;
}

// Weights move at a fixed rate, so fadeLength is the time of a full 0 to 1 change. With 0.5 the
// rate is 2 per second, and a clip already at weight 0.4 arrives after 0.3 seconds.
bool Animation::CrossFade(const std::string& n, float fadeLength) {
    if (fadeLength <= 0) return Play(n);
    AnimationState* target = GetState(n);
    if (!target) {
        Log::Warn("Animation '{}': no clip '{}'", name(), n);
        return false;
    }
    const float rate = 1.0f / fadeLength;
    for (auto& s : states_) {
        if (&s == target || !s.enabled) continue;
        s.targetWeight_ = 0;
        s.fadeRate_ = rate;
        s.stopWhenFaded_ = true;
    }
    // A target that is still playing, even one fading out, keeps its time and weight and turns
    // back from there without a jump.
    if (!target->enabled) {
        target->enabled = true;
        target->time = 0;
        target->weight = 0;
    }
    target->targetWeight_ = 1;
    target->fadeRate_ = rate;
    target->stopWhenFaded_ = false;
    return true;
}

void Animation::Stop() {
    for (auto& s : states_) StopState(s);
}

void Animation::Stop(const std::string& n) {
    if (AnimationState* s = GetState(n)) StopState(*s);
}

void Animation::Rewind(const std::string& n) {
    if (AnimationState* s = GetState(n)) s->time = 0;
}

// Being const, this can't call Sync; a clip that has no state yet counts as not playing.
bool Animation::IsPlaying(std::string_view n) const {
    for (const auto& s : states_)
        if (s.name == n) return s.enabled;
    return false;
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.enabled; });
}

void Animation::Step(float dt) {
    Sync();
    // Events are copied and fired after the loop, since a handler may call back into this
    // component and change states_ while it is being walked.
    std::vector<AnimationEventDef> fired;
    CurveMixer mixer;
    bool curves = false;
    for (auto& s : states_) {
        if (!s.enabled) continue;
        const float prev = s.time;
        s.time += dt * s.speed;
        const WrapMode w = EffectiveWrap(s);
        // A negative speed moves time backwards, so the range is put in order before looking for
        // crossed events.
        const double lo = std::min(prev, s.time), hi = std::max(prev, s.time);
        auto push = [&](size_t i) { fired.push_back(s.events[i]); };
        if (w == WrapMode::Loop || w == WrapMode::PingPong) {
            anim_detail::ForEachCrossing(
                s.events, lo, hi, s.length,
                w == WrapMode::Loop ? anim_detail::Passes::Loop : anim_detail::Passes::PingPong, false, push);
        } else if (lo < s.length) {
            // Once and ClampForever look no further than the end: with length 1.2, a step from 1.1
            // to 1.3 covers 1.1 to 1.2 with reached set. Later steps start at or past the end and
            // add no events, even while a clamped clip plays on.
            const bool reached = hi >= s.length;
            anim_detail::ForEachCrossing(s.events, lo, std::min<double>(hi, s.length), s.length,
                                         anim_detail::Passes::Once, reached, push);
        }
        const bool ended = w == WrapMode::Once && s.time >= s.length;
        bool faded = false;
        if (!ended && s.fadeRate_ > 0) {
            s.weight = Mathf::MoveTowards(s.weight, s.targetWeight_, s.fadeRate_ * dt);
            // The comparison relies on MoveTowards returning the target value itself once it is
            // within reach.
            if (s.weight == s.targetWeight_) {
                s.fadeRate_ = 0;
                faded = s.stopWhenFaded_ && s.weight <= 0;
            }
        }
        // A clip that ends this step leaves its object where its curves end.
        if (s.curves_) {
            mixer.Add(*s.curves_, ClipSampleTime(s.time, s.length, static_cast<int>(w)), s.weight);
            curves = true;
        }
        // This has to follow mixer.Add, because StopState zeroes the time and weight used for the
        // last sample.
        if (ended || faded) StopState(s);
    }
    // The pose is written before events fire, so handlers see the object where this step puts it.
    if (curves) mixer.Apply(transform());
    // A handler may destroy this component; the reference is tested before each event, and the
    // remaining ones are dropped.
    Ref<Animation> alive(this);
    for (const auto& e : fired) {
        if (!alive) return;
        e.Fire(gameObject());
    }
}

void Animation::Awake() {
    Sync();
}

void Animation::Start() {
    // A clip started before Start runs is left alone instead of being replaced by the default one.
    if (playAutomatically && !clip.empty() && !isPlaying()) Play(clip);
}

void Animation::OnEnable() {
    World::Current().GetSystem<AnimationSystem>().Add(this);
}

// The states are kept, so a component enabled again goes on with the same times and weights.
void Animation::OnDisable() {
    if (auto* s = World::Current().FindSystem<AnimationSystem>()) s->Remove(this);
}

}  // namespace engine
