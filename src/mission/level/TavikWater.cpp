/*
 * Scrolls the water material's waves and, for each camera about to draw the surface, prepares the
 * refraction picture. OnWillRenderObject drives the second part: it settles the mode, fetches the
 * hidden camera for the viewer, copies the viewer's settings to it, renders into the texture and
 * then picks the shader keywords. One texture serves all viewing cameras, so it is rendered again
 * for each of them. The static s_InsideWater flag is shared by all water surfaces and blocks
 * nested calls. OnDisable drops the texture and cameras, and the next visible frame builds them
 * again.
 */
#include "mission/level/TavikWater.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/Asset.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Skybox.h"
#include "foundation/SettingManager.h"
#include "foundation/Utils.h"

namespace game {

using namespace engine;

bool TavikWater::s_InsideWater = false;

namespace {
// Bit 4 (0x10) is masked out of refractLayers whatever the designer sets: the default 0xFFFFFFFF
// becomes 0xFFFFFFEF.
constexpr uint32_t kNeverRefracted = 1u << 4;
}

void TavikWater::Update() {
    auto* r = GetComponent<Renderer>();
    Material* mat = r ? r->sharedMaterial() : nullptr;
    if (!mat) return;
    const float s = mat->GetFloat("_WaveScale");
    // Four wave scales from one number: a _WaveScale of 0.05 gives 0.05, 0.05, 0.02 and 0.0225.
    const Vector4 scale4(s, s, s * 0.4f, s * 0.45f);
    const Vector4 speed = mat->GetVector("WaveSpeed");
    const TimeState& ts = World::Current().time();
    // Time since the level loaded, in units of 20 seconds: 40 seconds give t = 2.
    const double t = (ts.time - ts.levelLoadTime) / 20.0;
    auto offset = [t](float sp, float sc) {
        // Only the distance to the nearest whole number is kept, from -0.5 to 0.5, so the offset
        // stays small however long the level runs. Speed 9, scale 0.05 and t = 2 give 0.9, stored
        // as -0.1. The product is taken in double because a float would lose the fraction as t
        // grows.
        return static_cast<float>(std::remainder(static_cast<double>(sp) * static_cast<double>(sc) * t, 1.0));
    };
    mat->SetVector("_WaveOffset", Vector4(offset(speed.x, scale4.x), offset(speed.y, scale4.y),
                                          offset(speed.z, scale4.z), offset(speed.w, scale4.w)));
    mat->SetVector("_WaveScale4", scale4);
    // The material gets a distance 3 units short of the refraction camera's far plane: 17 for the
    // default 20.
    mat->SetFloat("Farclip", static_cast<float>(FarClip - 3));
}

WaterMode TavikWater::GetWaterMode() {
    // The low setting is written into waterMode itself, so Simple remains after this call.
    if (SettingManager* settings = SettingManager::Instance().get())
        if (settings->GraphicQuality() == QualityCode::LOW) waterMode = WaterMode::Simple;
    // The weaker of the wish and the support wins; this relies on WaterMode values rising with
    // what they demand.
    return std::min(waterMode, m_HardwareWaterSupport);
}

WaterMode TavikWater::FindHardwareWaterSupport() const {
    if (!SystemInfo::supportsRenderTextures()) return WaterMode::Simple;
    auto* r = GetComponent<Renderer>();
    Material* mat = r ? r->sharedMaterial() : nullptr;
    if (!mat) return WaterMode::Simple;
    return mat->GetTag("WATERMODE", false) == "Refractive" ? WaterMode::Refractive : WaterMode::Simple;
}

// Below Refractive it returns before anything is allocated, so the caller must expect a null
// camera.
void TavikWater::CreateWaterObjects(Camera* currentCamera, Camera*& refractionCamera) {
    refractionCamera = nullptr;
    if (mode_ < WaterMode::Refractive || !currentCamera) return;
    if (!m_RefractionTexture || textureSize != m_OldRefractionTextureSize) {
        if (m_RefractionTexture) RuntimeAssets::Current().Release(m_RefractionTexture.get());
        // The texture is at least 1 by 1. The size remembered below is the requested one, not this
        // clamped one, so a textureSize of 0 does not rebuild the texture on every call.
        const int side = std::max(textureSize, 1);
        m_RefractionTexture =
            RenderTexture::Create(side, side, 16, "__WaterRefraction" + std::to_string(GetInstanceID()));
        m_RefractionTexture->Create();
        m_OldRefractionTextureSize = textureSize;
    }
    auto it = m_RefractionCameras.find(currentCamera->GetInstanceID());
    // An entry whose camera has since been destroyed falls through and is replaced.
    if (it != m_RefractionCameras.end() && it->second) {
        refractionCamera = it->second.get();
        return;
    }
    GameObject* go = GameObject::Create("Water Refr Camera id" + std::to_string(GetInstanceID()) + " for " +
                                        std::to_string(currentCamera->GetInstanceID()));
    go->AddComponent<HierarchyFlags>()->hideFlags = HideFlags::HideInHierarchy;
    auto* cam = go->AddComponent<Camera>();
    // Kept disabled so that it draws only through the explicit Render call in OnWillRenderObject.
    cam->SetEnabled(false);
    go->AddComponent<Skybox>();
    go->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
    go->AddComponent<FlareLayer>();
    m_RefractionCameras[currentCamera->GetInstanceID()] = cam;
    refractionCamera = cam;
}

// Runs before every refraction render, so changes to the viewer's settings carry over. In Simple
// mode dest is null and nothing happens.
void TavikWater::UpdateCameraModes(Camera* src, Camera* dest) const {
    if (!dest || !src) return;
    dest->clearFlags = src->clearFlags;
    dest->backgroundColor = src->backgroundColor;
    if (src->clearFlags == CameraClearFlags::Skybox) {
        auto* sky = src->GetComponent<Skybox>();
        auto* mysky = dest->GetComponent<Skybox>();
        if (mysky) {
            if (!sky || !sky->material) {
                mysky->SetEnabled(false);
            } else {
                mysky->SetEnabled(true);
                mysky->material = sky->material;
            }
        }
    }
    // The clip planes come from the water's own fields, not from the viewer, which limits how much
    // scene the extra render covers.
    dest->farClipPlane = static_cast<float>(FarClip);
    dest->nearClipPlane = static_cast<float>(NearClip);
    dest->orthographic = src->orthographic;
    dest->fieldOfView = src->fieldOfView;
    // The texture is square, so the viewer's aspect is set explicitly to keep both projections the
    // same shape.
    dest->SetAspect(src->aspect());
    dest->orthographicSize = src->orthographicSize;
}

void TavikWater::OnWillRenderObject() {
    auto* r = GetComponent<Renderer>();
    Camera* cam = Camera::current();
    if (!enabled() || !r || !r->enabled() || !r->sharedMaterial() || !cam || s_InsideWater) return;
    // Rendering the refraction camera can bring another water surface here, which the test above
    // turns away. Any return added before the flag is cleared at the end would stop refraction for
    // all water.
    s_InsideWater = true;
    Material* mat = r->sharedMaterial();
    m_HardwareWaterSupport = FindHardwareWaterSupport();
    mode_ = GetWaterMode();
    Camera* refraction = nullptr;
    CreateWaterObjects(cam, refraction);

    // A global quality setting, lowered only for the extra render and restored before the viewer's
    // own drawing goes on.
    const int oldPixelLights = QualitySettings::pixelLightCount();
    if (disablePixelLights) QualitySettings::SetPixelLightCount(0);
    UpdateCameraModes(cam, refraction);
    if (mode_ == WaterMode::Refractive && refraction) {
        // The same view as the viewing camera: its pose gives the refraction camera its matrix.
        refraction->transform()->SetPositionAndRotation(cam->transform()->position(),
                                                        cam->transform()->rotation());
        refraction->cullingMask = refractLayers & ~kNeverRefracted;
        refraction->SetTargetTexture(m_RefractionTexture.get());
        refraction->Render();
        mat->SetTexture("_RefractionTex", m_RefractionTexture.get());
    }
    if (disablePixelLights) QualitySettings::SetPixelLightCount(oldPixelLights);

    // Keywords are global shader state, so each branch sets all three and leaves exactly one of
    // them on.
    if (mode_ == WaterMode::Refractive) {
        Shader::DisableKeyword("WATER_SIMPLE");
        Shader::DisableKeyword("WATER_REFLECTIVE");
        Shader::EnableKeyword("WATER_REFRACTIVE");
    } else {
        Shader::EnableKeyword("WATER_SIMPLE");
        Shader::DisableKeyword("WATER_REFLECTIVE");
        Shader::DisableKeyword("WATER_REFRACTIVE");
    }
    s_InsideWater = false;
}

void TavikWater::OnDisable() {
    if (m_RefractionTexture) RuntimeAssets::Current().Release(m_RefractionTexture.get());
    m_RefractionTexture.reset();
    // Destroyed with the frame's end: this may run while the World takes its objects down.
    for (auto& [id, cam] : m_RefractionCameras)
        if (cam) engine::Destroy(cam->gameObject());
    m_RefractionCameras.clear();
}

}  // namespace game

using engine::DrawBehaviour;
using namespace game;

TAVIK_REGISTER(TavikWater, DrawBehaviour) {
    c.Field("waterMode", &TavikWater::waterMode);
    c.Field("disablePixelLights", &TavikWater::disablePixelLights);
    c.Field("textureSize", &TavikWater::textureSize);
    c.Field("refractLayers", &TavikWater::refractLayers);
    c.Field("NearClip", &TavikWater::NearClip);
    c.Field("FarClip", &TavikWater::FarClip);
}
