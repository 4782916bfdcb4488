/*
 * Keeps a trail's points, oldest first, and drops them from the front as they outlive the trail's
 * time. A point either carries its own age (made is -1) or names the clock frame it was made in,
 * whose age the shared TrailClock holds. While enabled the trail uses the clock; on disabling,
 * ages are copied into the points so that they stand still. Both step methods age, expire, emit
 * and then check for self-destruction, in that order.
 */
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
    const Point& p = points_[static_cast<size_t>(index)];
    const TrailClock* clock = p.made >= 0 ? Clock() : nullptr;
    return clock ? clock->AgeOf(p.made) : p.age;
}

void TrailClock::Tick(float dt) {
    for (float& a : ages_) a += dt;
    ages_.push_back(0.0f);
}

void TrailClock::Trim(float longest) {
    // The last entry stays so that now() keeps its value; raising first_ with each drop keeps the
    // frame numbers held by points valid.
    while (ages_.size() > 1 && ages_.front() > longest) {
        ages_.pop_front();
        ++first_;
    }
}

float TrailClock::AgeOf(int64_t frame) const {
    if (frame < first_) return Mathf::Infinity;  // older than any trail keeps a point
    const auto i = static_cast<size_t>(frame - first_);
    return i < ages_.size() ? ages_[i] : 0.0f;
}

const TrailClock* TrailRenderer::Clock() const {
    if (!onClock_) return nullptr;
    RenderSystem* rs = RenderSystem::Find();
    return rs ? &rs->trailClock() : nullptr;
}

// Must run while onClock_ is still true: without a clock, points that name a frame would get age
// 0.
void TrailRenderer::OwnAges() {
    const TrailClock* clock = Clock();
    for (Point& p : points_)
        if (p.made >= 0) {
            p.age = clock ? clock->AgeOf(p.made) : 0.0f;
            p.made = -1;
        }
}

void TrailRenderer::AddPosition(const Vector3& p) {
    const TrailClock* clock = Clock();
    points_.push_back({p, 0.0f, clock ? clock->now() : -1});
    // Added without the distance or emitting checks, but the next Emit measures from here.
    last_ = p;
    hasLast_ = true;
}

void TrailRenderer::Emit(int64_t made) {
    if (!emitting || !(time > 0.0f)) return;
    const Vector3 here = transform()->position();
    // last_ outlives its point, so a trail at rest adds nothing after its points expire and can
    // run empty.
    if (hasLast_ && !(Vector3::Distance(last_, here) >= minVertexDistance)) return;
    points_.push_back({here, 0.0f, made});
    last_ = here;
    hasLast_ = true;
}

void TrailRenderer::Step(float dt) {
    OwnAges();
    const bool had = !points_.empty();
    for (auto& p : points_) p.age += dt;
    while (!points_.empty() && points_.front().age > time) points_.pop_front();
    Emit(-1);
    // Needs points at the start of the step and none after Emit, so a trail that never had a point
    // isn't destroyed.
    if (autodestruct && had && points_.empty()) Destroy(gameObject());
}

// Clock points are not aged here, so the clock must already have ticked by dt for the result to
// match Step.
void TrailRenderer::StepOn(const TrailClock& clock, float dt) {
    const bool had = !points_.empty();
    // The points from before the trail last stopped age on their own; they are the oldest.
    for (Point& p : points_) {
        if (p.made >= 0) break;
        p.age += dt;
    }
    while (!points_.empty()) {
        const Point& front = points_.front();
        const float age = front.made >= 0 ? clock.AgeOf(front.made) : front.age;
        // A point exactly as old as time stays; it goes once it is older.
        if (!(age > time)) break;
        points_.pop_front();
    }
    Emit(clock.now());
    if (autodestruct && had && points_.empty()) Destroy(gameObject());
}

Bounds TrailRenderer::bounds() const {
    if (points_.empty()) return Renderer::bounds();
    Bounds b(points_.front().position, Vector3::zero);
    for (const auto& p : points_) b.Encapsulate(p.position);
    return b;
}

void TrailRenderer::OnEnable() {
    // Makes the next Emit skip the distance check, so a trail enabled again where it stopped still
    // gets a point.
    hasLast_ = false;
    RenderSystem::Current().Add(this);
    onClock_ = true;
}
void TrailRenderer::OnDisable() {
    // Stopped, the points keep the ages they have.
    OwnAges();
    onClock_ = false;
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
