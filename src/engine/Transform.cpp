/*
 * Keeps each object's local pose and rebuilds its world pose, matrix and inverse only when they
 * are read. A setter writes the local values and marks the subtree stale; the next read walks up
 * to the nearest fresh ancestor and rebuilds downward from there, so a parent is ready before its
 * child. World-space setters convert into the parent's space first and then take the same path.
 * Marking also puts watched transforms on their watch's list, which Take empties while refreshing
 * each pose. Changing parent goes through SetParent, which relinks both ends before it tells the
 * World.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/World.h"

namespace engine {

// ---------------------------------------------------------------- watches

TransformWatch::~TransformWatch() {
    for (Transform* t : listed_)
        if (t) t->listIndex_ = -1;
}

void TransformWatch::Watch(Transform* t, void* data) {
    if (t->watch_ == this) {
        t->watchData_ = data;
        return;
    }
    // A transform has room for one watch, one list slot and one data pointer, so the former watch
    // must let go of its slot before the new one takes these fields over.
    if (t->watch_) t->watch_->Unwatch(t);
    t->watch_ = this;
    t->watchData_ = data;
    ++watched_;
    ++totalWatched_;
    // Listing at once makes the first Take report the transform. It also sets up a rule Invalidate
    // relies on: a watched transform that is stale is already on the list.
    List(t, kMoved);
}

void TransformWatch::Unwatch(Transform* t) {
    if (t->watch_ != this) return;
    if (t->listIndex_ >= 0) {
        // The slot is emptied rather than erased, because every other listed transform remembers
        // its own position in this vector.
        listed_[static_cast<size_t>(t->listIndex_)] = nullptr;
        --live_;
    }
    t->listIndex_ = -1;
    t->watchWhat_ = 0;
    t->watch_ = nullptr;
    t->watchData_ = nullptr;
    --watched_;
    --totalWatched_;
}

void TransformWatch::List(Transform* t, uint8_t what) {
    // Reasons add up in one entry: a transform that moves (1) and is then reparented (2) is
    // reported once with 3.
    t->watchWhat_ |= what;
    if (t->listIndex_ >= 0) return;
    t->listIndex_ = static_cast<int>(listed_.size());
    listed_.push_back(t);
    ++live_;
}

void TransformWatch::Take(std::vector<Change>& out) {
    out.clear();
    if (live_ == 0) {
        // With nothing live the vector can still hold empty slots left by Unwatch, so it is
        // cleared here as well.
        listed_.clear();
        return;
    }
    out.reserve(live_);
    for (Transform* t : listed_) {
        if (!t) continue;
        out.push_back({t, t->watchWhat_});
        t->listIndex_ = -1;
        t->watchWhat_ = 0;
        // Up to date now: its next change (or an ancestor's) lists it again.
        t->Pose();
    }
    listed_.clear();
    live_ = 0;
}

// ---------------------------------------------------------------- world pose

Transform::~Transform() {
    if (watch_) watch_->Unwatch(this);
}

void Transform::Invalidate() {
    // Stopping here loses no notification. Watch lists a transform at once and Take leaves its
    // pose fresh, so a watched transform that is already stale, here or further down, is still
    // waiting on its list.
    if (stale_) return;
    stale_ = matrixStale_ = inverseStale_ = true;
    if (watch_) watch_->List(this, TransformWatch::kMoved);
    for (Transform* c : children_) c->Invalidate();
}

// Unlike Invalidate this cannot stop at a stale transform: SetParent calls it just after marking
// the subtree stale, so it visits every descendant.
void Transform::NoteReparented() {
    if (watch_) watch_->List(this, TransformWatch::kMoved | TransformWatch::kReparented);
    for (Transform* c : children_) c->NoteReparented();
}

namespace {
// Calls fn on `t` and its ancestors for as long as `stale` holds going up, the topmost first.
template <class Stale, class Fn>
void TopDown(const Transform* t, Stale stale, Fn fn) {
    // A fixed array keeps the usual walk free of allocation. With 40 stale levels the first 32
    // fill it, the recursion handles the 8 above them, and then these 32 run from the top down.
    const Transform* chain[32];
    int n = 0;
    for (; t && n < 32 && stale(t); t = t->parent()) chain[n++] = t;
    if (n == 32 && t && stale(t)) TopDown(t, stale, fn);  // deeper still: those above first
    for (int i = n - 1; i >= 0; --i) fn(chain[i]);
}
}  // namespace

namespace {
bool Finite(float v) {
    return std::isfinite(v);
}
// A child at its parent's origin stands where the parent does, to the bit, when the parent's
// matrix is finite and no coordinate of its position is zero: the matrix's last column is the
// parent's position (it is worked out by the same products and sums), and the point (0, 0, 0)
// adds only zeros to it. A zero coordinate could come out as either zero; that case takes the
// matrix, as do all others.
bool StandsAtParent(const Vector3& local, const Vector3& p, const Quaternion& r, const Vector3& s) {
    return local.x == 0 && local.y == 0 && local.z == 0 && p.x != 0 && p.y != 0 && p.z != 0 && Finite(p.x) &&
           Finite(p.y) && Finite(p.z) && Finite(s.x) && Finite(s.y) && Finite(s.z) && Finite(r.x) &&
           Finite(r.y) && Finite(r.z) && Finite(r.w);
}
}  // namespace

void Transform::Refresh() const {
    // Each one's parent is up to date when it is rebuilt.
    TopDown(this, [](const Transform* t) { return t->stale_; }, [](const Transform* t) {
        WorldPose& w = t->world_;
        if (const Transform* p = t->parent_) {
            w.position = StandsAtParent(t->localPosition_, p->world_.position, p->world_.rotation, p->world_.scale)
                             ? p->world_.position
                             : p->Matrix().MultiplyPoint3x4(t->localPosition_);
            // Normalizing at each level keeps rounding errors from building up along a deep chain.
            w.rotation = (p->world_.rotation * t->localRotation_).normalized();
            // Scales multiply axis by axis: a parent of (2, 2, 2) and a child of (1, 3, 1) give
            // (2, 6, 2). Rotation between the two is ignored, so with uneven scales only the
            // matrix holds the full result.
            w.scale = Vector3::Scale(p->world_.scale, t->localScale_);
        } else {
            w.position = t->localPosition_;
            w.rotation = t->localRotation_;
            w.scale = t->localScale_;
        }
        t->stale_ = false;
        // A new pose makes both matrices out of date, but they are left unbuilt until someone asks
        // for them.
        t->matrixStale_ = t->inverseStale_ = true;
    });
}

void Transform::RefreshMatrix() const {
    // The walk follows the matrix flag, not the pose flag, since an ancestor may have a fresh pose
    // and still no built matrix.
    TopDown(this, [](const Transform* t) { return t->matrixStale_; }, [](const Transform* t) {
        Matrix4x4 local = Matrix4x4::TRS(t->localPosition_, t->localRotation_, t->localScale_);
        t->world_.matrix = t->parent_ ? t->parent_->world_.matrix * local : local;
        t->matrixStale_ = false;
        t->inverseStale_ = true;
    });
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    // This must come before the flag is tested: rebuilding the pose or the matrix sets
    // inverseStale_ again.
    const Matrix4x4& m = Matrix();
    if (inverseStale_) {
        world_.inverse = m.inverse();
        inverseStale_ = false;
    }
    return world_.inverse;
}

Vector3 Transform::position() const { return parent_ ? Pose().position : localPosition_; }

void Transform::SetPosition(const Vector3& p) {
    // The parent's inverse matrix turns the world point into a local one. Without a parent, local
    // and world space are the same.
    localPosition_ = parent_ ? parent_->worldToLocalMatrix().MultiplyPoint3x4(p) : p;
    Changed();
}

Quaternion Transform::rotation() const { return parent_ ? Pose().rotation : localRotation_; }

void Transform::SetRotation(const Quaternion& q) {
    // Takes the parent's turn out of the wanted one: with the parent at 90 degrees about an axis
    // and 120 wanted about the same axis, 30 is stored.
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q).normalized();
    Changed();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::lossyScale() const { return parent_ ? Pose().scale : localScale_; }

void Transform::Translate(const Vector3& d, Space space) {
    // In Self space the offset is turned by the rotation but not scaled, so its length is in world
    // units.
    SetPosition(position() + (space == Space::Self ? TransformDirection(d) : d));
}

void Transform::Rotate(const Vector3& euler, Space space) {
    Quaternion q = Quaternion::Euler(euler);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world branch multiplies
        // on the left to turn about the world's axes.
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
    if (space == Space::Self) {
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    // The offset from the pivot is turned and added back. Around the origin, 180 degrees about the
    // y axis takes (1, 0, 0) to (-1, 0, 0). The same turn is then applied to the orientation.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 dir = target - position();
    // A squared length under 1e-12 means a target closer than about 1e-6 units. That gives no
    // usable direction, so the rotation stays as it is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, up));
}

void Transform::LookAt(const Transform* target, const Vector3& up) {
    if (target) LookAt(target->position(), up);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) {
        Log::Error("GetChild({}) on '{}' with {} children", i, name(), childCount());
        return nullptr;
    }
    return children_[i];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    // Takes one name per round and goes into the first child that matches and is not pending
    // destruction. There is no backtracking: with two children named "A", "A/B" looks only below
    // the first. An empty path gives null, and a trailing slash is ignored.
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_) {
            if (c->gameObject()->destroyPending()) continue;
            if (c->name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        t = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return t == this ? nullptr : const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* p) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == p) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        if (auto* s = gameObject()->scene()) {
            auto roots = s->GetRootGameObjects();
            for (size_t i = 0; i < roots.size(); ++i)
                if (roots[i] == gameObject()) return static_cast<int>(i);
        }
        return 0;
    }
    auto& v = parent_->children_;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

void Transform::SetSiblingIndex(int i) {
    if (!parent_) return;
    auto& v = parent_->children_;
    v.erase(std::find(v.begin(), v.end(), this));
    // The limit is taken after the removal, so with three children an index of 3 becomes 2, the
    // end. SetAsLastSibling relies on this when it passes the full child count.
    i = std::clamp(i, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + i, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount());
}

void Transform::Unlink() {
    if (!parent_) return;
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (p == parent_) return;
    // IsChildOf also counts the transform itself, so this refuses both self-parenting and loops. A
    // loop would make the walks up and down the hierarchy endless.
    if (p && p->IsChildOf(this)) {
        Log::Error("SetParent: '{}' cannot become a child of its own descendant '{}'", name(), p->name());
        return;
    }
    // The world pose has to be read while the old parent is still linked, because these getters go
    // through parent_.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    bool wasRoot = parent_ == nullptr;
    Unlink();
    parent_ = p;
    if (p) p->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = p ? p->lossyScale() : Vector3::one;
        auto div = [](float a, float b) { return std::abs(b) < 1e-8f ? a : a / b; };
        // The new local scale is the old world scale divided by the parent's: 6 under a parent of
        // 2 becomes 3. An axis where the parent is almost zero keeps the world value instead of
        // dividing.
        localScale_ = Vector3(div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z));
    }
    // Needed in both cases: the scale was written directly above, and when the local values are
    // kept the world pose moves with the new parent.
    Changed();
    if (TransformWatch::AnyWatched()) NoteReparented();
    if (World::HasCurrent()) World::Current().OnParentChanged(gameObject(), wasRoot);
}

void Transform::DetachChildren() {
    // SetParent removes each child from children_, so the loop runs over a copy.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

std::string Transform::Path() const {
    std::string out = name();
    for (const Transform* t = parent_; t; t = t->parent_) out = t->name() + "/" + out;
    return out;
}

}  // namespace engine
