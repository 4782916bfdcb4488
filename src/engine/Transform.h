#pragma once
// Position, rotation and scale of an object, and the parent/child hierarchy.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class Space { World, Self };

class Transform;

// The transforms one engine system watches (the physics layer: those carrying colliders and
// bodies), listed once each when their world pose or their place in the hierarchy changes, until
// the system takes the list. So the system's cost follows what moved, not what exists.
class TransformWatch {
public:
    enum : uint8_t { kMoved = 1, kReparented = 2 };
    struct Change {
        Transform* transform;
        uint8_t what;  // kMoved, kReparented
    };
    TransformWatch() = default;
    TransformWatch(const TransformWatch&) = delete;
    TransformWatch& operator=(const TransformWatch&) = delete;
    ~TransformWatch();

    // Starts watching (listing the transform once at once); `data` is the system's own, read back
    // with Transform::watchData. A transform has at most one watch.
    void Watch(Transform* t, void* data);
    void Unwatch(Transform* t);
    // Hands over the changes listed since the last call, each transform's world pose brought up
    // to date (so its next change lists it again).
    void Take(std::vector<Change>& out);
    bool empty() const { return live_ == 0; }
    // Whether any watch watches anything (a move to another parent is then looked into).
    static bool AnyWatched() { return totalWatched_ > 0; }

private:
    friend class Transform;
    friend class GameObject;
    static inline size_t totalWatched_ = 0;
    void List(Transform* t, uint8_t what);
    std::vector<Transform*> listed_;  // null where a listed transform stopped being watched
    size_t live_ = 0;
    size_t watched_ = 0;
};

// The world pose (matrix, position, rotation, lossy scale) is kept and rebuilt only after a change
// of this transform or an ancestor, so reading it costs the same at any depth.
class Transform final : public Component {
public:
    ~Transform() override;

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) { localPosition_ = p; Changed(); }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) { localRotation_ = q.normalized(); Changed(); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) { localScale_ = s; Changed(); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }
    void SetUp(const Vector3& u) { SetRotation(Quaternion::FromToRotation(Vector3::up, u)); }
    void SetRight(const Vector3& r) { SetRotation(Quaternion::FromToRotation(Vector3::right, r)); }

    Matrix4x4 localToWorldMatrix() const { return Matrix(); }
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(const Vector3& v) const { return worldToLocalMatrix().MultiplyVector(v); }

    void Translate(const Vector3& d, Space space = Space::Self);
    void Rotate(const Vector3& euler, Space space = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    // Turns forward toward the target; `up` is a hint for the roll.
    void LookAt(const Vector3& target, const Vector3& up = Vector3::up);
    void LookAt(const Transform* target, const Vector3& up = Vector3::up);

    // Hierarchy. Children keep their order; the scene and activity follow the new parent.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* p, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const;
    const std::vector<Transform*>& children() const { return children_; }
    // A direct child by name, or a path of names "A/B/C" below this transform.
    Transform* Find(std::string_view nameOrPath) const;
    bool IsChildOf(const Transform* p) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();
    // "Parent/Child" from the top of the hierarchy.
    std::string Path() const;

    // Set by every change of this transform's own position, rotation, scale or parent; only
    // game code clears it.
    bool hasChanged = true;

    // The watching system's data (see TransformWatch), or null.
    void* watchData() const { return watchData_; }
    const TransformWatch* watch() const { return watch_; }

private:
    friend class GameObject;
    friend class World;
    friend class TransformWatch;
    // The pose first, the matrices (built when asked for) after it: a walk that only moves and
    // reads poses touches the fewest cache lines.
    struct WorldPose {
        Quaternion rotation;
        Vector3 position;
        Vector3 scale;
        Matrix4x4 matrix;
        Matrix4x4 inverse;
    };
    void Changed() {
        hasChanged = true;
        Invalidate();
    }
    // The world pose of this transform and every descendant is out of date. A stale transform's
    // descendants are all stale, so the walk stops at one.
    void Invalidate();
    // Lists every watched transform of this subtree as moved to another parent.
    void NoteReparented();
    // Position, rotation and scale; the matrix is built when asked for (Matrix).
    const WorldPose& Pose() const {
        if (stale_) Refresh();
        return world_;
    }
    const Matrix4x4& Matrix() const {
        if (stale_) Refresh();
        if (matrixStale_) RefreshMatrix();
        return world_.matrix;
    }
    void Refresh() const;
    void RefreshMatrix() const;
    void Unlink();

    // What a move, its invalidation and the next read of the pose touch, side by side.
    mutable bool stale_ = true;  // position, rotation, scale (and so the matrices)
    mutable bool matrixStale_ = true;
    mutable bool inverseStale_ = true;
    uint8_t watchWhat_ = 0;
    int listIndex_ = -1;
    TransformWatch* watch_ = nullptr;
    void* watchData_ = nullptr;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    mutable WorldPose world_;
};

}  // namespace engine
