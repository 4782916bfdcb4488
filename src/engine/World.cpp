/*
 * Owns the objects, scenes, routines and delayed calls, and drives them one frame at a time
 * through Step. New behaviours go from RegisterComponent or Wake into a start queue, and are
 * updated only once RunStarts has started them. Callbacks may create or destroy things while a
 * list is being walked, so removal leaves empty slots that Compact closes at the end of the frame,
 * and Destroy only queues until DestroyPending. Handles that turn null, along with flags set
 * before each callback, keep the walks valid when a callback changes the world under them.
 */
#include "engine/World.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneManagerState.h"
#include "engine/WallClock.h"

namespace engine {
namespace {
World* g_current = nullptr;
}

double SteadyClock::Now() {
    using namespace std::chrono;
    // The zero point of a steady clock is arbitrary, so only differences between readings mean
    // anything; the World subtracts its start reading.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

World::World(WorldOptions options) : options_(std::move(options)) {
    if (g_current) Log::Warn("a second World was created while another is current");
    // The former World is remembered so that the destructor can make it and its clock current
    // again.
    previous_ = g_current;
    g_current = this;
    clock_ = options_.clock ? options_.clock : std::make_shared<ManualClock>();
    WallClock::Install(clock_);
    // Both readings start equal, so the first frame measures only the time since construction.
    lastNow_ = startNow_ = clock_->Now();
    Random::InitState(options_.seed);
    prefs_ = std::make_unique<PreferenceStore>(options_.dataDir.empty() ? std::filesystem::path{}
                                                                         : options_.dataDir / "prefs.json");
    PlayerPrefs::SetStore(prefs_.get());
    input_ = std::make_unique<InputState>();
    Input::SetState(input_.get());
    resources_ = std::make_unique<ResourceCache>(*this);
    sceneManager_ = std::make_unique<SceneManagerState>(*this);
    mainThread_ = std::make_shared<MainThreadQueue>();
    if (options_.holdWorkToFramesSeconds > 0) mainThread_->HoldToFrames(options_.holdWorkToFramesSeconds);
    dontDestroyOwned_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    prototypesOwned_ = std::make_unique<Scene>("(templates)", -1);
    dontDestroy_ = dontDestroyOwned_.get();
    prototypes_ = prototypesOwned_.get();
}

World::~World() {
    // The order matters from here on. Objects go while this World, its input and its preferences
    // are still installed, since OnDisable and OnDestroy may use them; the global hooks are taken
    // back only at the end.
    mainThread_->Close();
    // Everything goes as at a scene unload: OnDisable, OnDestroy, then the memory.
    std::vector<GameObject*> roots;
    // Only top objects are gathered, because DestroyNow takes the whole subtree of each.
    for (auto& o : objects_)
        if (o && !o->transform()->parent()) roots.push_back(o.get());
    for (auto* r : roots) DestroyNow(r);
    for (auto& r : routines_) {
        UnlinkRoutine(r.get());
        if (r->root) r->root.destroy();
    }
    routines_.clear();
    invokes_.clear();
    resources_.reset();
    names_.Clear();
    tags_.Clear();
    types_.Clear();
    objects_.clear();
    systems_.clear();
    singletons_.clear();
    PlayerPrefs::SetStore(nullptr);
    Input::SetState(nullptr);
    WallClock::Install(previous_ ? previous_->clock_ : nullptr);
    g_current = previous_;
}

World& World::Current() {
    if (!g_current) {
        Log::Error("no World is running");
        std::terminate();
    }
    return *g_current;
}

bool World::HasCurrent() { return g_current != nullptr; }

// ---------------------------------------------------------------- stepping

void World::Step(double realSeconds) {
    if (auto* m = manualClock()) {
        m->Advance(realSeconds);
    } else {
        Log::Warn("Step(seconds) needs a manual clock; stepping at the clock's time");
    }
    Step();
}

void World::StepFrames(int frames, double frameSeconds) {
    for (int i = 0; i < frames; ++i) Step(frameSeconds);
}

void World::RunFor(double realSeconds, double frameSeconds) {
    // Rounds to the nearest whole frame: 1.0 s at 0.3 s a frame is 3.33, so three frames run and
    // 0.9 s passes.
    int frames = static_cast<int>(realSeconds / frameSeconds + 0.5);
    StepFrames(frames, frameSeconds);
}

// Keeps a failing callback from ending the frame: the exception is logged and the caller goes on
// with the next behaviour.
template <class F>
void World::Guard(const char* what, Behaviour* b, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("{} of '{}' failed: {}", what, b ? b->name() : std::string("?"), e.what());
    } catch (...) {
        Log::Error("{} of '{}' failed", what, b ? b->name() : std::string("?"));
    }
}

// Runs one frame. The order is fixed: starts, fixed steps, Update, routines, LateUpdate, delayed
// calls, main-thread work, end-of-frame routines, scene changes, and last the destruction and
// clean-up that free memory. A nested call is refused, as it would run these phases inside one
// another.
void World::Step() {
    if (inFrame_) {
        Log::Error("World::Step called inside a frame");
        return;
    }
    inFrame_ = true;
    mainThread_->BeginFrame();
    double now = clock_->Now();
    // A clock that went backward counts as no time passing.
    double real = std::max(0.0, now - lastNow_);
    lastNow_ = now;
    auto& t = time_;
    t.frameCount++;
    t.unscaledDeltaTime = static_cast<float>(real);
    t.unscaledTime += real;
    t.realtimeSinceStartup = now - startNow_;
    // The cap comes before the scale: a 2 s stall with a maximum of 0.5 and a scale of 1 advances
    // game time by 0.5 s, while the unscaled time still gets the full 2 s.
    t.deltaTime = static_cast<float>(std::min<double>(real, t.maximumDeltaTime) * t.timeScale);
    t.time += t.deltaTime;
    input_->BeginFrame();

    RunStarts();
    RunFixedSteps();

    RunCallbacks<0>("Update", [](Behaviour* b) { b->Update(); });
    ResumeRoutines(Wait::Kind::NextFrame);
    // Indexed access with the size read each round keeps the loop valid if a system is added
    // during a call.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->AfterUpdate(t.deltaTime);

    RunCallbacks<2>("LateUpdate", [](Behaviour* b) { b->LateUpdate(); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->AfterLateUpdate(t.deltaTime);

    RunInvokes();
    mainThread_->Drain();
    ResumeRoutines(Wait::Kind::EndOfFrame);
    sceneManager_->Process();
    DestroyPending();
    CleanupRoutines();
    Compact();
    inFrame_ = false;
}

template <int K, class F>
void World::RunCallbacks(const char* what, F call) {
    static constexpr uint8_t kBits[3] = {Behaviour::kUpdate, Behaviour::kFixed, Behaviour::kLate};
    auto& list = calls_[K];
    // The count is fixed up front, so a behaviour added by a callback waits for the next pass.
    // Slots are read by index because such an addition may move the vector's storage.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (!b) continue;
        // A behaviour that does not want this callback is dropped from the list for good on its
        // first visit, so later frames do not pay for it. The empty slot is closed by Compact.
        if (!(b->wants_ & kBits[K])) {
            list[i] = nullptr;
            b->callIndex_[K] = -1;
            dirty_ = true;
            continue;
        }
        // Tested just before each call, since an earlier callback in the same pass may have
        // disabled, deactivated or destroyed this one.
        if (!b->started_ || !b->enabled_ || b->destroyPending_ || !b->objectActive_) continue;
        Guard(what, b, [&] { call(b); });
    }
}

namespace {
bool WokenAfter(const std::pair<int64_t, Ref<Behaviour>>& a, const std::pair<int64_t, Ref<Behaviour>>& b) {
    return a.first > b.first;  // a min-heap by key
}
}  // namespace

void World::QueueStart(Behaviour* b) {
    // A parked behaviour whose place in the parked block is still ahead (or not being walked) is
    // also woken there; the queue entry below is the one it starts by once that place is passed.
    if (b->parked_ && !b->wokenQueued_ && (!inParked_ || b->parkKey_ > parkedCursor_)) {
        b->wokenQueued_ = true;
        woken_.emplace_back(b->parkKey_, Ref<Behaviour>(b));
        std::push_heap(woken_.begin(), woken_.end(), WokenAfter);
    }
    pendingStart_.emplace_back(b);
}

bool World::RunWokenStarts() {
    bool started = false;
    inParked_ = true;
    while (!woken_.empty()) {
        // Takes the smallest key first, so woken behaviours start in the order they hold in the
        // parked block, whatever order they were enabled in.
        std::pop_heap(woken_.begin(), woken_.end(), WokenAfter);
        auto [key, ref] = std::move(woken_.back());
        woken_.pop_back();
        // The cursor tells QueueStart which places are already behind: a Start that enables a
        // behaviour further along still gets it started in this walk.
        parkedCursor_ = key;
        Behaviour* b = ref.get();
        if (!b || b->parkKey_ != key) continue;  // gone, or parked again elsewhere since
        // Cleared before the checks below, so one that stays parked can be woken again later.
        b->wokenQueued_ = false;
        if (!b->parked_) continue;
        if (b->started_ || b->destroyPending_) {
            b->parked_ = false;
            continue;
        }
        if (!b->enabled_ || !b->gameObject_->activeInHierarchy_) continue;  // stays parked
        b->parked_ = false;
        b->started_ = true;
        started = true;
        Guard("Start", b, [b] { b->Start(); });
    }
    inParked_ = false;
    return started;
}

// Starts what was queued, in queue order, over passes (a Start may queue more). A behaviour found
// inactive or disabled waits for the frame it is enabled in; such waiting behaviours form one block
// that keeps its place after what the pass queued and before what is queued later, in the order they
// were found, and only the ones queued again since are visited there: a pool of inactive instances
// costs nothing per frame.
void World::RunStarts() {
    // Starts queued by a Start run in the next pass of the same frame. The limit of 16 stops
    // behaviours that keep creating new ones; what is left stays queued for the next frame.
    for (int pass = 0; pass < 16 && (!pendingStart_.empty() || !woken_.empty()); ++pass) {
        std::vector<Ref<Behaviour>> batch;
        batch.swap(pendingStart_);
        // Entries before this index were queued during the previous pass and come ahead of the
        // parked block, the rest after it. With parkedAt_ at 2 and five entries, the order is 0,
        // 1, the woken ones, then 2, 3, 4.
        const size_t blockAt = std::min(parkedAt_, batch.size());
        std::vector<Ref<Behaviour>> front, back;  // found waiting, before and after the block
        bool started = false;
        // The extra round at batch.size() lets the parked block have its turn when it belongs
        // after the last entry.
        for (size_t i = 0; i <= batch.size(); ++i) {
            if (i == blockAt) started |= RunWokenStarts();
            if (i == batch.size()) break;
            Behaviour* b = batch[i].get();
            if (!b || b->started_ || b->destroyPending_) continue;
            if (!b->enabled_ || !b->gameObject_->activeInHierarchy_) {
                (i < blockAt ? front : back).push_back(batch[i]);
                continue;
            }
            b->parked_ = false;
            // Set before the call, so a second queue entry or a re-enable inside Start cannot
            // start it again.
            b->started_ = true;
            started = true;
            Guard("Start", b, [b] { b->Start(); });
        }
        // Those found before the block go ahead of it (the first finding decides), those after it
        // behind it unless already in it.
        for (auto it = front.rbegin(); it != front.rend(); ++it)
            if (Behaviour* b = it->get()) {
                b->parked_ = true;
                // Walking backward with falling keys keeps the order: with parkFront_ at 0 and A,
                // B found, B gets -1 and A gets -2, so A still comes first.
                b->parkKey_ = --parkFront_;
                b->wokenQueued_ = false;  // an entry of its old place is stale
            }
        for (auto& r : back)
            if (Behaviour* b = r.get(); b && !b->parked_) {
                b->parked_ = true;
                b->parkKey_ = ++parkBack_;
            }
        // What the Starts of this pass queued lies ahead of the block; anything added later lands
        // behind this mark.
        parkedAt_ = pendingStart_.size();
        if (!started) break;
    }
}

void World::RunFixedSteps() {
    auto& t = time_;
    // Unused time carries over to the next frame. A frame of 0.05 s with a 0.02 s step runs two
    // steps and leaves about 0.01 s.
    t.fixedAccumulator += t.deltaTime;
    // Read once, so a step length changed inside FixedUpdate applies from the next frame.
    const double fdt = t.fixedDeltaTime;
    if (fdt <= 0) return;
    // The small tolerance keeps rounding in the sum from putting off a step that is due exactly
    // now.
    while (t.fixedAccumulator + 1e-9 >= fdt) {
        t.fixedAccumulator -= fdt;
        t.fixedTime += fdt;
        // While this is set, the Time functions report the fixed step and the fixed time instead
        // of the frame's.
        t.inFixedStep = true;
        RunCallbacks<1>("FixedUpdate", [](Behaviour* b) { b->FixedUpdate(); });
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->FixedStep(static_cast<float>(fdt));
        ResumeRoutines(Wait::Kind::FixedUpdate);
        t.inFixedStep = false;
    }
}

void World::SetApplicationPaused(bool paused) {
    app_.paused = paused;
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        // Disabled behaviours are told too: only being awake on an active object counts here.
        if (!b || !b->awoken_ || !b->gameObject_->activeInHierarchy_) continue;
        Guard("OnApplicationPause", b, [b, paused] { b->OnApplicationPause(paused); });
    }
}

void World::Quit() {
    // Only records the request and informs the behaviours; the World itself goes on running.
    app_.quitRequested = true;
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (!b || !b->awoken_ || !b->gameObject_->activeInHierarchy_) continue;
        Guard("OnApplicationQuit", b, [b] { b->OnApplicationQuit(); });
    }
}

