#pragma once
// Small behaviours that level designers put on scene objects, and that code adds to objects it
// creates: self-destruct and self-deactivate timers, particle and light timers, blinking, texture
// scrolling, rotation, render-order and tag switches, lightmap values and the wake-up screen fade.
// Time is the engine's scaled game time unless a class says otherwise.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace game {

class DestroySelfTimer : public engine::Behaviour {
public:
    bool IsPaused = false;
    float Timer = 5;
    void Pause() { IsPaused = true; }
    void UnPause() { IsPaused = false; }
    void Update() override;
};

// Deactivates its object `Timer` seconds after each enabling.
class DeactiveSelfTimer : public engine::Behaviour {
public:
    float Timer = 5;
    void OnEnable() override { Counter = Timer; }
    void Update() override;

private:
    float Counter = 0;
};

class DestroyTimed : public engine::Behaviour {
public:
    float time = 5;
    void Start() override;
};

// Stops the particles under its object after PauseTimer and destroys it after DestroyTimer.
class PauseAndDestroyParticleTimer : public engine::Behaviour {
public:
    bool IsPaused = false;
    float PauseTimer = 5;
    float DestroyTimer = 8;
    void Pause() { IsPaused = true; }
    void UnPause() { IsPaused = false; }
    void ResumeParticle();
    void Update() override;
};

class BlinkObject : public engine::Behaviour {
public:
    float BlinkTime = 0;
    float BlinkRate = 5;
    void OnEnable() override;
    void Update() override;

private:
    engine::Ref<engine::Renderer> renderer;
    float count = 0;
};

class TweenLight : public engine::Behaviour {
public:
    bool IsPause = true;
    float time = 0;
    bool pingpong = false;
    float startIntensity = 0;
    float targetIntensity = 0;

    void TweenIntensity(float start, float end, float duration);
    void TweenIntensityTo(float val, float duration);  // from the light's current intensity
    void OnUnPause();
    void OnEnable() override;
    void Update() override;

private:
    void Begin(float duration);
    float startTime = 0, endTime = 0;
};

// Rotates about its own forward axis by rotationSpeed degrees per physics step.
class Rotator : public engine::Behaviour {
public:
    float rotationSpeed = 2;
    bool rotate = false;
    void FixedUpdate() override;
};

// Scrolls the main texture of its renderer's material: direction (-1, 0) is "H", (1, 0) "H-rev",
// (0, -1) "V", (0, 1) "V-rev".
class AnimationScrollTexture : public engine::Behaviour {
public:
    float Speed = 0.25f;
    engine::Vector2 direction{-1, 0};
    void FixedUpdate() override;
};
class AnimationScrollTexture_H : public AnimationScrollTexture {
public:
    AnimationScrollTexture_H() { direction = {-1, 0}; }
};
class AnimationScrollTexture_V : public AnimationScrollTexture {
public:
    AnimationScrollTexture_V() { direction = {0, -1}; }
};
// Registered as "AnimationScrollTexture_H-rev" and "AnimationScrollTexture_V-rev".
class AnimationScrollTexture_H_rev : public AnimationScrollTexture {
public:
    AnimationScrollTexture_H_rev() { direction = {1, 0}; }
};
class AnimationScrollTexture_V_rev : public AnimationScrollTexture {
public:
    AnimationScrollTexture_V_rev() { direction = {0, 1}; }
};

// Where the player is; the mission runtime installs it.
class IMainPlayerLocator {
public:
    virtual ~IMainPlayerLocator() = default;
    // False when there is no player.
    virtual bool MainPlayerPosition(engine::Vector3* position) const = 0;
};

// Keeps a directional light's flare 100 units from the player, on the side the light comes from.
class TavikFlareFix : public engine::Behaviour {
public:
    bool IsDirLight = true;
    // Not owned; the locator removes itself (nullptr) before it goes away.
    static void SetPlayerLocator(const IMainPlayerLocator* locator);
    engine::Vector3 lightOffsetVsMain() const { return LightOffsetVsMain; }
    void Start() override;
    void Update() override;

private:
    engine::Vector3 LightOffsetVsMain;
};

// Keeps its particle systems moving on real time while the game is nearly frozen.
class UnscaledTimeParticle : public engine::Behaviour {
public:
    void Update() override;
};

class ChangeRenderOrder : public engine::Behaviour {
public:
    void Start() override;
};

class SetLightmapsManually : public engine::Behaviour {
public:
    int m_lightmapIndex = 255;
    float m_lightmapTilingX = 1, m_lightmapTilingY = 1, m_lightmapOffsetX = 0, m_lightmapOffsetY = 0;
    void GetLightmapValue();
    void SetLightmapValue();
    void Update() override;

private:
    bool m_setLightmapValues = true;
};

class ChangeMaterial : public engine::Behaviour {
public:
    engine::Ref<engine::Material> mat;
    void ChangeMat();
};

class ChangeTag : public engine::Behaviour {
public:
    std::string TagName;
    void SetTag();
};

class AnimatorAction : public engine::Behaviour {
public:
    void Action();
};

// The full-screen effect pass; with a material named "Wakeup" it fades the mask colour in from
// black after a scene load: grey 0.7 at 2 s, 2 at 3.4 s, white from 4.3 s.
class PostprocessStarter : public engine::Behaviour {
public:
    engine::Ref<engine::Material> material;
    static engine::Color MaskColorAt(float t);
    bool isWakeup() const { return IsWakeup; }
    void Start() override;
    void Update() override;

private:
    bool IsWakeup = false;
};

// Merges the static meshes under its object into one mesh per lightmap and material before the
// first frame; the sources are deactivated. Keys are "<lightmap index>_<material name>"; only
// lightmap indices 0 to 9 are served.
class TavikMeshCombine : public engine::Behaviour {
public:
    const std::vector<std::string>& listGroup() const { return ListGroup; }
    void Start() override;

private:
    std::vector<std::string> ListGroup;
};

// Scene markers without behaviour.
class BleedBehavior : public engine::Behaviour {};
class TavikLighningField : public engine::Behaviour {};
class TavikThumbnailAnimation : public engine::Behaviour {};

}  // namespace game
