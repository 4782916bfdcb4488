#pragma once
// Bullet-side state of the physics layer. Only the physics .cpp files include this header.
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Slabs.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
class World;
class PhysicsWorld;
class CharacterController;
class WheelCollider;
class MeshCollider;
}  // namespace engine

namespace engine::physics_detail {

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform MakeTransform(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}
inline Vector3 AbsVec(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// A collider's Bullet shape and whatever the shape points into.
struct ShapeHolder {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<btScalar> vertices;  // x, y, z per vertex (scaled)
    std::vector<int> indices;
    float volume = 0;  // rough volume, weighs the centre of mass of compound bodies
};

// The world pose a collider or body was last synced at (to skip changes that change nothing).
struct PoseSnap {
    Vector3 p;
    Quaternion r;
    Vector3 s;
    bool valid = false;

    bool Same(const Transform* t) const {
        if (!valid) return false;
        const Vector3 tp = t->position(), ts = t->lossyScale();
        const Quaternion tr = t->rotation();
        return p.x == tp.x && p.y == tp.y && p.z == tp.z && r.x == tr.x && r.y == tr.y && r.z == tr.z &&
               r.w == tr.w && s.x == ts.x && s.y == ts.y && s.z == ts.z;
    }
    void Take(const Transform* t) {
        p = t->position();
        r = t->rotation();
        s = t->lossyScale();
        valid = true;
    }
    void Clear() { valid = false; }
};

// What the physics layer keeps on a watched transform (see TransformWatch): the colliders and
// bodies of its object that are registered here.
struct WatchNode {
    // From the engine's slabs, beside the parts of the object they were made with.
    static void* operator new(std::size_t size) { return slabs::Take(size); }
    static void operator delete(void* p, std::size_t size) noexcept { slabs::Give(p, size); }
    Transform* transform = nullptr;
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
};

// User data of every Bullet object this layer adds (btCollisionObject::getUserPointer).
struct PhysObject {
    enum class Kind : uint8_t { Static, Trigger, Body, Controller };
    Kind kind = Kind::Static;
    Collider* collider = nullptr;  // Static, Trigger, Controller
    Rigidbody* body = nullptr;     // Body: the body; Trigger: its attached body (may be null)
    int layer = 0;
    bool mover = false;    // a body, a trigger on a body, or a controller
    bool dynamic = false;  // a non-kinematic body
    bool solid = true;     // false for bodies without colliders or with detectCollisions off
};

enum class Place : uint8_t { None, Empty, Own, Child, Wheel };

struct ColliderSlot {
    // From the engine's slabs, beside the parts of the object they were made with.
    static void* operator new(std::size_t size) { return slabs::Take(size); }
    static void operator delete(void* p, std::size_t size) noexcept { slabs::Give(p, size); }
    // What the sync of a move reads first lies together: a crowd's hit boxes move every frame.
    Place place = Place::None;
    bool needsHome = true;  // find the attached body again at the next sync
    bool trigger = false;
    int layer = 0;
    int pendingIndex = -1;   // in the world's list of colliders that need a full look
    int deferredIndex = -1;  // in the world's list of moves of its layer not yet taken
    int deferredLayer = 0;   // that list's layer
    Rigidbody* body = nullptr;  // attached body (Child, Wheel, or a trigger riding a body)
    // What kind of collider this is (looked up once when it registers).
    CharacterController* controller = nullptr;
    WheelCollider* wheel = nullptr;
    PoseSnap pose;
    Collider::ShapeKey key;
    Vector3 shapeScale;
    std::unique_ptr<ShapeHolder> shape;         // destroyed after the object that holds it
    std::unique_ptr<btCollisionObject> object;  // Place::Own
    btDbvtNode* queryLeaf = nullptr;  // Place::Own: in the query tree of queryLayer
    int queryLayer = 0;
    bool pairsWithStatic = false;  // listed in the world's moverTriggers
    bool built = false;
    bool warnedConvex = false;
    WorldImpl* world = nullptr;  // registered with (enabled on an active object)
    int index = -1;              // in the world's collider list
    int childIndex = -1;         // Place::Child
    PhysObject info;
    btTransform relative = btTransform::getIdentity();  // shape frame in the body's transform frame
    MeshCollider* mesh = nullptr;
};

class WorldImpl;

// Bullet's broadphase, and what it takes to leave out a search for pairs that could find none.
// A collider of its own that moves looks for the boxes it now overlaps (its pairs); a static one
// (a hit box on an animated bone, a wall moved by code) can pair only with a dynamic body or a
// trigger on a body, and without any in the world its search would add no pair. What such a
// search still leaves behind is its count of the overlaps it looked at, by which the broadphase
// decides how many of the pairs it holds to look over at its next clean-up: at least that many,
// and all of them once the count reaches their number. A move whose search is left out therefore
// counts its overlaps itself, but only until the count of the left-out searches since the last
// clean-up reaches the pairs held then (no more pairs can come than the searches that are still
// made count): from there on the clean-up looks over every pair either way.
class PairBroadphase final : public btDbvtBroadphase {
public:
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    // Moves a static object's box (the broadphase's own update, its pair search left out).
    void MoveWithoutPairSearch(btCollisionWorld& world, btCollisionObject* o);

private:
    int countLeft_ = 0;  // overlaps the left-out searches may still count before the clean-up
};

// Wheel rays through this layer's ray query: solid colliders only, never the chassis' own, and only
// layers the chassis collides with.
class VehicleRaycaster final : public btVehicleRaycaster {
public:
    VehicleRaycaster(WorldImpl* w, Rigidbody* chassis) : w_(w), chassis_(chassis) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    WorldImpl* w_;
    Rigidbody* chassis_;
};

struct Vehicle {
    std::unique_ptr<VehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    btRaycastVehicle::btVehicleTuning tuning;
    std::vector<WheelCollider*> wheels;
    bool inWorld = false;
};

struct BodySlot {
    WorldImpl* world = nullptr;
    int index = -1;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    PhysObject info;
    std::vector<Collider*> children;  // compound children, in child order
    std::vector<WheelCollider*> wheels;
    bool inWorld = false;
    bool compoundDirty = true;
    bool wheelsDirty = false;
    bool paramsApplied = false;
    PoseSnap pose;
    std::vector<Collider*> attached;  // every collider whose body this is (children, wheels, triggers)
    int touchedIndex = -1;            // in the world's list of bodies a quick sync must finish
    btDbvtNode* queryLeaf = nullptr;  // in the world's query tree of bodies
    // Values last applied to Bullet.
    float mass = 0;
    bool kinematic = false;
    bool gravity = true;
    int constraints = 0;
    bool detect = true;
    int layer = 0;
    // Centre of mass, local to the transform (rotation only).
    bool comAuto = true;
    Vector3 comUser;
    Vector3 com;
    // Pending kinematic moves (applied in the next step).
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vector3 movePosition;
    Quaternion moveRotation;
    bool movedThisStep = false;
    Vector3 preVelocity;          // linear velocity before the current step
    btVector3 stepFrom{0, 0, 0};  // where a fast body started the current step (its sweep's start)
    std::unique_ptr<Vehicle> vehicle;
};

// One query hit before it becomes a RaycastHit.
struct QueryHit {
    Collider* collider = nullptr;
    float distance = 0;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 1, 0};
    int triangle = -1;
};

struct PairKey {
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
    size_t operator()(const PairKey& k) const {
        size_t h1 = std::hash<const void*>()(k.a), h2 = std::hash<const void*>()(k.b);
        return h1 ^ (h2 + 0x9e3779b97f4a7c15ull + (h1 << 6) + (h1 >> 2));
    }
};

struct PairRecord {
    PairKey key;
    bool trigger = false;
    std::vector<ContactPoint> contacts;  // normals toward key.a, thisCollider = key.a
    Vector3 impulseOnA;
};

class WorldImpl {
public:
    WorldImpl(World& world, PhysicsWorld& owner);
    ~WorldImpl();