// ---------------------------------------------------------------- routines

Coroutine World::StartRoutine(Behaviour* owner, Routine routine, std::string method) {
    if (!routine) return {};
    if (!owner || owner->destroyPending_ || !owner->gameObject_->activeInHierarchy_) {
        Log::Error("a routine cannot start on '{}': the object is inactive", owner ? owner->name() : "?");
        return {};
    }
    auto state = std::make_unique<RoutineState>();
    RoutineState* s = state.get();
    s->id = nextRoutineId_++;
    s->owner = owner;
    s->method = std::move(method);
    s->root = routine.Release();
    s->current = s->root;
    s->root.promise().state = s;
    // Puts the routine at the head of its owner's own list, so stopping an owner's routines does
    // not search all of them.
    s->ownerNext = owner->routines_;
    if (owner->routines_) owner->routines_->ownerPrev = s;
    owner->routines_ = s;
    s->linked = true;
    routines_.push_back(std::move(state));
    // While this is set, stopping the routine from within itself only marks it. Its frames must
    // outlive the call that is executing in them, and the next clean-up frees them.
    s->running = true;
    // The first part runs right here, up to the first wait, not in the next frame. The record is
    // held by pointer, so s stays valid if the body starts further routines and routines_ grows.
    s->current.resume();
    s->running = false;
    return Coroutine{s->id};
}

