/*
 * Runs the render side of a frame: particle systems step after Update, then trails, cameras and
 * the GUI pass follow after LateUpdate. No pixels are produced here; rendering means calling the
 * game's callbacks in order. Those callbacks may destroy objects or start another render, so the
 * passes hold handles and check them again before use.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <exception>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawBehaviour.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Terrain.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

void RenderSystem::Add(Camera* c) {
    cameras_.Add(c);
}
void RenderSystem::Remove(Camera* c) {
    cameras_.Remove(c);
}
void RenderSystem::Add(Terrain* t) {
    terrains_.Add(t);
}
void RenderSystem::Remove(Terrain* t) {
    terrains_.Remove(t);
}
void RenderSystem::Add(TrailRenderer* t) {
    trails_.Add(t);
}
void RenderSystem::Remove(TrailRenderer* t) {
    trails_.Remove(t);
}
void RenderSystem::Add(ParticleSystem* p) {
    particles_.Add(p);
}
void RenderSystem::Remove(ParticleSystem* p) {
    particles_.Remove(p);
}
void RenderSystem::Add(DrawBehaviour* d) {
    draws_.Add(d);
}

std::vector<Camera*> RenderSystem::cameras() const {
    return cameras_.Live();
}
std::vector<Terrain*> RenderSystem::terrains() const {
    return terrains_.Live();
}
std::vector<ParticleSystem*> RenderSystem::particleSystems() const {
    return particles_.Live();
}
std::vector<TrailRenderer*> RenderSystem::trails() const {
    return trails_.Live();
}

void RenderSystem::AfterUpdate(float dt) {
    const float unscaled = World::Current().time().unscaledDeltaTime;
    // Copies of the handles: a system may stop, disable or destroy its object as it steps.
    std::vector<Ref<ParticleSystem>> list = particles_.slots();
    // Handles whose system is gone give null and are skipped. A system added during the loop isn't
    // in this copy and first steps next frame.
    for (auto& r : list)
        if (ParticleSystem* p = r.get()) p->Step(p->main().useUnscaledTime ? unscaled : dt);
}

void RenderSystem::AfterLateUpdate(float dt) {
    // A trail's step neither lists nor unlists trails (an autodestruct waits for the frame's end),
    // so the list is walked as it stands.
    trailClock_.Tick(dt);
    // Gathers the largest time of the trails after their steps, so the shared clock is trimmed to
    // what the longest needs: times 2 and 5 give 5.
    float longest = 0;
    const std::vector<Ref<TrailRenderer>>& list = trails_.slots();
    for (size_t i = 0; i < list.size(); ++i)
        if (TrailRenderer* t = list[i].get()) {
            t->StepOn(trailClock_, dt);
            longest = std::max(longest, t->time);
        }
    trailClock_.Trim(longest);
    RenderFrame();
}

// ---------------------------------------------------------------- drawing passes

namespace {
constexpr int kMostNestedRenders = 8;

// Asked just before each callback, not once per pass, because an earlier callback may have
// disabled or destroyed the object.
bool Taking(const DrawBehaviour* d) {
    return d->isActiveAndEnabled() && !d->gameObject()->isPrototype() && !d->destroyPending();
}
}  // namespace

std::vector<Ref<DrawBehaviour>> RenderSystem::LiveDraws() {
    return draws_.LiveRefs();
}

template <class F>
void RenderSystem::Call(const char* what, DrawBehaviour* d, F&& f) {
    // A throwing callback is logged and contained, so the remaining objects get their turn and the
    // caller still reaches the lines that restore its state.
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
    // Stops a callback that renders cameras from recursing forever. Depths 0 to 7 go through; the
    // check returns before the increment, so the count stays balanced.
    if (renderDepth_ >= kMostNestedRenders) {
        Log::Error("Camera '{}': renders nested {} deep; this one is skipped", camera->name(), renderDepth_);
        return;
    }
    // Tells whether a callback has destroyed the camera, which the raw pointer can't.
    Ref<Camera> cam(camera);
    Camera* previous = current_;
    ++renderDepth_;
    current_ = camera;
    onPreCull_(camera);
    for (auto& r : LiveDraws()) {
        DrawBehaviour* d = r.get();
        if (!cam) break;
        if (!d || !Taking(d)) continue;
        // Layer 5 tests bit 32 of the mask. The & 31 keeps the shift below the width of the
        // integer, where a larger one would be undefined.
        if (!(cam->cullingMask & (1u << (d->gameObject()->layer() & 31)))) continue;
        auto* renderer = d->GetComponent<Renderer>();
        if (!renderer || !renderer->isVisible()) continue;
        current_ = camera;  // a nested render in the callback before may have changed it
        Call("OnWillRenderObject", d, [d] { d->OnWillRenderObject(); });
    }
    if (cam) onPreRender_(camera);
    // Reached even when the camera died midway, so an outer render gets its own camera back.
    current_ = previous;
    --renderDepth_;
}

void RenderSystem::RenderFrame() {
    std::vector<Camera*> list;
    for (Camera* c : cameras())
        if (c->isActiveAndEnabled() && !c->gameObject()->isPrototype()) list.push_back(c);
    // Lower depth renders first, and equal depths keep their listed order.
    std::stable_sort(list.begin(), list.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    std::vector<Ref<Camera>> refs(list.begin(), list.end());
    for (auto& c : refs)
        if (c && c->isActiveAndEnabled()) RenderCamera(c.get());
    RunGuiPass();
}

void RenderSystem::RunGuiPass() {
    // Cleared before the early return, so a frame without draw behaviours keeps no calls from the
    // last one.
    gui_.calls.clear();
    std::vector<Ref<DrawBehaviour>> draws = LiveDraws();
    if (draws.empty()) return;
    gui_.inPass = true;
    for (auto& r : draws) {
        DrawBehaviour* d = r.get();
        if (!d || !Taking(d)) continue;
        // Reset for each object so that one's matrix and colour don't carry over to the next.
        gui_.matrix = Matrix4x4::identity;
        gui_.color = Color(1, 1, 1, 1);
        Call("OnGUI", d, [d] { d->OnGUI(); });
    }
    gui_.inPass = false;
    gui_.matrix = Matrix4x4::identity;
    gui_.color = Color(1, 1, 1, 1);
}

}  // namespace engine
