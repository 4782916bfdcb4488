/*
 * Loads and unloads scenes by name for a World, from JSON files or from sources registered in
 * code. The static SceneManager calls go to the current World or its SceneManagerState, where
 * Request acts at once for a plain request outside a frame and otherwise queues a Pending. Process
 * takes the queue up at the end of a frame, and LoadNow does the load: it checks the text, clears
 * the old scenes for a Single load, builds the objects and runs the loaded callbacks. The build
 * list maps indices to names; it is read on first use and grows as further scenes are asked for.
 */
#include "engine/Scene.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Loader.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManagerState.h"
#include "engine/World.h"

namespace engine {

using json = nlohmann::json;

// Skips the null holes that removed roots leave and objects waiting to be destroyed, so the result
// can be shorter than roots_.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (auto* g : roots_)
        if (g && !g->destroyPending()) out.push_back(g);
    return out;
}

// ---------------------------------------------------------------- state

SceneManagerState::SceneManagerState(World& world) : world_(world) {}

// A second registration of a name replaces the first, but a queued load holds the old Source
// through its own shared pointer and still uses it.
void SceneManagerState::Register(std::string name, Source source) {
    registered_[std::move(name)] = std::make_shared<Source>(std::move(source));
}

// Registered sources win over files of the same name. The name becomes part of a file path, so
// SafeRelativePath has to accept it before the read.
std::shared_ptr<SceneManagerState::Source> SceneManagerState::FindSource(std::string_view name) {
    if (auto it = registered_.find(name); it != registered_.end()) return it->second;
    if (!Resources::SafeRelativePath(name)) return nullptr;
    auto text = world_.resources().ReadAssetFile("Scenes/" + std::string(name) + ".json");
    if (!text) return nullptr;
    auto s = std::make_shared<Source>();
    s->jsonText = std::move(*text);
    return s;
}

bool SceneManagerState::Exists(std::string_view name) {
    if (registered_.count(name)) return true;
    if (!Resources::SafeRelativePath(name)) return false;
    return world_.resources().ReadAssetFile("Scenes/" + std::string(name) + ".json").has_value();
}

// The flag is set before the read, so a missing or malformed file is tried once and leaves the
// list empty.
void SceneManagerState::LoadBuildList() {
    if (buildListLoaded_) return;
    buildListLoaded_ = true;
    auto text = world_.resources().ReadAssetFile("Scenes/BuildSettings.json");
    if (!text) return;
    // With exceptions off, broken text gives a discarded value, which fails the is_object test
    // below.
    json j = json::parse(*text, nullptr, false);
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        Log::Warn("Scenes/BuildSettings.json: expected {{\"scenes\": [names]}}");
        return;
    }
    // Entries that are not strings are skipped without leaving a gap: ["A", 5, "B"] gives A index
    // 0 and B index 1.
    for (auto& n : j["scenes"])
        if (n.is_string()) buildList_.push_back(n.get<std::string>());
}

// A listed name gets its index without a check that the scene exists. An unlisted scene that does
// exist is appended, so its index depends on the order of asking: with three listed, the first
// such scene gets 3 and the next 4.
int SceneManagerState::BuildIndexOf(std::string_view name) {
    LoadBuildList();
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == name) return static_cast<int>(i);
    if (!Exists(name)) return -1;
    buildList_.emplace_back(name);
    return static_cast<int>(buildList_.size() - 1);
}

std::string SceneManagerState::NameOf(int buildIndex) {
    LoadBuildList();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) return "";
    return buildList_[buildIndex];
}