void World::NoteWait(Wait::Kind kind) {
    if (kind == Wait::Kind::FixedUpdate) fixedWaiters_ = true;
    if (kind == Wait::Kind::EndOfFrame) endWaiters_ = true;
}

void World::ResumeRoutines(Wait::Kind kind) {
    if (kind == Wait::Kind::FixedUpdate) {
        // Lets the fixed-step and end-of-frame passes return without a scan when no routine waits
        // for them. NoteWait raises the flag, and the loop raises it again for those still
        // waiting.
        if (!fixedWaiters_) return;
        fixedWaiters_ = false;
    }
    if (kind == Wait::Kind::EndOfFrame) {
        if (!endWaiters_) return;
        endWaiters_ = false;
    }
    // Holds back CleanupRoutines and the freeing of frames during the pass, so indices and records
    // stay valid whatever the resumed code stops.
    resumingRoutines_ = true;
    // Routines started during this pass have already run their first part and are left for a later
    // pass.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState* s = routines_[i].get();
        if (s->finished || s->stopped || s->running || !s->current) continue;
        const Wait& w = s->wait;
        bool ready = false;
        switch (w.kind) {
            // The frame test keeps a wait from ending in the frame it began: one made in frame 7
            // is ready from frame 8.
            case Wait::Kind::NextFrame: ready = kind == Wait::Kind::NextFrame && time_.frameCount > w.frame; break;
            case Wait::Kind::ScaledUntil: ready = kind == Wait::Kind::NextFrame && time_.time + 1e-9 >= w.until; break;
            case Wait::Kind::RealUntil:
                ready = kind == Wait::Kind::NextFrame && time_.realtimeSinceStartup + 1e-9 >= w.until;
                break;
            case Wait::Kind::Until:
                if (kind == Wait::Kind::NextFrame) {
                    try {
                        ready = !w.condition || w.condition();
                    } catch (const std::exception& e) {
                        Log::Error("a routine's wait condition failed: {}", e.what());
                        s->stopped = true;
                    }
                }
                break;
            case Wait::Kind::FixedUpdate: ready = kind == Wait::Kind::FixedUpdate; break;
            case Wait::Kind::EndOfFrame: ready = kind == Wait::Kind::EndOfFrame; break;
            case Wait::Kind::None: ready = kind == Wait::Kind::NextFrame; break;
        }
        if (!ready || s->stopped) {
            // Still waiting: keep the pass for its kind alive.
            if (w.kind == Wait::Kind::FixedUpdate) fixedWaiters_ = true;
            if (w.kind == Wait::Kind::EndOfFrame) endWaiters_ = true;
            continue;
        }
        // The wait is cleared before resuming, because the resumed code may store its next one in
        // the same place.
        s->wait.kind = Wait::Kind::None;
        if (s->wait.condition) s->wait.condition = nullptr;
        s->running = true;
        s->current.resume();
        s->running = false;
    }
    resumingRoutines_ = false;
    CleanupRoutines();
}

