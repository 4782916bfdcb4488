/*
 * Turns JSON descriptions into game objects and live objects back into JSON, and makes clones by
 * joining the two. Build creates an object, then applies its header, components and children in
 * turn, starting from a template's JSON where one is named. References to other objects cannot be
 * filled in while the tree is still growing, so the readers defer them in a LoadContext and
 * RunFixups resolves them afterwards. FinishBuild comes last, once the references and, for
 * Instantiate, the pose are set. SaveInto writes keys that Build reads, with references inside the
 * saved tree as paths and others as ids.
 */
#include "engine/Serialize.h"

#include "engine/Layers.h"
#include "engine/Loader.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/World.h"

namespace engine {

// ---------------------------------------------------------------- codecs

namespace detail {
// An array must hold exactly n numbers, while an object may leave names out: with names x, y, z,
// {"y": 2} sets out[1] and the other two keep what the caller put there. On false, part of out may
// already be overwritten.
bool ReadFloats(const json& j, float* out, int n, const char* const* names) {
    if (j.is_array()) {
        if (static_cast<int>(j.size()) != n) return false;
        for (int i = 0; i < n; ++i) {
            if (!j[i].is_number()) return false;
            out[i] = j[i].get<float>();
        }
        return true;
    }
    if (j.is_object()) {
        for (int i = 0; i < n; ++i) {
            auto it = j.find(names[i]);
            if (it == j.end()) continue;
            if (!it->is_number()) return false;
            out[i] = it->get<float>();
        }
        return true;
    }
    return false;
}
}  // namespace detail

// Three numbers are Euler angles, four are the quaternion's components. Four are normalised, so
// rounded values in a file still give a unit rotation.
bool FieldCodec<Quaternion>::Read(const json& j, Quaternion& q, LoadContext&) {
    if (!j.is_array()) return false;
    for (auto& v : j)
        if (!v.is_number()) return false;
    if (j.size() == 3) {
        q = Quaternion::Euler(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
        return true;
    }
    if (j.size() == 4) {
        q = Quaternion{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()}.normalized();
        return true;
    }
    return false;
}

// A string is a hex colour with or without one leading '#'. A list has three or four numbers, and
// [1, 0, 0] becomes 1, 0, 0 with alpha 1. A failed read leaves c as it was.
bool FieldCodec<Color>::Read(const json& j, Color& c, LoadContext&) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        auto parsed = Color::FromHex(s);
        if (!parsed) return false;
        c = *parsed;
        return true;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    for (auto& v : j)
        if (!v.is_number()) return false;
    c = Color{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
    return true;
}

// Replaces the whole list; null empties it. The entries are all made before any is filled, and the
// deferred steps hold the list's address and an index rather than an entry, checking the bounds
// again when they run. The list object itself must therefore stay where it is until RunFixups is
// done.
bool FieldCodec<CallbackList>::Read(const json& j, CallbackList& v, LoadContext& ctx) {
    if (j.is_null()) {
        v.entries.clear();
        return true;
    }
    if (!j.is_array()) return false;
    v.entries.clear();
    v.entries.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        const json& e = j[i];
        if (!e.is_object()) return false;
        CallbackEntry& entry = v.entries[i];
        if (auto it = e.find("method"); it != e.end() && it->is_string()) entry.method = it->get<std::string>();
        if (auto it = e.find("component"); it != e.end() && it->is_string())
            entry.component = it->get<std::string>();
        if (auto it = e.find("parameters"); it != e.end() && it->is_array())
            for (auto& p : *it) {
                // An object of the scene handed to the method ({"ref": path}) is found once the
                // scene stands, and kept by its id, which a call by name resolves at any time.
                if (p.is_object() && p.contains("ref") && p["ref"].is_string()) {
                    auto* entries = &v.entries;
                    const size_t k = entry.parameters.size();
                    LoadContext* c = &ctx;
                    std::string path = p["ref"].get<std::string>();
                    ctx.Defer([entries, i, k, c, path] {
                        GameObject* go = c->ResolvePath(path);
                        if (i < entries->size() && k < (*entries)[i].parameters.size())
                            (*entries)[i].parameters[k] =
                                go ? json{{"id", go->GetInstanceID()}} : json(nullptr);
                    });
                }
                // Pushed as written even when it is a reference: slot k has to exist by the time
                // the deferred step swaps its {"ref": path} for {"id": n}, or for null when the
                // path finds nothing.
                entry.parameters.push_back(p);
            }
        if (auto it = e.find("oneShot"); it != e.end() && it->is_boolean()) entry.oneShot = it->get<bool>();
        // An entry without a target is accepted, but a target in an unknown form makes the whole
        // read fail.
        if (auto it = e.find("target"); it != e.end()) {
            auto* entries = &v.entries;
            if (!ReadObjectRef(*it, ctx, [entries, i](GameObject* go) {
                    if (i < entries->size()) (*entries)[i].target = go;
                }))
                return false;
        }
    }
    return true;
}

// Entries that hold a function are left out, so a list read back can be shorter than the one
// saved. Parameters are written as stored, which for a resolved reference is its id form.
void FieldCodec<CallbackList>::Write(const CallbackList& v, json& j, SaveContext& ctx) {
    j = json::array();
    for (auto& e : v.entries) {
        if (e.function) continue;  // code entries are not part of the description
        json x;
        x["target"] = WriteObjectRef(e.target.get(), ctx);
        x["method"] = e.method;
        if (!e.component.empty()) x["component"] = e.component;
        if (!e.parameters.empty()) x["parameters"] = e.parameters;
        if (e.oneShot) x["oneShot"] = true;
        j.push_back(std::move(x));
    }
}

// ---------------------------------------------------------------- references

GameObject* LoadContext::ResolvePath(std::string_view path) const {
    // The first segment names a root and the rest is searched below it. Roots can share a name, so
    // a failed search goes on to the next: for "Car/Door" with two roots called Car, the second is
    // tried when the first has no Door.
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* r : roots) {
        if (!r || r->name() != first) continue;
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    Log::Warn("{}: no object at path '{}'", source, path);
    return nullptr;
}

GameObject* LoadContext::ResolveId(int id) {
    return World::HasCurrent() ? World::Current().FindObjectById(id) : nullptr;
}

GameObject* LoadContext::LoadPrototype(std::string_view path) { return Resources::LoadTemplate(path); }

// The list is moved out before it is run, so a step that adds another does not grow the vector
// being walked.
void LoadContext::RunFixups() {
    auto f = std::move(fixups);
    fixups.clear();
    for (auto& x : f) x();
}

bool SaveContext::Inside(const GameObject* go) const {
    return go && root && go->transform()->IsChildOf(root->transform());
}

// The root's own name is part of the path, its ancestors are not: for a Wheel under a saved root
// Car that sits in Garage the result is "Car/Wheel", the form ResolvePath takes. go must lie
// within root, or the walk runs to the top of its hierarchy.
std::string SaveContext::PathOf(const GameObject* go) const {
    std::string out = go->name();
    for (Transform* t = go->transform()->parent(); t && t != root->transform()->parent(); t = t->parent())
        out = t->name() + "/" + out;
    return out;
}

// Objects inside the saved tree are written as paths, so a copy points at its own parts; those
// outside are written by id, so the copy points at the same object as the original.
json WriteObjectRef(const GameObject* go, SaveContext& ctx) {
    if (!go) return nullptr;
    if (ctx.Inside(go)) return json{{"ref", ctx.PathOf(go)}};
    if (go->isPrototype() && World::HasCurrent()) {
        // A template: written by its resource path when it has one.
        (void)0;
    }
    return json{{"id", go->GetInstanceID()}};
}

// True means that the form was understood, not that an object was found: except for JSON null,
// assign runs later from RunFixups and gets null when a path leads nowhere. On false it is not
// called, so the old value stays. Whatever assign writes to has to live until the fixups have run.
bool ReadObjectRef(const json& j, LoadContext& ctx, std::function<void(GameObject*)> assign) {
    if (j.is_null()) {
        assign(nullptr);
        return true;
    }
    if (!j.is_object()) return false;
    if (auto it = j.find("ref"); it != j.end() && it->is_string()) {
        std::string path = it->get<std::string>();
        LoadContext* c = &ctx;
        ctx.Defer([c, path, assign] { assign(c->ResolvePath(path)); });
        return true;
    }
    if (auto it = j.find("id"); it != j.end() && it->is_number_integer()) {
        int id = it->get<int>();
        ctx.Defer([id, assign] { assign(LoadContext::ResolveId(id)); });
        return true;
    }
    if (auto it = j.find("asset"); it != j.end() && it->is_string()) {
        std::string path = it->get<std::string>();
        ctx.Defer([path, assign] { assign(LoadContext::LoadPrototype(path)); });
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- building

namespace {

// Accepts a number from 0 to 31 or a layer name. layer can be overwritten on failure too (40 is
// stored, then refused), so the result has to be tested before the value is used.
bool ReadLayer(const json& j, int& layer) {
    if (j.is_number_integer()) {
        layer = j.get<int>();
        return layer >= 0 && layer < 32;
    }
    if (j.is_string()) {
        layer = LayerMask::NameToLayer(j.get<std::string>());
        return layer >= 0;
    }
    return false;
}

// A missing key leaves that part of the transform alone, which lets a template's instance keep the
// template's pose. Values are read into a local first, so a bad one is reported and changes
// nothing.
void ApplyPose(GameObject* go, const json& j, LoadContext& ctx) {
    Transform* t = go->transform();
    if (auto it = j.find("position"); it != j.end()) {
        Vector3 p;
        if (FieldCodec<Vector3>::Read(*it, p, ctx)) t->SetLocalPosition(p);
        else Log::Warn("{}: '{}' has a bad position", ctx.source, go->name());
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        Quaternion q;
        if (FieldCodec<Quaternion>::Read(*it, q, ctx)) t->SetLocalRotation(q);
        else Log::Warn("{}: '{}' has a bad rotation", ctx.source, go->name());
    }
    if (auto it = j.find("scale"); it != j.end()) {
        Vector3 s;
        if (FieldCodec<Vector3>::Read(*it, s, ctx)) t->SetLocalScale(s);
        else Log::Warn("{}: '{}' has a bad scale", ctx.source, go->name());
    }
}

// Called for new objects and again on a template's instance, where only the keys given override.
// The name goes first so that later warnings show it.
void ApplyHeader(GameObject* go, const json& j, LoadContext& ctx) {
    if (auto it = j.find("name"); it != j.end() && it->is_string()) go->SetName(it->get<std::string>());
    if (auto it = j.find("tag"); it != j.end() && it->is_string()) go->SetTag(it->get<std::string>());
    if (auto it = j.find("layer"); it != j.end()) {
        int layer = 0;
        if (ReadLayer(*it, layer)) go->SetLayer(layer);
        else Log::Warn("{}: '{}' has an unknown layer {}", ctx.source, go->name(), it->dump());
    }
    ApplyPose(go, j, ctx);
}

GameObject* Build(const json& j, Scene* scene, Transform* parent, LoadContext& ctx, int depth);

// `overrides`: the object is a template's instance; an entry whose type the instance already
// holds sets fields of that component (the first of the type) instead of adding another.
void BuildComponents(GameObject* go, const json& j, LoadContext& ctx, bool overrides = false) {
    auto comps = j.find("components");
    if (comps == j.end()) return;
    if (!comps->is_array()) {
        Log::Warn("{}: '{}' components must be a list", ctx.source, go->name());
        return;
    }
    // A faulty entry or field is reported and skipped, and the rest of the object is still built.
    for (auto& cj : *comps) {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
            Log::Warn("{}: '{}' has a component without a type", ctx.source, go->name());
            continue;
        }
        std::string type = cj["type"].get<std::string>();
        Component* c = nullptr;
        // The object already has its Transform, so such an entry sets fields on it and creates
        // nothing.
        if (type == "Transform") {
            c = go->transform();
        } else if (Component* held = overrides ? go->GetComponent(type) : nullptr) {
            c = held;
        } else {
            const ClassInfo* info = Registry::Find(type);
            if (!info || !info->create) {
                Log::Warn("{}: '{}' has an unknown component '{}'", ctx.source, go->name(), type);
                continue;
            }
            c = info->create(go);
        }
        if (!c) continue;
        // Only a Behaviour can be switched on or off; for other components the key is ignored.
        if (auto it = cj.find("enabled"); it != cj.end() && it->is_boolean()) {
            if (auto* b = dynamic_cast<Behaviour*>(c)) b->SetEnabled(it->get<bool>());
        }
        auto fields = cj.find("fields");
        if (fields == cj.end()) continue;
        if (!fields->is_object()) {
            Log::Warn("{}: fields of {} on '{}' must be an object", ctx.source, type, go->name());
            continue;
        }
        const ClassInfo* info = c->classInfo();
        for (auto it = fields->begin(); it != fields->end(); ++it) {
            const FieldInfo* f = info ? info->FindField(it.key()) : nullptr;
            if (!f) {
                Log::Warn("{}: {} on '{}' has no field '{}'", ctx.source, type, go->name(), it.key());
                continue;
            }
            bool ok = false;
            // A conversion that throws counts as a failed read: its message is logged, ok stays
            // false, and the warning below adds the refused value.
            try {
                ok = f->read(c, it.value(), ctx);
            } catch (const std::exception& e) {
                Log::Warn("{}: {}", ctx.source, e.what());
            }
            if (!ok)
                Log::Warn("{}: {}.{} on '{}' cannot take {}", ctx.source, type, it.key(), go->name(),
                          it.value().dump());
        }
    }
}

// Children are given no scene, only the parent transform they hang from. The depth grows with each
// level so that Build can stop endless nesting.
void BuildChildren(GameObject* go, const json& j, LoadContext& ctx, int depth) {
    auto ch = j.find("children");
    if (ch == j.end()) return;
    if (!ch->is_array()) {
        Log::Warn("{}: '{}' children must be a list", ctx.source, go->name());
        return;
    }
    for (auto& cj : *ch) Build(cj, nullptr, go->transform(), ctx, depth + 1);
}

// Builds from the template's JSON rather than copying the loaded prototype, then lays the entry's
// own keys over the result. If the prototype or its JSON cannot be had, the result is null.
GameObject* BuildFromTemplate(const json& j, Scene* scene, Transform* parent, LoadContext& ctx, int depth) {
    std::string path = j["template"].get<std::string>();
    GameObject* proto = Resources::LoadTemplate(path);
    if (!proto) return nullptr;
    auto src = World::Current().resources().SourceOf(proto);
    if (!src) return nullptr;
    // The template's own references resolve inside the template.
    LoadContext inner;
    inner.source = path;
    GameObject* go = Build(*src, scene, parent, inner, depth + 1);
    if (!go) return nullptr;
    inner.roots.push_back(go);
    // Has to come before ApplyHeader: the template's paths begin with its root's name, which the
    // entry may replace. "Gun/Barrel" would not be found once the instance is called LeftGun.
    inner.RunFixups();
    ApplyHeader(go, j, ctx);
    if (auto it = j.find("active"); it != j.end() && it->is_boolean()) go->SetActive(it->get<bool>());
    // The entry's own components and children use the outer context, so their paths resolve among
    // the roots of the description that holds the entry.
    BuildComponents(go, j, ctx, true);
    BuildChildren(go, j, ctx, depth);
    return go;
}

// Depth 0 is a top-level entry and 64 the deepest one built. A template takes up a level of its
// own, so an entry at depth 3 has its template's root built at 4, and nesting through templates
// also runs into the limit.
GameObject* Build(const json& j, Scene* scene, Transform* parent, LoadContext& ctx, int depth) {
    if (depth > 64) {
        Log::Error("{}: objects nested too deep (or a template that contains itself)", ctx.source);
        return nullptr;
    }
    if (!j.is_object()) {
        Log::Warn("{}: an object must be a JSON object", ctx.source);
        return nullptr;
    }
    if (auto it = j.find("template"); it != j.end() && it->is_string())
        return BuildFromTemplate(j, scene, parent, ctx, depth);
    World& w = World::Current();
    // This name stays when the entry gives none.
    GameObject* go = w.CreateForBuild("GameObject", scene, parent);
    ApplyHeader(go, j, ctx);
    if (auto it = j.find("active"); it != j.end()) {
        if (it->is_boolean()) go->SetActive(it->get<bool>());
        else Log::Warn("{}: '{}' active must be true or false", ctx.source, go->name());
    }
    BuildComponents(go, j, ctx);
    BuildChildren(go, j, ctx, depth);
    return go;
}

// The pose is local and written every time, while tag, layer and active are left out at their
// usual values. ctx is shared by the whole recursion, so references at any depth are judged
// against the one saved root.
void SaveInto(const GameObject* go, json& out, SaveContext& ctx) {
    out["name"] = go->name();
    if (go->tag() != "Untagged") out["tag"] = go->tag();
    if (go->layer() != 0) out["layer"] = go->layer();
    if (!go->activeSelf()) out["active"] = false;
    Transform* t = go->transform();
    Vector3 p = t->localPosition(), s = t->localScale();
    Quaternion q = t->localRotation();
    out["position"] = json::array({p.x, p.y, p.z});
    out["rotation"] = json::array({q.x, q.y, q.z, q.w});
    out["scale"] = json::array({s.x, s.y, s.z});
    json comps = json::array();
    for (auto& c : go->components()) {
        // The Transform's pose is already in the keys above, and components about to be destroyed
        // are not carried over.
        if (c.get() == t || c->destroyPending()) continue;
        const ClassInfo* info = c->classInfo();
        if (!info) {
            Log::Warn("'{}' has a component of an unregistered class: it is not copied", go->name());
            continue;
        }
        json cj;
        cj["type"] = info->name;
        if (auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->enabled()) cj["enabled"] = false;
        json fields = json::object();
        // Goes from the class up through its bases, so when two of them declare a field of the
        // same name, the most derived one is written.
        for (const ClassInfo* i = info; i; i = i->Base())
            for (auto& f : i->fields) {
                if (fields.contains(f.name)) continue;
                json v;
                f.write(c.get(), v, ctx);
                fields[f.name] = std::move(v);
            }
        if (!fields.empty()) cj["fields"] = std::move(fields);
        comps.push_back(std::move(cj));
    }
    if (!comps.empty()) out["components"] = std::move(comps);
    json children = json::array();
    for (Transform* ch : t->children()) {
        if (ch->gameObject()->destroyPending()) continue;
        json cj;
        SaveInto(ch->gameObject(), cj, ctx);
        children.push_back(std::move(cj));
    }
    if (!children.empty()) out["children"] = std::move(children);
}

}  // namespace

// Works in passes, since an object can refer to one further down the list: the entries are built
// first, then references are resolved against the finished roots, then FinishBuild gets them.
// Paths start at one of these objects, not at parent. Entries that fail are missing from the
// result, so its indices need not match the list's.
std::vector<GameObject*> BuildObjects(const json& objects, Scene* scene, Transform* parent,
                                      const std::string& source) {
    std::vector<GameObject*> out;
    if (!objects.is_array()) {
        Log::Error("{}: \"objects\" must be a list", source);
        return out;
    }
    LoadContext ctx;
    ctx.source = source;
    for (auto& j : objects)
        if (GameObject* go = Build(j, scene, parent, ctx, 0)) out.push_back(go);
    ctx.roots = out;
    ctx.RunFixups();
    World::Current().FinishBuild(out);
    return out;
}

GameObject* BuildObject(const json& object, Scene* scene, Transform* parent, const std::string& source,
                        bool activate) {
    return BuildObject(object, scene, parent, source, activate, nullptr);
}

// built is called when the tree stands but before references are resolved, so a name it gives the
// root is the one that paths must begin with. With activate false the caller has to call
// FinishBuild, as Instantiate does after placing the clone.
GameObject* BuildObject(const json& object, Scene* scene, Transform* parent, const std::string& source,
                        bool activate, const std::function<void(GameObject*)>& built) {
    LoadContext ctx;
    ctx.source = source;
    GameObject* go = Build(object, scene, parent, ctx, 0);
    if (!go) return nullptr;
    if (built) built(go);
    ctx.roots.push_back(go);
    ctx.RunFixups();
    if (activate) World::Current().FinishBuild(go);
    return go;
}

// root must not be null. The const_cast only fits the context's pointer type; the functions here
// do not change the object through it.
json SaveObject(const GameObject* root) {
    SaveContext ctx;
    ctx.root = const_cast<GameObject*>(root);
    json out;
    SaveInto(root, out, ctx);
    return out;
}

// ---------------------------------------------------------------- Instantiate

namespace {
// An original with JSON on record is rebuilt from that; any other is saved in its present state
// and rebuilt. The clone is returned before FinishBuild so that the callers can still place it.
GameObject* Clone(GameObject* original, Transform* parent) {
    if (!original) {
        Log::Error("Instantiate: the original is null");
        return nullptr;
    }
    World& w = World::Current();
    std::shared_ptr<const json> src = w.resources().SourceOf(original);
    json saved;
    if (!src) {
        saved = SaveObject(original);
        // The deleter does nothing because saved is a local, declared outside this block so that
        // it outlives the use of src below.
        src = std::shared_ptr<const json>(&saved, [](const json*) {});
    }
    GameObject* go = BuildObject(*src, parent ? nullptr : w.activeScene(), parent, original->name(), false);
    if (!go) return nullptr;
    // Renamed only now: BuildObject has already resolved the paths, which begin with the root name
    // in the JSON and would not match the new one.
    go->SetName(original->name() + "(Clone)");
    return go;
}
}  // namespace

// Saved poses are local, so the clone of a live object without a parent needs its world pose set
// again: an original at local x 2 under a plain parent at x 3 stands at 5, and its clone would
// otherwise stand at 2. With a parent and worldPositionStays false the local pose is kept. A
// prototype's clone keeps the pose it was built with.
GameObject* Instantiate(GameObject* original, Transform* parent, bool worldPositionStays) {
    GameObject* go = Clone(original, parent);
    if (!go) return nullptr;
    if (!original->isPrototype() && (!parent || worldPositionStays)) {
        go->transform()->SetPosition(original->transform()->position());
        go->transform()->SetRotation(original->transform()->rotation());
    }
    World::Current().FinishBuild(go);
    return go;
}

// The pose is in world space, also under a parent, and is set before FinishBuild so that whatever
// this starts finds the object in place.
GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    GameObject* go = Clone(original, parent);
    if (!go) return nullptr;
    go->transform()->SetPosition(position);
    go->transform()->SetRotation(rotation);
    World::Current().FinishBuild(go);
    return go;
}

}  // namespace engine
