/*
 * Runs small scene behaviours, most of them working from a timer or a single engine callback on
 * their own object. The timers subtract the frame time in Update and then destroy, deactivate,
 * stop or toggle something, while the light tween and the texture scroll compute their value from
 * the absolute game time. The mesh merge does its work once in Start, grouping renderers by a text
 * key and building one child object per key. The flare follower reads the player through a
 * file-level pointer shared by its instances. The registrations at the end bind names to fields
 * and methods.
 */
#include "foundation/SceneHelpers.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/Mesh.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace game {

// A pause keeps the remaining Timer, so UnPause continues the countdown instead of restarting it.
void DestroySelfTimer::Update() {
    if (IsPaused) return;
    Timer -= Time::deltaTime();
    if (Timer <= 0) engine::Destroy(gameObject());
}

// Counter is refilled from Timer by OnEnable, so an object switched on again gets the full delay,
// and Timer itself is left unchanged.
void DeactiveSelfTimer::Update() {
    Counter -= Time::deltaTime();
    if (Counter <= 0) gameObject()->SetActive(false);
}

// The delay is handed over once, so changing `time` after Start has no effect, and there is no
// pause as in DestroySelfTimer.
void DestroyTimed::Start() { engine::Destroy(gameObject(), time); }

// Setting IsPaused freezes both countdowns, so the restarted particles play on and the object is
// not destroyed until UnPause. PauseTimer is then already 0, so the next Update stops the
// particles again.
void PauseAndDestroyParticleTimer::ResumeParticle() {
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(false)) p->Play(false);
    IsPaused = true;
    PauseTimer = 0;
}

void PauseAndDestroyParticleTimer::Update() {
    if (IsPaused) return;
    const float dt = Time::deltaTime();
    PauseTimer -= dt;
    if (PauseTimer <= 0) {
        // Re-arms the countdown far ahead so that Stop is not repeated each frame. With the
        // defaults the particles stop after 5 s and the object goes at 8 s, which leaves 3 s for
        // live particles to die out.
        PauseTimer = 10000;
        for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(false)) p->Stop(false);
    }
    DestroyTimer -= dt;
    if (DestroyTimer <= 0) engine::Destroy(gameObject());
}

// BlinkTime has to be above 0 before the object is enabled, because only then is the renderer
// looked up; Update merely skips the toggle while there is none.
void BlinkObject::OnEnable() {
    if (BlinkTime > 0) renderer = gameObject()->GetComponent<Renderer>();
}

void BlinkObject::Update() {
    if (BlinkTime <= 0) return;
    const float dt = Time::deltaTime();
    BlinkTime -= dt;
    count += dt;
    // The period is the time between two toggles, not a whole on-off cycle: a rate of 5 gives 0.2
    // s, so one cycle lasts about 0.4 s. A rate of zero or less falls back to the same 0.2 s and
    // avoids dividing by zero.
    const float period = BlinkRate > 0 ? 1 / BlinkRate : 0.2f;
    if (count > period) {
        if (renderer) renderer->SetEnabled(!renderer->enabled());
        count = 0;
    }
    // The last toggle may have left the renderer hidden, so the end of the blinking forces it
    // visible.
    if (BlinkTime <= 0 && renderer) renderer->SetEnabled(true);
}

// Restarts the clock from now; the intensities must already be set, since Update interpolates
// between them over this span.
void TweenLight::Begin(float duration) {
    startTime = Time::time();
    endTime = startTime + duration;
}

void TweenLight::TweenIntensity(float start, float end, float duration) {
    startIntensity = start;
    targetIntensity = end;
    Begin(duration);
}

// Without a light the start value is 0. The tween only moves while IsPause is false, and that
// field starts as true.
void TweenLight::TweenIntensityTo(float val, float duration) {
    Light* l = gameObject()->GetComponent<Light>();
    TweenIntensity(l ? l->intensity : 0, val, duration);
}

// Starts the tween over from startIntensity for the full `time`; progress made before the pause is
// not kept.
void TweenLight::OnUnPause() {
    IsPause = false;
    Begin(time);
}

void TweenLight::OnEnable() {
    if (time > 0 && !IsPause) Begin(time);
}

