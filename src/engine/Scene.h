#pragma once
// Scenes and the scene manager. Scenes are JSON files under assets/Scenes/NAME.json (or registered
// in code), loaded by name, replacing the loaded ones or additively, at once or over frames.
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Routine.h"

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    // Top-level objects in order.
    std::vector<GameObject*> GetRootGameObjects() const;
    int handle() const { return handle_; }

private:
    friend class World;
    friend class SceneManager;
    std::string name_;
    int buildIndex_;
    bool loaded_ = true;
    int handle_ = 0;
    std::vector<GameObject*> roots_;  // null where one left (see World::RemoveRoot)
    size_t rootHoles_ = 0;
};

// Progress of a load over frames. A routine awaits it through its shared handle:
//   auto op = SceneManager::LoadSceneAsync("Level");
//   co_await op;
// (Not copyable: an awaited copy would never see the load finish.)
class AsyncOperation {
public:
    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // While false, a scene load stops at 0.9 and waits.
    bool allowSceneActivation = true;
    std::vector<std::function<void(AsyncOperation&)>> completed;

    // Used by the loaders.
    void SetProgress(float p) { progress_ = p; }
    void Finish();

private:
    float progress_ = 0;
    bool done_ = false;
};

struct AsyncOperationAwaiter {
    std::shared_ptr<AsyncOperation> op;
    bool await_ready() const noexcept { return !op || op->isDone(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
inline AsyncOperationAwaiter operator co_await(std::shared_ptr<AsyncOperation> op) { return {std::move(op)}; }

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    // Replaces (Single) or adds to (Additive) the loaded scenes. Inside a frame the load happens at
    // the end of the frame, as the engine does; outside a frame it happens at once.
    static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads over frames: progress climbs to 0.9, then activation (when allowed) gives 1 and done.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    // Unloads that very scene (another of the same name stays), at the end of the frame.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const Scene* scene);
    // The loaded scene with that handle (Scene::handle), or null once it is unloaded.
    static Scene* GetSceneByHandle(int handle);
    static bool UnloadScene(std::string_view name);
    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* s);
    static Scene* GetSceneByName(std::string_view name);
    static int sceneCount();
    static Scene* GetSceneAt(int i);
    // Reloads the active scene.
    static bool ReloadActiveScene();

    // Scenes defined in code (tests): the JSON text of a scene file, or a function that builds it.
    static void RegisterScene(std::string name, std::string jsonText);
    static void RegisterScene(std::string name, std::function<void(Scene&)> build);
    // The build list order (index by name); scenes not listed get the next free index.
    static int BuildIndexOf(std::string_view name);
    static std::string NameOfBuildIndex(int buildIndex);
    static bool Exists(std::string_view name);

    // Callbacks after a scene finished loading (name, mode).
    static int AddSceneLoaded(std::function<void(Scene&, LoadSceneMode)> f);
    static void RemoveSceneLoaded(int id);
};

}  // namespace engine