void World::CleanupRoutines() {
    if (resumingRoutines_ || !routinesDirty_) return;
    routinesDirty_ = false;
    std::erase_if(routines_, [this](const std::unique_ptr<RoutineState>& s) {
        // A routine still on the call stack is kept for a later clean-up, even if it has already
        // been stopped.
        if (s->running || !(s->finished || s->stopped)) return false;
        UnlinkRoutine(s.get());
        if (s->root) s->root.destroy();
        return true;
    });
}

void World::UnlinkRoutine(RoutineState* s) {
    if (!s->linked) return;
    if (s->ownerPrev) {
        s->ownerPrev->ownerNext = s->ownerNext;
    } else if (s->owner && s->owner->routines_ == s) {
        s->owner->routines_ = s->ownerNext;
    }
    if (s->ownerNext) s->ownerNext->ownerPrev = s->ownerPrev;
    s->ownerPrev = s->ownerNext = nullptr;
    // Makes a second call do nothing, so the later clean-up of a stopped routine does not touch
    // the owner's list again.
    s->linked = false;
}

// A stopped routine leaves its owner's list at once; its frames go at once too unless it is
// running or a pass over the routines is under way (then at the next cleanup). The record itself
// goes at the next cleanup, so stopping many routines costs each one alone.
void World::EndRoutine(RoutineState* s) {
    s->stopped = true;
    routinesDirty_ = true;
    UnlinkRoutine(s);
    if (!s->running && !resumingRoutines_ && s->root) {
        s->root.destroy();
        s->root = nullptr;
        s->current = nullptr;
    }
}

RoutineState* World::FindRoutine(uint64_t id) const {
    // Binary search works because ids only grow, new records go at the end, and removal keeps the
    // order.
    auto it = std::lower_bound(routines_.begin(), routines_.end(), id,
                               [](const std::unique_ptr<RoutineState>& s, uint64_t v) { return s->id < v; });
    return it != routines_.end() && (*it)->id == id ? it->get() : nullptr;
}

void World::StopRoutine(uint64_t id) {
    if (RoutineState* s = FindRoutine(id)) EndRoutine(s);
}

void World::StopRoutines(Behaviour* owner, std::string_view method, bool byName) {
    if (!owner->routines_) return;
    // Listed first: ending one frees its frames, whose destructors may stop others.
    std::vector<RoutineState*> ending;
    for (RoutineState* s = owner->routines_; s; s = s->ownerNext)
        if (!byName || s->method == method) ending.push_back(s);
    for (RoutineState* s : ending) EndRoutine(s);
}

bool World::RoutineRunning(uint64_t id) const {
    RoutineState* s = FindRoutine(id);
    return s && !s->finished && !s->stopped;
}

// ---------------------------------------------------------------- delayed calls

void World::AddInvoke(Behaviour* owner, std::string method, float delay, float rate) {
    // The method name is checked here, so a misspelled one is reported at the call and not when it
    // falls due.
    if (!owner->classInfo() || !owner->classInfo()->FindMethod(method)) {
        Log::Error("Invoke: '{}' has no method named '{}'", owner->name(), method);
        return;
    }
    // Due times are in scaled game time, so a time scale of 0 holds all delayed calls back. A
    // negative delay counts as none.
    InvokeEntry e{Ref<Behaviour>(owner), std::move(method), time_.time + std::max(0.0f, delay), rate};
    e.epoch = owner->invokeEpoch_;
    ++owner->invokeEntries_;
    invokes_.push_back(std::move(e));
}

void World::CancelInvokes(Behaviour* owner, std::string_view method, bool byName) {
    if (!byName) {
        // Cancels everything without a search: entries carry the epoch they were made in, and an
        // entry with an older one is dropped by RunInvokes.
        ++owner->invokeEpoch_;  // every entry of the owner is of an older epoch now
        return;
    }
    if (owner->invokeEntries_ == 0) return;
    for (auto& e : invokes_)
        if (e.owner.get() == owner && e.method == method) e.cancelled = true;
}

bool World::HasInvoke(const Behaviour* owner, std::string_view method, bool byName) const {
    if (owner->invokeEntries_ == 0) return false;
    for (auto& e : invokes_)
        if (!e.cancelled && e.owner.get() == owner && e.epoch == owner->invokeEpoch_ && (!byName || e.method == method))
            return true;
    return false;
}

void World::RunInvokes() {
    // Calls added by an invoked method are not looked at until the next frame, even with no delay.
    // Entries are read by index throughout, since adding one may move the vector's storage.
    size_t n = invokes_.size();
    std::vector<const MethodInfo*> found;
    for (size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled || !invokes_[i].owner || invokes_[i].epoch != invokes_[i].owner->invokeEpoch_) {
            invokes_[i].cancelled = true;
            continue;
        }
        if (time_.time + 1e-9 < invokes_[i].at) continue;
        Behaviour* b = invokes_[i].owner.get();
        // Copied because the entry may move in memory while the called method runs.
        std::string method = invokes_[i].method;
        if (invokes_[i].rate > 0) {
            // The next time counts from the due time, not from now, so repeats do not drift. Each
            // entry runs at most once a frame: due at 1.0 with a rate of 0.1 and the time at 1.35,
            // it runs now, becomes due at 1.1 and runs again in the next frame.
            invokes_[i].at += invokes_[i].rate;
        } else {
            invokes_[i].cancelled = true;
        }
        if (!b->classInfo()) continue;
        b->classInfo()->CallOrder(method, nullptr, found);
        if (found.empty()) continue;
        Guard("Invoke", b, [&] { CallMethods(b, found, nullptr); });
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) {
        if (!e.cancelled) return false;
        // Keeps the owner's count equal to its entries in the list, which lets the lookups return
        // at once when it is zero.
        if (Behaviour* b = e.owner.get()) --b->invokeEntries_;
        return true;
    });

    for (size_t i = 0; i < delayedDestroy_.size();) {
        // The target is already gone, so only the entry has to be removed.
        if (!delayedDestroy_[i].target) {
            delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<long>(i));
        } else if (time_.time + 1e-9 >= delayedDestroy_[i].at) {
            Object* o = delayedDestroy_[i].target.get();
            delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<long>(i));
            // Called without a delay it only queues the target, which then goes in DestroyPending
            // of the same frame.
            Destroy(o);
        } else {
            ++i;
        }
    }
}