void TweenLight::Update() {
    if (IsPause) return;
    Light* l = gameObject()->GetComponent<Light>();
    if (!l) return;
    const float now = Time::time();
    if (now < endTime) {
        // Linear in elapsed time: from 0 to 2 over 4 s, the intensity after 1 s is 0 + 2 * 1 / 4 =
        // 0.5. The test above guarantees that endTime is later than now, so the divisor is
        // positive when now is not before startTime.
        l->intensity = startIntensity + (targetIntensity - startIntensity) * (now - startTime) / (endTime - startTime);
        return;
    }
    // The light's present intensity decides, not the target. A fade from 1 to 0 over 1 s at 60
    // frames per second ends near 0.016, so the object is switched off.
    if (l->intensity < 0.1f) gameObject()->SetActive(false);
    if (pingpong) {
        // Swapping the ends makes the next run go back the other way. It lasts `time` seconds,
        // even if the first run was given another duration.
        std::swap(startIntensity, targetIntensity);
        Begin(time);
    }
}

void Rotator::FixedUpdate() {
    if (!rotate) return;
    // Multiplying on the right turns about the object's own z axis. The step is not scaled by
    // time: at the default of 2 degrees, 180 physics steps make a full turn.
    transform()->SetLocalRotation(transform()->localRotation() * Quaternion::AngleAxis(rotationSpeed, Vector3(0, 0, 1)));
}

void AnimationScrollTexture::FixedUpdate() {
    Renderer* r = gameObject()->GetComponent<Renderer>();
    Material* m = r ? r->material() : nullptr;
    if (!m) return;
    // The offset comes from the absolute time and not from a running sum, so objects with equal
    // settings stay in step. With Speed 0.25 and direction (-1, 0), the offset at 2 s is -0.5.
    const float s = Time::time() * Speed;
    m->SetMainTextureOffset({direction.x * s, direction.y * s});
}

void UnscaledTimeParticle::Update() {
    // At normal speed the particle system advances by itself; stepping it here as well would move
    // it twice.
    if (Time::timeScale() >= 0.05f) return;
    if (ParticleSystem* p = gameObject()->GetComponent<ParticleSystem>())
        p->Simulate(Time::unscaledDeltaTime(), true, false);
}

void ChangeRenderOrder::Start() {
    // The trail is looked up by class name, and a missing one gives null, which the loop skips.
    auto* trail = dynamic_cast<Renderer*>(gameObject()->GetComponent("TrailRenderer"));
    for (Renderer* r : {trail, static_cast<Renderer*>(gameObject()->GetComponent<ParticleSystemRenderer>())}) {
        if (!r) continue;
        r->sortingLayerName = "Foreground";
        r->sortingOrder = 1;
    }
}

void SetLightmapsManually::GetLightmapValue() {
    Renderer* r = gameObject()->GetComponent<Renderer>();
    if (!r) return;
    // scaleOffset packs the tiling in x and y and the offset in z and w; SetLightmapValue writes
    // the same order back.
    m_lightmapIndex = r->lightmapIndex;
    m_lightmapTilingX = r->lightmapScaleOffset.x;
    m_lightmapTilingY = r->lightmapScaleOffset.y;
    m_lightmapOffsetX = r->lightmapScaleOffset.z;
    m_lightmapOffsetY = r->lightmapScaleOffset.w;
}

void SetLightmapsManually::SetLightmapValue() {
    Renderer* r = gameObject()->GetComponent<Renderer>();
    if (!r) return;
    r->lightmapIndex = m_lightmapIndex;
    r->lightmapScaleOffset = {m_lightmapTilingX, m_lightmapTilingY, m_lightmapOffsetX, m_lightmapOffsetY};
}

void SetLightmapsManually::Update() {
    if (!m_setLightmapValues) return;
    // Applies the values once, on the first Update. Fields changed after that need a direct call
    // to SetLightmapValue.
    m_setLightmapValues = false;
    SetLightmapValue();
}

void ChangeMaterial::ChangeMat() {
    Component* c = gameObject()->GetComponent("SkinnedMeshRenderer");
    // The whole material list is replaced by this one entry, so a renderer with several materials
    // keeps none of its old ones.
    if (auto* r = dynamic_cast<Renderer*>(c)) r->SetSharedMaterials({mat.get()});
}

void ChangeTag::SetTag() { gameObject()->SetTag(TagName); }

void AnimatorAction::Action() {
    if (Animator* a = gameObject()->GetComponent<Animator>()) a->SetTrigger("action");
}

Color PostprocessStarter::MaskColorAt(float t) {
    const Color black(0, 0, 0, 1), grey(0.7f, 0.7f, 0.7f, 1), bright(2, 2, 2, 1), white(1, 1, 1, 1);
    auto lerp = [](const Color& a, const Color& b, float f) {
        return Color(a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f);
    };
    // Each branch begins at the colour where the previous one ended, so there is no jump. At 1 s
    // the channels are 0.35, at 2.7 s they are 0.7 + 1.3 * 0.5 = 1.35, and alpha stays 1.
    if (t <= 2) return lerp(black, grey, t / 2);
    if (t <= 3.4f) return lerp(grey, bright, (t - 2) / 1.4f);
    if (t <= 4.3f) return lerp(bright, white, (t - 3.4f) / 0.9f);
    return white;
}

