#pragma once
// The 32 object layers, by number and by name, and masks of layers.
//
// The names are the layer table of the current World: the asset "Settings/Layers.json" of its
// asset root, {"layers": {"Default": 0, "Level Parts": 8, ...}} (a name, and its number 0..31).
// The build carries a copy of the source tree's assets/Settings/Layers.json, which a World without
// that asset (or without an asset root) uses, as does code that runs with no World at all. A table
// with errors keeps its good entries and logs the rest (a number out of range, a name or a number
// given twice); a file that is not a table at all is logged and the built-in table is used.
//
// Names are unique: naming a layer takes the name from the layer that had it.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    static constexpr std::string_view kAssetPath = "Settings/Layers.json";

    // -1 for a name no layer has (or the empty name).
    static int NameToLayer(std::string_view name);
    // "" for a layer without a name (or a number outside 0..31).
    static std::string LayerToName(int layer);
    // The mask of the named layers. A name no layer has adds nothing and logs a warning, once per
    // name in a World.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static uint32_t GetMask(std::span<const std::string> names);
    // Changes the current World's table (and no other).
    static void SetLayerName(int layer, std::string name);
    // The current World's table as it was loaded.
    static void ResetNames();
    static constexpr uint32_t Everything = 0xFFFFFFFFu;
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << 2);  // all but "Ignore Raycast"
};

}  // namespace engine