    World& world;
    PhysicsWorld& owner;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<PairBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
    std::unique_ptr<btOverlapFilterCallback> filter;
    btEmptyShape emptyShape;

    Vector3 gravity{0, -9.81f, 0};
    bool hitTriggers = true;
    bool autoSync = true;
    std::array<uint32_t, 32> ignore{};  // bit b of ignore[a]: layers a and b do not collide
    bool matrixDirty = false;
    int64_t steps = 0;
    // What queries can find changes with these: layerVersions[l] when a collider of its own on
    // layer l comes, goes, moves or changes (its shape, layer or trigger flag, in a sync);
    // changeVersion with anything else (bodies and what they carry, and the steps that can move
    // them).
    std::array<uint64_t, 32> layerVersions{};
    uint64_t changeVersion = 0;
    static constexpr float kContactOffset = 0.01f;  // solid contacts count within this distance

    std::vector<Collider*> colliders;
    // Moves reach this layer through the transforms' watch: a sync looks at what moved, at the
    // colliders and bodies that need a full look, and (before a step) at every collider's fields.
    TransformWatch watch;
    std::unordered_map<Transform*, std::unique_ptr<WatchNode>> nodes;
    std::vector<TransformWatch::Change> changes;
    std::vector<Collider*> pendingColliders;  // null where one left
    // Moved colliders of their own (no body) that a sync for queries of other layers left for
    // later, per layer (null where one left): a query sees every collider of its layers where it
    // stands; a step or a sync for every layer takes them all.
    std::array<std::vector<Collider*>, 32> deferredMoves;
    uint32_t deferredLayers = 0;
    void Defer(Collider* c);
    void Undefer(Collider* c);
    // What the step's look at every collider's fields compares, kept compact in the order of
    // `colliders`: the walk reads this and the collider's own fields, nothing else. (Layer
    // changes come through the watch.)
    struct FieldCheck {
        Collider* collider = nullptr;
        Collider::ShapeKey key;
        bool trigger = false;
        bool canTrigger = true;  // controllers and wheels never are triggers
        bool plain = true;       // false: meshes and wheels, always looked at in full
    };
    std::vector<FieldCheck> checks;
    std::vector<Rigidbody*> touchedBodies;  // null where one left
    std::vector<Rigidbody*> bodies;
    // What a static collider could pair with (PairBroadphase): the triggers on bodies, listed as
    // they are placed, and the dynamic bodies, looked for again when bodies changed.
    std::vector<Collider*> moverTriggers;
    uint64_t moverTriggersChanged = 0;
    uint64_t partnersSeenAt = ~uint64_t{0};
    uint64_t triggersSeen = ~uint64_t{0};
    std::vector<btCollisionObject*> partners;
    // Whether the pair search of the static collider c's move could find a pair: a partner whose
    // leaf meets c's leaf before or after the move (too many partners to look at count as one).
    bool StaticCanPair(Collider* c);
    // Rays and sweeps look for their candidates here first rather than in the broadphase, which
    // holds every object: the colliders of their own in a tree of each layer (a query of the
    // level's layer walks the level, not every soldier's hit boxes), the bodies in one more. A leaf
    // is the box the broadphase holds of its object, kept with the broadphase's own updates, so a
    // collider the query could hit is always found. Most queries find none, or one; with several,
    // the broadphase gives them in its own order (what a sweep or a mesh finds depends on what was
    // found nearer before it). Queries of a world that does not sync before them (whose trees may
    // lag a layer changed in code) use the broadphase.
    std::array<btDbvt, 32> layerTrees;
    btDbvt bodyTree;
    btAlignedObjectArray<const btDbvtNode*> treeStack;
    std::vector<btCollisionObject*> treeHits;
    static constexpr float kTreeMargin = 0.05f;  // a moved box grows by this when it leaves its leaf
    void TreeTake(Collider* c);  // in (or moved within) its layer's tree, as the broadphase has it
    void TreeDrop(Collider* c);
    void TreeTake(Rigidbody* rb);
    void TreeDrop(Rigidbody* rb);
    std::vector<PairRecord> pairs;
    std::unordered_map<PairKey, size_t, PairKeyHash> pairIndex;

