#pragma once
// The per-World list of presentation components that the frame steps or that are looked up by
// kind: cameras (Camera::main, allCameras), terrains (Terrain::activeTerrain), trails (stepped after
// LateUpdate) and particle systems (stepped after Update). Components join in OnEnable and leave in
// OnDisable, so only enabled components of active objects are listed.
//
// It also runs the drawing passes after LateUpdate (see DrawBehaviour): every enabled camera renders
// (by depth, ties in the order they were enabled), then the immediate-mode GUI pass (GUI.h).
// DrawBehaviours join when they are made and are skipped while disabled.
#include <string>
#include <vector>

#include "engine/Events.h"
#include "engine/World.h"
#include "engine/render/GUI.h"

namespace engine {

class Camera;
class Terrain;
class TrailRenderer;
class ParticleSystem;
class DrawBehaviour;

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
    void Add(DrawBehaviour* d);

    // In the order they were enabled; destroyed ones are skipped.
    std::vector<Camera*> cameras() const;
    std::vector<Terrain*> terrains() const;
    std::vector<ParticleSystem*> particleSystems() const;
    std::vector<TrailRenderer*> trails() const;

    // One camera's render: Camera::current() is the camera meanwhile; its onPreCull, the
    // OnWillRenderObject of what it draws, then its onPreRender. Renders may nest (a camera made to
    // render from inside another's), up to a few deep.
    void RenderCamera(Camera* camera);
    Camera* current() const { return current_; }
    Event<Camera*>& onPreCull() { return onPreCull_; }
    Event<Camera*>& onPreRender() { return onPreRender_; }
    // The frame's passes (done after LateUpdate): every enabled camera, then the GUI pass.
    void RenderFrame();
    void RunGuiPass();

    // Immediate-mode GUI state (GUI.h).
    struct GuiState {
        bool inPass = false;
        bool warned = false;
        Matrix4x4 matrix = Matrix4x4::identity;
        Color color{1, 1, 1, 1};
        std::vector<GuiDrawCall> calls;
    };
    GuiState& gui() { return gui_; }

private:
    std::vector<Ref<DrawBehaviour>> LiveDraws();
    template <class F>
    void Call(const char* what, DrawBehaviour* d, F&& f);

    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<Terrain>> terrains_;
    std::vector<Ref<TrailRenderer>> trails_;
    std::vector<Ref<ParticleSystem>> particles_;
    std::vector<Ref<DrawBehaviour>> draws_;
    Camera* current_ = nullptr;
    int renderDepth_ = 0;
    Event<Camera*> onPreCull_;
    Event<Camera*> onPreRender_;
    GuiState gui_;
};

}  // namespace engine