// The name is checked once, so a material assigned later does not start the fade.
void PostprocessStarter::Start() { IsWakeup = material && material->name() == "Wakeup"; }

void PostprocessStarter::Update() {
    if (IsWakeup && material) material->SetColor("_MaskColor", MaskColorAt(Time::timeSinceLevelLoad()));
}

namespace {
const IMainPlayerLocator* g_playerLocator = nullptr;
}

void TavikFlareFix::SetPlayerLocator(const IMainPlayerLocator* locator) { g_playerLocator = locator; }

void TavikFlareFix::Start() {
    // The direction is sampled here and kept, so turning the light afterwards does not move the
    // offset.
    if (IsDirLight) LightOffsetVsMain = transform()->forward().normalized() * 100.0f;
}

void TavikFlareFix::Update() {
    Vector3 player;
    // Subtracting goes against the light's direction: for a light facing (0, -1, 0) and a player
    // at the origin, the position is (0, 100, 0). Without a locator or a player the object stays
    // where it was.
    if (IsDirLight && g_playerLocator && g_playerLocator->MainPlayerPosition(&player))
        transform()->SetPosition(player - LightOffsetVsMain);
}

namespace {
// Reads the shared material unchecked, so callers test it for null first. Materials are told apart
// by name only.
std::string GroupKey(const Renderer* r) { return std::to_string(r->lightmapIndex) + "_" + r->sharedMaterial()->name(); }
}  // namespace

void TavikMeshCombine::Start() {
    std::vector<MeshRenderer*> renderers;
    for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>(false)) renderers.push_back(r);
    for (MeshRenderer* r : renderers) {
        if (!r->sharedMaterial()) continue;
        const std::string key = GroupKey(r);
        if (std::find(ListGroup.begin(), ListGroup.end(), key) == ListGroup.end()) ListGroup.push_back(key);
    }
    const Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    for (const std::string& key : ListGroup) {
        // Takes the index back from the first character, so "3_Rock" gives 3; this is why the
        // index must be a single digit.
        const int lightmap = key[0] - '0';
        Material* material = nullptr;
        std::vector<CombineInstance> parts;
        std::vector<Vector2> uv2;
        for (MeshRenderer* r : renderers) {
            if (!r->sharedMaterial() || GroupKey(r) != key) continue;
            if (!material) material = r->sharedMaterial();
            MeshFilter* filter = r->gameObject()->GetComponent<MeshFilter>();
            Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
            // The source is hidden before the mesh test, so one without a mesh is switched off
            // too.
            r->gameObject()->SetActive(false);
            if (!mesh) continue;
            // Takes vertices from the source's space through world space into this object's space.
            parts.push_back({mesh, toLocal * r->transform()->localToWorldMatrix()});
            const Vector4 so = r->lightmapScaleOffset;
            // One renderer cannot carry a scale and offset per source, so they are baked into the
            // coordinates. With scale 0.5 and offset 0.25, a coordinate of 0.5 becomes 0.5. The
            // order must match that of `parts`.
            for (const Vector2& uv : mesh->uv2()) uv2.push_back({so.z + so.x * uv.x, so.w + so.y * uv.y});
        }
        GameObject* combined = GameObject::Create(key);
        combined->transform()->SetParent(transform(), true);
        combined->transform()->SetLocalPosition({0, 0, 0});
        combined->transform()->SetLocalScale({1, 1, 1});
        Mesh* mesh = Mesh::Create(key);
        mesh->CombineMeshes(parts);
        // Must follow CombineMeshes, so that the baked coordinates are the ones the mesh ends up
        // with.
        mesh->SetUV2(uv2);
        combined->AddComponent<MeshFilter>()->SetMesh(mesh);
        auto* renderer = combined->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterials({material});
        renderer->lightmapIndex = lightmap;
    }
}

}  // namespace game