    // ---- registration (components call these)
    void AddCollider(Collider* c);
    // Sends the Exit events of its pairs (when `events`), then takes it out of Bullet.
    void RemoveCollider(Collider* c, bool events = true);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);

    // ---- transforms and fields to Bullet
    // Brings Bullet up to date. Every sync takes the transforms that moved since the last one (and
    // the colliders and bodies that are new or lost their body); a full sync (before a step, and
    // SyncTransforms) also reads every collider's and body's fields. Transform::hasChanged is left
    // to game code.
    // A sync that is not full may leave the moves of colliders off `layers` for later (see
    // deferredMoves).
    void Sync(bool full = true, uint32_t layers = ~0u);
    void SyncIfAuto(uint32_t layers = ~0u) {
        if (autoSync) Sync(false, layers);
    }
    void SyncCollider(Collider* c, bool moved);
    void FinishBody(Rigidbody* rb);
    void MarkPending(Collider* c);
    void TouchBody(Rigidbody* rb);
    void SetHome(Collider* c, Rigidbody* rb);
    WatchNode& NodeOf(Transform* t);
    void DropNodeIfEmpty(WatchNode& n);
    void Place(Collider* c, Rigidbody* home);
    void Unplace(Collider* c);
    void RebuildCompound(Rigidbody* rb);
    void ApplyBodyParams(Rigidbody* rb, bool force);
    void AddBodyToWorld(Rigidbody* rb);
    void RemoveBodyFromWorld(Rigidbody* rb);
    void ReaddObject(btCollisionObject* o);
    void UpdateOwnPose(Collider* c);
    Rigidbody* FindHome(Collider* c) const;
    btTransform ShapeFrame(const Collider* c) const;
    btTransform BodyFrame(Rigidbody* rb) const;  // from the body's transform and centre of mass
    void TeleportBody(Rigidbody* rb);
    void RebuildVehicle(Rigidbody* rb);
    void RemoveVehicle(Rigidbody* rb);
    void UpdateVehicleInputs(Rigidbody* rb, float dt);
    void ReadVehicleState(Rigidbody* rb, float dt);

