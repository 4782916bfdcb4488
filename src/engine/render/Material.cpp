/*
 * Stores a material's properties in maps keyed by name and builds materials from JSON text.
 * Setters create missing entries, while getters leave the maps alone and return a fallback.
 * Offset, scale and texture of one name share a slot, so they can be set in any order. The loader
 * fills a new material through these same setters, and a static initialiser registers it with the
 * resource cache.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"

namespace engine {

Material::Material(std::string shaderName) : shader_(std::move(shaderName)) { colors_["_Color"] = Color::white; }

// The Asset base is default-constructed, not copied, and only the name is carried over afterwards.
// Texture slots copy their references, so both materials point at the same textures.
Material::Material(const Material& other)
    : Asset(),
      shader_(other.shader_),
      colors_(other.colors_),
      floats_(other.floats_),
      vectors_(other.vectors_),
      textures_(other.textures_),
      keywords_(other.keywords_),
      tags_(other.tags_),
      renderQueue_(other.renderQueue_) {
    SetName(other.name());
}

// Ownership goes to the current RuntimeAssets; the returned pointer does not own the material.
Material* Material::Create(std::string shaderName) {
    return RuntimeAssets::Current().Adopt(std::make_unique<Material>(std::move(shaderName)));
}

Material* Material::Create(const Material& source) {
    return RuntimeAssets::Current().Adopt(std::make_unique<Material>(source));
}

// Looked up by name on each call, so a SetShader takes effect at once with no cached pointer to
// refresh.
Shader* Material::shader() const { return Shader::Find(shader_); }

namespace {
// The maps compare with std::less<>, so a string_view can be searched for without building a
// std::string. The value comes back by copy and does not dangle when the map changes later.
template <class M, class V>
V Lookup(const M& map, std::string_view name, V fallback) {
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}
}  // namespace

void Material::SetColor(std::string_view name, const Color& c) { colors_[std::string(name)] = c; }
Color Material::GetColor(std::string_view name) const { return Lookup(colors_, name, Color(0, 0, 0, 0)); }
void Material::SetFloat(std::string_view name, float v) { floats_[std::string(name)] = v; }
float Material::GetFloat(std::string_view name) const { return Lookup(floats_, name, 0.0f); }
void Material::SetVector(std::string_view name, const Vector4& v) { vectors_[std::string(name)] = v; }
Vector4 Material::GetVector(std::string_view name) const { return Lookup(vectors_, name, Vector4::zero); }

// An existing slot keeps its offset and scale when the texture is swapped. Setting null keeps the
// slot too, so HasProperty still answers true for the name.
void Material::SetTexture(std::string_view name, Texture* t) {
    auto it = textures_.find(name);
    if (it == textures_.end()) it = textures_.emplace(std::string(name), TextureSlot{}).first;
    it->second.texture = t;
}
Texture* Material::GetTexture(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.texture.get();
}
// May come before SetTexture: the new slot then has a null texture and scale (1, 1).
void Material::SetTextureOffset(std::string_view name, const Vector2& offset) {
    auto it = textures_.find(name);
    if (it == textures_.end()) it = textures_.emplace(std::string(name), TextureSlot{}).first;
    it->second.offset = offset;
}
Vector2 Material::GetTextureOffset(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? Vector2(0, 0) : it->second.offset;
}
void Material::SetTextureScale(std::string_view name, const Vector2& scale) {
    auto it = textures_.find(name);
    if (it == textures_.end()) it = textures_.emplace(std::string(name), TextureSlot{}).first;
    it->second.scale = scale;
}
Vector2 Material::GetTextureScale(std::string_view name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? Vector2(1, 1) : it->second.scale;
}

// The four maps are separate, so one name can hold a colour and a float at once; a hit in any of
// them is enough. A texture name counts even if only its offset or scale was set.
bool Material::HasProperty(std::string_view name) const {
    return colors_.count(name) || floats_.count(name) || vectors_.count(name) || textures_.count(name);
}

void Material::DisableKeyword(std::string_view k) {
    if (auto it = keywords_.find(k); it != keywords_.end()) keywords_.erase(it);
}

std::string Material::GetTag(std::string_view tag, bool, std::string_view defaultValue) const {
    if (auto it = tags_.find(tag); it != tags_.end()) return it->second;
    return std::string(defaultValue);
}

void Material::SetOverrideTag(std::string_view tag, std::string_view value) {
    if (value.empty()) {
        if (auto it = tags_.find(tag); it != tags_.end()) tags_.erase(it);
        return;
    }
    tags_.insert_or_assign(std::string(tag), std::string(value));
}

// Whole maps are replaced, not merged: a property that only this material had is gone afterwards.
// The raw queue is copied, so an unset -1 stays unset instead of becoming 2000.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    if (&other == this) return;
    colors_ = other.colors_;
    floats_ = other.floats_;
    vectors_ = other.vectors_;
    textures_ = other.textures_;
    keywords_ = other.keywords_;
    renderQueue_ = other.renderQueue_;
}

// ---------------------------------------------------------------- loading

namespace {

using json = nlohmann::json;

// Colours and 4-vectors take 3 or 4 numbers (a missing fourth keeps its value); 2-vectors take 2.
template <class V>
bool ReadNumbers(const json& j, V& out, size_t n) {
    // Size and element types are checked before the first write, so a refused array leaves out
    // untouched. With n = 4, [1, 0.5, 0] passes and writes three numbers; the fourth keeps what
    // the caller put there.
    if (!j.is_array() || j.size() < (n == 4 ? 3 : n) || j.size() > n) return false;
    for (const auto& x : j)
        if (!x.is_number()) return false;
    for (size_t i = 0; i < j.size(); ++i) out[static_cast<int>(i)] = j[i].get<float>();
    return true;
}

// Missing text or a wrong outer shape gives null. Inside the body, a bad colour, float, vector or
// tag is logged and skipped, and the rest still loads.
std::unique_ptr<Object> LoadMaterial(ResourceCache& cache, std::string_view path) {
    TextAsset* text = cache.LoadText(path);
    if (!text) return nullptr;
    // With exceptions turned off, broken JSON yields a discarded value, which fails the is_object
    // test below instead of throwing.
    auto j = json::parse(text->text(), nullptr, false);
    if (!j.is_object() || !j.contains("material") || !j["material"].is_object()) {
        Log::Warn("Material '{}': not a {{\"material\": {{...}}}} file", path);
        return nullptr;
    }
    const json& body = j["material"];
    std::string shader = "Standard";
    if (auto it = body.find("shader"); it != body.end() && it->is_string()) shader = it->get<std::string>();
    auto mat = std::make_unique<Material>(shader);
    std::string p(path);
    // The name is the part after the last slash: "Mats/Wall" becomes "Wall", and a path without a
    // slash is used whole.
    mat->SetName(p.substr(p.rfind('/') == std::string::npos ? 0 : p.rfind('/') + 1));
    mat->SetAssetPath(p);
    auto bad = [&](const std::string& what) { Log::Warn("Material '{}': {} ignored", path, what); };

    if (auto it = body.find("renderQueue"); it != body.end()) {
        if (it->is_number_integer()) mat->SetRenderQueue(it->get<int>());
        else bad("renderQueue");
    }
    if (auto it = body.find("colors"); it != body.end() && it->is_object()) {
        for (auto& [k, v] : it->items()) {
            // Alpha starts at 1, so a colour given as three numbers comes out opaque.
            Color c(0, 0, 0, 1);
            if (ReadNumbers(v, c, 4)) mat->SetColor(k, c);
            else bad("colour " + k);
        }
    }
    if (auto it = body.find("floats"); it != body.end() && it->is_object()) {
        for (auto& [k, v] : it->items()) {
            if (v.is_number()) mat->SetFloat(k, v.get<float>());
            else bad("float " + k);
        }
    }
    if (auto it = body.find("vectors"); it != body.end() && it->is_object()) {
        for (auto& [k, v] : it->items()) {
            Vector4 x;
            if (ReadNumbers(v, x, 4)) mat->SetVector(k, x);
            else bad("vector " + k);
        }
    }
    if (auto it = body.find("textures"); it != body.end() && it->is_object()) {
        for (auto& [k, v] : it->items()) {
            std::string texPath;
            if (v.is_string()) {
                texPath = v.get<std::string>();
            } else if (v.is_object()) {
                if (auto t = v.find("texture"); t != v.end() && t->is_string()) texPath = t->get<std::string>();
                // These defaults are passed on only after a successful read, so an absent or
                // malformed pair leaves the slot's own defaults in place.
                Vector2 o(0, 0), s(1, 1);
                if (auto t = v.find("offset"); t != v.end() && ReadNumbers(*t, o, 2)) mat->SetTextureOffset(k, o);
                if (auto t = v.find("scale"); t != v.end() && ReadNumbers(*t, s, 2)) mat->SetTextureScale(k, s);
            } else if (!v.is_null()) {
                bad("texture " + k);
                continue;
            }
            Texture* tex = nullptr;
            if (!texPath.empty()) {
                // The cast also turns an asset of another type into null, which is reported like a
                // missing one.
                tex = dynamic_cast<Texture*>(cache.LoadTyped(typeid(Texture), texPath));
                if (!tex) bad("missing texture " + texPath + " of " + k);
            }
            // Runs for a null texture as well, so the name exists as a property even when its
            // texture is null or could not be loaded.
            mat->SetTexture(k, tex);
        }
    }
    if (auto it = body.find("keywords"); it != body.end() && it->is_array()) {
        for (auto& k : *it)
            if (k.is_string()) mat->EnableKeyword(k.get<std::string>());
    }
    if (auto it = body.find("tags"); it != body.end() && it->is_object()) {
        for (auto& [k, v] : it->items()) {
            if (v.is_string()) mat->SetOverrideTag(k, v.get<std::string>());
            else bad("tag " + k);
        }
    }
    return mat;
}

// The initialiser runs for its side effect, registering LoadMaterial for the Material type;
// nothing reads the constant itself.
[[maybe_unused]] const bool kMaterialLoader = [] {
    ResourceCache::RegisterLoader(typeid(Material), &LoadMaterial);
    return true;
}();

}  // namespace
}  // namespace engine
