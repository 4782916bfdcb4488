#pragma once
// The World holds the loaded scenes, the clock, the registries and the per-device state, and steps
// every behaviour in the engine's order. One World at a time; every test builds its own.
//
// One frame (Step):
//   time advances; input applies what was injected; pending Start calls;
//   fixed steps (as many as scaled time asks): FixedUpdate, engine systems (physics and its events),
//   routines waiting for the fixed step;
//   Update; routines; engine systems after Update (animation, audio); LateUpdate;
//   delayed calls (Invoke, Destroy with a delay); the main-thread queue; routines waiting for the end
//   of the frame; scene loads; destruction of what was destroyed during the frame.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/MainThreadQueue.h"
#include "engine/ObjectIndex.h"
#include "engine/Routine.h"
#include "engine/Time.h"

namespace engine {

class Scene;
class PreferenceStore;
class InputState;
class ResourceCache;
class SceneManagerState;

struct WorldOptions {
    std::filesystem::path assetRoot;  // read-only assets; empty: only assets registered in code
    std::filesystem::path dataDir;    // writable device data; empty: preferences kept in memory
    std::shared_ptr<Clock> clock;     // default: a ManualClock
    uint32_t seed = 20261227;         // the shared random generator's seed
    // A deterministic run: the main-thread queue holds work to frames (MainThreadQueue::
    // HoldToFrames), waiting up to this many seconds of real time for a frame's work; 0: off.
    double holdWorkToFramesSeconds = 0;
};

// Engine services stepped with the frame (physics, animation, audio, ...). Created on first use.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void FixedStep(float /*dt*/) {}
    virtual void AfterUpdate(float /*dt*/) {}
    virtual void AfterLateUpdate(float /*dt*/) {}
    // The object is going away (end-of-frame destruction or scene unload).
    virtual void OnObjectDestroyed(GameObject* /*go*/) {}
};

struct ScreenState {
    int width = 1280;
    int height = 720;
    float dpi = 320;
    bool fullScreen = true;
    int sleepTimeout = -2;
};

struct ApplicationState {
    std::string version = "1.0.0";
    std::string platform = "Android";
    int targetFrameRate = -1;
    bool isPlaying = true;
    bool quitRequested = false;
    bool paused = false;
    bool runInBackground = false;
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    // ---- stepping
    void Step();                      // one frame at the clock's current time
    void Step(double realSeconds);    // advances the manual clock, then one frame
    void StepFrames(int frames, double frameSeconds = 1.0 / 30.0);
    void RunFor(double realSeconds, double frameSeconds = 1.0 / 30.0);
    bool inFrame() const { return inFrame_; }
    TimeState& time() { return time_; }
    Clock& clock() { return *clock_; }
    ManualClock* manualClock() { return dynamic_cast<ManualClock*>(clock_.get()); }
    // Sends OnApplicationPause to every behaviour (the phone went to the background and back).
    void SetApplicationPaused(bool paused);
    // Sends OnApplicationQuit to every behaviour.
    void Quit();

    // ---- objects
    GameObject* CreateGameObject(std::string name, Scene* scene = nullptr);
    // Loaders build objects in this state (no callbacks) and then call FinishBuild on the root.
    GameObject* CreateForBuild(std::string name, Scene* scene, Transform* parent);
    void Destroy(Object* o, float delay = 0);
    void DestroyImmediate(Object* o);
    void DontDestroyOnLoad(GameObject* go);
    // Objects of the loaded scenes (not prototypes), in creation order.
    std::vector<GameObject*> Objects(bool includeInactive = true) const;
    GameObject* FindObjectById(int instanceId) const;
    // Components of a class, or of an interface components implement (in creation order of their
    // objects). The World keeps a list per type asked for, so a call costs what it finds.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // Objects by name and by tag, in creation order (null entries are gone: skip them). The
    // lookups of GameObject (Find, FindWithTag, ...) read these.
    const std::vector<GameObject*>* ObjectsNamed(std::string_view name) const { return names_.Find(name); }
    const std::vector<GameObject*>* ObjectsTagged(std::string_view tag) const { return tags_.Find(tag); }
    // Whether a lookup may return this component (its object is in a loaded scene and not going).
    static bool Findable(const Component* c, bool includeInactive);

