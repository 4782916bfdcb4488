#pragma once
// A trail behind a moving object; nothing is drawn. After LateUpdate each frame (scaled time) the
// points age, points older than `time` go, and while emitting the object's world position is added
// when it is at least minVertexDistance from the last position added (always the first time, and
// after Clear). A trail standing still therefore runs out of points after `time`.
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailClock.h"

namespace engine {

class TrailRenderer : public Renderer {
public:
    float time = 5.0f;  // seconds a point lives
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white;
    Color endColor = Color::white;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    // Destroys the object once every point has gone (the trail stood still for `time`).
    bool autodestruct = false;

    // Oldest first.
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int index) const;  // (0, 0, 0) outside the list
    std::vector<Vector3> GetPositions() const;
    // Age in seconds of point i (0 outside the list).
    float GetAge(int index) const;
    void Clear() {
        points_.clear();
        hasLast_ = false;
    }
    // Adds a point now (age 0), whether emitting or not.
    void AddPosition(const Vector3& p);

    // One frame of the trail on its own: every point ages by dt.
    void Step(float dt);
    // One frame of the trail as the render system steps them all (the clock ticked already).
    void StepOn(const TrailClock& clock, float dt);
    Bounds bounds() const override;

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Point {
        Vector3 position;
        float age = 0;      // its own age, for a point made before the trail last stopped
        int64_t made = -1;  // else the clock's frame it was made in
    };
    // The render system's clock while the trail is stepped by it, else null.
    const TrailClock* Clock() const;
    // The points take their ages from the clock into their own (the trail stops, or steps alone).
    void OwnAges();
    void Emit(int64_t made);

    bool onClock_ = false;
    std::deque<Point> points_;
    Vector3 last_;
    bool hasLast_ = false;
};

}  // namespace engine
