/*
 * Keeps a table of sprite descriptions per atlas in the current World and answers lookups from it.
 * The queries go through Lookup, which returns a known entry or fills a new one from a text asset.
 * Register and RegisterJson write entries directly, and both JSON routes share ParseAtlas. Without
 * a current World there is no table, so registering stores nothing and queries find nothing.
 */
#include "ui/UIAtlas.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"

using namespace engine;

namespace ui {

namespace {

struct AtlasTable : EngineSystem {
    explicit AtlasTable(World&) {}
    std::map<std::string, std::map<std::string, UISpriteData>, std::less<>> atlases;
};

AtlasTable* Table() {
    return World::HasCurrent() ? &World::Current().GetSystem<AtlasTable>() : nullptr;
}

// A pixel size: a number within the int range (a fraction is cut off). Anything else keeps `out`
// and logs a line.
void ReadPixels(const nlohmann::json& v, int& out, const std::string& atlas, const std::string& sprite,
                const char* what) {
    if (!v.is_number()) return;
    const double d = v.get<double>();  // integers past 2^53 lose digits, but are out of range anyway
    // The open bounds lie one past the int range because the cast cuts the fraction off:
    // 2147483647.9 still becomes 2147483647, while 2147483648 would overflow the cast and is
    // refused.
    if (d > -2147483649.0 && d < 2147483648.0) {
        out = static_cast<int>(d);
        return;
    }
    Log::Warn("atlas '{}': sprite '{}' has a {} out of range; it is kept at {}", atlas, sprite, what, out);
}

std::optional<std::vector<UISpriteData>> ParseAtlas(const std::string& atlas, std::string_view text) {
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // test turns into a log line and nullopt.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("sprites") || !j["sprites"].is_array()) {
        Log::Warn("atlas '{}': not an atlas description", atlas);
        return std::nullopt;
    }
    std::vector<UISpriteData> out;
    for (auto& s : j["sprites"]) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
            Log::Warn("atlas '{}': a sprite without a name is skipped", atlas);
            continue;
        }
        UISpriteData d;
        d.name = s["name"].get<std::string>();
        if (s.contains("width")) ReadPixels(s["width"], d.width, atlas, d.name, "width");
        if (s.contains("height")) ReadPixels(s["height"], d.height, atlas, d.name, "height");
        // The insets are read only when there are exactly four numbers; otherwise all four stay 0.
        if (s.contains("border") && s["border"].is_array() && s["border"].size() == 4) {
            auto& b = s["border"];
            if (b[0].is_number() && b[1].is_number() && b[2].is_number() && b[3].is_number()) {
                ReadPixels(b[0], d.borderLeft, atlas, d.name, "border");
                ReadPixels(b[1], d.borderBottom, atlas, d.name, "border");
                ReadPixels(b[2], d.borderRight, atlas, d.name, "border");
                ReadPixels(b[3], d.borderTop, atlas, d.name, "border");
            }
        }
        out.push_back(std::move(d));
    }
    return out;
}

// Null means no World or an empty name. An atlas that failed to load gives a pointer to an empty
// map instead, so callers must handle both.
const std::map<std::string, UISpriteData>* Lookup(const std::string& atlas) {
    AtlasTable* t = Table();
    if (!t || atlas.empty()) return nullptr;
    if (auto it = t->atlases.find(atlas); it != t->atlases.end()) return &it->second;
    // The entry exists before loading starts, so a missing asset or bad text is tried once and
    // then answered as empty until Register fills it. An atlas registered earlier is found above
    // and its asset is not read.
    auto& entry = t->atlases[atlas];  // remembered even when missing
    std::string path = atlas.find('/') == std::string::npos ? "GUI/Atlases/" + atlas : atlas;
    TextAsset* text = Resources::Load<TextAsset>(path);
    if (!text) {
        Log::Debug("atlas '{}' is not known", atlas);
        return &entry;
    }
    if (auto sprites = ParseAtlas(atlas, text->text()))
        for (auto& s : *sprites) entry[s.name] = s;
    return &entry;
}

}  // namespace

void UIAtlas::Register(const std::string& atlas, std::vector<UISpriteData> sprites) {
    AtlasTable* t = Table();
    if (!t) return;
    auto& entry = t->atlases[atlas];
    // Registering replaces the whole atlas, including an empty entry left by a failed lookup.
    entry.clear();
    // The key is looked up before the move assignment takes the name out of s. When a name occurs
    // twice, the later sprite wins.
    for (auto& s : sprites) entry[s.name] = std::move(s);
}

bool UIAtlas::RegisterJson(const std::string& atlas, std::string_view jsonText) {
    // Parsing comes first, so bad text leaves an atlas already registered under this name as it
    // was.
    auto sprites = ParseAtlas(atlas, jsonText);
    if (!sprites) return false;
    Register(atlas, std::move(*sprites));
    return true;
}

// An atlas with no sprites counts as not existing, which covers the empty entries Lookup
// remembers.
bool UIAtlas::Exists(const std::string& atlas) {
    auto* a = Lookup(atlas);
    return a && !a->empty();
}

std::optional<UISpriteData> UIAtlas::FindSprite(const std::string& atlas, const std::string& sprite) {
    auto* a = Lookup(atlas);
    if (!a) return std::nullopt;
    auto it = a->find(sprite);
    if (it == a->end()) return std::nullopt;
    return it->second;
}

// The names come out sorted, in the order of the map's keys.
std::vector<std::string> UIAtlas::SpriteNames(const std::string& atlas) {
    std::vector<std::string> out;
    if (auto* a = Lookup(atlas))
        for (auto& [name, d] : *a) out.push_back(name);
    return out;
}

}  // namespace ui
