#pragma once
// The 32 object layers, by number and by name, and masks of layers.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerMask {
public:
    // -1 for a name no layer has.
    static int NameToLayer(std::string_view name);
    // "" for a layer without a name.
    static std::string LayerToName(int layer);
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    // The project's layer table; the defaults name the layers the game uses.
    static void SetLayerName(int layer, std::string name);
    static void ResetNames();
    static constexpr uint32_t Everything = 0xFFFFFFFFu;
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << 2);  // all but "Ignore Raycast"
};

}  // namespace engine
