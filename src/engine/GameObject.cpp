/*
 * Implements scene objects, plus the component and behaviour calls that lean on them. Setters
 * change the object's own state and then tell the current World, whose name and tag indexes serve
 * the static lookups. Attach is the point where a component gets its owner; the component methods
 * forward to that owner, so they need an attached component. All message calls end in Deliver,
 * which finds methods by name through each component's ClassInfo. Coroutines and delayed calls are
 * handed to the World, with the behaviour as their owner.
 */
#include "engine/GameObject.h"

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/World.h"

namespace engine {

GameObject::GameObject(std::string name) { Object::SetName(std::move(name)); }

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) { return World::Current().CreateGameObject(std::move(name)); }

void GameObject::SetName(std::string name) {
    // An unindexed object, or one with no World running, has no index entry to keep in step and
    // just stores the name.
    if (indexed_ && World::HasCurrent() && name != this->name()) {
        World& w = World::Current();
        // The index is keyed by name: the entry must go while name() still gives the old key, and
        // come back only after the change.
        w.names_.Remove(this->name(), this);
        Object::SetName(std::move(name));
        w.names_.Add(this->name(), this);
        return;
    }
    Object::SetName(std::move(name));
}

void GameObject::SetTag(std::string tag) {
    // Same order as in SetName: out under the old tag, change, in under the new one. An equal tag
    // leaves the index untouched.
    if (indexed_ && World::HasCurrent() && tag != tag_) {
        World& w = World::Current();
        w.tags_.Remove(tag_, this);
        tag_ = std::move(tag);
        w.tags_.Add(tag_, this);
        return;
    }
    tag_ = std::move(tag);
}

void GameObject::SetLayer(int layer) {
    // A bad layer is refused, not clamped: SetLayer(32) logs an error and the old layer stays.
    if (layer < 0 || layer > 31) {
        Log::Error("layer {} is outside 0..31", layer);
        return;
    }
    if (layer_ == layer) return;
    layer_ = layer;
    // A watching system (the physics layer) hears of it with the object's next moves.
    if (transform_ && transform_->watch_) transform_->watch_->List(transform_, TransformWatch::kMoved);
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    // Stored before the World is told, so the World reads the new value. This is the object's own
    // flag; the effective one is activeInHierarchy_.
    activeSelf_ = on;
    if (World::HasCurrent()) World::Current().OnActivationChanged(this);
}

// Takes ownership of the component. The returned pointer stays good when components_ grows, since
// only the unique_ptr moves. `info` may be null, in which case lookups and messages by name pass
// the component over.
Component* GameObject::Attach(std::unique_ptr<Component> c, const ClassInfo* info) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->classInfo_ = info;
    components_.push_back(std::move(c));
    // Only the first Transform becomes the object's transform; a later one is kept as a plain
    // component.
    if (auto* t = dynamic_cast<Transform*>(raw); t && !transform_) transform_ = t;
    // Registered last, when owner, class info and list slot are all set.
    if (World::HasCurrent()) World::Current().RegisterComponent(raw);
    return raw;
}

// Sets the effective flag of this object alone and copies it into its behaviours; children are not
// visited here. The watcher is called last, when the flags already read inactive.
void GameObject::SetActiveInHierarchy(bool on) {
    activeInHierarchy_ = on;
    for (auto& c : components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->objectActive_ = on;
    if (!on && inactiveWatch_) inactiveWatch_->OnInactive(inactiveSlot_);
}

Component* GameObject::AddComponent(std::string_view className) {
    const ClassInfo* info = Registry::Find(className);
    // A class that is registered but has no create function fails the same way as an unknown name.
    if (!info || !info->create) {
        Log::Error("AddComponent: no class named '{}'", className);
        return nullptr;
    }
    return info->create(this);
}

Component* GameObject::GetComponent(std::string_view className) const {
    for (auto& c : components_) {
        if (c->destroyPending()) continue;
        // Climbs from the component's own class to its bases, so asking for a base class name also
        // finds a derived component. The first match in the order of adding wins.
        for (const ClassInfo* i = c->classInfo(); i; i = i->Base())
            if (i->name == className) return c.get();
    }
    return nullptr;
}

// Counts components reached, not methods run: a component with two matching methods adds 1.
int GameObject::Deliver(std::string_view method, const std::any& arg) {
    int receivers = 0;
    std::vector<const MethodInfo*> found;
    // Components may be added while a message runs: walk by index over the ones present now.
    size_t n = components_.size();
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyPending() || !c->classInfo()) continue;
        c->classInfo()->CallOrder(method, &arg, found);
        if (found.empty()) continue;
        // The method may destroy its own component, so a Ref notices whether it is still there
        // after the call.
        Ref<Component> alive(c);
        CallResult r = CallResult::NoFit;
        try {
            r = CallMethods(c, found, &arg);
        } catch (const std::exception& e) {
            Log::Error("{}.{} failed: {}", c->classInfo()->name, method, e.what());
            // A method that threw was still found and called, so it counts as a receiver, and the
            // next components get their turn.
            r = CallResult::Called;
        }
        if (r == CallResult::Called) {
            ++receivers;
        } else {
            Log::Error("{}.{}: the argument does not fit the method", c->classInfo()->name, method);
        }
        // With the component gone, the object that holds it may be gone too, so components_ is not
        // touched again.
        if (!alive) break;
    }
    return receivers;
}