    // ---- stepping and events
    void Step(float dt);
    void WriteBack();
    void CollectPairs(std::vector<PairRecord>& out) const;
    void DispatchStepEvents(std::vector<PairRecord>&& current);
    void SendTrigger(int type, Collider* self, Collider* other);
    void SendCollision(int type, Collider* self, Collider* other, const PairRecord* rec, bool selfIsA);
    template <class F>
    void Deliver(Collider* self, F&& call);
    Collider* Resolve(const btCollisionObject* o, int partId, int index, const btVector3& point) const;
    bool ShouldPair(const PhysObject& a, const PhysObject& b) const;
    // Bullet clamps the motion of fast bodies to their first contact only for convex shapes, and a
    // body's shape here is a compound: the step's motion of each fast body is swept instead, and a
    // body that met something on its way is put back at that contact (the next step resolves it).
    void ClampFastMotion();
    bool LayersCollide(int a, int b) const { return !(ignore[a & 31] & (1u << (b & 31))); }
    Vector3 VelocityOf(const Collider* c) const;
    bool Registered(const Collider* c) const;

    // ---- queries
    struct Filter {
        uint32_t mask = 0xFFFFFFFFu;
        bool triggers = true;
        bool solids = true;
        const Collider* exclude = nullptr;       // a collider to skip (the controller itself)
        const Rigidbody* excludeBody = nullptr;  // colliders attached to this body are skipped
        bool Accept(const Collider* c) const;
    };
    bool HitTriggers(QueryTriggerInteraction q) const {
        return q == QueryTriggerInteraction::Collide ||
               (q == QueryTriggerInteraction::UseGlobal && hitTriggers);
    }
    // The filter of a public query: its layer mask and what it makes of triggers.
    Filter QueryFilter(uint32_t mask, QueryTriggerInteraction q) const {
        Filter f;
        f.mask = mask;
        f.triggers = HitTriggers(q);
        return f;
    }
    // visit(object) for the objects whose boxes a ray (swept by the box aabbMin..aabbMax) from
    // `from` to `to` meets, as the broadphase would give them for a query by `f`.
    // With several that the query could hit, several(objects) first: true when it gave the answer
    // itself (in no order of its own).
    template <class F, class Several>
    void RayCandidates(const btVector3& from, const btVector3& to, const btVector3& aabbMin,
                       const btVector3& aabbMax, const Filter& f, F& visit, Several&& several);
    // Ray from origin along unit dir; closest hit (all == false) or one hit per collider.
    bool RayQuery(const btVector3& origin, const btVector3& dir, float maxDistance, const Filter& f, bool all,
                  std::vector<QueryHit>& out);
    // A convex shape swept from origin along unit dir. facingOnly skips hits whose normal does not
    // oppose the motion; skipInitialOverlaps skips colliders the shape starts inside.
    bool SweepQuery(const btConvexShape& shape, const btQuaternion& rotation, const btVector3& origin,
                    const btVector3& dir, float maxDistance, const Filter& f, bool all, bool facingOnly,
                    bool skipInitialOverlaps, std::vector<QueryHit>& out);
    // Colliders overlapping a convex shape at a pose; with `contacts`, the deepest contact per
    // collider (normal pushing the shape out, distance negative inside).
    void OverlapQuery(const btCollisionShape& shape, const btTransform& pose, const Filter& f,
                      std::vector<QueryHit>& out, bool firstOnly);
    // One collider against a ray; true with the nearest hit within maxDistance.
    bool RayCollider(const Collider* c, const btVector3& origin, const btVector3& dir, float maxDistance,
                     QueryHit& hit) const;
    float ClipDistance(const btVector3& origin, const btVector3& dir, float maxDistance, float pad) const;
    RaycastHit ToHit(const QueryHit& h) const;
    template <class F>
    void ForEachCollider(btCollisionObject* obj, F&& f) const;
};