// ---------------------------------------------------------------- objects

Scene* World::DefaultScene() {
    if (activeScene_) return activeScene_;
    activeScene_ = CreateScene("Untitled", -1);
    return activeScene_;
}

Scene* World::CreateScene(std::string name, int buildIndex) {
    static int handles = 1;
    scenes_.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    // The counter is static, so handles are not reused when a later World in the same process
    // creates scenes.
    scenes_.back()->handle_ = handles++;
    return scenes_.back().get();
}

GameObject* World::CreateGameObject(std::string name, Scene* scene) {
    GameObject* go = CreateForBuild(std::move(name), scene, nullptr);
    // Ending the build state before activation matters, because components added while it is set
    // are registered but not woken.
    go->building_ = false;
    go->SetActiveInHierarchy(true);
    return go;
}

// Creates an object that is listed and found by name but not yet active; the caller must end the
// build through CreateGameObject or FinishBuild. A parent decides the scene, whatever scene was
// passed.
GameObject* World::CreateForBuild(std::string name, Scene* scene, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    go->building_ = true;
    go->scene_ = parent ? parent->gameObject()->scene_ : (scene ? scene : DefaultScene());
    go->prototype_ = go->scene_ == prototypes_;
    go->worldIndex_ = static_cast<int>(objects_.size());
    objects_.push_back(std::move(owned));
    names_.Add(go->name(), go);
    tags_.Add(go->tag_, go);
    go->indexed_ = true;
    go->Attach(std::make_unique<Transform>(), RegistryFindType(typeid(Transform)));
    if (parent) {
        // Linked by hand rather than through SetParent: the object has no world pose to keep and
        // must not be activated yet.
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
    } else {
        AddRoot(go->scene_, go);
    }
    return go;
}

void World::RegisterComponent(Component* c) {
    types_.Add(c);
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b) return;
    b->worldIndex_ = static_cast<int>(behaviours_.size());
    behaviours_.push_back(b);
    // Every behaviour joins all three callback lists at first; RunCallbacks drops it from those it
    // does not want.
    for (int k = 0; k < 3; ++k) {
        b->callIndex_[k] = static_cast<int>(calls_[k].size());
        calls_[k].push_back(b);
    }
    GameObject* go = c->gameObject_;
    b->objectActive_ = go->activeInHierarchy_;
    // On an object that is being built, a template or inactive, registration ends here, and Wake
    // calls Awake and OnEnable once the object becomes active.
    if (go->building_ || go->prototype_ || !go->activeInHierarchy_) return;
    b->awoken_ = true;
    Guard("Awake", b, [b] { b->Awake(); });
    if (b->enabled_ && !b->destroyPending_ && go->activeInHierarchy_) {
        b->enabledCalled_ = true;
        Guard("OnEnable", b, [b] { b->OnEnable(); });
    }
    QueueStart(b);
}

void World::FinishBuild(GameObject* root) {
    FinishBuild(std::vector<GameObject*>{root});
}

void World::FinishBuild(const std::vector<GameObject*>& roots) {
    for (GameObject* root : roots) {
        std::vector<GameObject*> all;
        CollectSubtree(root, all);
        for (auto* g : all) g->building_ = false;
    }
    // Every object of the build is in place and found by lookups before the first of them wakes,
    // so an Awake sees the objects that come after it (the engine being mirrored loads that way).
    std::vector<Ref<GameObject>> woken;
    for (GameObject* root : roots) {
        // A root that is switched off, or sits below an inactive parent, is left alone; Activate
        // brings it up later.
        if (root->prototype_ || root->activeInHierarchy_ || !root->activeSelf_) continue;
        Transform* p = root->transform_->parent_;
        if (p && !p->gameObject()->activeInHierarchy_) continue;
        MarkActive(root);
        woken.emplace_back(root);
    }
    for (auto& r : woken)
        if (r) Wake(r.get());
}

void World::Activate(GameObject* go) {
    if (go->activeInHierarchy_ || go->building_ || go->prototype_) return;
    MarkActive(go);
    Wake(go);
}

// Only sets flags and runs no behaviour callbacks, so the whole subtree counts as active before
// the first Awake. A child that is switched off keeps its entire branch inactive.
void World::MarkActive(GameObject* go) {
    go->SetActiveInHierarchy(true);
    for (Transform* c : go->transform_->children_) {
        GameObject* cg = c->gameObject();
        if (cg->activeSelf_ && !cg->destroyPending_ && !cg->activeInHierarchy_) MarkActive(cg);
    }
}

void World::Wake(GameObject* go) {
    if (!go->activeInHierarchy_) return;
    Ref<GameObject> alive(go);
    // The count is fixed because a component added by a callback is woken by RegisterComponent,
    // the object being active already.
    size_t n = go->components_.size();
    for (size_t i = 0; i < n && alive && i < go->components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(go->components_[i].get());
        if (!b || b->destroyPending_) continue;
        if (!b->awoken_) {
            b->awoken_ = true;
            Guard("Awake", b, [b] { b->Awake(); });
        }
        // Awake may destroy or deactivate this very object. Going on would touch freed memory or
        // enable behaviours on an inactive object, so this is tested after every callback.
        if (!alive || !go->activeInHierarchy_) return;
        if (b->enabled_ && !b->enabledCalled_) {
            b->enabledCalled_ = true;
            Guard("OnEnable", b, [b] { b->OnEnable(); });
            if (!b->started_) QueueStart(b);
        }
        if (!alive || !go->activeInHierarchy_) return;
    }
    auto children = go->transform_->children_;
    for (Transform* c : children) {
        if (!alive || !go->activeInHierarchy_) return;
        GameObject* cg = c->gameObject();
        if (!cg->destroyPending_) Wake(cg);
    }
}

