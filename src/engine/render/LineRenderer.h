#pragma once
// A line through a list of points, with widths and colours; nothing is drawn. Points are in world
// space unless useWorldSpace is off (then in the object's space).
#include <vector>

#include "engine/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New points are (0, 0, 0); values below 0 read as 0.
    void SetPositionCount(int n);
    // Index outside 0..positionCount-1: ignored / (0, 0, 0), with a log line.
    void SetPosition(int index, const Vector3& p);
    Vector3 GetPosition(int index) const;
    // Replaces every point (and the count).
    void SetPositions(const std::vector<Vector3>& points) { positions_ = points; }
    const std::vector<Vector3>& GetPositions() const { return positions_; }

    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white;
    Color endColor = Color::white;
    int numCornerVertices = 0;
    int numCapVertices = 0;

    // Width at a fraction 0..1 of the way along the line (times widthMultiplier).
    float WidthAt(float t) const { return Mathf::Lerp(startWidth, endWidth, t) * widthMultiplier; }
    Bounds bounds() const override;

private:
    std::vector<Vector3> positions_;
};

}  // namespace engine
