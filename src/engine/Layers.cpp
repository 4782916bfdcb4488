#include "engine/Layers.h"

#include "engine/Log.h"

namespace engine {
namespace {

std::array<std::string, 32> Defaults() {
    std::array<std::string, 32> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}

std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = Defaults();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    auto& n = Names();
    for (int i = 0; i < 32; ++i)
        if (n[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return "";
    return Names()[layer];
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer > 31) {
        Log::Error("layer {} is outside 0..31", layer);
        return;
    }
    Names()[layer] = std::move(name);
}

void LayerMask::ResetNames() { Names() = Defaults(); }

}  // namespace engine
