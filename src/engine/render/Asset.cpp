/*
 * Keeps track of assets made in code and turns asset references into JSON and back. Writing a
 * reference also records the object under its instance id, so a later read in the same World can
 * return that very object. When the id finds nothing, the read falls back to loading by path.
 */
#include "engine/render/Asset.h"

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

bool RuntimeAssets::Release(Object* asset) {
    for (auto it = owned_.begin(); it != owned_.end(); ++it) {
        if (it->get() == asset) {
            // The id is read from the asset, so this entry must go before the erase below frees
            // it.
            known_.erase(asset->GetInstanceID());
            owned_.erase(it);
            return true;
        }
    }
    return false;
}

void RuntimeAssets::Remember(Object* asset) {
    if (asset) known_[asset->GetInstanceID()] = Ref<Object>(asset);
}

Object* RuntimeAssets::FindById(int instanceId) const {
    auto it = known_.find(instanceId);
    return it == known_.end() ? nullptr : it->second.get();
}

namespace detail {

Object* ReadAssetField(std::type_index type, const json& j, LoadContext& ctx, bool& ok) {
    ok = true;
    if (j.is_null()) return nullptr;
    std::string path;
    if (j.is_string()) {
        path = j.get<std::string>();
    } else if (j.is_object()) {
        // A clone names the very object first; the path is the fallback (another World).
        if (auto it = j.find("object"); it != j.end() && it->is_number_integer()) {
            if (Object* o = RuntimeAssets::Current().FindById(it->get<int>())) return o;
        }
        if (auto it = j.find("asset"); it != j.end() && it->is_string()) path = it->get<std::string>();
        if (path.empty()) {
            // An id that no longer resolves, without a path, reads as null and is accepted; an
            // object with neither an id nor a path is a format error.
            if (!j.contains("object")) ok = false;
            return nullptr;
        }
    } else {
        ok = false;
        return nullptr;
    }
    if (path.empty()) return nullptr;
    Object* o = World::Current().resources().LoadTyped(type, path);
    if (!o) Log::Warn("{}: asset '{}' not found", ctx.source, path);
    return o;
}

json WriteAssetField(const Asset* asset) {
    if (!asset) return nullptr;
    auto* mutableAsset = const_cast<Asset*>(asset);
    RuntimeAssets::Current().Remember(mutableAsset);
    json j = json::object();
    j["object"] = asset->GetInstanceID();
    if (!asset->assetPath().empty()) j["asset"] = asset->assetPath();
    return j;
}

}  // namespace detail
}  // namespace engine