using namespace game;
TAVIK_REGISTER(TavikMeshCombine, Behaviour) {}
TAVIK_REGISTER(DestroySelfTimer, Behaviour) {
    c.Field("IsPaused", &DestroySelfTimer::IsPaused);
    c.Field("Timer", &DestroySelfTimer::Timer);
    c.Method("Pause", &DestroySelfTimer::Pause);
    c.Method("UnPause", &DestroySelfTimer::UnPause);
}
// Counter is not registered because OnEnable derives it from Timer.
TAVIK_REGISTER(DeactiveSelfTimer, Behaviour) { c.Field("Timer", &DeactiveSelfTimer::Timer); }
TAVIK_REGISTER(DestroyTimed, Behaviour) { c.Field("time", &DestroyTimed::time); }
TAVIK_REGISTER(PauseAndDestroyParticleTimer, Behaviour) {
    c.Field("IsPaused", &PauseAndDestroyParticleTimer::IsPaused);
    c.Field("PauseTimer", &PauseAndDestroyParticleTimer::PauseTimer);
    c.Field("DestroyTimer", &PauseAndDestroyParticleTimer::DestroyTimer);
    c.Method("Pause", &PauseAndDestroyParticleTimer::Pause);
    c.Method("UnPause", &PauseAndDestroyParticleTimer::UnPause);
    c.Method("ResumeParticle", &PauseAndDestroyParticleTimer::ResumeParticle);
}
TAVIK_REGISTER(BlinkObject, Behaviour) {
    c.Field("BlinkTime", &BlinkObject::BlinkTime);
    c.Field("BlinkRate", &BlinkObject::BlinkRate);
}
TAVIK_REGISTER(TweenLight, Behaviour) {
    c.Field("IsPause", &TweenLight::IsPause);
    c.Field("time", &TweenLight::time);
    c.Field("pingpong", &TweenLight::pingpong);
    c.Field("startIntensity", &TweenLight::startIntensity);
    c.Field("targetIntensity", &TweenLight::targetIntensity);
    c.Method("OnUnPause", &TweenLight::OnUnPause);
}
TAVIK_REGISTER(Rotator, Behaviour) {
    c.Field("rotationSpeed", &Rotator::rotationSpeed);
    c.Field("rotate", &Rotator::rotate);
}
TAVIK_REGISTER(AnimationScrollTexture, Behaviour) {
    c.Field("Speed", &AnimationScrollTexture::Speed);
    c.Field("direction", &AnimationScrollTexture::direction);
}
TAVIK_REGISTER(AnimationScrollTexture_H, AnimationScrollTexture) {}
TAVIK_REGISTER(AnimationScrollTexture_V, AnimationScrollTexture) {}
// A hyphen cannot occur in a C++ class name, so these two are registered directly with their name
// as a string.
[[maybe_unused]] static const bool tavik_registered_scroll_h_rev =
    engine::RegisterClass<AnimationScrollTexture_H_rev, AnimationScrollTexture>("AnimationScrollTexture_H-rev", nullptr);
[[maybe_unused]] static const bool tavik_registered_scroll_v_rev =
    engine::RegisterClass<AnimationScrollTexture_V_rev, AnimationScrollTexture>("AnimationScrollTexture_V-rev", nullptr);
TAVIK_REGISTER(TavikFlareFix, Behaviour) { c.Field("IsDirLight", &TavikFlareFix::IsDirLight); }
TAVIK_REGISTER(UnscaledTimeParticle, Behaviour) {}
TAVIK_REGISTER(ChangeRenderOrder, Behaviour) {}
// The one-shot flag is left out, so it keeps its initial true and the first Update applies the
// values.
TAVIK_REGISTER(SetLightmapsManually, Behaviour) {
    c.Field("m_lightmapIndex", &SetLightmapsManually::m_lightmapIndex);
    c.Field("m_lightmapTilingX", &SetLightmapsManually::m_lightmapTilingX);
    c.Field("m_lightmapTilingY", &SetLightmapsManually::m_lightmapTilingY);
    c.Field("m_lightmapOffsetX", &SetLightmapsManually::m_lightmapOffsetX);
    c.Field("m_lightmapOffsetY", &SetLightmapsManually::m_lightmapOffsetY);
    c.Method("GetLightmapValue", &SetLightmapsManually::GetLightmapValue);
    c.Method("SetLightmapValue", &SetLightmapsManually::SetLightmapValue);
}
TAVIK_REGISTER(ChangeMaterial, Behaviour) {
    c.Field("mat", &ChangeMaterial::mat);
    c.Method("ChangeMat", &ChangeMaterial::ChangeMat);
}
TAVIK_REGISTER(ChangeTag, Behaviour) {
    c.Field("TagName", &ChangeTag::TagName);
    c.Method("SetTag", &ChangeTag::SetTag);
}
TAVIK_REGISTER(AnimatorAction, Behaviour) { c.Method("Action", &AnimatorAction::Action); }
TAVIK_REGISTER(PostprocessStarter, Behaviour) { c.Field("material", &PostprocessStarter::material); }
TAVIK_REGISTER(BleedBehavior, Behaviour) {}
TAVIK_REGISTER(TavikLighningField, Behaviour) {}
TAVIK_REGISTER(TavikThumbnailAnimation, Behaviour) {}
