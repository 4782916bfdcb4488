/*
 * Mirrors scene colliders and rigidbodies into a Bullet dynamics world, steps it, and turns the
 * results back into transforms, query trees and script callbacks. Adding a collider or body only
 * registers it. Sync then works out which body each collider belongs to, builds shapes and
 * compounds, and moves whatever changed. Step runs a full Sync, applies requested moves and drag,
 * simulates, writes awake bodies back to their transforms, and finally compares the touching pairs
 * with those of the step before to send enter, stay and exit events. Queries run a narrower Sync
 * limited to their layers. Version counters record changes, so a query result can be reused while
 * they stand still.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>
#include <bit>
#include <exception>

#include "engine/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/WheelCollider.h"

namespace engine {
namespace physics_detail {

namespace {

// Decides which Bullet object pairs get a narrow phase (and so contacts and events).
struct PairFilter final : btOverlapFilterCallback {
    // Not owned: the world owns this filter and takes it off the pair cache before the broadphase
    // goes.
    const WorldImpl* w;
    explicit PairFilter(const WorldImpl* world) : w(world) {}
    // With a filter callback installed, Bullet's pair cache asks it instead of comparing group and
    // mask bits, so ShouldPair alone decides. An object without a PhysObject in its user pointer
    // gets no pairs.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        auto* a = o0 ? static_cast<const PhysObject*>(o0->getUserPointer()) : nullptr;
        auto* b = o1 ? static_cast<const PhysObject*>(o1->getUserPointer()) : nullptr;
        return a && b && w->ShouldPair(*a, *b);
    }
};

enum EventType { kEnter = 0, kStay = 1, kExit = 2 };

// Number of ancestors: 0 for a root, 2 for a grandchild of a root. WriteBack sorts by it.
int Depth(const Transform* t) {
    int d = 0;
    for (t = t->parent(); t; t = t->parent()) ++d;
    return d;
}

// Uses the forced setter because the plain one ignores a request while the object is in
// DISABLE_DEACTIVATION, which would leave a formerly kinematic body unable to sleep.
void SetActivation(btCollisionObject* o, int state) {
    o->forceActivationState(state);
}

}  // namespace

// The dynamics world keeps raw pointers to the configuration, dispatcher, broadphase and solver,
// so those are built first and have to outlive it.
WorldImpl::WorldImpl(World& w, PhysicsWorld& o) : world(w), owner(o) {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<PairBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                         config.get());
    dynamics->setGravity(ToBt(gravity));
    // Static geometry only changes when we move it (and then we update its box ourselves).
    dynamics->setForceUpdateAllAabbs(false);
    // Installed before any object can enter the world, so that the first pair is already filtered
    // by ShouldPair.
    filter = std::make_unique<PairFilter>(this);
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
}

WorldImpl::~WorldImpl() {
    // Every Bullet object leaves the world before anything is deleted.
    while (!colliders.empty()) RemoveCollider(colliders.back(), false);
    while (!bodies.empty()) RemoveBody(bodies.back());
    // Takes out whatever is still in the world after the engine's own objects left. The loop runs
    // backwards because Bullet fills a removed place with the last entry.
    auto& objs = dynamics->getCollisionObjectArray();
    for (int i = objs.size() - 1; i >= 0; --i) dynamics->removeCollisionObject(objs[i]);
    // Teardown order matters: the dynamics world refers to the others and goes first, and the
    // filter callback is detached while the pair cache still exists.
    dynamics.reset();
    solver.reset();
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(nullptr);
    broadphase.reset();
    dispatcher.reset();
    config.reset();
}

// Membership is read from the collider's own slot, so the pointer must be null or point to a live
// object. Null counts as not registered.
bool WorldImpl::Registered(const Collider* c) const {
    return c && c->slot().world == this;
}

// The pairing rule, symmetric in its arguments. A trigger pairs with anything if at least one side
// can move; solid objects need at least one dynamic side. So a static wall and a kinematic body
// make no pair, while the same wall and a dynamic body do.
bool WorldImpl::ShouldPair(const PhysObject& a, const PhysObject& b) const {
    if (a.body && a.body == b.body) return false;  // parts of one body
    if (!LayersCollide(a.layer, b.layer)) return false;
    const bool ta = a.kind == PhysObject::Kind::Trigger, tb = b.kind == PhysObject::Kind::Trigger;
    if (ta || tb) return a.mover || b.mover;
    if (!a.solid || !b.solid) return false;
    return a.dynamic || b.dynamic;
}

// ------------------------------------------------------------------ registration

WatchNode& WorldImpl::NodeOf(Transform* t) {
    // One node per transform, created on first use and shared by the colliders and bodies on it.
    // The watch holds a raw pointer to the node, so it lives on the heap, where its address
    // survives changes to the map.
    auto& slot = nodes[t];
    if (!slot) {
        slot = std::make_unique<WatchNode>();
        slot->transform = t;
        watch.Watch(t, slot.get());
    }
    return *slot;
}

void WorldImpl::DropNodeIfEmpty(WatchNode& n) {
    if (!n.colliders.empty() || !n.bodies.empty()) return;
    // Copied out first, since erasing the map entry destroys n. The watch is released before that
    // because it still points at the node.
    Transform* t = n.transform;
    watch.Unwatch(t);
    nodes.erase(t);
}

// Queues a collider for the next Sync, once at most: pendingIndex is its position in the list, or
// -1 when not queued. RemoveCollider uses the index to blank the entry without a search.
void WorldImpl::MarkPending(Collider* c) {
    ColliderSlot& s = c->slot();
    if (s.pendingIndex >= 0) return;
    s.pendingIndex = static_cast<int>(pendingColliders.size());
    pendingColliders.push_back(c);
}

// Records how many pairs the cache holds after the search. MoveWithoutPairSearch spends this
// number as a budget for the overlaps it counts before the next search.
void PairBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    countLeft_ = m_paircache->getNumOverlappingPairs();
}

// Moves an object that is known to gain no pair. Setting m_deferedcollide makes Bullet update the
// tree but skip the overlap search; the flag is cleared at once, so other moves still search. What
// the search would have added to m_newpairs is then counted by hand, because the broadphase uses
// that number to decide how many cached pairs to recheck. Precondition: the object is in the
// broadphase.
void PairBroadphase::MoveWithoutPairSearch(btCollisionWorld& world, btCollisionObject* o) {
    auto* proxy = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
    // A proxy in the fixed set moves to the dynamic set when its box changes, and Bullet searches
    // for pairs in that case without raising m_updates_done. Hence the separate test, taken before
    // the update changes the stage.
    const bool wasFixed = proxy->stage == STAGECOUNT;
    const unsigned done = m_updates_done;
    m_deferedcollide = true;
    world.updateSingleAabb(o);
    m_deferedcollide = false;
    // A box still inside its leaf searched nothing; otherwise the search would have counted every
    // other leaf of both sets that its leaf overlaps.
    if (!(wasFixed || m_updates_done != done) || countLeft_ <= 0) return;
    // Read after the update, since a proxy leaving the fixed set gets a new leaf.
    const btDbvtNode* leaf = proxy->leaf;
    btAlignedObjectArray<const btDbvtNode*> stack;
    int counted = 0;
    for (btDbvt& set : m_sets) {
        if (!set.m_root) continue;
        stack.resize(0);
        stack.push_back(set.m_root);
        // Walks both trees with an explicit stack and stops when the budget is used up. With 5
        // left and 3 overlapping leaves, 3 are counted and 2 remain; a next move overlapping 4
        // leaves counts only 2, and later moves return early.
        while (stack.size() > 0 && counted < countLeft_) {
            const btDbvtNode* n = stack[stack.size() - 1];
            stack.pop_back();
            if (n == leaf || !Intersect(n->volume, leaf->volume)) continue;
            if (n->isinternal()) {
                stack.push_back(n->childs[0]);
                stack.push_back(n->childs[1]);
            } else {
                ++counted;
            }
        }
    }
    m_newpairs += counted;
    countLeft_ -= counted;
}

// Tells whether moving this static collider could create or keep a pair, so that UpdateOwnPose can
// skip the pair search when it can't. A wrong true only costs time; a wrong false would lose
// contacts. The collider's world transform must already be the new one, and it must be in the
// broadphase.
bool WorldImpl::StaticCanPair(Collider* c) {
    // The partner list holds raw Bullet pointers, so it is rebuilt whenever a body or a body-borne
    // trigger comes, goes or changes. Both counters are raised by the code that does so.
    if (partnersSeenAt != changeVersion || triggersSeen != moverTriggersChanged) {
        partnersSeenAt = changeVersion;
        triggersSeen = moverTriggersChanged;
        partners.clear();
        for (Collider* t : moverTriggers) partners.push_back(t->slot().object.get());
        for (Rigidbody* rb : bodies) {
            const BodySlot& b = rb->slot();
            if (b.inWorld && b.info.dynamic && b.info.solid) partners.push_back(b.body.get());
        }
    }
    if (partners.empty()) return false;
    // Beyond 16 partners the loop below could cost more than the search it saves, so the answer is
    // simply yes.
    if (partners.size() > 16) return true;
    // The leaf after the move is the one before, or the new box itself (no margin, no
    // prediction): the box as the broadphase's update works it out.
    ColliderSlot& s = c->slot();
    btCollisionObject* o = s.object.get();
    const auto* proxy = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
    btVector3 mn, mx;
    o->getCollisionShape()->getAabb(o->getWorldTransform(), mn, mx);
    // Bullet widens a box by this threshold when it updates it, so the predicted box has to be
    // widened the same way.
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    const btDbvtVolume next = btDbvtVolume::FromMM(mn - threshold, mx + threshold);
    const btDbvtVolume& now = proxy->leaf->volume;
    for (btCollisionObject* p : partners) {
        const auto* pp = static_cast<const btDbvtProxy*>(p->getBroadphaseHandle());
        const auto* info = static_cast<const PhysObject*>(p->getUserPointer());
        if (!pp || !info) continue;
        if (!ShouldPair(s.info, *info)) continue;
        if (Intersect(pp->leaf->volume, now) || Intersect(pp->leaf->volume, next)) return true;
    }
    return false;
}

namespace {
// Takes the proxy's own bounds, not its leaf volume, which may carry the broadphase's extra
// margin.
btDbvtVolume BoxOf(const btBroadphaseProxy* h) {
    return btDbvtVolume::FromMM(h->m_aabbMin, h->m_aabbMax);
}
}  // namespace

// Brings the collider's entry in the query tree of its layer up to date: inserts, moves or removes
// it as needed, so it can be called after any change. Only colliders with a Bullet object of their
// own have an entry here; parts of a body are found through the body's entry.
void WorldImpl::TreeTake(Collider* c) {
    ColliderSlot& s = c->slot();
    const btBroadphaseProxy* h = s.place == Place::Own && s.object ? s.object->getBroadphaseHandle() : nullptr;
    if (!h) {
        TreeDrop(c);
        return;
    }
    const int layer = s.layer & 31;
    // The leaf belongs to the tree of its old layer and has to leave it before going into another.
    if (s.queryLeaf && s.queryLayer != layer) TreeDrop(c);
    btDbvtVolume box = BoxOf(h);
    if (!s.queryLeaf) {
        s.queryLeaf = layerTrees[static_cast<size_t>(layer)].insert(box, s.object.get());
        s.queryLayer = layer;
    } else {
        // The leaf is rewritten only when the new box no longer fits inside it, and then with a
        // margin, so small moves cost no tree work. The call may enlarge box, which is a local
        // copy.
        layerTrees[static_cast<size_t>(layer)].update(s.queryLeaf, box, kTreeMargin);
    }
}

void WorldImpl::TreeDrop(Collider* c) {
    ColliderSlot& s = c->slot();
    if (!s.queryLeaf) return;
    // Uses the layer the leaf was inserted under; s.layer may have changed since.
    layerTrees[static_cast<size_t>(s.queryLayer)].remove(s.queryLeaf);
    s.queryLeaf = nullptr;
}

// Same scheme for bodies, but with one tree for all layers, since the colliders of one body may be
// on different layers.
void WorldImpl::TreeTake(Rigidbody* rb) {
    BodySlot& s = rb->slot();
    const btBroadphaseProxy* h = s.inWorld && s.body ? s.body->getBroadphaseHandle() : nullptr;
    if (!h) {
        TreeDrop(rb);
        return;
    }
    btDbvtVolume box = BoxOf(h);
    if (!s.queryLeaf)
        s.queryLeaf = bodyTree.insert(box, s.body.get());
    else
        bodyTree.update(s.queryLeaf, box, kTreeMargin);
}

void WorldImpl::TreeDrop(Rigidbody* rb) {
    BodySlot& s = rb->slot();
    if (!s.queryLeaf) return;
    bodyTree.remove(s.queryLeaf);
    s.queryLeaf = nullptr;
}

// Queues a body for FinishBody in the next Sync, at most once. A body that is not in this world is
// ignored.
void WorldImpl::TouchBody(Rigidbody* rb) {
    BodySlot& s = rb->slot();
    if (s.touchedIndex >= 0 || s.world != this) return;
    s.touchedIndex = static_cast<int>(touchedBodies.size());
    touchedBodies.push_back(rb);
}

// The one place that links a collider to a body, keeping s.body and the body's attached list in
// step. The early return also prevents a duplicate entry in that list.
void WorldImpl::SetHome(Collider* c, Rigidbody* rb) {
    ColliderSlot& s = c->slot();
    if (s.body == rb) return;
    if (s.body) std::erase(s.body->slot().attached, c);
    s.body = rb;
    if (rb) rb->slot().attached.push_back(c);
}

// Only registers the collider: no shape or Bullet object exists until the next Sync places it. A
// collider still in another world leaves that one first, without exit events.
void WorldImpl::AddCollider(Collider* c) {
    ColliderSlot& s = c->slot();
    if (s.world == this) return;
    if (s.world) s.world->RemoveCollider(c, false);
    s.world = this;
    s.index = static_cast<int>(colliders.size());
    colliders.push_back(c);
    s.needsHome = true;
    s.place = Place::None;
    SetHome(c, nullptr);
    s.pose.Clear();
    // The concrete kinds are looked up once here, because the casts would be too slow in every
    // sync.
    s.controller = dynamic_cast<CharacterController*>(c);
    s.wheel = dynamic_cast<WheelCollider*>(c);
    s.mesh = dynamic_cast<MeshCollider*>(c);
    // checks runs parallel to colliders, with the same index for the same collider, so a full Sync
    // can scan for edited fields without touching each slot. Place fills in the key and trigger
    // flag.
    FieldCheck check;
    check.collider = c;
    check.canTrigger = !s.controller && !s.wheel;
    check.plain = !s.mesh && !s.wheel;
    checks.push_back(check);
    NodeOf(c->transform()).colliders.push_back(c);
    MarkPending(c);
}

// Takes the collider out of every list and then, if asked, sends exit events for the pairs it was
// in. The events come last so that callbacks find the world consistent and may add or remove
// objects themselves.
void WorldImpl::RemoveCollider(Collider* c, bool events) {
    ColliderSlot& s = c->slot();
    if (s.world != this) return;
    ++layerVersions[static_cast<size_t>(s.layer & 31)];
    // Pairs of this collider end now, while both sides still exist.
    std::vector<PairRecord> ended;
    for (auto& p : pairs)
        if (p.key.a == c || p.key.b == c) ended.push_back(std::move(p));
    // The ended pairs leave the list now, so the next step does not report their exit again.
    // Erasing shifts positions, hence the rebuilt index.
    if (!ended.empty()) {
        std::erase_if(pairs, [c](const PairRecord& p) { return p.key.a == c || p.key.b == c || !p.key.a; });
        pairIndex.clear();
        for (size_t i = 0; i < pairs.size(); ++i) pairIndex[pairs[i].key] = i;
    }
    // Must come before SetHome clears the body link, which Unplace needs to take a part or wheel
    // off its body.
    Unplace(c);
    SetHome(c, nullptr);
    // Removal by moving the last entry into the gap, done alike in both lists to keep their
    // indices equal. It also works when c is the last entry itself.
    Collider* last = colliders.back();
    colliders[s.index] = last;
    checks[s.index] = checks.back();
    last->slot().index = s.index;
    colliders.pop_back();
    checks.pop_back();
    if (s.pendingIndex >= 0) {
        // Blanked, not erased, so the indices stored by other pending colliders stay right. Sync
        // skips null entries.
        pendingColliders[static_cast<size_t>(s.pendingIndex)] = nullptr;
        s.pendingIndex = -1;
    }
    Undefer(c);
    if (auto it = nodes.find(c->transform()); it != nodes.end()) {
        std::erase(it->second->colliders, c);
        DropNodeIfEmpty(*it->second);
    }
    s.world = nullptr;
    s.index = -1;
    s.needsHome = true;
    s.pose.Clear();
    if (!events) return;
    // A callback may destroy either side, so both are held through Ref and tested again before the
    // second call. Only the other side is checked for registration, as c has already left.
    Ref<Collider> self(c);
    for (auto& p : ended) {
        Ref<Collider> other(p.key.a == c ? p.key.b : p.key.a);
        if (!other || !self || !Registered(other.get())) continue;
        if (p.trigger) {
            SendTrigger(kExit, other.get(), c);
            if (self && other) SendTrigger(kExit, c, other.get());
        } else {
            SendCollision(kExit, other.get(), c, nullptr, true);
            if (self && other) SendCollision(kExit, c, other.get(), nullptr, true);
        }
    }
}

// Registers the body and marks it for FinishBody, which gives it its shape and puts it into the
// Bullet world at the next Sync.
void WorldImpl::AddBody(Rigidbody* rb) {
    ++changeVersion;
    BodySlot& s = rb->slot();
    if (s.world == this) return;
    s.world = this;
    s.index = static_cast<int>(bodies.size());
    bodies.push_back(rb);
    s.inWorld = false;
    s.compoundDirty = true;
    s.paramsApplied = false;
    s.pose.Clear();
    NodeOf(rb->transform()).bodies.push_back(rb);
    TouchBody(rb);
    // The colliders at or below it may be its own now: only its subtree is looked at.
    std::vector<Transform*> stack{rb->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        // The watch data is a WatchNode only if this world's watch set it; other transforms are
        // skipped but their children are still visited.
        if (t->watch() == &watch)
            for (Collider* c : static_cast<WatchNode*>(t->watchData())->colliders) {
                c->slot().needsHome = true;
                MarkPending(c);
            }
        for (Transform* ch : t->children()) stack.push_back(ch);
    }
}

// Order matters: joints and the vehicle refer to the Bullet body and go first, then the body
// leaves the world, then its compound lets go of shapes that the colliders own. The former parts
// are queued, so the next Sync attaches them to a body further up or makes them static.
void WorldImpl::RemoveBody(Rigidbody* rb) {
    ++changeVersion;
    BodySlot& s = rb->slot();
    if (s.world != this) return;
    DetachJoints(*this, s.body.get());
    RemoveVehicle(rb);
    RemoveBodyFromWorld(rb);
    btCompoundShape* cs = s.compound.get();
    while (cs->getNumChildShapes() > 0) cs->removeChildShapeByIndex(cs->getNumChildShapes() - 1);
    s.children.clear();
    s.wheels.clear();
    // Moved out so the loop can clear each collider's body link directly, without SetHome editing
    // the list being walked.
    const std::vector<Collider*> attached = std::move(s.attached);
    s.attached.clear();
    for (Collider* c : attached) {
        ColliderSlot& cs2 = c->slot();
        TreeDrop(c);
        if (cs2.pairsWithStatic) {
            std::erase(moverTriggers, c);
            ++moverTriggersChanged;
        }
        cs2.pairsWithStatic = false;
        // Triggers on a body have their own Bullet object, which would otherwise stay in the world
        // with a pointer to the removed body.
        if (cs2.place == Place::Own && cs2.object && cs2.object->getBroadphaseHandle())
            dynamics->removeCollisionObject(cs2.object.get());
        cs2.place = Place::None;
        cs2.childIndex = -1;
        cs2.body = nullptr;
        cs2.needsHome = true;
        MarkPending(c);
    }
    Rigidbody* last = bodies.back();
    bodies[s.index] = last;
    last->slot().index = s.index;
    bodies.pop_back();
    if (s.touchedIndex >= 0) {
        // Blanked like a pending collider, because other touched bodies have stored their
        // positions.
        touchedBodies[static_cast<size_t>(s.touchedIndex)] = nullptr;
        s.touchedIndex = -1;
    }
    if (auto it = nodes.find(rb->transform()); it != nodes.end()) {
        std::erase(it->second->bodies, rb);
        DropNodeIfEmpty(*it->second);
    }
    s.world = nullptr;
    s.index = -1;
    s.pose.Clear();
}

// ------------------------------------------------------------------ placing colliders

Rigidbody* WorldImpl::FindHome(Collider* c) const {
    // A character controller moves by itself and is not made part of a body, even when placed
    // below one.
    if (c->slot().controller) return nullptr;
    // The nearest body wins, starting at the collider's own transform. Bodies about to be
    // destroyed are passed over, so the collider goes to the next one up, or gets null and stands
    // alone.
    for (const Transform* t = c->transform(); t; t = t->parent()) {
        if (t->watch() != &watch) continue;
        for (Rigidbody* rb : static_cast<const WatchNode*>(t->watchData())->bodies)
            if (!rb->destroyPending()) return rb;
    }
    return nullptr;
}

btTransform WorldImpl::ShapeFrame(const Collider* c) const {
    Vector3 p;
    Quaternion q;
    c->ShapeFrame(p, q);
    return MakeTransform(p, q);
}

// A Bullet body's origin is its centre of mass, so the local offset com is turned and added to the
// transform's position. With position (1,0,0), no rotation and com (0,2,0), the frame is at
// (1,2,0). WriteBack does the reverse.
btTransform WorldImpl::BodyFrame(Rigidbody* rb) const {
    const Transform* t = rb->transform();
    Quaternion q = t->rotation();
    return MakeTransform(t->position() + q * rb->slot().com, q);
}

namespace {
// Whether a mesh collider must be built convex here (non-convex meshes on dynamic bodies).
bool ForcedConvex(const ColliderSlot& s, const Collider* c, const Rigidbody* home) {
    // Reads the flags live: when a kinematic body becomes dynamic, the answer changes, the shape
    // key with it, and SyncCollider builds the collider anew.
    return s.mesh && !s.mesh->convex && home && !home->isKinematic && !c->isTrigger;
}
}  // namespace

// Gives the collider one of four forms: a wheel of a body, a part of a body's compound, a Bullet
// object of its own, or Empty when there is nothing to collide. The collider must be unplaced
// first, otherwise it would be listed twice on its body or among the moving triggers.
void WorldImpl::Place(Collider* c, Rigidbody* home) {
    ColliderSlot& s = c->slot();
    SetHome(c, s.controller ? nullptr : home);
    s.trigger = c->isTrigger && !s.controller && !s.wheel;
    s.layer = c->gameObject()->layer() & 31;
    ++layerVersions[static_cast<size_t>(s.layer)];
    s.childIndex = -1;
    // Wheels have no shape here; they are listed on the body, and FinishBody rebuilds its vehicle
    // from them. A wheel without a body does nothing.
    if (s.wheel) {
        if (!home) {
            s.place = Place::Empty;
            return;
        }
        home->slot().wheels.push_back(s.wheel);
        home->slot().wheelsDirty = true;
        TouchBody(home);
        s.place = Place::Wheel;
        return;
    }
    // The shape.
    Collider::ShapeKey key;
    c->GetShapeKey(key);
    bool forced = ForcedConvex(s, c, s.body);
    // SyncCollider marks the key in the same way. If the two differed, every comparison there
    // would see a changed shape and place the collider again.
    if (forced) key.v[7] = 1;
    Vector3 scale = AbsVec(c->transform()->lossyScale());
    // The shape is kept across placements and built again only for a different key or size. Scale
    // is compared without sign, so going from (2,1,1) to (-2,1,1) builds nothing.
    if (!s.built || !(s.key == key) || !(s.shapeScale == scale)) {
        if (forced && !s.warnedConvex) {
            Log::Warn("mesh collider '{}' on a dynamic body is used as convex", c->name());
            s.warnedConvex = true;
        }
        s.shape =
            forced ? MakeMesh(s.mesh->vertices(), s.mesh->indices(), scale, true) : c->BuildShape(scale);
        s.key = key;
        s.shapeScale = scale;
        s.built = true;
    }
    // Keeps the quick field check in Sync matched to what was placed; otherwise it would report a
    // change each step.
    checks[s.index].key = s.key;
    checks[s.index].trigger = s.trigger;
    if (!s.shape || !s.shape->shape) {
        // Empty, not None: None would make each later sync try to place it again, while Empty
        // waits for a change of key, body, trigger flag or scale.
        s.place = Place::Empty;
        return;
    }
    if (s.body && !s.trigger) {
        btTransform bodyPose =
            MakeTransform(s.body->transform()->position(), s.body->transform()->rotation());
        // Pose within the body's transform, not counting the centre of mass; RebuildCompound
        // subtracts that later, so a new centre doesn't invalidate this value.
        s.relative = bodyPose.inverse() * ShapeFrame(c);
        s.body->slot().children.push_back(c);
        s.body->slot().compoundDirty = true;
        TouchBody(s.body);
        s.place = Place::Child;
        return;
    }
    if (!s.object) s.object = std::make_unique<btCollisionObject>();
    btCollisionObject* o = s.object.get();
    o->setCollisionShape(s.shape->shape.get());
    // Triggers report overlaps but push nothing. On a body they count as kinematic since they
    // travel with it. Controllers are kinematic because their poses are set from outside the
    // solver.
    int flags = 0;
    PhysObject::Kind kind = PhysObject::Kind::Static;
    if (s.controller) {
        kind = PhysObject::Kind::Controller;
        flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    } else if (s.trigger) {
        kind = PhysObject::Kind::Trigger;
        flags = btCollisionObject::CF_NO_CONTACT_RESPONSE |
                (s.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT);
    } else {
        flags = btCollisionObject::CF_STATIC_OBJECT;
    }
    o->setCollisionFlags(flags);
    btTransform frame = ShapeFrame(c);
    o->setWorldTransform(frame);
    o->setInterpolationWorldTransform(frame);
    o->setFriction(0.6f);
    o->setRestitution(0);
    s.info = PhysObject{};
    s.info.kind = kind;
    s.info.collider = c;
    s.info.body = s.body;
    s.info.layer = s.layer;
    s.info.mover = s.body != nullptr || s.controller != nullptr;
    // Bullet keeps this address, so the slot must stay where it is as long as the object is in the
    // world.
    o->setUserPointer(&s.info);
    // Triggers that can move are the only non-body partners a static collider can have, so
    // StaticCanPair needs them in a list.
    s.pairsWithStatic = kind == PhysObject::Kind::Trigger && s.info.mover;
    if (s.pairsWithStatic) {
        moverTriggers.push_back(c);
        ++moverTriggersChanged;
    }
    const bool moving = s.info.mover;
    dynamics->addCollisionObject(o,
                                 moving ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter);
    // Static geometry sleeps (Bullet then leaves its box alone); moving objects stay awake so their
    // pairs are always tested.
    SetActivation(o, moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // Set before TreeTake, which drops the entry of any collider not marked Own.
    s.place = Place::Own;
    TreeTake(c);
}

// Undoes Place for whichever form the collider has, but leaves the link to the body and the built
// shape in place, so that Place can follow directly and reuse them.
void WorldImpl::Unplace(Collider* c) {
    ColliderSlot& s = c->slot();
    ++layerVersions[static_cast<size_t>(s.layer & 31)];
    switch (s.place) {
        case Place::Own:
            TreeDrop(c);
            if (s.pairsWithStatic) {
                std::erase(moverTriggers, c);
                ++moverTriggersChanged;
            }
            s.pairsWithStatic = false;
            if (s.object && s.object->getBroadphaseHandle()) dynamics->removeCollisionObject(s.object.get());
            break;
        case Place::Child:
            if (Rigidbody* rb = s.body) {
                std::erase(rb->slot().children, c);
                // The compound must not keep pointing at a shape that may go away.
                RebuildCompound(rb);
            }
            break;
        case Place::Wheel:
            if (Rigidbody* rb = s.body) {
                // The vehicle is removed before its wheel list changes and is built again in
                // FinishBody.
                RemoveVehicle(rb);
                std::erase(rb->slot().wheels, s.wheel);
                rb->slot().wheelsDirty = true;
                TouchBody(rb);
            }
            break;
        case Place::None:
        case Place::Empty:
            break;
    }
    s.place = Place::None;
    s.childIndex = -1;
}

// Moves a standalone object. The new transform must be set before StaticCanPair predicts the box,
// and the query tree follows last because it copies the box the broadphase has just stored.
void WorldImpl::UpdateOwnPose(Collider* c) {
    ColliderSlot& s = c->slot();
    if (s.place != Place::Own || !s.object) return;
    ++layerVersions[static_cast<size_t>(s.layer & 31)];
    btTransform frame = ShapeFrame(c);
    s.object->setWorldTransform(frame);
    // Controllers and body-borne triggers move; the interpolation pose is where they came from.
    if (!s.info.mover) s.object->setInterpolationWorldTransform(frame);
    if (s.object->getBroadphaseHandle()) {
        if (s.info.kind == PhysObject::Kind::Static && !StaticCanPair(c))
            broadphase->MoveWithoutPairSearch(*dynamics, s.object.get());
        else
            dynamics->updateSingleAabb(s.object.get());
        TreeTake(c);
    }
}

// Compares one collider with what was last placed and does the least that is needed: place it
// anew, move its object, or mark its body's compound dirty. With moved false, as in the field
// check before a step, the pose of an already placed collider is not looked at.
void WorldImpl::SyncCollider(Collider* c, bool moved) {
    ColliderSlot& s = c->slot();
    Transform* t = c->transform();
    bool posed = false;  // its world pose is another than at the last sync
    bool rescaled = false;
    if ((moved || s.place == Place::None) && !s.pose.Same(t)) {
        // The old scale has to be read before Take overwrites the stored pose.
        const Vector3 was = s.pose.s;
        rescaled = !s.pose.valid || !(was == t->lossyScale());
        s.pose.Take(t);
        posed = true;
    }
    Rigidbody* home = s.body;
    // The walk up the hierarchy is made only after something marked the home as doubtful, such as
    // a new parent, a new body or a lost one.
    if (s.needsHome) home = FindHome(c);
    s.needsHome = false;
    const bool trigger = c->isTrigger && !s.controller && !s.wheel;
    const int layer = c->gameObject()->layer() & 31;
    // These changes need another form or another filter entry. A layer change counts only for
    // standalone objects; a part collides under its body's layer.
    bool structural = s.place == Place::None || home != s.body || trigger != s.trigger ||
                      (layer != s.layer && s.place == Place::Own);
    if (!structural && !s.wheel) {
        Collider::ShapeKey key;
        c->GetShapeKey(key);
        if (ForcedConvex(s, c, home)) key.v[7] = 1;
        structural = !(key == s.key) || (posed && !(AbsVec(t->lossyScale()) == s.shapeScale));
    }
    if (structural) {
        // Unplace works with the old body and layer, so it has to run before Place stores the new
        // ones.
        Unplace(c);
        Place(c, home);
        return;
    }
    if (layer != s.layer) {
        // A part of a body on another layer: queries of either layer find another answer.
        ++layerVersions[static_cast<size_t>(s.layer & 31)];
        ++layerVersions[static_cast<size_t>(layer)];
    }
    s.layer = layer;
    if (!posed) return;
    if (s.place == Place::Own) {
        UpdateOwnPose(c);
    } else if (s.place == Place::Child && (rescaled || t != s.body->transform())) {
        // (On the body's own transform, only a new scale can move the shape within the body.)
        btTransform bodyPose =
            MakeTransform(s.body->transform()->position(), s.body->transform()->rotation());
        btTransform rel = bodyPose.inverse() * ShapeFrame(c);
        // Ignores rounding noise: when a body and its parts move together, the recomputed relative
        // pose differs in the last digits, and rebuilding the compound for that would be wasted
        // work. The limits are about 1e-5 units and 0.16 degrees. The absolute value treats q and
        // -q as the same rotation.
        if ((rel.getOrigin() - s.relative.getOrigin()).length2() > 1e-10f ||
            std::fabs(std::fabs(rel.getRotation().dot(s.relative.getRotation())) - 1.0f) > 1e-6f) {
            s.relative = rel;
            s.body->slot().compoundDirty = true;
            TouchBody(s.body);
        }
    }
}

// Refills the body's compound from its children, places the centre of mass, and refreshes
// everything that follows from the shape: the broadphase box, the fast-motion limits, and mass and
// inertia.
void WorldImpl::RebuildCompound(Rigidbody* rb) {
    ++changeVersion;
    BodySlot& s = rb->slot();
    btCompoundShape* cs = s.compound.get();
    btRigidBody* b = s.body.get();
    while (cs->getNumChildShapes() > 0) cs->removeChildShapeByIndex(cs->getNumChildShapes() - 1);
    Vector3 com = s.comUser;
    if (s.comAuto) {
        // Automatic centre: the mean of the children's origins weighted by shape volume. Volumes 1
        // at x = 0 and 2 at x = 3 give x = 2. The minimum weight keeps shapes without volume from
        // giving a total of zero.
        Vector3 acc;
        float total = 0;
        for (Collider* c : s.children) {
            float w = std::max(c->slot().shape->volume, 1e-6f);
            acc = acc + FromBt(c->slot().relative.getOrigin()) * w;
            total += w;
        }
        com = total > 0 ? acc / total : Vector3::zero;
    }
    // Child positions are relative to the centre of mass. With the centre at x = 2, a child at x =
    // 3 goes to x = 1.
    btTransform shift(btQuaternion::getIdentity(), ToBt(-com));
    for (size_t i = 0; i < s.children.size(); ++i) {
        ColliderSlot& cs2 = s.children[i]->slot();
        // The order in the compound equals the order in children; Resolve depends on it to map a
        // child index back to a collider.
        cs2.childIndex = static_cast<int>(i);
        cs->addChildShape(shift * cs2.relative, cs2.shape->shape.get());
    }
    // Keep the body's pose: the frame moves with the centre of mass.
    if (!(com == s.com)) {
        // Takes the old offset off the frame and puts the new one on, so the transform doesn't
        // jump. Without rotation, a frame at x = 5 with the centre going from 1 to 2 means a pose
        // at 4 and a new frame at 6.
        btTransform frame = b->getWorldTransform();
        btTransform pose = frame * btTransform(btQuaternion::getIdentity(), ToBt(-s.com));
        btTransform moved = pose * btTransform(btQuaternion::getIdentity(), ToBt(com));
        b->setWorldTransform(moved);
        b->setInterpolationWorldTransform(moved);
        s.com = com;
    }
    // A body without parts uses the shared empty shape. Swapping the shape object takes the body
    // out of the world and back, because Bullet picks and caches its collision algorithms by shape
    // type.
    btCollisionShape* want = s.children.empty() ? static_cast<btCollisionShape*>(&emptyShape) : cs;
    if (b->getCollisionShape() != want) {
        bool was = s.inWorld;
        if (was) RemoveBodyFromWorld(rb);
        b->setCollisionShape(want);
        if (was) AddBodyToWorld(rb);
    } else if (s.inWorld) {
        // Same shape object with other contents: Bullet does not notice, so the box is updated by
        // hand.
        dynamics->updateSingleAabb(b);
        TreeTake(rb);
    }
    // Continuous collision for small, fast bodies.
    if (!s.children.empty()) {
        btVector3 mn, mx;
        cs->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 half = (mx - mn) * 0.5f;
        // Based on the smallest half extent. A value of 0.25 gives a motion threshold of 0.125 and
        // a sweep radius of 0.1.
        float r = std::min({half.x(), half.y(), half.z()});
        b->setCcdMotionThreshold(r * 0.5f);
        b->setCcdSweptSphereRadius(r * 0.4f);
    } else {
        b->setCcdMotionThreshold(0);
    }
    s.compoundDirty = false;
    // Forced, since inertia and the solid flag depend on the children, which the comparison of
    // stored fields does not cover.
    ApplyBodyParams(rb, true);
}

// ------------------------------------------------------------------ bodies

void WorldImpl::ApplyBodyParams(Rigidbody* rb, bool force) {
    BodySlot& s = rb->slot();
    btRigidBody* b = s.body.get();
    const bool kin = rb->isKinematic;
    float mass = rb->mass;
    // Written this way to catch NaN as well as zero and negative values. Bullet reads zero mass as
    // immovable, so a tiny mass is used instead.
    if (!(mass > 0)) mass = 1e-7f;
    const int cons = static_cast<int>(rb->constraints);
    const bool grav = rb->useGravity;
    const bool detect = rb->detectCollisions;
    const int layer = rb->gameObject()->layer() & 31;
    const bool solid = detect && !s.children.empty();
    if (!force && s.paramsApplied && kin == s.kinematic && mass == s.mass && cons == s.constraints &&
        grav == s.gravity && detect == s.detect && layer == s.layer)
        return;
    // Layer, kind and solidity decide about pairs, and the filter is asked only when a pair is
    // formed. The body therefore leaves the world under the old values and comes back once s.info
    // holds the new ones.
    const bool filterChange =
        !s.paramsApplied || kin != s.kinematic || layer != s.layer || solid != s.info.solid;
    const bool readd = s.inWorld && filterChange;
    if (readd) RemoveBodyFromWorld(rb);
    if (kin) {
        // Setting zero mass makes Bullet flag the body as static, so the flags are corrected after
        // this call, not before it.
        b->setMassProps(0, btVector3(0, 0, 0));
        b->setCollisionFlags((b->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        // Fallback for a body without parts. Bullet turns zero inertia into a zero inverse, and
        // such a body could not be turned by any torque.
        btVector3 inertia(mass * 0.1f, mass * 0.1f, mass * 0.1f);
        if (!s.children.empty()) s.compound->calculateLocalInertia(mass, inertia);
        b->setMassProps(mass, inertia);
        b->setCollisionFlags(b->getCollisionFlags() &
                             ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
    }
    b->updateInertiaTensor();
    // Factor 0 for a frozen axis, 1 for a free one: FreezePositionY alone gives the linear factor
    // (1, 0, 1).
    auto on = [cons](RigidbodyConstraints f) { return (cons & static_cast<int>(f)) ? 0.0f : 1.0f; };
    b->setLinearFactor(btVector3(on(RigidbodyConstraints::FreezePositionX),
                                 on(RigidbodyConstraints::FreezePositionY),
                                 on(RigidbodyConstraints::FreezePositionZ)));
    b->setAngularFactor(btVector3(on(RigidbodyConstraints::FreezeRotationX),
                                  on(RigidbodyConstraints::FreezeRotationY),
                                  on(RigidbodyConstraints::FreezeRotationZ)));
    if (grav && !kin) {
        // The flag decides whether Bullet overwrites the body's gravity when it is added or when
        // the world's gravity is set. A body without gravity needs it, or it would start falling
        // after the next re-add.
        b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(ToBt(gravity));
    } else {
        b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(btVector3(0, 0, 0));
    }
    const bool kindChanged = s.paramsApplied && kin != s.kinematic;
    s.info.kind = PhysObject::Kind::Body;
    s.info.body = rb;
    s.info.collider = nullptr;
    s.info.layer = layer;
    s.info.mover = true;
    s.info.dynamic = !kin;
    s.info.solid = solid;
    b->setUserPointer(&s.info);
    s.kinematic = kin;
    s.mass = mass;
    s.constraints = cons;
    s.gravity = grav;
    s.detect = detect;
    s.layer = layer;
    s.paramsApplied = true;
    if (readd) {
        AddBodyToWorld(rb);
    } else if (kindChanged && s.inWorld) {
        SetActivation(b, kin ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    }
    if (kindChanged) {
        // Vehicles depend on whether the body is simulated, so a switch has the vehicle rebuilt in
        // FinishBody.
        s.wheelsDirty = true;
        TouchBody(rb);
    }
}

// Kinematic bodies are kept from sleeping; dynamic ones start awake with a fresh sleep timer. The
// tree entry is made last because TreeTake requires inWorld and a broadphase box.
void WorldImpl::AddBodyToWorld(Rigidbody* rb) {
    ++changeVersion;
    BodySlot& s = rb->slot();
    if (s.inWorld) return;
    btRigidBody* b = s.body.get();
    dynamics->addRigidBody(b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    if (s.kinematic) {
        SetActivation(b, DISABLE_DEACTIVATION);
    } else {
        SetActivation(b, ACTIVE_TAG);
        b->setDeactivationTime(0);
    }
    s.inWorld = true;
    TreeTake(rb);
}

void WorldImpl::RemoveBodyFromWorld(Rigidbody* rb) {
    ++changeVersion;
    BodySlot& s = rb->slot();
    if (!s.inWorld) return;
    TreeDrop(rb);
    dynamics->removeRigidBody(s.body.get());
    s.inWorld = false;
}

// Removes and adds an object without changing its pose, so that all its pairs are formed again
// under the current filter. Used when the layer matrix changes.
void WorldImpl::ReaddObject(btCollisionObject* o) {
    ++changeVersion;
    if (!o->getBroadphaseHandle()) return;
    // State, group and mask are read first, because the proxy holding the last two is destroyed on
    // removal.
    int state = o->getActivationState();
    int group = o->getBroadphaseHandle()->m_collisionFilterGroup,
        mask = o->getBroadphaseHandle()->m_collisionFilterMask;
    if (auto* b = btRigidBody::upcast(o)) {
        dynamics->removeRigidBody(b);
        dynamics->addRigidBody(b, group, mask);
    } else {
        dynamics->removeCollisionObject(o);
        dynamics->addCollisionObject(o, group, mask);
    }
    SetActivation(o, state);
    // A new broadphase box (the object's own, without the contact margin of a move).
    if (auto* info = static_cast<PhysObject*>(o->getUserPointer())) {
        if (info->kind == PhysObject::Kind::Body && info->body)
            TreeTake(info->body);
        else if (info->collider)
            TreeTake(info->collider);
    }
}

// Puts the body where its transform was set from outside. World and interpolation pose become
// equal, so the jump is not taken for motion, and the velocity of a dynamic body is kept. Waking
// it lets it fall if its support is gone.
void WorldImpl::TeleportBody(Rigidbody* rb) {
    ++changeVersion;
    BodySlot& s = rb->slot();
    btRigidBody* b = s.body.get();
    btTransform frame = BodyFrame(rb);
    b->setWorldTransform(frame);
    b->setInterpolationWorldTransform(frame);
    if (!s.kinematic) {
        b->updateInertiaTensor();  // a kinematic body's is zero whatever its pose
        b->activate(true);
    }
    if (s.inWorld) {
        dynamics->updateSingleAabb(b);
        TreeTake(rb);
    }
}

// ------------------------------------------------------------------ sync

void WorldImpl::Defer(Collider* c) {
    ColliderSlot& s = c->slot();
    if (s.deferredIndex >= 0) return;
    s.deferredLayer = s.layer & 31;
    auto& list = deferredMoves[static_cast<size_t>(s.deferredLayer)];
    s.deferredIndex = static_cast<int>(list.size());
    list.push_back(c);
    deferredLayers |= 1u << s.deferredLayer;
}

// Blanks the entry. The layer's bit may stay set; the next Sync then finds a null entry and skips
// it.
void WorldImpl::Undefer(Collider* c) {
    ColliderSlot& s = c->slot();
    if (s.deferredIndex < 0) return;
    deferredMoves[static_cast<size_t>(s.deferredLayer)][static_cast<size_t>(s.deferredIndex)] = nullptr;
    s.deferredIndex = -1;
}

// Brings the Bullet world in line with the scene. Before a step it is full: all layers, body
// fields and collider fields. For a query it handles only moves and new objects, and leaves moves
// on layers outside the mask for later. Colliders come before bodies, because placing them decides
// which compounds and vehicles have to be rebuilt.
void WorldImpl::Sync(bool full, uint32_t layers) {
    if (full) layers = ~0u;
    // The moves left for later that these layers need now.
    for (uint32_t due = deferredLayers & layers; due;) {
        // Takes the lowest set bit and then clears it: a mask of 1010 in binary gives layer 1,
        // then layer 3.
        const int l = std::countr_zero(due);
        due &= due - 1;
        deferredLayers &= ~(1u << l);
        // Moved out and cleared before the loop, so the layer starts with an empty list.
        std::vector<Collider*> list = std::move(deferredMoves[static_cast<size_t>(l)]);
        deferredMoves[static_cast<size_t>(l)].clear();
        for (Collider* c : list)
            if (c) {
                c->slot().deferredIndex = -1;
                SyncCollider(c, true);
            }
    }
    if (matrixDirty) {
        matrixDirty = false;
        // Existing pairs were formed under the old matrix, so every object in the world is added
        // again.
        for (Collider* c : colliders)
            if (c->slot().place == Place::Own) ReaddObject(c->slot().object.get());
        for (Rigidbody* rb : bodies)
            if (rb->slot().inWorld) ReaddObject(rb->slot().body.get());
    }
    if (full)
        for (Rigidbody* rb : bodies) ApplyBodyParams(rb, false);
    // What moved (or moved to another parent) since the last sync.
    watch.Take(changes);
    for (const TransformWatch::Change& ch : changes) {
        auto* node = static_cast<WatchNode*>(ch.transform->watchData());
        // A transform may have lost its node after the change was recorded.
        if (!node || ch.transform->watch() != &watch) continue;
        for (Rigidbody* rb : node->bodies) {
            BodySlot& s = rb->slot();
            // WriteBack moves transforms too, and those changes show up here. It also stores the
            // written pose, so they compare as equal and the body is not teleported onto itself.
            if (s.inWorld && !s.pose.Same(ch.transform)) {
                s.pose.Take(ch.transform);
                TeleportBody(rb);
            }
        }
        for (Collider* c : node->colliders) {
            ColliderSlot& s = c->slot();
            if (ch.what & TransformWatch::kReparented) s.needsHome = true;
            // A collider of its own on a layer these queries do not see, its layer unchanged,
            // waits for a sync that needs it.
            if (s.place == Place::Own && !s.needsHome && s.pendingIndex < 0 &&
                (c->gameObject()->layer() & 31) == s.layer && !(layers & (1u << s.layer))) {
                Defer(c);
                continue;
            }
            // The move is made now, so a waiting entry would only repeat it.
            Undefer(c);
            SyncCollider(c, true);
        }
    }
    changes.clear();
    // New colliders and those that lost their body.
    for (size_t i = 0; i < pendingColliders.size(); ++i) {
        Collider* c = pendingColliders[i];
        if (!c) continue;
        c->slot().pendingIndex = -1;
        SyncCollider(c, true);
    }
    pendingColliders.clear();
    // Fields changed in code (shape, trigger flag, layer): every collider, before a step only.
    if (full) {
        for (size_t i = 0; i < checks.size(); ++i) {
            const FieldCheck& f = checks[i];
            Collider* c = f.collider;
            // Quick path: for shapes fully described by their key, an equal key and trigger flag
            // mean there is nothing to do. Meshes and wheels go through SyncCollider each time.
            if (f.plain && (c->isTrigger && f.canTrigger) == f.trigger) {
                Collider::ShapeKey key;
                c->GetShapeKey(key);
                if (key == f.key) continue;
            }
            SyncCollider(c, false);
        }
    }
    if (full) {
        for (Rigidbody* rb : bodies) FinishBody(rb);
    } else {
        for (size_t i = 0; i < touchedBodies.size(); ++i)
            if (Rigidbody* rb = touchedBodies[i]) FinishBody(rb);
    }
    // The marks are cleared only after all bodies are finished, so one touched again on the way is
    // not queued twice.
    for (Rigidbody* rb : touchedBodies)
        if (rb) rb->slot().touchedIndex = -1;
    touchedBodies.clear();
}

// Compound shapes, joining the world, vehicles.
void WorldImpl::FinishBody(Rigidbody* rb) {
    BodySlot& s = rb->slot();
    if (s.compoundDirty) RebuildCompound(rb);
    if (!s.inWorld) {
        btTransform frame = BodyFrame(rb);
        s.body->setWorldTransform(frame);
        s.body->setInterpolationWorldTransform(frame);
        s.body->updateInertiaTensor();
        AddBodyToWorld(rb);
        s.pose.Take(rb->transform());
    }
    if (s.wheelsDirty) RebuildVehicle(rb);
}

// ------------------------------------------------------------------ stepping

void WorldImpl::Step(float dt) {
    // Zero, negative and NaN are all refused. The version still rises, so callers don't reuse
    // earlier query results.
    if (!(dt > 0)) {
        ++changeVersion;
        return;
    }
    Sync(true);
    // A step moves only dynamic bodies, kinematic ones with a move to make and vehicles: without
    // any, what queries find is what it was (a scene of static walls and moving colliders keeps
    // its query version from one step to the next).
    for (Rigidbody* rb : bodies) {
        const BodySlot& s = rb->slot();
        if (s.inWorld && (!s.kinematic || s.hasMovePosition || s.hasMoveRotation || s.vehicle)) {
            ++changeVersion;
            break;
        }
    }
    for (Rigidbody* rb : bodies) {
        BodySlot& s = rb->slot();
        s.movedThisStep = false;
        if (!s.inWorld) continue;
        btRigidBody* b = s.body.get();
        // Kept for collision events, which report the speed before the solver changes it.
        s.preVelocity = FromBt(b->getLinearVelocity());
        if (s.hasMovePosition || s.hasMoveRotation) {
            btTransform cur = b->getWorldTransform();
            Quaternion oldQ = FromBt(cur.getRotation());
            Quaternion q = s.hasMoveRotation ? s.moveRotation.normalized() : oldQ;
            // Without a requested position the transform's position is recovered from the frame by
            // taking off the turned centre of mass. The new rotation then turns the body about its
            // transform's origin, not about its centre.
            Vector3 pos = s.hasMovePosition ? s.movePosition : FromBt(cur.getOrigin()) - oldQ * s.com;
            btTransform target = MakeTransform(pos + q * s.com, q);
            b->setWorldTransform(target);
            if (s.kinematic) {
                // The pose it came from stays as the interpolation pose: Bullet derives the
                // kinematic velocity from the two, so what it pushes is pushed at that speed.
                s.preVelocity = FromBt((target.getOrigin() - cur.getOrigin()) / dt);
            } else {
                // A dynamic body is simply put there, with no velocity derived from the jump.
                b->setInterpolationWorldTransform(target);
                b->activate(true);
            }
            dynamics->updateSingleAabb(b);
            s.hasMovePosition = s.hasMoveRotation = false;
            // WriteBack writes kinematic bodies only when this is set, and ClampFastMotion leaves
            // such bodies alone, as the move was asked for.
            s.movedThisStep = true;
        } else if (s.kinematic) {
            s.preVelocity = Vector3::zero;
        }
        if (!s.kinematic && b->isActive()) {
            // Dividing by 1 + drag * dt can't reverse the velocity, however large the drag. A drag
            // of 2 with a step of 0.02 s leaves a factor of about 0.96.
            if (rb->drag > 0) b->setLinearVelocity(b->getLinearVelocity() * (1.0f / (1.0f + rb->drag * dt)));
            if (rb->angularDrag > 0)
                b->setAngularVelocity(b->getAngularVelocity() * (1.0f / (1.0f + rb->angularDrag * dt)));
        }
        if (s.vehicle) UpdateVehicleInputs(rb, dt);
    }
    for (Rigidbody* rb : bodies) {
        BodySlot& s = rb->slot();
        // Taken after the requested moves, so ClampFastMotion sees only the path covered by the
        // simulation.
        if (s.inWorld) s.stepFrom = s.body->getWorldTransform().getOrigin();
    }
    // Zero substeps makes Bullet run a single step of exactly dt, without saving up leftover time
    // or interpolating.
    dynamics->stepSimulation(dt, 0, dt);
    ClampFastMotion();
    for (Rigidbody* rb : bodies) {
        BodySlot& s = rb->slot();
        if (!s.inWorld || s.kinematic || rb->maxAngularVelocity <= 0) continue;
        btVector3 w = s.body->getAngularVelocity();
        float m = w.length();
        // A limit of zero or less means no limit. The axis is kept and only the speed is cut.
        if (m > rb->maxAngularVelocity) s.body->setAngularVelocity(w * (rb->maxAngularVelocity / m));
    }
    ProjectJoints(*this);
    // The broadphase moved the bodies' boxes (the awake ones in the step, the fast ones after it).
    for (Rigidbody* rb : bodies)
        if (rb->slot().inWorld) TreeTake(rb);
    WriteBack();
    for (Rigidbody* rb : bodies)
        if (rb->slot().vehicle) ReadVehicleState(rb, dt);
    // Raised before the callbacks, so they already see this step in stepCount.
    ++steps;
    std::vector<PairRecord> current;
    // Contacts are copied into records before any callback runs, because callbacks may remove
    // objects and with them Bullet's contact data.
    CollectPairs(current);
    DispatchStepEvents(std::move(current));
}

// Second guard against tunnelling: sweeps a small sphere along the path of each fast body's centre
// of mass and pulls the body back to the first hit. Its velocity stays as it is, so a later step
// can resolve the contact.
void WorldImpl::ClampFastMotion() {
    // The first solid thing on the way that this body pairs with (not itself, no trigger).
    struct FirstContact final : btCollisionWorld::ClosestConvexResultCallback {
        const WorldImpl* w;
        const btCollisionObject* self;
        FirstContact(const WorldImpl* world, const btCollisionObject* me, const btVector3& from,
                     const btVector3& to)
            : ClosestConvexResultCallback(from, to), w(world), self(me) {}
        // Replaces Bullet's group and mask test, so the sweep stops at the same things the body
        // would collide with.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (!o || o == self) return false;
            auto* a = static_cast<const PhysObject*>(self->getUserPointer());
            auto* b = static_cast<const PhysObject*>(o->getUserPointer());
            return a && b && b->kind != PhysObject::Kind::Trigger && w->ShouldPair(*a, *b);
        }
    };
    for (Rigidbody* rb : bodies) {
        BodySlot& s = rb->slot();
        if (!s.inWorld || s.kinematic || s.movedThisStep) continue;
        btRigidBody* b = s.body.get();
        const btScalar threshold = b->getCcdMotionThreshold();
        const btVector3 from = s.stepFrom;
        btTransform now = b->getWorldTransform();
        const btVector3 to = now.getOrigin();
        // Compares squared lengths. With a threshold of 0.125 and a step of 0.02 s, a body at 10
        // units per second covers 0.2 and is swept. Bodies without parts have a threshold of 0 and
        // are skipped.
        if (threshold <= 0 || (to - from).length2() <= threshold * threshold) continue;
        btSphereShape probe(std::max<btScalar>(b->getCcdSweptSphereRadius(), 1e-3f));
        FirstContact hit(this, b, from, to);
        dynamics->convexSweepTest(&probe, btTransform(now.getRotation(), from),
                                  btTransform(now.getRotation(), to), hit);
        if (!hit.hasHit()) continue;
        // A path from x = 0 to x = 10 with a hit fraction of 0.3 ends at x = 3.
        now.setOrigin(from.lerp(to, hit.m_closestHitFraction));
        b->setWorldTransform(now);
        b->setInterpolationWorldTransform(now);
        dynamics->updateSingleAabb(b);
    }
}

// Copies simulated poses to transforms. Sleeping bodies and kinematic ones without a move are left
// out, so their transforms are not marked as changed.
void WorldImpl::WriteBack() {
    std::vector<std::pair<int, Rigidbody*>> order;
    for (Rigidbody* rb : bodies) {
        BodySlot& s = rb->slot();
        if (!s.inWorld) continue;
        bool write = s.kinematic ? s.movedThisStep : s.body->isActive();
        if (write) order.emplace_back(Depth(rb->transform()), rb);
    }
    // Parents first, so a child body's pose is set after its parent's move carried it along.
    std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [d, rb] : order) {
        const btTransform& frame = rb->slot().body->getWorldTransform();
        Quaternion q = FromBt(frame.getRotation()).normalized();
        // The reverse of BodyFrame: the turned centre of mass is taken off the body's origin.
        rb->transform()->SetPositionAndRotation(FromBt(frame.getOrigin()) - q * rb->slot().com, q);
    }
    // Marks the written poses as known, so the next Sync doesn't read them as teleports. A
    // sleeping body carried along by its parent is not in this list, so Sync sees its new pose and
    // moves it.
    for (auto& [d, rb] : order) rb->slot().pose.Take(rb->transform());
}

// ------------------------------------------------------------------ events

Collider* WorldImpl::Resolve(const btCollisionObject* o, int partId, int index,
                             const btVector3& point) const {
    auto* info = static_cast<const PhysObject*>(o->getUserPointer());
    if (!info) return nullptr;
    if (info->kind != PhysObject::Kind::Body) return info->collider;
    const BodySlot& s = info->body->slot();
    if (s.children.empty()) return nullptr;
    if (s.children.size() == 1) return s.children.front();
    // Convex children report their child index; a mesh child reports its triangle instead, so
    // fall back to the child whose box is nearest to the contact.
    if (partId == -1 && index >= 0 && index < static_cast<int>(s.children.size())) return s.children[index];
    Collider* best = nullptr;
    float bestD = Mathf::Infinity;
    const btTransform& w = o->getWorldTransform();
    for (size_t i = 0; i < s.children.size() && static_cast<int>(i) < s.compound->getNumChildShapes(); ++i) {
        btVector3 mn, mx;
        s.compound->getChildShape(static_cast<int>(i))
            ->getAabb(w * s.compound->getChildTransform(static_cast<int>(i)), mn, mx);
        // Clamping the point to the box gives the nearest point of the box. For a box from 0 to 1
        // on x, a point at 1.5 clamps to 1, a squared distance of 0.25; a point inside has
        // distance 0. On a tie the earlier child wins.
        btVector3 q = point;
        q.setMax(mn);
        q.setMin(mx);
        float d = (q - point).length2();
        if (d < bestD) {
            bestD = d;
            best = s.children[i];
        }
    }
    return best;
}

// Turns Bullet's contact points into one record per pair of colliders. Two bodies share one
// manifold whatever their number of parts, so points of the same manifold may go to different
// records.
void WorldImpl::CollectPairs(std::vector<PairRecord>& out) const {
    std::unordered_map<PairKey, size_t, PairKeyHash> index;
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        if (np == 0) continue;
        for (int j = 0; j < np; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            Collider* a = Resolve(m->getBody0(), pt.m_partId0, pt.m_index0, pt.getPositionWorldOnA());
            Collider* b = Resolve(m->getBody1(), pt.m_partId1, pt.m_index1, pt.getPositionWorldOnB());
            if (!a || !b || a == b) continue;
            const bool trig = a->slot().trigger || b->slot().trigger;
            // Bullet keeps points that are still slightly apart. Triggers need real contact; solid
            // pairs count from within kContactOffset.
            if (pt.getDistance() > (trig ? 0.0f : kContactOffset)) continue;
            // Ordered by address, so that (a, b) and (b, a) are one pair. std::less is used
            // because it guarantees a total order for unrelated pointers.
            PairKey key = std::less<Collider*>()(a, b) ? PairKey{a, b} : PairKey{b, a};
            // The map stores positions, not pointers, since out may reallocate while it grows.
            auto [it, inserted] = index.try_emplace(key, out.size());
            if (inserted) out.push_back(PairRecord{key, trig, {}, {}});
            PairRecord& r = out[it->second];
            if (trig) continue;
            // The normal on body 1 points toward body 0; turn it toward key.a.
            Vector3 toward = key.a == a ? FromBt(pt.m_normalWorldOnB) : -FromBt(pt.m_normalWorldOnB);
            ContactPoint cp;
            cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            cp.normal = toward;
            cp.separation = pt.getDistance();
            cp.thisCollider = key.a;
            cp.otherCollider = key.b;
            r.contacts.push_back(cp);
            // Sum over all points of the pair, seen from key.a; SendCollision negates it for the
            // other side.
            r.impulseOnA = r.impulseOnA + toward * pt.getAppliedImpulse();
        }
    }
}

// Compares this step's pairs with the stored ones: in both is Stay, only new is Enter, only old is
// Exit. The whole event list is made before the first callback, so callbacks can't change what
// this step reports.
void WorldImpl::DispatchStepEvents(std::vector<PairRecord>&& current) {
    struct Ev {
        int type;
        bool trigger;
        Ref<Collider> a, b;
        // Points into current, which is not resized while the events are sent. Null for an exit.
        const PairRecord* rec;
    };
    std::unordered_map<PairKey, size_t, PairKeyHash> index;
    for (size_t i = 0; i < current.size(); ++i) index[current[i].key] = i;
    std::vector<Ev> evs;
    evs.reserve(current.size() + pairs.size());
    for (auto& r : current) {
        auto it = pairIndex.find(r.key);
        bool stay = it != pairIndex.end() && pairs[it->second].trigger == r.trigger;
        evs.push_back({stay ? kStay : kEnter, r.trigger, Ref<Collider>(r.key.a), Ref<Collider>(r.key.b), &r});
    }
    for (auto& p : pairs)
        if (!index.count(p.key))
            evs.push_back({kExit, p.trigger, Ref<Collider>(p.key.a), Ref<Collider>(p.key.b), nullptr});
    // The stored pairs are replaced before any callback. If a callback removes a collider,
    // RemoveCollider then finds this step's pairs and can end them. Contacts are not kept, as only
    // the key and kind are compared later.
    pairs.clear();
    pairIndex.clear();
    for (auto& r : current) {
        pairIndex[r.key] = pairs.size();
        pairs.push_back(PairRecord{r.key, r.trigger, {}, {}});
    }
    for (auto& e : evs) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        // An earlier callback may have removed one of the two. The same test is repeated between
        // the two sides below, with the Refs checked first, because the raw pointers may dangle by
        // then.
        if (!Registered(a) || !Registered(b)) continue;
        if (e.trigger) {
            SendTrigger(e.type, a, b);
            if (e.a && e.b && Registered(a) && Registered(b)) SendTrigger(e.type, b, a);
        } else {
            SendCollision(e.type, a, b, e.rec, true);
            if (e.a && e.b && Registered(a) && Registered(b)) SendCollision(e.type, b, a, e.rec, false);
        }
    }
}

// Runs a call on the behaviours of the collider's own object and, if that is another one, of its
// body's object. A part on a child object is thus also heard by scripts on the body.
template <class F>
void WorldImpl::Deliver(Collider* self, F&& call) {
    if (world.mainThread().closed()) return;  // the World is being torn down
    Ref<GameObject> targets[2];
    targets[0] = Ref<GameObject>(self->gameObject());
    Rigidbody* rb = self->slot().body;
    if (rb && rb->gameObject() != self->gameObject()) targets[1] = Ref<GameObject>(rb->gameObject());
    for (auto& target : targets) {
        GameObject* go = target.get();
        if (!go || !go->activeInHierarchy() || go->destroyPending()) continue;
        // A copy of the list, because a callback may add or remove components while it runs. Each
        // entry is tested again before its turn.
        std::vector<Ref<Behaviour>> list;
        for (auto& comp : go->components())
            if (auto* b = dynamic_cast<Behaviour*>(comp.get()); b && !b->destroyPending())
                list.emplace_back(b);
        for (auto& r : list) {
            Behaviour* b = r.get();
            if (!b || b->destroyPending()) continue;
            // The object was destroyed or switched off by an earlier callback, so its remaining
            // behaviours are not called.
            if (!target || !target->activeInHierarchy()) break;
            // One failing script is logged and must not keep the others, or the rest of the step,
            // from running.
            try {
                call(b);
            } catch (const std::exception& e) {
                Log::Error("physics callback of '{}' failed: {}", b->name(), e.what());
            } catch (...) {
                Log::Error("physics callback of '{}' failed", b->name());
            }
        }
    }
}

void WorldImpl::SendTrigger(int type, Collider* self, Collider* other) {
    Deliver(self, [&](Behaviour* b) {
        if (type == kEnter)
            b->OnTriggerEnter(other);
        else if (type == kStay)
            b->OnTriggerStay(other);
        else
            b->OnTriggerExit(other);
    });
}

// Speed before the step for bodies, the controller's own value for controllers, zero for anything
// static.
Vector3 WorldImpl::VelocityOf(const Collider* c) const {
    const ColliderSlot& s = c->slot();
    if (s.body && s.body->slot().inWorld) return s.body->slot().preVelocity;
    if (s.controller) return s.controller->velocity();
    return Vector3::zero;
}

// Builds the view of one side. Records are stored from the side of key.a, so for the other one
// normals and impulse are negated. Without a record, as for an exit, contacts stay empty.
void WorldImpl::SendCollision(int type, Collider* self, Collider* other, const PairRecord* rec,
                              bool selfIsA) {
    Collision col;
    col.collider = other;
    col.rigidbody = other->slot().body;
    col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : other->gameObject();
    col.transform = col.gameObject->transform();
    if (rec) {
        col.contacts.reserve(rec->contacts.size());
        for (const ContactPoint& cp : rec->contacts) {
            ContactPoint c = cp;
            if (!selfIsA) c.normal = -c.normal;
            c.thisCollider = self;
            c.otherCollider = other;
            col.contacts.push_back(c);
        }
        col.impulse = selfIsA ? rec->impulseOnA : -rec->impulseOnA;
    }
    // If self moves at 5 along x toward something at rest, this is (-5, 0, 0).
    col.relativeVelocity = VelocityOf(other) - VelocityOf(self);
    Deliver(self, [&](Behaviour* b) {
        if (type == kEnter)
            b->OnCollisionEnter(col);
        else if (type == kStay)
            b->OnCollisionStay(col);
        else
            b->OnCollisionExit(col);
    });
}

}  // namespace physics_detail

// ------------------------------------------------------------------ PhysicsWorld

using namespace physics_detail;

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<WorldImpl>(world, *this)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) {
    impl_->Step(dt);
}

// Drops the object's colliders and bodies without exit events. The world check skips components
// that were never registered or have already left.
void PhysicsWorld::OnObjectDestroyed(GameObject* go) {
    for (auto& comp : go->components()) {
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->slot().world == impl_.get())
            impl_->RemoveCollider(c, false);
        else if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->slot().world == impl_.get())
            impl_->RemoveBody(rb);
    }
}

Vector3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    impl_->gravity = g;
    impl_->dynamics->setGravity(ToBt(g));
    // Bullet passes new gravity only to bodies that are awake, so sleeping ones are set here.
    // Bodies not yet set up receive it from ApplyBodyParams.
    for (Rigidbody* rb : impl_->bodies)
        if (rb->slot().paramsApplied && rb->slot().gravity && !rb->slot().kinematic)
            rb->slot().body->setGravity(ToBt(g));
}

bool PhysicsWorld::queriesHitTriggers() const {
    return impl_->hitTriggers;
}
void PhysicsWorld::SetQueriesHitTriggers(bool on) {
    impl_->hitTriggers = on;
}
bool PhysicsWorld::autoSyncTransforms() const {
    return impl_->autoSync;
}
void PhysicsWorld::SetAutoSyncTransforms(bool on) {
    impl_->autoSync = on;
}
void PhysicsWorld::SyncTransforms() {
    impl_->Sync();
}

// A number that stays the same as long as queries with this mask would find the same things. The
// sync comes first, since it raises the counters. With the general version at 7 and layers 0 and 2
// at 3 and 4, the mask 101 gives 14; a wall moved on layer 1 leaves that alone. Only values for
// equal masks can be compared. With automatic sync off, each call gives a new number.
uint64_t PhysicsWorld::QueryVersion(uint32_t layerMask) {
    WorldImpl& w = *impl_;
    // Without the sync before each query, a layer changed since the last sync is read at once.
    if (!w.autoSync) return ++w.changeVersion;
    w.Sync(false, layerMask);
    uint64_t v = w.changeVersion;
    for (int l = 0; l < 32; ++l)
        if (layerMask & (1u << l)) v += w.layerVersions[static_cast<size_t>(l)];
    return v;
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        Log::Error("IgnoreLayerCollision: layers {} and {} must be in 0..31", layer1, layer2);
        return;
    }
    // The matrix is kept symmetric: ignoring layers 3 and 5 sets bit 5 in row 3 and bit 3 in row
    // 5. Objects are added again only after a real change, and not until the next Sync.
    auto& m = impl_->ignore;
    uint32_t a = m[layer1], b = m[layer2];
    if (ignore) {
        m[layer1] |= 1u << layer2;
        m[layer2] |= 1u << layer1;
    } else {
        m[layer1] &= ~(1u << layer2);
        m[layer2] &= ~(1u << layer1);
    }
    if (a != m[layer1] || b != m[layer2]) impl_->matrixDirty = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        Log::Error("GetIgnoreLayerCollision: layers {} and {} must be in 0..31", layer1, layer2);
        return false;
    }
    return !impl_->LayersCollide(layer1, layer2);
}

// Steps refused for a dt that is not positive are not counted.
int64_t PhysicsWorld::stepCount() const {
    return impl_->steps;
}
// The world stays owned here. Objects added through this pointer need a PhysObject as user pointer
// to get any pairs.
btDiscreteDynamicsWorld* PhysicsWorld::bulletWorld() {
    return impl_->dynamics.get();
}

}  // namespace engine
