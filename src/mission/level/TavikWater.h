#pragma once
// The water surface: it animates its material's wave offsets every frame and, where the device,
// the settings and the material allow it, renders a refraction picture for every camera that looks
// at it (one hidden refraction camera per viewing camera); otherwise the material's simple variant.
#include <cstdint>
#include <map>
#include <string>

#include "engine/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawBehaviour.h"
#include "engine/render/Texture.h"

namespace game {

enum class WaterMode : int { Simple = 0, Refractive = 2 };

class TavikWater : public engine::DrawBehaviour {
public:
    WaterMode waterMode = WaterMode::Refractive;
    bool disablePixelLights = true;
    int textureSize = 256;
    uint32_t refractLayers = 0xFFFFFFFFu;
    int NearClip = 1;
    int FarClip = 20;

    std::map<int, engine::Ref<engine::Camera>> m_RefractionCameras;  // by the viewing camera's id
    engine::Ref<engine::RenderTexture> m_RefractionTexture;
    int m_OldRefractionTextureSize = 0;
    WaterMode m_HardwareWaterSupport = WaterMode::Refractive;

    // Set while any water surface renders its refraction picture (refraction never nests).
    static bool s_InsideWater;

    WaterMode GetWaterMode();
    WaterMode FindHardwareWaterSupport() const;
    // The refraction camera for the viewing camera (made on first use), or null below Refractive.
    void CreateWaterObjects(engine::Camera* currentCamera, engine::Camera*& refractionCamera);
    void UpdateCameraModes(engine::Camera* src, engine::Camera* dest) const;

    void Update() override;
    void OnWillRenderObject() override;
    void OnDisable() override;

private:
    WaterMode mode_ = WaterMode::Refractive;
};

}  // namespace game
