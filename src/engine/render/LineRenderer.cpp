/*
 * Keeps the point list of a line behind index checks, computes its world box and registers its
 * settings. The list's size is the only point count, so resizing or replacing the list changes
 * which indices the accessors accept.
 */
#include "engine/render/LineRenderer.h"

#include "engine/Log.h"
#include "engine/Serialize.h"

namespace engine {

void LineRenderer::SetPositionCount(int n) { positions_.resize(static_cast<size_t>(n < 0 ? 0 : n)); }

void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index < 0 || index >= positionCount()) {
        Log::Warn("LineRenderer '{}': SetPosition({}) outside the {} points", name(), index, positionCount());
        return;
    }
    positions_[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) {
        Log::Warn("LineRenderer '{}': GetPosition({}) outside the {} points", name(), index, positionCount());
        return Vector3::zero;
    }
    return positions_[static_cast<size_t>(index)];
}

// Only the points count: widths, corners and caps add nothing to the box. With no points the base
// class's bounds are returned.
Bounds LineRenderer::bounds() const {
    if (positions_.empty()) return Renderer::bounds();
    Matrix4x4 m = useWorldSpace ? Matrix4x4::identity : transform()->localToWorldMatrix();
    // Starts as a zero-size box on the first point; starting from a default box could pull in a
    // place the line never touches.
    Bounds b(m.MultiplyPoint3x4(positions_.front()), Vector3::zero);
    for (const auto& p : positions_) b.Encapsulate(m.MultiplyPoint3x4(p));
    return b;
}

TAVIK_REGISTER(LineRenderer, Renderer) {
    c.Property("positions", &LineRenderer::GetPositions, &LineRenderer::SetPositions);
    c.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    c.Field("loop", &LineRenderer::loop);
    c.Field("startWidth", &LineRenderer::startWidth);
    c.Field("endWidth", &LineRenderer::endWidth);
    c.Field("widthMultiplier", &LineRenderer::widthMultiplier);
    c.Field("startColor", &LineRenderer::startColor);
    c.Field("endColor", &LineRenderer::endColor);
    c.Field("numCornerVertices", &LineRenderer::numCornerVertices);
    c.Field("numCapVertices", &LineRenderer::numCapVertices);
}

}  // namespace engine