void World::CallDisable(Behaviour* b) {
    if (!b->enabledCalled_) return;
    // Pairs each OnDisable with one earlier OnEnable. Clearing the flag first keeps a handler that
    // disables or deactivates again from causing a second call.
    b->enabledCalled_ = false;
    Guard("OnDisable", b, [b] { b->OnDisable(); });
}

void World::Deactivate(GameObject* go) {
    if (!go->activeInHierarchy_) return;
    // Cleared before the handlers run, so OnDisable sees an inactive object and StartRoutine
    // refuses new routines on it. Delayed calls are not cancelled here and still fall due.
    go->SetActiveInHierarchy(false);
    for (size_t i = 0; i < go->components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(go->components_[i].get());
        if (!b) continue;
        CallDisable(b);
        StopRoutines(b);
    }
    auto children = go->transform_->children_;
    for (Transform* c : children) Deactivate(c->gameObject());
}

void World::OnActivationChanged(GameObject* go) {
    if (go->building_ || go->prototype_) return;
    Transform* p = go->transform_->parent_;
    // An object is active only if it is switched on itself and its parent, if it has one, is
    // active in the hierarchy.
    bool should = go->activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    if (should && !go->activeInHierarchy_) Activate(go);
    if (!should && go->activeInHierarchy_) Deactivate(go);
}

void World::OnBehaviourEnabled(Behaviour* b, bool on) {
    GameObject* go = b->gameObject_;
    // One that is not awake yet needs nothing now: Wake reads enabled_ when its object becomes
    // active.
    if (go->building_ || go->prototype_ || !go->activeInHierarchy_ || !b->awoken_) return;
    if (on && !b->enabledCalled_) {
        b->enabledCalled_ = true;
        Guard("OnEnable", b, [b] { b->OnEnable(); });
        if (!b->started_) QueueStart(b);
    } else if (!on) {
        CallDisable(b);
    }
}

void World::SetSceneRecursive(GameObject* go, Scene* s) {
    go->scene_ = s;
    go->prototype_ = s == prototypes_;
    for (Transform* c : go->transform_->children_) SetSceneRecursive(c->gameObject(), s);
}

void World::OnParentChanged(GameObject* go, bool wasRoot) {
    Transform* p = go->transform_->parent_;
    // Must come before the scene is changed below, since the object is still listed among the old
    // scene's roots.
    if (wasRoot && go->scene_) RemoveRoot(go->scene_, go);
    if (p) {
        if (p->gameObject()->scene_ != go->scene_) SetSceneRecursive(go, p->gameObject()->scene_);
    } else if (go->scene_) {
        AddRoot(go->scene_, go);
    }
    // Moving below an inactive parent switches the object off and moving out may switch it on, so
    // the state is worked out again last, with links and scene already settled.
    OnActivationChanged(go);
}

void World::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    if (go->transform_->parent_) {
        Log::Warn("DontDestroyOnLoad only works for top-level objects ('{}')", go->name());
        return;
    }
    if (go->scene_ == dontDestroy_) return;
    if (go->scene_) RemoveRoot(go->scene_, go);
    SetSceneRecursive(go, dontDestroy_);
    AddRoot(dontDestroy_, go);
}

void World::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->transform_->children_) CollectSubtree(c->gameObject(), out);
}

void World::Destroy(Object* o, float delay) {
    if (!o) return;
    if (delay > 0) {
        // The delay runs in scaled game time, and the object stays fully usable until it is over.
        delayedDestroy_.push_back({Ref<Object>(o), time_.time + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        if (go->destroyPending_) return;
        std::vector<GameObject*> all;
        CollectSubtree(go, all);
        // The whole subtree is marked at once, so Find, starts and updates skip it for the rest of
        // the frame. Only the top is queued, since DestroyNow collects the subtree again.
        for (auto* g : all) g->destroyPending_ = true;
        destroyQueue_.push_back(go);
    } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("a Transform cannot be destroyed; destroy its object ('{}')", c->name());
            return;
        }
        if (c->destroyPending_) return;
        c->destroyPending_ = true;
        destroyQueue_.push_back(c);
    } else {
        resources_->Unload(o);
    }
}

void World::DestroyImmediate(Object* o) {
    if (!o) return;
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        DestroyNow(go);
    } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("a Transform cannot be destroyed; destroy its object ('{}')", c->name());
            return;
        }
        DestroyComponentNow(c);
    } else {
        resources_->Unload(o);
    }
}

void World::DestroyPending() {
    // OnDestroy may queue more objects, which the next pass takes. After 64 passes the rest waits
    // for the next frame, so objects that keep creating each other cannot hold the loop forever.
    for (int pass = 0; pass < 64 && !destroyQueue_.empty(); ++pass) {
        std::vector<Ref<Object>> batch;
        batch.swap(destroyQueue_);
        for (auto& r : batch) {
            Object* o = r.get();
            // An entry may already have gone together with a parent that came earlier in the
            // batch.
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                DestroyNow(go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                DestroyComponentNow(c);
            }
        }
    }
}