// The text is parsed before anything is unloaded, so an unreadable scene returns null with the
// current scenes still in place.
Scene* SceneManagerState::LoadNow(const std::string& name, LoadSceneMode mode, const Source& source) {
    json parsed;
    if (!source.build) {
        parsed = json::parse(source.jsonText, nullptr, false);
        if (!parsed.is_object() || !parsed.contains("objects")) {
            Log::Error("scene '{}' cannot be read: expected {{\"objects\": [...]}}", name);
            return nullptr;
        }
    }
    if (mode == LoadSceneMode::Single) {
        // The pointers are gathered first, since unloading can change the list being walked.
        std::vector<Scene*> old;
        for (auto& s : world_.scenes()) old.push_back(s.get());
        for (auto* s : old) world_.UnloadSceneNow(s);
    }
    Scene* scene = world_.CreateScene(name, BuildIndexOf(name));
    Scene* previousActive = world_.activeScene();
    if (mode == LoadSceneMode::Single || !previousActive) world_.SetActiveScene(scene);
    // What the scene's objects make while it is built (in Awake and OnEnable) belongs to it, also
    // when it is loaded beside the active one.
    const int keep = world_.activeScene() ? world_.activeScene()->handle() : 0;
    world_.SetActiveScene(scene);
    if (source.build)
        source.build(*scene);
    else
        BuildObjects(parsed["objects"], scene, nullptr, "scene " + name);
    // Goes by handle rather than pointer, as building runs scene code that may have unloaded the
    // earlier scene; the lookup then gives null and no switch is made. After a Single load the
    // handle is the new scene's own.
    if (Scene* active = FindByHandle(keep)) world_.SetActiveScene(active);
    if (mode == LoadSceneMode::Single) world_.time().levelLoadTime = world_.time().time;
    Log::Debug("scene '{}' loaded", name);
    // Runs over a copy so that a callback can add or remove callbacks: one added now waits for the
    // next load, and one removed now may still be called this time.
    auto callbacks = loadedCallbacks;
    for (auto& [id, f] : callbacks)
        if (f) f(*scene, mode);
    return scene;
}

// A load's source is fetched here, not when the queue is processed, so an unknown scene comes back
// to the caller as null and a later registration does not alter a queued load.
std::shared_ptr<AsyncOperation> SceneManagerState::Request(std::string name, LoadSceneMode mode, bool async,
                                                           bool unload) {
    auto op = std::make_shared<AsyncOperation>();
    Pending p;
    p.name = std::move(name);
    p.mode = mode;
    p.op = op;
    p.async = async;
    p.unload = unload;
    if (!unload) {
        p.source = FindSource(p.name);
        if (!p.source) {
            Log::Error("scene '{}' is not in the build (no Scenes/{}.json)", p.name, p.name);
            return nullptr;
        }
    }
    if (!async && !world_.inFrame()) {
        if (unload) {
            if (auto* s = SceneManager::GetSceneByName(p.name)) world_.UnloadSceneNow(s);
        } else {
            LoadNow(p.name, mode, *p.source);
        }
        op->Finish();
        return op;
    }
    pending_.push_back(std::move(p));
    return op;
}

Scene* SceneManagerState::FindByHandle(int handle) const {
    for (auto& s : world_.scenes())
        if (s->handle() == handle && s->isLoaded()) return s.get();
    return nullptr;
}

// Keeps the handle and a copy of the name, not the Scene pointer, because the scene may be gone by
// the time the queue is processed.
std::shared_ptr<AsyncOperation> SceneManagerState::RequestUnload(const Scene& scene) {
    auto op = std::make_shared<AsyncOperation>();
    Pending p;
    p.name = scene.name();
    p.handle = scene.handle();
    p.op = op;
    p.async = true;
    p.unload = true;
    if (!world_.inFrame()) {
        if (Scene* s = FindByHandle(p.handle)) world_.UnloadSceneNow(s);
        op->Finish();
        return op;
    }
    pending_.push_back(std::move(p));
    return op;
}

