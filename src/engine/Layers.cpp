/*
 * Translates between layer names and numbers and builds bit masks from names. Lookups go through
 * CurrentNames, which picks the current World's LayerTableSystem or, with no World, the shared
 * built-in table. Each system keeps the table as loaded beside an editable copy: SetLayerName
 * changes the copy and ResetNames restores it. An unnamed layer is stored as an empty string, so
 * code that searches or fills a table treats the empty name specially.
 */
#include "engine/Layers.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <unordered_set>

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

namespace detail {
// The text of the source tree's assets/Settings/Layers.json, compiled in (LayersBuiltIn.cpp.in).
extern const char* const kBuiltInLayerTable;
}  // namespace detail

namespace {

using Names = std::array<std::string, 32>;

// Reads a table; false when the text is not one at all. Bad entries are logged and left out.
bool Parse(std::string_view text, std::string_view source, Names& names) {
    names = {};
    // The false argument turns parse exceptions off; malformed text comes back as a discarded
    // value, tested next.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("layers") || !j["layers"].is_object()) {
        Log::Error("{}: not a layer table (want {{\"layers\": {{\"Default\": 0, ...}}}})", source);
        return false;
    }
    for (const auto& [name, number] : j["layers"].items()) {
        // The range is checked in 64 bits before narrowing, so 4294967296 is rejected instead of
        // wrapping to 0. A fraction such as 3.0 is not an integer here and is rejected too.
        if (name.empty() || !number.is_number_integer() || number.get<int64_t>() < 0 ||
            number.get<int64_t>() > 31) {
            Log::Error("{}: layer '{}' needs a number from 0 to 31, not {}", source, name, number.dump());
            continue;
        }
        const auto layer = static_cast<size_t>(number.get<int64_t>());
        // The JSON object iterates in name order, not file order: with "Water" and "Air" both at
        // 4, "Air" is kept.
        if (!names[layer].empty()) {
            Log::Error("{}: layer {} is named twice ('{}' and '{}'); keeping '{}'", source, layer, names[layer],
                       name, names[layer]);
            continue;
        }
        names[layer] = name;
    }
    return true;
}

const Names& BuiltIn() {
    static const Names names = [] {
        Names n;
        // Parse leaves n empty when it fails, so layer 0 still gets a name.
        if (!Parse(detail::kBuiltInLayerTable, "the built-in layer table", n)) n[0] = "Default";
        return n;
    }();
    return names;
}

// One World's table, made when the World first asks for a layer.
class LayerTableSystem final : public EngineSystem {
public:
    explicit LayerTableSystem(World& world) {
        // The fallback when the asset is absent or is not a table. A table that parses replaces it
        // whole, with no merging: a layer the asset omits has no name.
        loaded_ = BuiltIn();
        if (!world.assetRoot().empty()) {
            const auto path = world.assetRoot() / std::string(LayerMask::kAssetPath);
            std::ifstream in(path, std::ios::binary);
            if (in) {
                std::ostringstream text;
                text << in.rdbuf();
                // Parse clears its output first, so it reads into a separate table to keep the
                // fallback intact.
                Names read;
                if (Parse(text.str(), path.string(), read)) loaded_ = read;
            }
        }
        names_ = loaded_;
    }

    static LayerTableSystem* Current() {
        return World::HasCurrent() ? &World::Current().GetSystem<LayerTableSystem>() : nullptr;
    }

    const Names& names() const { return names_; }

    void SetName(int layer, std::string name) {
        // Clears the name from its old layer before assigning it. If layer 4 is "Water",
        // SetName(9, "Water") leaves 4 unnamed. The caller must have checked the range of layer.
        if (!name.empty())
            for (auto& n : names_)
                if (n == name) n.clear();
        names_[static_cast<size_t>(layer)] = std::move(name);
    }
    void Reset() { names_ = loaded_; }

    // Whether the unknown name is reported for the first time in this World.
    bool FirstWarning(std::string_view name) { return warned_.emplace(name).second; }

private:
    Names names_{};
    Names loaded_{};
    std::unordered_set<std::string> warned_;
};

const Names& CurrentNames() {
    if (auto* t = LayerTableSystem::Current()) return t->names();
    return BuiltIn();
}

int Find(const Names& n, std::string_view name) {
    // Without this, an empty name would match the first unnamed layer.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

uint32_t MaskOf(std::string_view name) {
    const int l = Find(CurrentNames(), name);
    // Unsigned, so layer 31 gives 0x80000000 without signed overflow.
    if (l >= 0) return 1u << l;
    auto* t = LayerTableSystem::Current();
    // With no World there is nowhere to remember reported names, so the warning repeats on each
    // call.
    if (!t || t->FirstWarning(name))
        Log::Warn("layer mask: no layer is named '{}'; it adds nothing to the mask", name);
    return 0;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) { return Find(CurrentNames(), name); }

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return "";
    return CurrentNames()[static_cast<size_t>(layer)];
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    // With "Default" at 0 and "Level Parts" at 8 the mask is 1 | 256 = 257. Repeated names change
    // nothing, and an empty list gives 0.
    for (auto n : names) mask |= MaskOf(n);
    return mask;
}

uint32_t LayerMask::GetMask(std::span<const std::string> names) {
    uint32_t mask = 0;
    for (const auto& n : names) mask |= MaskOf(n);
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer > 31) {
        Log::Error("layer {} is outside 0..31", layer);
        return;
    }
    auto* t = LayerTableSystem::Current();
    // The built-in table is shared and constant, so a rename needs a World to hold it.
    if (!t) {
        Log::Error("SetLayerName: no World is running");
        return;
    }
    t->SetName(layer, std::move(name));
}

void LayerMask::ResetNames() {
    // Restores the copy held in memory; the asset is not read again, and names already warned
    // about stay silent.
    if (auto* t = LayerTableSystem::Current()) t->Reset();
}

}  // namespace engine
