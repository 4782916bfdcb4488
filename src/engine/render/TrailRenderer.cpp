#include "engine/render/TrailRenderer.h"

#include "engine/Serialize.h"
#include "engine/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::zero;
    return points_[static_cast<size_t>(index)].position;
}

std::vector<Vector3> TrailRenderer::GetPositions() const {
    std::vector<Vector3> out;
    out.reserve(points_.size());
    for (const auto& p : points_) out.push_back(p.position);
    return out;
}

float TrailRenderer::GetAge(int index) const {
    if (index < 0 || index >= positionCount()) return 0.0f;
    return points_[static_cast<size_t>(index)].age;
}

void TrailRenderer::Step(float dt) {
    const bool had = !points_.empty();
    for (auto& p : points_) p.age += dt;
    while (!points_.empty() && points_.front().age > time) points_.pop_front();
    if (emitting && time > 0.0f) {
        Vector3 here = transform()->position();
        if (!hasLast_ || Vector3::Distance(last_, here) >= minVertexDistance) AddPosition(here);
    }
    if (autodestruct && had && points_.empty()) Destroy(gameObject());
}

Bounds TrailRenderer::bounds() const {
    if (points_.empty()) return Renderer::bounds();
    Bounds b(points_.front().position, Vector3::zero);
    for (const auto& p : points_) b.Encapsulate(p.position);
    return b;
}

void TrailRenderer::OnEnable() {
    hasLast_ = false;
    RenderSystem::Current().Add(this);
}
void TrailRenderer::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Find()) rs->Remove(this);
}

TAVIK_REGISTER(TrailRenderer, Renderer) {
    c.Field("time", &TrailRenderer::time);
    c.Field("startWidth", &TrailRenderer::startWidth);
    c.Field("endWidth", &TrailRenderer::endWidth);
    c.Field("widthMultiplier", &TrailRenderer::widthMultiplier);
    c.Field("startColor", &TrailRenderer::startColor);
    c.Field("endColor", &TrailRenderer::endColor);
    c.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    c.Field("emitting", &TrailRenderer::emitting);
    c.Field("autodestruct", &TrailRenderer::autodestruct);
    c.Method("Clear", &TrailRenderer::Clear);
}

}  // namespace engine