    // ---- scenes
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    Scene* activeScene() const { return activeScene_; }
    void SetActiveScene(Scene* s) { activeScene_ = s; }
    Scene* dontDestroyScene() const { return dontDestroy_; }
    Scene* prototypeScene() const { return prototypes_; }
    Scene* CreateScene(std::string name, int buildIndex);
    void UnloadSceneNow(Scene* s);
    SceneManagerState& sceneManager() { return *sceneManager_; }
    ResourceCache& resources() { return *resources_; }
    const std::filesystem::path& assetRoot() const { return options_.assetRoot; }
    const std::filesystem::path& dataDir() const { return options_.dataDir; }

    // ---- per-device and per-game state
    PreferenceStore& prefs() { return *prefs_; }
    InputState& input() { return *input_; }
    ScreenState& screen() { return screen_; }
    ApplicationState& application() { return app_; }
    MainThreadQueue& mainThread() { return *mainThread_; }
    std::shared_ptr<MainThreadQueue> mainThreadShared() { return mainThread_; }

    template <class T>
    T& GetSystem();
    template <class T>
    T* FindSystem() const;

    // Class-level instance slots (the game's `Instance` accessors resolve through these).
    template <class T>
    Ref<T>& Singleton() {
        auto& slot = singletons_[typeid(T)];
        if (!slot) slot = std::make_shared<Ref<T>>();
        return *std::static_pointer_cast<Ref<T>>(slot);
    }

    // ---- routines and delayed calls (used by Behaviour)
    Coroutine StartRoutine(Behaviour* owner, Routine routine, std::string method = {});
    void StopRoutine(uint64_t id);
    void StopRoutines(Behaviour* owner, std::string_view method = {}, bool byName = false);
    bool RoutineRunning(uint64_t id) const;
    void AddInvoke(Behaviour* owner, std::string method, float delay, float rate);
    void CancelInvokes(Behaviour* owner, std::string_view method, bool byName);
    bool HasInvoke(const Behaviour* owner, std::string_view method, bool byName) const;

    // ---- used by GameObject and the loaders
    void OnActivationChanged(GameObject* go);
    void OnParentChanged(GameObject* go, bool wasRoot);
    void OnBehaviourEnabled(Behaviour* b, bool on);
    void RegisterComponent(Component* c);
    // Awake and OnEnable for freshly built hierarchies (the loaders build first, then activate):
    // every object of them is active and found by lookups before the first Awake runs.
    void FinishBuild(GameObject* root);
    void FinishBuild(const std::vector<GameObject*>& roots);

private:
    friend class GameObject;
    void RunStarts();
    // Queues a behaviour that has not started for the next Start pass.
    void QueueStart(Behaviour* b);
    // The parked behaviours that were queued again, in their parked order (see RunStarts).
    bool RunWokenStarts();
    void RunFixedSteps();
    void ResumeRoutines(Wait::Kind kind);
    void RunInvokes();
    void DestroyPending();
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void Activate(GameObject* go);
    // Activation in two passes: the subtree's objects active first, then their Awake and OnEnable.
    void MarkActive(GameObject* go);
    void Wake(GameObject* go);
    void Deactivate(GameObject* go);
    void Compact();
    void CleanupRoutines();
    void SetSceneRecursive(GameObject* go, Scene* s);
    void CollectSubtree(GameObject* go, std::vector<GameObject*>& out);
    void CallDisable(Behaviour* b);
    Scene* DefaultScene();
    template <class F>
    void Guard(const char* what, Behaviour* b, F&& f);
    void RemoveFromLists(GameObject* go);
    void Unlist(Behaviour* b);
    void AddRoot(Scene* s, GameObject* go);
    void RemoveRoot(Scene* s, GameObject* go);
    void EndRoutine(RoutineState* s);
    void UnlinkRoutine(RoutineState* s);
    RoutineState* FindRoutine(uint64_t id) const;
    const std::vector<TypeIndex::Entry>& TypeList(std::type_index type, TypeIndex::Cast cast) const;
    template <int K, class F>
    void RunCallbacks(const char* what, F call);

public:
    // Routines tell the World what they wait for (so passes with nobody waiting are skipped).
    void NoteWait(Wait::Kind kind);
    void NoteRoutineEnded() { routinesDirty_ = true; }

private:

    WorldOptions options_;
    std::shared_ptr<Clock> clock_;
    TimeState time_;
    double lastNow_ = 0;
    bool firstFrame_ = true;
    bool inFrame_ = false;

