// The content half of the asset-name check: builds every scene and object template of an asset
// root as the game's loader reads them (nothing is woken, so no game code runs) with the
// component classes this program links, and tells what does not resolve:
//   - what the loader itself refuses: unknown component classes, fields a class does not have,
//     values a field cannot take, assets (sounds, meshes, materials, clips, controllers) and
//     templates that are not there, references to objects that are not there;
//   - sprites: the sprite a widget names must be in its atlas, and a name a component holds for a
//     sprite (a field whose name says sprite) in one of the atlases;
//   - callbacks: the object a designer callback names must carry a component with a method of
//     that name, of the named class when one is named.
// It prints one JSON document: {"classes": {NAME: {"base", "fields", "methods": [[name, arity]]}},
// "problems": [{"asset", "text"}]}; tools/assetnames/assetnames.py reads it.
//
//   assetnames_load --assets DIR
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Loader.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/RegistryListing.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "ui/UIAtlas.h"
#include "ui/UISprite.h"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace engine;

namespace {

struct Problem {
    std::string asset;
    std::string text;
};

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Resource path of a file under Resources: relative, without the extension.
std::string ResourcePath(const fs::path& base, const fs::path& file) {
    fs::path rel = fs::relative(file, base);
    rel.replace_extension();
    return rel.generic_string();
}

json ClassTable() {
    json out = json::object();
    for (const ClassInfo* c : RegisteredClasses()) {
        json fields = json::array(), methods = json::array();
        for (const FieldInfo& f : c->fields) fields.push_back(f.name);
        for (const MethodInfo& m : c->methods) methods.push_back(json::array({m.name, m.arity}));
        const ClassInfo* base = c->Base();
        out[c->name] = {{"base", base ? base->name : ""}, {"fields", fields}, {"methods", methods}};
    }
    return out;
}

class Checker {
public:
    explicit Checker(const fs::path& assets) : assets_(assets) {}

    void Run() {
        FindAtlases();
        const fs::path resources = assets_ / "Resources";
        std::vector<std::pair<std::string, GameObject*>> built;
        // Templates: every resource whose text is a template.
        std::vector<fs::path> files;
        if (fs::is_directory(resources))
            for (const auto& e : fs::recursive_directory_iterator(resources))
                if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            json j = json::parse(ReadFile(file), nullptr, false);
            if (j.is_discarded() || !j.is_object() || !j.contains("prefab")) continue;
            const std::string path = ResourcePath(resources, file);
            GameObject* proto = nullptr;
            Capture(path, [&] { proto = Resources::LoadTemplate(path); });
            if (proto) built.emplace_back(path, proto);
        }
        // Scenes: built under a switched-off holder, so that none of their objects wakes.
        GameObject* holder = GameObject::Create("AssetNamesHolder");
        holder->SetActive(false);
        std::vector<fs::path> scenes;
        if (fs::is_directory(assets_ / "Scenes"))
            for (const auto& e : fs::directory_iterator(assets_ / "Scenes"))
                if (e.is_regular_file() && e.path().extension() == ".json") scenes.push_back(e.path());
        std::sort(scenes.begin(), scenes.end());
        for (const fs::path& file : scenes) {
            const std::string name = "Scenes/" + file.stem().string();
            json j = json::parse(ReadFile(file), nullptr, false);
            if (j.is_discarded() || !j.is_object()) {
                problems_.push_back({name, "the scene is not JSON"});
                continue;
            }
            if (!j.contains("objects")) continue;  // the build list
            std::vector<GameObject*> roots;
            Capture(name, [&] { roots = BuildObjects(j["objects"], nullptr, holder->transform(), name); });
            for (GameObject* r : roots) built.emplace_back(name, r);
        }
        for (auto& [asset, root] : built) Collect(asset, root);
        for (auto& [asset, go] : objects_)
            for (const auto& c : go->components()) Check(asset, go, c.get());
    }

    json Problems() const {
        json out = json::array();
        std::set<std::pair<std::string, std::string>> seen;
        for (const Problem& p : problems_)
            if (seen.insert({p.asset, p.text}).second) out.push_back({{"asset", p.asset}, {"text", p.text}});
        return out;
    }

private:
    template <class F>
    void Capture(const std::string& asset, F&& f) {
        LogCapture capture;
        f();
        for (const auto& line : capture.Lines())
            if (line.level >= LogLevel::Warn) problems_.push_back({asset, line.text});
    }

    void FindAtlases() {
        const fs::path resources = assets_ / "Resources";
        if (!fs::is_directory(resources)) return;
        for (const auto& e : fs::recursive_directory_iterator(resources)) {
            if (!e.is_regular_file() || e.path().extension() != ".json") continue;
            json j = json::parse(ReadFile(e.path()), nullptr, false);
            if (j.is_discarded() || !j.is_object() || !j.contains("sprites") || !j["sprites"].is_array())
                continue;
            for (const json& s : j["sprites"])
                if (s.is_object() && s.contains("name") && s["name"].is_string())
                    anySprite_.insert(s["name"].get<std::string>());
        }
    }