void GameObject::SendMessage(std::string_view method, const std::any& arg, SendMessageOptions o) {
    // An inactive object delivers to nobody, which counts as no receiver and is logged when one is
    // required.
    int n = activeInHierarchy_ ? Deliver(method, arg) : 0;
    if (n == 0 && o == SendMessageOptions::RequireReceiver)
        Log::Error("SendMessage {} has no receiver on '{}'", method, name());
}

void GameObject::BroadcastMessage(std::string_view method, const std::any& arg, SendMessageOptions o) {
    // Receivers are gathered before any method runs, since a handler may change the hierarchy or
    // destroy objects further down the list.
    std::vector<Ref<GameObject>> all;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // Skipping here also leaves out everything below an inactive object, because its children
        // are never pushed.
        if (!g->activeInHierarchy_) continue;
        all.emplace_back(g);
        auto& ch = g->transform_->children();
        // Pushed in reverse so the first child is popped first: children A, B go on as B, A, and
        // A's whole branch comes before B.
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    int n = 0;
    for (auto& g : all)
        if (g) n += g->Deliver(method, arg);
    if (n == 0 && o == SendMessageOptions::RequireReceiver)
        Log::Error("BroadcastMessage {} has no receiver on '{}'", method, name());
}

void GameObject::SendMessageUpwards(std::string_view method, const std::any& arg, SendMessageOptions o) {
    int n = 0;
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = transform_; t; t = t->parent()) chain.emplace_back(t->gameObject());
    // The chain was fixed beforehand, but activity is checked at delivery: a parent switched off
    // by an earlier handler is skipped.
    for (auto& g : chain)
        if (g && g->activeInHierarchy_) n += g->Deliver(method, arg);
    if (n == 0 && o == SendMessageOptions::RequireReceiver)
        Log::Error("SendMessageUpwards {} has no receiver on '{}'", method, name());
}