// Works in phases over the subtree, each finished for all objects before the next begins:
// OnDisable, then OnDestroy, then notice to the systems, then unlinking, and only then freeing. So
// a handler can still reach the other objects of the subtree.
void World::DestroyNow(GameObject* go) {
    std::vector<GameObject*> all;
    CollectSubtree(go, all);
    std::vector<Ref<GameObject>> refs(all.begin(), all.end());
    for (auto* g : all) g->destroyPending_ = true;
    // OnDisable for what was enabled, then OnDestroy for what was awake.
    for (auto& r : refs) {
        if (!r) continue;
        for (size_t i = 0; i < r->components_.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(r->components_[i].get())) CallDisable(b);
        // Set after this object's OnDisable calls, so those handlers still see it as active,
        // unlike in Deactivate.
        r->SetActiveInHierarchy(false);
    }
    for (auto& r : refs) {
        if (!r) continue;
        for (size_t i = 0; i < r->components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(r->components_[i].get());
            if (!b) continue;
            StopRoutines(b);
            CancelInvokes(b, {}, false);
            if (b->awoken_) {
                // Cleared first so that OnDestroy cannot run twice. A behaviour that never woke
                // gets no OnDestroy.
                b->awoken_ = false;
                Guard("OnDestroy", b, [b] { b->OnDestroy(); });
            }
        }
    }
    for (auto& r : refs)
        if (r)
            for (auto& [t, s] : systems_) s->OnObjectDestroyed(r.get());
    // Unlink the top from its parent or scene, then free the whole subtree.
    if (refs.front()) {
        if (go->transform_->parent_) {
            go->transform_->Unlink();
        } else if (go->scene_) {
            RemoveRoot(go->scene_, go);
        }
    }
    for (auto& r : refs) {
        GameObject* g = r.get();
        if (!g) continue;
        // Taken out of all indexes before any memory is freed, so no lookup can return an object
        // of a half-freed subtree.
        RemoveFromLists(g);
    }
    for (auto& r : refs) {
        GameObject* g = r.get();
        if (!g) continue;
        int idx = g->worldIndex_;
        if (idx >= 0 && idx < static_cast<int>(objects_.size()) && objects_[idx].get() == g) {
            // The slot is emptied but kept, because the other objects' worldIndex_ values are
            // positions in this vector; Compact closes it.
            objects_[idx].reset();
            dirty_ = true;
        }
    }
}

// Empties the slots instead of erasing them, so a callback pass that is under way neither skips
// nor repeats a behaviour.
void World::Unlist(Behaviour* b) {
    if (b->worldIndex_ >= 0 && b->worldIndex_ < static_cast<int>(behaviours_.size()) &&
        behaviours_[b->worldIndex_] == b)
        behaviours_[b->worldIndex_] = nullptr;
    b->worldIndex_ = -1;
    for (int k = 0; k < 3; ++k) {
        int i = b->callIndex_[k];
        if (i >= 0 && i < static_cast<int>(calls_[k].size()) && calls_[k][i] == b) calls_[k][i] = nullptr;
        b->callIndex_[k] = -1;
    }
    dirty_ = true;
}

void World::RemoveFromLists(GameObject* g) {
    for (auto& c : g->components_) {
        types_.Remove(c.get());
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) Unlist(b);
    }
    if (g->indexed_) {
        names_.Remove(g->name(), g);
        tags_.Remove(g->tag_, g);
        g->indexed_ = false;
    }
}

// A scene's top objects keep their order; one that leaves leaves a gap, closed when gaps are
// half the list (so removing many costs each one alone).
void World::AddRoot(Scene* s, GameObject* go) {
    go->rootIndex_ = static_cast<int>(s->roots_.size());
    s->roots_.push_back(go);
}

void World::RemoveRoot(Scene* s, GameObject* go) {
    auto& v = s->roots_;
    const int i = go->rootIndex_;
    go->rootIndex_ = -1;
    bool shifted = false;
    if (i < 0 || i >= static_cast<int>(v.size()) || v[static_cast<size_t>(i)] != go) {
        std::erase(v, go);  // not where it was noted: look for it
        shifted = true;
    } else {
        v[static_cast<size_t>(i)] = nullptr;
        ++s->rootHoles_;
    }
    // Empty slots at the end can be dropped at once, as no other root's index depends on them.
    while (!v.empty() && !v.back()) {
        v.pop_back();
        --s->rootHoles_;
    }
    // With roots A, B, C, D, losing B and C leaves two gaps in four slots, and 4 > 4 is false.
    // Losing A as well makes 6 > 4, so the list closes up and D gets index 0.
    if (s->rootHoles_ * 2 > v.size()) {
        std::erase(v, nullptr);
        s->rootHoles_ = 0;
        shifted = true;
    }
    if (shifted)
        for (size_t k = 0; k < v.size(); ++k)
            if (v[k]) v[k]->rootIndex_ = static_cast<int>(k);
}

void World::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject_;
    Ref<Component> alive(c);
    c->destroyPending_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        CallDisable(b);
        StopRoutines(b);
        CancelInvokes(b, {}, false);
        if (alive && b->awoken_) {
            b->awoken_ = false;
            Guard("OnDestroy", b, [b] { b->OnDestroy(); });
        }
        // OnDisable or OnDestroy may already have destroyed this component, and then nothing of it
        // may be touched.
        if (!alive) return;
        Unlist(b);
    }
    types_.Remove(c);
    auto& v = go->components_;
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it->get() == c) {
            // Moved out first, so the component is freed after the vector has closed the gap and
            // its destructor does not run in the middle of the erase.
            std::unique_ptr<Component> dying = std::move(*it);
            v.erase(it);
            break;
        }
    }
}

void World::Compact() {
    if (!dirty_) return;
    dirty_ = false;
    // Only those after a list's first gap move, so only they learn their new place: the gaps of a
    // frame are mostly near the end (short-lived effects), and the objects before stay untouched.
    const auto close = [](auto& list, auto place) {
        auto gap = std::find(list.begin(), list.end(), nullptr);
        if (gap == list.end()) return;
        const size_t from = static_cast<size_t>(gap - list.begin());
        list.erase(std::remove(gap, list.end(), nullptr), list.end());
        // For A, gap, B, gap, C the numbering starts at 1: B becomes 1, C becomes 2, and A is not
        // written to.
        for (size_t i = from; i < list.size(); ++i) place(list[i], static_cast<int>(i));
    };
    close(behaviours_, [](Behaviour* b, int i) { b->worldIndex_ = i; });
    for (int k = 0; k < 3; ++k) close(calls_[k], [k](Behaviour* b, int i) { b->callIndex_[k] = i; });
    close(objects_, [](const std::unique_ptr<GameObject>& g, int i) { g->worldIndex_ = i; });
}