    void Collect(const std::string& asset, GameObject* go) {
        if (!go || byId_.count(go->GetInstanceID())) return;
        byId_[go->GetInstanceID()] = go;
        objects_.emplace_back(asset, go);
        Transform* t = go->transform();
        for (int i = 0; i < t->childCount(); ++i) Collect(asset, t->GetChild(i)->gameObject());
    }

    void Check(const std::string& asset, GameObject* go, Component* c) {
        const ClassInfo* info = c->classInfo();
        if (!info) return;
        if (auto* sprite = dynamic_cast<ui::UISprite*>(c)) {
            const std::string& name = sprite->spriteName();
            if (!name.empty()) {
                if (sprite->atlas.empty()) {
                    problems_.push_back({asset, "UISprite on '" + go->name() + "' names the sprite '" + name +
                                                    "' without an atlas"});
                } else {
                    LogCapture quiet;  // a missing atlas is told below, by the sprite that names it
                    if (!ui::UIAtlas::FindSprite(sprite->atlas, name))
                        problems_.push_back({asset, "UISprite on '" + go->name() + "': the sprite '" + name +
                                                        "' is not in the atlas '" + sprite->atlas + "'"});
                }
            }
        }
        SaveContext ctx;
        for (const ClassInfo* i = info; i; i = i->Base())
            for (const FieldInfo& f : i->fields) {
                json v;
                f.write(c, v, ctx);
                if (v.is_string() && !(dynamic_cast<ui::UISprite*>(c) && f.name == "spriteName") &&
                    Lower(f.name).find("sprite") != std::string::npos) {
                    const std::string name = v.get<std::string>();
                    if (!name.empty() && !anySprite_.count(name))
                        problems_.push_back({asset, info->name + "." + f.name + " on '" + go->name() +
                                                        "' names the sprite '" + name +
                                                        "', which is in no atlas"});
                }
                Callbacks(asset, go, info->name + "." + f.name, v);
            }
    }

    // Designer callbacks anywhere in a field's value (also inside records and lists of records).
    void Callbacks(const std::string& asset, GameObject* owner, const std::string& where, const json& v) {
        if (v.is_array()) {
            for (const json& e : v) Callbacks(asset, owner, where, e);
            return;
        }
        if (!v.is_object()) return;
        if (v.contains("method") && v.contains("target") && v["method"].is_string()) {
            CheckCallback(asset, owner, where, v);
            return;
        }
        for (auto it = v.begin(); it != v.end(); ++it) Callbacks(asset, owner, where, it.value());
    }

    void CheckCallback(const std::string& asset, GameObject* owner, const std::string& where, const json& e) {
        const std::string method = e["method"].get<std::string>();
        const std::string at = where + " on '" + owner->name() + "'";
        if (method.empty()) {
            problems_.push_back({asset, at + ": a callback without a method"});
            return;
        }
        GameObject* target = nullptr;
        const json& t = e["target"];
        if (t.is_object() && t.contains("id") && t["id"].is_number_integer()) {
            const int id = t["id"].get<int>();
            auto it = byId_.find(id);
            target = it != byId_.end() ? it->second : World::Current().FindObjectById(id);
        }
        if (!target) {
            // An unresolved reference was told by the loader already when it named a path.
            problems_.push_back({asset, at + ": the callback '" + method + "' has no target object"});
            return;
        }
        const std::string component = e.value("component", std::string());
        const ClassInfo* want = component.empty() ? nullptr : Registry::Find(component);
        if (!component.empty() && !want) {
            problems_.push_back({asset, at + ": the callback '" + method + "' names the class '" + component +
                                            "', which is not registered"});
            return;
        }
        for (const auto& c : target->components()) {
            const ClassInfo* info = c->classInfo();
            if (!info || (want && !info->IsA(want->type))) continue;
            std::vector<const MethodInfo*> found;
            info->FindMethods(method, found);
            if (!found.empty()) return;
        }
        problems_.push_back({asset, at + ": '" + target->name() + "' has no " +
                                        (component.empty() ? std::string("component") : component) +
                                        " with the method '" + method + "'"});
    }

    fs::path assets_;
    std::set<std::string> anySprite_;
    std::map<int, GameObject*> byId_;
    std::vector<std::pair<std::string, GameObject*>> objects_;
    std::vector<Problem> problems_;
};

}  // namespace

int main(int argc, char** argv) {
    fs::path assets;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else {
            std::cerr << "usage: assetnames_load --assets DIR\n";
            return 2;
        }
    }
    if (assets.empty() || !fs::is_directory(assets)) {
        std::cerr << "assetnames_load: no asset folder given (--assets DIR)\n";
        return 2;
    }
    Log::SetConsole(false);
    json out;
    {
        World world(WorldOptions{assets, {}, nullptr, 1});
        out["classes"] = ClassTable();
        Checker checker(assets);
        checker.Run();
        out["problems"] = checker.Problems();
    }
    std::cout << out.dump() << "\n";
    return 0;
}