// Wraps a collider's shape at a world pose for Bullet's pairwise tests.
template <class F>
void WorldImpl::ForEachCollider(btCollisionObject* obj, F&& f) const {
    auto* info = static_cast<PhysObject*>(obj->getUserPointer());
    if (!info) return;
    if (info->kind == PhysObject::Kind::Body) {
        BodySlot& s = info->body->slot();
        btCompoundShape* cs = s.compound.get();
        if (obj->getCollisionShape() != cs) return;
        const btTransform& w = obj->getWorldTransform();
        int n = std::min(static_cast<int>(s.children.size()), cs->getNumChildShapes());
        for (int i = 0; i < n; ++i) f(s.children[i], cs->getChildShape(i), w * cs->getChildTransform(i), obj);
    } else if (info->collider) {
        f(info->collider, obj->getCollisionShape(), obj->getWorldTransform(), obj);
    }
}

// Takes the constraints of CharacterJoints that hold this body out of the world (the body leaves
// it); the joints attach again once both bodies are back.
void DetachJoints(WorldImpl& w, btRigidBody* body);
// After a step: puts bodies that went past their joints' limits back (CharacterJoint projection).
void ProjectJoints(WorldImpl& w);

// Ray-AABB slab test along unit dir; the entry and exit distances clipped to [0, tmax].
bool RaySlab(const btVector3& o, const btVector3& d, const btVector3& mn, const btVector3& mx, float tmax,
             float& t0, float& t1);

// Shapes shared by the colliders' builders.
std::unique_ptr<ShapeHolder> MakeCapsule(float radius, float height, int axis);
std::unique_ptr<ShapeHolder> MakeMesh(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                                      const Vector3& scale, bool convex);

// Triangulations for AppendWorldTriangles, in a unit frame mapped by `map`.
void AppendCapsuleTriangles(float radius, float halfSegment, int axis, const Vector3& center,
                            const std::function<Vector3(const Vector3&)>& map, bool flip,
                            std::vector<Vector3>& vertices, std::vector<int>& indices);
Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b);
Vector3 ClosestOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c);

}  // namespace engine::physics_detail
