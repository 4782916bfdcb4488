#pragma once
// The per-World list of presentation components that the frame steps or that are looked up by
// kind: cameras (Camera::main, allCameras), terrains (Terrain::activeTerrain), trails (stepped after
// LateUpdate) and particle systems (stepped after Update). Components join in OnEnable and leave in
// OnDisable, so only enabled components of active objects are listed.
#include <vector>

#include "engine/World.h"

namespace engine {

class Camera;
class Terrain;
class TrailRenderer;
class ParticleSystem;

class RenderSystem final : public EngineSystem {
public:
    explicit RenderSystem(World&) {}
    static RenderSystem& Current() { return World::Current().GetSystem<RenderSystem>(); }
    // Null when the current World has none yet (no component ever joined).
    static RenderSystem* Find() { return World::HasCurrent() ? World::Current().FindSystem<RenderSystem>() : nullptr; }

    void AfterUpdate(float dt) override;
    void AfterLateUpdate(float dt) override;

    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(Terrain* t);
    void Remove(Terrain* t);
    void Add(TrailRenderer* t);
    void Remove(TrailRenderer* t);
    void Add(ParticleSystem* p);
    void Remove(ParticleSystem* p);

    // In the order they were enabled; destroyed ones are skipped.
    std::vector<Camera*> cameras() const;
    std::vector<Terrain*> terrains() const;
    std::vector<ParticleSystem*> particleSystems() const;
    std::vector<TrailRenderer*> trails() const;

private:
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<Terrain>> terrains_;
    std::vector<Ref<TrailRenderer>> trails_;
    std::vector<Ref<ParticleSystem>> particles_;
};

}  // namespace engine
