#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/render/Camera.h"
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
}

}  // namespace engine
