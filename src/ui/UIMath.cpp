/*
 * Turns pivots and rectangles into corner sets, moves those between local and world space, and
 * reduces them to axis-aligned boxes. Widget bounds and the constraint shift build on this: one
 * gives the box of some content, the other how far that box must move to suit an area. The
 * functions keep no state, and the clock simply reads the engine's unscaled time.
 */
#include "ui/UIMath.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "ui/UIWidget.h"

using namespace engine;

namespace ui {

Vector2 PivotOffset(Pivot p) {
    switch (p) {
        case Pivot::TopLeft:
            return {0.0f, 1.0f};
        case Pivot::Top:
            return {0.5f, 1.0f};
        case Pivot::TopRight:
            return {1.0f, 1.0f};
        case Pivot::Left:
            return {0.0f, 0.5f};
        case Pivot::Center:
            return {0.5f, 0.5f};
        case Pivot::Right:
            return {1.0f, 0.5f};
        case Pivot::BottomLeft:
            return {0.0f, 0.0f};
        case Pivot::Bottom:
            return {0.5f, 0.0f};
        case Pivot::BottomRight:
            return {1.0f, 0.0f};
    }
    return {0.5f, 0.5f};
}

// The pivot's share of the size is taken off the origin: 100 x 50 with its TopRight pivot at (10,
// 20) starts at (-90, -30).
Corners RectCorners(const Vector2& origin, float w, float h, Pivot p) {
    Vector2 po = PivotOffset(p);
    float x0 = origin.x - po.x * w, y0 = origin.y - po.y * h;
    return RectCorners(Rect(x0, y0, w, h));
}

Corners RectCorners(const Rect& r) {
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMin(), 0)};
}

// Relies on the corner order: each side is the midpoint of two neighbouring corners, the last pair
// wrapping round to the first.
Sides SidesOf(const Corners& c) {
    return {(c[0] + c[1]) * 0.5f, (c[1] + c[2]) * 0.5f, (c[2] + c[3]) * 0.5f, (c[3] + c[0]) * 0.5f};
}

Corners ToWorld(const Transform* t, const Corners& local) {
    if (!t) return local;
    Matrix4x4 m = t->localToWorldMatrix();
    Corners out;
    for (int i = 0; i < 4; ++i) out[i] = m.MultiplyPoint3x4(local[i]);
    return out;
}

Corners ToLocal(const Transform* t, const Corners& world) {
    if (!t) return world;
    Matrix4x4 m = t->worldToLocalMatrix();
    Corners out;
    for (int i = 0; i < 4; ++i) out[i] = m.MultiplyPoint3x4(world[i]);
    return out;
}

// Looks at all four corners, because after a rotation or mirroring the first need not be the
// lowest and leftmost.
Rect BoundsOf(const Corners& c) {
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& v : c) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

namespace UIMath {

std::optional<Bounds> CalculateRelativeWidgetBounds(const Transform* relativeTo, const Transform* content,
                                                    bool considerInactive) {
    if (!content) return std::nullopt;
    std::optional<Bounds> out;
    Matrix4x4 toRel = relativeTo ? relativeTo->worldToLocalMatrix() : Matrix4x4::identity;
    for (UIWidget* w : content->gameObject()->GetComponentsInChildren<UIWidget>(considerInactive)) {
        // The search argument concerns inactive objects; this check also leaves out disabled
        // widgets on active ones.
        if (!considerInactive && !w->isActiveAndEnabled()) continue;
        for (const Vector3& c : w->worldCorners()) {
            Vector3 p = toRel.MultiplyPoint3x4(c);
            if (!out) {
                // The box starts at the first corner with no size. Starting from a default box
                // would pull the origin into the result.
                out = Bounds(p, Vector3::zero);
            } else {
                Vector3 mn = Vector3::Min(out->min(), p), mx = Vector3::Max(out->max(), p);
                out->SetMinMax(mn, mx);
            }
        }
    }
    return out;
}

// Each axis is handled alone. Content 20..320 in area 0..200 is larger and leaves a gap at the low
// end, so it shifts by -20 to 0..300. Content 180..230 is smaller and sticks out at the high end,
// so it shifts by -30 to 150..200. One end at most can be wrong in either case, hence the else-if.
Vector2 ConstrainRect(const Vector2& contentMin, const Vector2& contentMax, const Vector2& areaMin,
                      const Vector2& areaMax) {
    Vector2 offset;
    for (int axis = 0; axis < 2; ++axis) {
        float cMin = contentMin[axis], cMax = contentMax[axis];
        float aMin = areaMin[axis], aMax = areaMax[axis];
        if (cMax - cMin >= aMax - aMin) {
            // Larger content must cover the area: no gap at either end.
            if (cMin > aMin)
                offset[axis] = aMin - cMin;
            else if (cMax < aMax)
                offset[axis] = aMax - cMax;
        } else {
            // Smaller content must stay inside the area.
            if (cMin < aMin)
                offset[axis] = aMin - cMin;
            else if (cMax > aMax)
                offset[axis] = aMax - cMax;
        }
    }
    return offset;
}

// Strength 10 over 0.1 s covers 1 - e^-1, about 0.63, of the distance; two steps of 0.05 s leave
// e^-0.5 * e^-0.5, the same remainder.
float SpringLerpFactor(float strength, float dt) {
    if (strength <= 0 || dt <= 0) return 0;
    return 1.0f - std::exp(-strength * dt);
}

}  // namespace UIMath

float RealTime::time() {
    return Time::realtimeSinceStartup();
}
float RealTime::deltaTime() {
    return Time::unscaledDeltaTime();
}

}  // namespace ui
