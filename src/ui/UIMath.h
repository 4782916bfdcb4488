#pragma once
// Geometry shared by the widgets: pivots, corner sets, widget bounds, rectangle constraints, and the
// toolkit's real-time clock.
//
// The toolkit's 2D space: x right, y up, units are virtual pixels. A UIRoot maps the screen onto
// its own local space with (0, 0) at the middle of the screen (see UIRoot.h). Corner sets are
// always in the order bottom-left, top-left, top-right, bottom-right; side sets are the midpoints
// of the left, top, right and bottom edges.
#include <array>
#include <optional>

#include "engine/Math.h"

namespace engine {
class Transform;
}

namespace ui {

// Where a widget's own point (its transform's position) sits on its rectangle.
enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

using Corners = std::array<engine::Vector3, 4>;  // bottom-left, top-left, top-right, bottom-right
using Sides = std::array<engine::Vector3, 4>;    // left, top, right, bottom (edge midpoints)

// The pivot as shares of the rectangle: x 0 left .. 1 right, y 0 bottom .. 1 top.
engine::Vector2 PivotOffset(Pivot p);

// Corners of the rectangle of size w x h whose pivot point is at `origin`.
Corners RectCorners(const engine::Vector2& origin, float w, float h, Pivot p);
Corners RectCorners(const engine::Rect& r);
Sides SidesOf(const Corners& c);
// Corners mapped by the transform (local to world), or from world into its local space.
Corners ToWorld(const engine::Transform* t, const Corners& local);
Corners ToLocal(const engine::Transform* t, const Corners& world);
// The axis-aligned rectangle (x, y only) that holds the corners.
engine::Rect BoundsOf(const Corners& c);

namespace UIMath {

// The box holding every active, enabled widget at or below `content`, in the local space of
// `relativeTo` (world space when null). None when there is no such widget.
std::optional<engine::Bounds> CalculateRelativeWidgetBounds(const engine::Transform* relativeTo,
                                                            const engine::Transform* content,
                                                            bool considerInactive = false);

// The shift that brings the content rectangle [contentMin, contentMax] into the area
// [areaMin, areaMax]: content larger than the area is moved until it covers the area, content
// smaller than the area until it lies inside it. Zero when nothing needs to move.
engine::Vector2 ConstrainRect(const engine::Vector2& contentMin, const engine::Vector2& contentMax,
                              const engine::Vector2& areaMin, const engine::Vector2& areaMax);

// A frame-rate independent approach: the share of the remaining distance covered in `dt` seconds
// by a spring of the given strength (1 - e^(-strength * dt)).
float SpringLerpFactor(float strength, float dt);

}  // namespace UIMath

// The toolkit's clock: real time, which ignores the time scale (popups and scroll views keep moving
// while the game is paused).
struct RealTime {
    static float time();
    static float deltaTime();
};

}  // namespace ui
