#pragma once
// The rope tube between two points, shared by the hook line and the zip-line rope: four rings of
// S + 1 vertices in the start object's frame (a start cap, the two ends of the side, an end cap;
// vertex S of a ring repeats vertex 0 for the texture seam), the side as sub-mesh 0 and both caps
// as sub-mesh 1. The start object is turned to look at the end, carries the mesh and draws it with
// the rope material in both slots. Refreshing rewrites only the vertices and texture coordinates
// (the side's texture then runs from L × tile at the start to 0 at the far end).
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Mesh.h"
#include "engine/render/Material.h"

namespace game {

struct RopeTubeShape {
    int sides = 10;  // ring vertices before the seam; at least 3
    float diameter = 0.07f;
    float scaleX = 1, scaleY = 1;
    float textureTileMeters = 4;
};

class RopeTube {
public:
    RopeTube() = delete;

    // The shape set on a rope component's designer fields (RopeSegmentSides, RopeDiameter,
    // RopeDiameterScaleX/Y, RopeTextureTileMeters).
    template <class Designer>
    static RopeTubeShape ShapeOf(const Designer& d) {
        RopeTubeShape s;
        s.sides = d.RopeSegmentSides;
        s.diameter = d.RopeDiameter;
        s.scaleX = d.RopeDiameterScaleX;
        s.scaleY = d.RopeDiameterScaleY;
        s.textureTileMeters = d.RopeTextureTileMeters;
        return s;
    }
    // The shape with at least 3 sides (a fan cap needs them; fewer are raised, with a log line).
    static RopeTubeShape Checked(RopeTubeShape shape);
    // Vertices and texture coordinates of a tube `length` long.
    static void Rings(const RopeTubeShape& shape, float length, bool refresh,
                      std::vector<engine::Vector3>& vertices, std::vector<engine::Vector2>& uv);
    static std::vector<int> SideTriangles(int sides);
    static std::vector<int> CapTriangles(int sides);

    // Builds a new mesh from `start` to `end` and gives it to the start object (adding a mesh
    // renderer with two slots of `material` and a mesh filter where missing). The length is
    // returned in `length`. Null without both points.
    static engine::Mesh* Generate(engine::GameObject* start, engine::Transform* end,
                                  const RopeTubeShape& shape, engine::Material* material, float& length);
    // Rewrites the mesh's vertices and texture coordinates for the points' current places.
    static void Refresh(engine::Mesh* mesh, engine::GameObject* start, engine::Transform* end,
                        const RopeTubeShape& shape, float& length);
};

}  // namespace game