// The queue is moved out first, so requests made by code that a load runs land in the emptied list
// and wait for the next call. An async load needs at least two calls: the first sets 0.5 and
// requeues it, the second sets 0.9 and loads it if activation is allowed. Until then it is
// requeued on each call.
void SceneManagerState::Process() {
    auto batch = std::move(pending_);
    pending_.clear();
    for (auto& p : batch) {
        if (p.unload) {
            // Handle 0 means that the request gave only a name. The operation finishes even if the
            // scene is already gone, so a routine awaiting it is not left hanging.
            if (auto* s = p.handle ? FindByHandle(p.handle) : SceneManager::GetSceneByName(p.name))
                world_.UnloadSceneNow(s);
            p.op->Finish();
            continue;
        }
        if (p.async && p.stage == 0) {
            // First frame: the scene is read; activation waits for the next frame.
            p.stage = 1;
            p.op->SetProgress(0.5f);
            pending_.push_back(std::move(p));
            continue;
        }
        if (p.async && p.stage == 1) {
            p.op->SetProgress(0.9f);
            p.stage = 2;
        }
        if (p.async && !p.op->allowSceneActivation) {
            pending_.push_back(std::move(p));
            continue;
        }
        LoadNow(p.name, p.mode, *p.source);
        p.op->Finish();
    }
}

// ---------------------------------------------------------------- facade

namespace {
SceneManagerState& S() { return World::Current().sceneManager(); }
}  // namespace

// True means that a source was found and the request taken up; inside a frame the scene itself is
// still to come.
bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    return S().Request(std::string(name), mode, false, false) != nullptr;
}

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    std::string name = S().NameOf(buildIndex);
    if (name.empty()) {
        Log::Error("no scene with build index {}", buildIndex);
        return false;
    }
    return LoadScene(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    return S().Request(std::string(name), mode, true, false);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    if (!GetSceneByName(name)) {
        Log::Error("UnloadSceneAsync: scene '{}' is not loaded", name);
        return nullptr;
    }
    return S().Request(std::string(name), LoadSceneMode::Additive, true, true);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const Scene* scene) {
    if (!scene || !scene->isLoaded() || !S().FindByHandle(scene->handle())) {
        Log::Error("UnloadSceneAsync: the scene is not loaded");
        return nullptr;
    }
    return S().RequestUnload(*scene);
}

Scene* SceneManager::GetSceneByHandle(int handle) { return S().FindByHandle(handle); }

// Acts at once, also inside a frame, unlike UnloadSceneAsync.
bool SceneManager::UnloadScene(std::string_view name) {
    Scene* s = GetSceneByName(name);
    if (!s) return false;
    World::Current().UnloadSceneNow(s);
    return true;
}

Scene* SceneManager::GetActiveScene() { return World::Current().activeScene(); }

bool SceneManager::SetActiveScene(Scene* s) {
    if (!s || !s->isLoaded()) return false;
    World::Current().SetActiveScene(s);
    return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& s : World::Current().scenes())
        if (s->name() == name) return s.get();
    return nullptr;
}

int SceneManager::sceneCount() { return static_cast<int>(World::Current().scenes().size()); }

Scene* SceneManager::GetSceneAt(int i) {
    auto& v = World::Current().scenes();
    if (i < 0 || i >= static_cast<int>(v.size())) return nullptr;
    return v[i].get();
}

bool SceneManager::ReloadActiveScene() {
    Scene* s = GetActiveScene();
    if (!s) return false;
    // Request copies the name into its own string, which matters because the load unloads the
    // scene that owns it.
    return LoadScene(s->name());
}

void SceneManager::RegisterScene(std::string name, std::string jsonText) {
    SceneManagerState::Source s;
    s.jsonText = std::move(jsonText);
    S().Register(std::move(name), std::move(s));
}

void SceneManager::RegisterScene(std::string name, std::function<void(Scene&)> build) {
    SceneManagerState::Source s;
    s.build = std::move(build);
    S().Register(std::move(name), std::move(s));
}

int SceneManager::BuildIndexOf(std::string_view name) { return S().BuildIndexOf(name); }
std::string SceneManager::NameOfBuildIndex(int buildIndex) { return S().NameOf(buildIndex); }
bool SceneManager::Exists(std::string_view name) { return S().Exists(name); }

// Ids count up and the map is ordered by id, so LoadNow calls the functions in the order they were
// added.
int SceneManager::AddSceneLoaded(std::function<void(Scene&, LoadSceneMode)> f) {
    int id = S().nextCallbackId++;
    S().loadedCallbacks[id] = std::move(f);
    return id;
}

void SceneManager::RemoveSceneLoaded(int id) { S().loadedCallbacks.erase(id); }

}  // namespace engine