namespace {
// Objects that lookups by name and tag may return (those of loaded scenes, active, not going).
bool Findable(const GameObject* go) {
    // building_ is private to GameObject, so the lookups below test it themselves.
    return go && go->activeInHierarchy() && !go->destroyPending() && !go->isPrototype() && go->scene();
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (!World::HasCurrent()) return nullptr;
    // For "/Root/Arm/Hand" the slash goes, "Root" is looked up in the index and must have no
    // parent, and "Arm/Hand" is searched below it.
    bool rooted = !nameOrPath.empty() && nameOrPath.front() == '/';
    if (rooted) nameOrPath.remove_prefix(1);
    auto slash = nameOrPath.find('/');
    const auto* named = World::Current().ObjectsNamed(nameOrPath.substr(0, slash));
    if (!named) return nullptr;
    for (GameObject* go : *named) {
        if (!Findable(go) || go->building_) continue;
        if (rooted && go->transform_->parent()) continue;
        if (slash == std::string_view::npos) return go;
        // A path: the first name is this object's, the rest is below it.
        Transform* t = go->transform_->Find(nameOrPath.substr(slash + 1));
        // A missing or inactive end of the path does not end the search; the next object with the
        // same first name is tried.
        if (t && t->gameObject()->activeInHierarchy_) return t->gameObject();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    if (!World::HasCurrent()) return nullptr;
    if (const auto* tagged = World::Current().ObjectsTagged(tag))
        for (GameObject* go : *tagged)
            if (Findable(go) && !go->building_) return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    if (!World::HasCurrent()) return out;
    if (const auto* tagged = World::Current().ObjectsTagged(tag))
        for (GameObject* go : *tagged)
            if (Findable(go) && !go->building_) out.push_back(go);
    return out;
}

// ---- Component

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
// Renames the whole object, so its other components report the new name too.
void Component::SetName(std::string name) { gameObject_->SetName(std::move(name)); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

void Component::SendMessage(std::string_view method, const std::any& arg, SendMessageOptions o) const {
    gameObject_->SendMessage(method, arg, o);
}
void Component::BroadcastMessage(std::string_view method, const std::any& arg, SendMessageOptions o) const {
    gameObject_->BroadcastMessage(method, arg, o);
}

// ---- Behaviour

Behaviour::~Behaviour() {
    // Routines still listed (a World torn down around it) forget their owner.
    for (RoutineState* s = routines_; s;) {
        // Read before the links are cleared, or the walk would lose the rest of the list.
        RoutineState* next = s->ownerNext;
        s->owner = nullptr;
        s->ownerPrev = s->ownerNext = nullptr;
        s->linked = false;
        s = next;
    }
}

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (World::HasCurrent()) World::Current().OnBehaviourEnabled(this, on);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject()->activeInHierarchy(); }

Coroutine Behaviour::StartCoroutine(Routine routine) {
    // Unlike SetEnabled, the coroutine and invoke calls do not test HasCurrent: they need a
    // running World.
    return World::Current().StartRoutine(this, std::move(routine));
}

Coroutine Behaviour::StartCoroutine(std::string_view method, const std::any& arg) {
    std::vector<const MethodInfo*> found;
    if (classInfo()) classInfo()->CallOrder(method, &arg, found);
    // Methods of that name which return no routine cannot be started, so they are dropped before
    // the check for an empty result.
    std::erase_if(found, [](const MethodInfo* m) { return !m->returnsRoutine; });
    if (found.empty()) {
        Log::Error("StartCoroutine: '{}' has no routine named '{}'", name(), method);
        return {};
    }
    for (const MethodInfo* m : found) {
        Routine r;
        // The first method that accepts the argument is started and the rest are ignored. An empty
        // `arg` is passed on as null, meaning no argument.
        if (m->makeRoutine(this, arg.has_value() ? &arg : nullptr, r))
            return World::Current().StartRoutine(this, std::move(r), std::string(method));
    }
    Log::Error("StartCoroutine: the argument does not fit '{}'", method);
    return {};
}

void Behaviour::StopCoroutine(const Coroutine& c) {
    if (c) World::Current().StopRoutine(c.id);
}
void Behaviour::StopCoroutine(std::string_view method) { World::Current().StopRoutines(this, method, true); }
void Behaviour::StopAllCoroutines() { World::Current().StopRoutines(this); }

void Behaviour::Invoke(std::string_view method, float delay) {
    // A rate of -1 marks a call that does not repeat; InvokeRepeating cannot pass it, as it
    // refuses rates up to 0.00001.
    World::Current().AddInvoke(this, std::string(method), delay, -1);
}
void Behaviour::InvokeRepeating(std::string_view method, float delay, float rate) {
    if (rate <= 0.00001f) {
        Log::Error("InvokeRepeating {}: the repeat rate must be above 0", method);
        return;
    }
    World::Current().AddInvoke(this, std::string(method), delay, rate);
}
// The last argument tells whether the name counts, which keeps "all invokes" apart from a given
// name.
void Behaviour::CancelInvoke() { World::Current().CancelInvokes(this, {}, false); }
void Behaviour::CancelInvoke(std::string_view method) { World::Current().CancelInvokes(this, method, true); }
bool Behaviour::IsInvoking() const { return World::Current().HasInvoke(this, {}, false); }
bool Behaviour::IsInvoking(std::string_view method) const { return World::Current().HasInvoke(this, method, true); }

}  // namespace engine
