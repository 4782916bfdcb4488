#pragma once
// The per-World list of presentation components that the frame steps or that are looked up by
// kind: cameras (Camera::main, allCameras), terrains (Terrain::activeTerrain), trails (stepped after
// LateUpdate) and particle systems (stepped after Update). Components join in OnEnable and leave in
// OnDisable, so only enabled components of active objects are listed.
//
// It also runs the drawing passes after LateUpdate (see DrawBehaviour): every enabled camera renders
// (by depth, ties in the order they were enabled), then the immediate-mode GUI pass (GUI.h).
// DrawBehaviours join when they are made and are skipped while disabled.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Events.h"
#include "engine/World.h"
#include "engine/render/GUI.h"
#include "engine/render/TrailClock.h"

namespace engine {

class Camera;
class Terrain;
class TrailRenderer;
class ParticleSystem;
class DrawBehaviour;

// Members of one kind in the order they joined. A join or a leave takes constant time: a leave leaves
// a hole, and the holes are closed once they outnumber the members.
template <class T>
class JoinOrderList {
public:
    void Add(T* item) {
        if (auto it = index_.find(item); it != index_.end()) {
            if (slots_[it->second].get() == item) return;
            index_.erase(it);  // a destroyed member's address, given again
        }
        index_.emplace(item, slots_.size());
        slots_.emplace_back(item);
    }
    void Remove(T* item) {
        auto it = index_.find(item);
        if (it == index_.end()) return;
        if (slots_[it->second].get() == item) {
            slots_[it->second] = Ref<T>();
            ++holes_;
        }
        index_.erase(it);
        if (holes_ > 16 && holes_ * 2 > slots_.size()) Compact();
    }
    // The handles in order; holes and destroyed members are null.
    const std::vector<Ref<T>>& slots() const { return slots_; }
    std::vector<T*> Live() const {
        std::vector<T*> out;
        out.reserve(slots_.size() - holes_);
        for (auto& r : slots_)
            if (T* p = r.get()) out.push_back(p);
        return out;
    }
    std::vector<Ref<T>> LiveRefs() {
        Compact();
        return slots_;
    }

private:
    void Compact() {
        std::erase_if(slots_, [](const Ref<T>& r) { return !r; });
        index_.clear();
        for (size_t i = 0; i < slots_.size(); ++i) index_.emplace(slots_[i].get(), i);
        holes_ = 0;
    }

    std::vector<Ref<T>> slots_;
    std::unordered_map<const T*, size_t> index_;
    size_t holes_ = 0;
};

class RenderSystem final : public EngineSystem {
public:
    explicit RenderSystem(World&) {}
    static RenderSystem& Current() { return World::Current().GetSystem<RenderSystem>(); }
    // Null when the current World has none yet (no component ever joined).
    static RenderSystem* Find() {
        return World::HasCurrent() ? World::Current().FindSystem<RenderSystem>() : nullptr;
    }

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
    // The cameras' handles in the same order, destroyed and removed ones null.
    const std::vector<Ref<Camera>>& cameraSlots() const { return cameras_.slots(); }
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
    // The ages of the trails' points (TrailRenderer.h).
    const TrailClock& trailClock() const { return trailClock_; }

private:
    std::vector<Ref<DrawBehaviour>> LiveDraws();
    template <class F>
    void Call(const char* what, DrawBehaviour* d, F&& f);

    JoinOrderList<Camera> cameras_;
    JoinOrderList<Terrain> terrains_;
    JoinOrderList<TrailRenderer> trails_;
    TrailClock trailClock_;
    JoinOrderList<ParticleSystem> particles_;
    JoinOrderList<DrawBehaviour> draws_;
    Camera* current_ = nullptr;
    int renderDepth_ = 0;
    Event<Camera*> onPreCull_;
    Event<Camera*> onPreRender_;
    GuiState gui_;
};

}  // namespace engine
