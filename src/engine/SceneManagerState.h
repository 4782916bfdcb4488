#pragma once
// The World's scene bookkeeping behind the SceneManager facade.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Scene.h"

namespace engine {

class World;

class SceneManagerState {
public:
    explicit SceneManagerState(World& world);

    struct Source {
        std::string jsonText;
        std::function<void(Scene&)> build;
    };
    struct Pending {
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        std::shared_ptr<AsyncOperation> op;
        bool async = false;
        bool unload = false;
        int stage = 0;
        std::shared_ptr<Source> source;
        int handle = 0;  // an unload of that scene (else of the first scene with the name)
    };

    void Register(std::string name, Source source);
    std::shared_ptr<Source> FindSource(std::string_view name);
    bool Exists(std::string_view name);
    int BuildIndexOf(std::string_view name);
    std::string NameOf(int buildIndex);
    // Loads at once (outside a frame) or queues (inside one).
    std::shared_ptr<AsyncOperation> Request(std::string name, LoadSceneMode mode, bool async, bool unload);
    // End of frame: advances queued loads.
    void Process();
    // Unloads that very scene at the end of the frame (at once outside a frame).
    std::shared_ptr<AsyncOperation> RequestUnload(const Scene& scene);
    // The loaded scene with that handle, or null.
    Scene* FindByHandle(int handle) const;
    Scene* LoadNow(const std::string& name, LoadSceneMode mode, const Source& source);

    std::map<int, std::function<void(Scene&, LoadSceneMode)>> loadedCallbacks;
    int nextCallbackId = 1;

private:
    void LoadBuildList();
    World& world_;
    std::map<std::string, std::shared_ptr<Source>, std::less<>> registered_;
    std::vector<std::string> buildList_;
    bool buildListLoaded_ = false;
    std::vector<Pending> pending_;
};

}  // namespace engine
