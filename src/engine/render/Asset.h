#pragma once
// Base of the engine's asset classes (meshes, materials, textures, audio clips, shaders), the
// per-World owner of assets made in code, and how designer fields of those types are read:
//
//   Ref<AudioClip> shot;             c.Field("shot", &Gun::shot);
//   scene JSON:  "shot": "Sounds/Shot"   or   {"asset": "Sounds/Shot"}   or   null
//
// A field names an asset by its resource path and loads it through Resources::Load<T>. Clones write
// loaded assets back by path and assets made in code as {"object": instanceId} (valid in the same
// World), so an instantiated copy shares the original's assets.
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/Serialize.h"
#include "engine/World.h"

namespace engine {

class Asset : public Object {
public:
    // Marks the classes whose Ref<T> fields read asset paths (see FieldCodec below).
    using IsEngineAsset = void;

    // The resource path it was loaded from; empty for assets made in code.
    const std::string& assetPath() const { return assetPath_; }
    void SetAssetPath(std::string path) { assetPath_ = std::move(path); }

protected:
    Asset() = default;

private:
    std::string assetPath_;
};

// Owns the assets made in code during a World's life (Mesh::Create, Material::Create, instance
// copies handed out by renderers are owned by the renderer instead). They go with the World, or
// earlier through Release.
class RuntimeAssets final : public EngineSystem {
public:
    explicit RuntimeAssets(World&) {}

    template <class T>
    T* Adopt(std::unique_ptr<T> asset) {
        T* raw = asset.get();
        if (raw) owned_.push_back(std::move(asset));
        return raw;
    }
    // Frees an asset made in code; false when this World does not own it.
    bool Release(Object* asset);
    // Keeps a handle so a clone can find the asset again by its instance id.
    void Remember(Object* asset);
    Object* FindById(int instanceId) const;

    // The current World's store.
    static RuntimeAssets& Current() { return World::Current().GetSystem<RuntimeAssets>(); }

private:
    std::vector<std::unique_ptr<Object>> owned_;
    std::unordered_map<int, Ref<Object>> known_;
};

namespace detail {
// Reads an asset field: "path", {"asset": "path"}, {"object": id} or null. ok is false when the
// JSON has none of these forms (a missing asset reads as null with a log line, and ok stays true).
Object* ReadAssetField(std::type_index type, const json& j, LoadContext& ctx, bool& ok);
json WriteAssetField(const Asset* asset);
}  // namespace detail

template <class T>
requires requires { typename T::IsEngineAsset; }
struct FieldCodec<Ref<T>, void> {
    static bool Read(const json& j, Ref<T>& v, LoadContext& ctx) {
        bool ok = true;
        Object* o = detail::ReadAssetField(typeid(T), j, ctx, ok);
        if (!ok) return false;
        v = Ref<T>(dynamic_cast<T*>(o));
        return true;
    }
    static void Write(const Ref<T>& v, json& j, SaveContext&) { j = detail::WriteAssetField(v.get()); }
};

}  // namespace engine
