#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <exception>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawBehaviour.h"
#include "engine/render/Renderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Terrain.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

namespace {
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    for (auto& r : list)
        if (r.get() == item) return;
    list.emplace_back(item);
}

template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [item](const Ref<T>& r) { return !r || r.get() == item; });
}

template <class T>
std::vector<T*> Live(const std::vector<Ref<T>>& list) {
    std::vector<T*> out;
    out.reserve(list.size());
    for (auto& r : list)
        if (T* p = r.get()) out.push_back(p);
    return out;
}
}  // namespace

void RenderSystem::Add(Camera* c) { AddOnce(cameras_, c); }
void RenderSystem::Remove(Camera* c) { RemoveFrom(cameras_, c); }
void RenderSystem::Add(Terrain* t) { AddOnce(terrains_, t); }
void RenderSystem::Remove(Terrain* t) { RemoveFrom(terrains_, t); }
void RenderSystem::Add(TrailRenderer* t) { AddOnce(trails_, t); }
void RenderSystem::Remove(TrailRenderer* t) { RemoveFrom(trails_, t); }
void RenderSystem::Add(ParticleSystem* p) { AddOnce(particles_, p); }
void RenderSystem::Remove(ParticleSystem* p) { RemoveFrom(particles_, p); }
void RenderSystem::Add(DrawBehaviour* d) { AddOnce(draws_, d); }

std::vector<Camera*> RenderSystem::cameras() const { return Live(cameras_); }
std::vector<Terrain*> RenderSystem::terrains() const { return Live(terrains_); }
std::vector<ParticleSystem*> RenderSystem::particleSystems() const { return Live(particles_); }
std::vector<TrailRenderer*> RenderSystem::trails() const { return Live(trails_); }

void RenderSystem::AfterUpdate(float dt) {
    const float unscaled = World::Current().time().unscaledDeltaTime;
    // Copies of the handles: a system may stop, disable or destroy its object as it steps.
    std::vector<Ref<ParticleSystem>> list = particles_;
    for (auto& r : list)
        if (ParticleSystem* p = r.get()) p->Step(p->main().useUnscaledTime ? unscaled : dt);
}

void RenderSystem::AfterLateUpdate(float dt) {
    std::vector<Ref<TrailRenderer>> list = trails_;
    for (auto& r : list)
        if (TrailRenderer* t = r.get()) t->Step(dt);
    RenderFrame();
}

// ---------------------------------------------------------------- drawing passes

namespace {
constexpr int kMostNestedRenders = 8;

bool Taking(const DrawBehaviour* d) {
    return d->isActiveAndEnabled() && !d->gameObject()->isPrototype() && !d->destroyPending();
}
}  // namespace

std::vector<Ref<DrawBehaviour>> RenderSystem::LiveDraws() {
    std::erase_if(draws_, [](const Ref<DrawBehaviour>& r) { return !r; });
    return draws_;
}

template <class F>
void RenderSystem::Call(const char* what, DrawBehaviour* d, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error("{} of '{}' failed: {}", what, d->name(), e.what());
    } catch (...) {
        Log::Error("{} of '{}' failed", what, d->name());
    }
}

void RenderSystem::RenderCamera(Camera* camera) {
    if (!camera) return;
    if (renderDepth_ >= kMostNestedRenders) {
        Log::Error("Camera '{}': renders nested {} deep; this one is skipped", camera->name(), renderDepth_);
        return;
    }
    Ref<Camera> cam(camera);
    Camera* previous = current_;
    ++renderDepth_;
    current_ = camera;
    onPreCull_(camera);
    for (auto& r : LiveDraws()) {
        DrawBehaviour* d = r.get();
        if (!cam) break;
        if (!d || !Taking(d)) continue;
        if (!(cam->cullingMask & (1u << (d->gameObject()->layer() & 31)))) continue;
        auto* renderer = d->GetComponent<Renderer>();
        if (!renderer || !renderer->isVisible()) continue;
        current_ = camera;  // a nested render in the callback before may have changed it
        Call("OnWillRenderObject", d, [d] { d->OnWillRenderObject(); });
    }
    if (cam) onPreRender_(camera);
    current_ = previous;
    --renderDepth_;
}

void RenderSystem::RenderFrame() {
    std::vector<Camera*> list;
    for (Camera* c : cameras())
        if (c->isActiveAndEnabled() && !c->gameObject()->isPrototype()) list.push_back(c);
    std::stable_sort(list.begin(), list.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    std::vector<Ref<Camera>> refs(list.begin(), list.end());
    for (auto& c : refs)
        if (c && c->isActiveAndEnabled()) RenderCamera(c.get());
    RunGuiPass();
}

void RenderSystem::RunGuiPass() {
    gui_.calls.clear();
    std::vector<Ref<DrawBehaviour>> draws = LiveDraws();
    if (draws.empty()) return;
    gui_.inPass = true;
    for (auto& r : draws) {
        DrawBehaviour* d = r.get();
        if (!d || !Taking(d)) continue;
        gui_.matrix = Matrix4x4::identity;
        gui_.color = Color(1, 1, 1, 1);
        Call("OnGUI", d, [d] { d->OnGUI(); });
    }
    gui_.inPass = false;
    gui_.matrix = Matrix4x4::identity;
    gui_.color = Color(1, 1, 1, 1);
}

}  // namespace engine
