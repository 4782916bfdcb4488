/*
 * Turns the timed samples of a recorded run into a pose for one moment and feeds the figure's
 * animator and weapon root. A caller steps its Segment with AdvancePositions or AdvanceRotations,
 * then asks SegmentFraction where in it the clock stands. Cursor and segment belong to the caller,
 * so each figure needs its own and must pass the same list on every call.
 */
#include "basemode/replay/ReplayPlayback.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"

namespace game::replay {

using namespace engine;

float SegmentFraction(float now, float t1, float t2) {
    const float length = t2 - t1;
    // The negated test also catches a NaN length, which a plain comparison with zero would let
    // through to the division. From 2 s to 4 s, a clock at 2.5 s gives 0.25.
    if (!(length > 0)) return 1;
    return std::clamp((now - t1) / length, 0.0f, 1.0f);
}

Vector3 SegmentVelocity(const Vector3& p1, const Vector3& p2, float t1, float t2) {
    const float length = t2 - t1;
    if (!(length > 0)) return Vector3::zero;
    const Vector3 offset = p2 - p1;
    // A move of 3 units in 0.5 s gives a length of 3 × (3 / 0.5) = 18, which SendMovement divides
    // down to 3.
    return offset * (offset.magnitude() / length);
}

Quaternion Heading(float y) {
    return Quaternion::Euler(0, y, 0);
}

bool Playable(const MissionReplayData& data) {
    return !data.ListPos.empty() && !data.ListRot.empty();
}

bool AdvancePositions(const std::vector<PositionData>& list, float now, float yOffset, Segment<Vector3>& s) {
    const int count = static_cast<int>(list.size());
    if (s.next >= count) return false;
    if (Reached(now, list[static_cast<std::size_t>(s.next)].time)) {
        ++s.next;
        // On the last sample the old segment stays and the call still returns true, so the caller
        // can place the figure at its end before later calls return false.
        if (s.next < count) {
            const PositionData& a = list[static_cast<std::size_t>(s.next - 1)];
            const PositionData& b = list[static_cast<std::size_t>(s.next)];
            s.from = Vector3(a.x, a.y - yOffset, a.z);
            s.fromTime = a.time;
            s.to = Vector3(b.x, b.y - yOffset, b.z);
            s.toTime = b.time;
        }
    }
    return true;
}

bool AdvanceRotations(const std::vector<RotateData>& list, float now, Segment<Quaternion>& s) {
    const int count = static_cast<int>(list.size());
    if (s.next >= count) return false;
    if (Reached(now, list[static_cast<std::size_t>(s.next)].time)) {
        ++s.next;
        if (s.next < count) {
            const RotateData& a = list[static_cast<std::size_t>(s.next - 1)];
            const RotateData& b = list[static_cast<std::size_t>(s.next)];
            s.from = Heading(a.y);
            s.fromTime = a.time;
            s.to = Heading(b.y);
            s.toTime = b.time;
        }
    }
    return true;
}

float JumpReleaseDelay(const std::vector<OtherData>& events, int jumpIndex, float now) {
    for (std::size_t i = static_cast<std::size_t>(std::max(0, jumpIndex + 1)); i < events.size(); ++i) {
        const OtherData& e = events[i];
        // With now at 10, a landing at 11.2 gives 0.7 s; one at 10.6 is raised to 0.5 s.
        if (e.GetType() == OtherDataType::JUMP_END) return std::clamp(e.time - now - 0.5f, 0.5f, 3.0f);
        if (e.time > now + 10) break;
    }
    return 3;
}

void SendMovement(Animator& animator, const Transform& figure, const Vector3& v, float dt) {
    animator.SetFloat(kForwards, Vector3::Dot(figure.forward(), v) / kMovementScale, kMovementDamping, dt);
    animator.SetFloat(kHorizontal, Vector3::Dot(figure.right(), v) / kMovementScale, kMovementDamping, dt);
}

void ShowWeaponModel(Transform* root, const std::string& folder, WeaponName name, bool model) {
    if (!root) return;
    // The list is copied first because destroying a child changes the root's children during the
    // loop.
    const std::vector<Transform*> children = root->children();
    for (Transform* child : children) DestroyImmediate(child->gameObject());
    if (!model) return;
    GameObject* tmpl = Resources::Load<GameObject>(folder + std::string(EnumName(name)));
    if (!tmpl) return;
    GameObject* shown = Instantiate(tmpl, root, false);
    if (!shown) return;
    Transform* t = shown->transform();
    t->SetLocalPosition(Vector3::zero);
    t->SetLocalScale(Vector3::one);
    t->SetLocalRotation(Quaternion::identity);
}

}  // namespace game::replay
