#pragma once
// Assets by path: templates (assets/Resources/PATH.json holding {"prefab": {...}}) and text assets
// (assets/Resources/PATH.json|.txt|.bytes|.csv). Paths are confined to the asset root.
#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

class World;

class TextAsset : public Object {
public:
    explicit TextAsset(std::string text) : text_(std::move(text)) {}
    const std::string& text() const { return text_; }
    const std::string& bytes() const { return text_; }

private:
    std::string text_;
};

// Per-World cache of loaded assets.
class ResourceCache {
public:
    explicit ResourceCache(World& world);
    ~ResourceCache();

    TextAsset* LoadText(std::string_view path);
    GameObject* LoadPrototype(std::string_view path);
    // The JSON a prototype was built from (null for other objects).
    std::shared_ptr<const nlohmann::json> SourceOf(const GameObject* prototype) const;
    // Raw bytes of a file under the asset root (any folder), confined to it.
    std::optional<std::string> ReadAssetFile(std::string_view relativePath) const;

    // Assets defined in code (tests, generated content); they win over files.
    void RegisterText(std::string path, std::string text);
    void RegisterTemplate(std::string path, std::string jsonText);

    // Loaders for other asset types (audio clips, textures, meshes, ...), keyed by the asset's
    // class. Shared by every World; register once (for example from a static initialiser).
    using Loader = std::function<std::unique_ptr<Object>(ResourceCache&, std::string_view path)>;
    static void RegisterLoader(std::type_index type, Loader loader);
    Object* LoadTyped(std::type_index type, std::string_view path);

    void Unload(Object* asset);
    void Clear();

private:
    std::optional<std::string> FindResourceText(std::string_view path, bool templatesOnly) const;
    World& world_;
    std::map<std::string, std::string, std::less<>> registeredText_;
    std::map<std::string, std::string, std::less<>> registeredTemplates_;
    std::map<std::string, std::unique_ptr<TextAsset>, std::less<>> texts_;
    std::map<std::string, Ref<GameObject>, std::less<>> prototypes_;
    std::map<const GameObject*, std::shared_ptr<const nlohmann::json>> sources_;
    std::map<std::pair<std::type_index, std::string>, std::unique_ptr<Object>> typed_;
    // The templates being built, outermost first, and those refused for containing themselves.
    std::vector<std::string> building_;
    std::set<std::string, std::less<>> cyclic_;
};

class Resources {
public:
    // A typed load: none (with a log line) for a missing path or an asset of another type.
    template <class T>
    static T* Load(std::string_view path) {
        if constexpr (std::is_same_v<T, TextAsset>) {
            return LoadText(path);
        } else if constexpr (std::is_same_v<T, GameObject>) {
            return LoadTemplate(path);
        } else if constexpr (std::is_base_of_v<Component, T>) {
            GameObject* go = LoadTemplate(path);
            return go ? go->GetComponent<T>() : nullptr;
        } else {
            return dynamic_cast<T*>(LoadTyped(typeid(T), path));
        }
    }
    static TextAsset* LoadText(std::string_view path);
    static GameObject* LoadTemplate(std::string_view path);
    static Object* LoadTyped(std::type_index type, std::string_view path);
    static void RegisterText(std::string path, std::string text);
    static void RegisterTemplate(std::string path, std::string jsonText);
    static void UnloadAsset(Object* asset);

    // A relative path from outside data, made safe: no "..", no absolute path, no empty or "."
    // segments, no backslashes or NUL. None when refused (with a log line).
    static std::optional<std::filesystem::path> SafeRelativePath(std::string_view path);
};

}  // namespace engine