    std::vector<std::unique_ptr<GameObject>> objects_;   // owned here; children too
    std::vector<Behaviour*> behaviours_;                  // creation order; null gaps until Compact
    // Behaviours that still implement Update, FixedUpdate, LateUpdate (the base versions take
    // themselves off these lists the first time they run).
    std::vector<Behaviour*> calls_[3];
    bool fixedWaiters_ = false;
    bool endWaiters_ = false;
    bool routinesDirty_ = false;
    std::vector<Ref<Behaviour>> pendingStart_;
    // Behaviours found inactive or disabled by a Start pass are parked instead of being walked
    // every frame: they keep their order among themselves (parkKey_) and their block's place in
    // the queue (parkedAt_). Those queued again while parked wait in `woken_`, a heap by key.
    std::vector<std::pair<int64_t, Ref<Behaviour>>> woken_;
    size_t parkedAt_ = 0;
    int64_t parkFront_ = 0, parkBack_ = 1;
    bool inParked_ = false;     // RunWokenStarts is walking `woken_`
    int64_t parkedCursor_ = 0;  // the key it has reached
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* dontDestroy_ = nullptr;
    Scene* prototypes_ = nullptr;
    std::unique_ptr<Scene> dontDestroyOwned_;
    std::unique_ptr<Scene> prototypesOwned_;
    double startNow_ = 0;
    bool resumingRoutines_ = false;
    // Handles: a queued object that goes earlier (its scene unloaded in the same frame) reads null.
    std::vector<Ref<Object>> destroyQueue_;
    struct DelayedDestroy {
        Ref<Object> target;
        double at;
    };
    std::vector<DelayedDestroy> delayedDestroy_;
    struct InvokeEntry {
        Ref<Behaviour> owner;
        std::string method;
        double at;
        float rate;
        uint32_t epoch = 0;  // the owner's invoke epoch when added (CancelInvoke() moves it on)
        bool cancelled = false;
    };
    std::vector<InvokeEntry> invokes_;
    std::vector<std::unique_ptr<RoutineState>> routines_;  // by id
    uint64_t nextRoutineId_ = 1;
    bool dirty_ = false;

    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<InputState> input_;
    std::unique_ptr<ResourceCache> resources_;
    std::unique_ptr<SceneManagerState> sceneManager_;
    ScreenState screen_;
    ApplicationState app_;
    std::shared_ptr<MainThreadQueue> mainThread_;
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineSystem>>> systems_;
    // Names this World's systems in the lookups' memory (FindSystem); never 0, never reused.
    uint64_t serial_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> singletons_;
    KeyIndex names_;
    KeyIndex tags_;
    mutable TypeIndex types_;
    World* previous_ = nullptr;
};

// Lifetime helpers as the game calls them.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
template <class T>
T* Instantiate(T* originalComponent, Transform* parent = nullptr) {
    GameObject* go = Instantiate(originalComponent->gameObject(), parent);
    return go ? go->template GetComponent<T>() : nullptr;
}
void Destroy(Object* o, float delay = 0);
void DestroyImmediate(Object* o);
void DontDestroyOnLoad(GameObject* go);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Current().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Current().FindObjectsOfType<T>(includeInactive);
}

// ---- templates

namespace detail {
template <class T>
void* CastTo(Component* c) {
    return dynamic_cast<T*>(c);
}
}  // namespace detail

inline bool World::Findable(const Component* c, bool includeInactive) {
    const GameObject* go = c->gameObject_;
    return !c->destroyPending_ && !go->prototype_ && !go->destroyPending_ && !go->building_ &&
           (includeInactive || go->activeInHierarchy_);
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (const TypeIndex::Entry& e : TypeList(typeid(T), &detail::CastTo<T>))
        if (e.component && Findable(e.component, includeInactive)) return static_cast<T*>(e.typed);
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const TypeIndex::Entry& e : TypeList(typeid(T), &detail::CastTo<T>))
        if (e.component && Findable(e.component, includeInactive)) out.push_back(static_cast<T*>(e.typed));
    return out;
}

template <class T>
T& World::GetSystem() {
    if (auto* s = FindSystem<T>()) return *s;
    auto sys = std::make_unique<T>(*this);
    T* raw = sys.get();
    systems_.emplace_back(typeid(T), std::move(sys));
    return *raw;
}

template <class T>
T* World::FindSystem() const {
    // The last World's system of this type, kept by each library that asks: types are told apart
    // by their names across libraries, which is slow, and a system stays as long as its World.
    struct Last {
        uint64_t world = 0;
        T* system = nullptr;
    };
    static Last last;
    if (last.world == serial_) return last.system;
    for (auto& [t, s] : systems_)
        if (t == typeid(T)) {
            last = {serial_, static_cast<T*>(s.get())};
            return last.system;
        }
    return nullptr;
}

}  // namespace engine