std::vector<GameObject*> World::Objects(bool includeInactive) const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (auto& g : objects_) {
        if (!g || g->prototype_ || g->destroyPending_ || g->building_) continue;
        if (!includeInactive && !g->activeInHierarchy_) continue;
        out.push_back(g.get());
    }
    return out;
}

const std::vector<TypeIndex::Entry>& World::TypeList(std::type_index type, TypeIndex::Cast cast) const {
    // The walk handed over skips only freed slots, so components of templates, of inactive objects
    // and of those pending destruction come through it too.
    return types_.For(type, cast, [this](const std::function<void(Component*)>& f) {
        for (auto& g : objects_)
            if (g)
                for (auto& c : g->components_) f(c.get());
    });
}

GameObject* World::FindObjectById(int instanceId) const {
    // A linear search over all objects. Unlike Objects, it also finds templates, objects being
    // built and those pending destruction.
    for (auto& g : objects_)
        if (g && g->GetInstanceID() == instanceId) return g.get();
    return nullptr;
}

void World::UnloadSceneNow(Scene* s) {
    // A copy, because each DestroyNow takes its root out of the scene's own list, which may close
    // up meanwhile.
    auto roots = s->roots_;
    for (auto* r : roots)
        if (r) DestroyNow(r);
    s->loaded_ = false;
    if (activeScene_ == s) activeScene_ = nullptr;
    // This frees the scene, so s must not be used afterwards. If it was the active one, the oldest
    // remaining scene takes over.
    std::erase_if(scenes_, [s](const std::unique_ptr<Scene>& p) { return p.get() == s; });
    if (!activeScene_ && !scenes_.empty()) activeScene_ = scenes_.front().get();
}

// ---------------------------------------------------------------- free functions

void Destroy(Object* o, float delay) { World::Current().Destroy(o, delay); }
void DestroyImmediate(Object* o) { World::Current().DestroyImmediate(o); }
void DontDestroyOnLoad(GameObject* go) { World::Current().DontDestroyOnLoad(go); }

// ---------------------------------------------------------------- Time facade

namespace {
// Null when no World is running, in which case the getters below fall back to fixed defaults and
// the setters do nothing.
TimeState* T() { return World::HasCurrent() ? &World::Current().time() : nullptr; }
}  // namespace

float Time::timeScale() { return T() ? T()->timeScale : 1.0f; }
void Time::SetTimeScale(float s) {
    if (!T()) return;
    if (!std::isfinite(s)) {
        // A scale that is no number would make every clock of the game no number from here on.
        Log::Error("time scale {} is not a finite number; the scale stays {}", s, T()->timeScale);
        return;
    }
    if (s < 0 || s > 100) {
        Log::Error("time scale {} is outside 0..100", s);
        // Out-of-range values are logged and limited, not refused: 150 becomes 100 and -1 becomes
        // 0, which stops game time.
        s = std::clamp(s, 0.0f, 100.0f);
    }
    T()->timeScale = s;
}
float Time::deltaTime() {
    if (!T()) return 0;
    // Lets the same movement code work in Update and FixedUpdate, as each sees the length of its
    // own step.
    return T()->inFixedStep ? T()->fixedDeltaTime : T()->deltaTime;
}
float Time::unscaledDeltaTime() { return T() ? T()->unscaledDeltaTime : 0; }
float Time::fixedDeltaTime() { return T() ? T()->fixedDeltaTime : 0.02f; }
void Time::SetFixedDeltaTime(float dt) {
    if (!T()) return;
    // A step below the floor would take thousands of physics steps a frame (the frame loop then
    // never ends); one above the ceiling would stop the physics.
    if (!std::isfinite(dt) || dt < kMinFixedDeltaTime || dt > kMaxFixedDeltaTime) {
        Log::Error("fixed time step {} is not within {} … {} s; the step stays {}", dt, kMinFixedDeltaTime,
                   kMaxFixedDeltaTime, T()->fixedDeltaTime);
        return;
    }
    T()->fixedDeltaTime = dt;
}
float Time::maximumDeltaTime() { return T() ? T()->maximumDeltaTime : 1.0f / 3.0f; }
void Time::SetMaximumDeltaTime(float dt) {
    // Zero, negative and non-finite values are ignored without a message, and the former limit
    // stays.
    if (T() && dt > 0 && std::isfinite(dt)) T()->maximumDeltaTime = dt;
}
float Time::time() {
    if (!T()) return 0;
    // Narrowing costs precision in long sessions: at 131072 s neighbouring float values are 1/64 s
    // apart. timeAsDouble keeps the full value.
    return static_cast<float>(T()->inFixedStep ? T()->fixedTime : T()->time);
}
double Time::timeAsDouble() { return T() ? (T()->inFixedStep ? T()->fixedTime : T()->time) : 0; }
float Time::unscaledTime() { return T() ? static_cast<float>(T()->unscaledTime) : 0; }
float Time::fixedTime() { return T() ? static_cast<float>(T()->fixedTime) : 0; }
float Time::realtimeSinceStartup() { return T() ? static_cast<float>(T()->realtimeSinceStartup) : 0; }
// Subtracted in double before narrowing, so the result stays fine-grained even when the total time
// is large.
float Time::timeSinceLevelLoad() { return T() ? static_cast<float>(T()->time - T()->levelLoadTime) : 0; }
int Time::frameCount() { return T() ? static_cast<int>(T()->frameCount) : 0; }

}  // namespace engine
