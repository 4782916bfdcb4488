/*
 * Finds assets by path, builds them once and keeps them for one World. Text, template and typed
 * loads each have their own cache; text and templates defined in code are looked up before files,
 * and file names pass through SafeRelativePath before being joined to the asset root. Building a
 * template can load further templates, so the stack in building_ tracks the nesting and exposes
 * loops. The static Resources functions forward to the cache of the current World, which must
 * therefore exist.
 */
#include "engine/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/Loader.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

using json = nlohmann::json;

// Checks the text of the path only and never touches the disk. The result is rebuilt from the
// accepted segments.
std::optional<std::filesystem::path> Resources::SafeRelativePath(std::string_view path) {
    auto refuse = [&](const char* why) -> std::optional<std::filesystem::path> {
        Log::Warn("asset path '{}' refused: {}", path, why);
        return std::nullopt;
    };
    if (path.empty()) return refuse("empty");
    if (path.front() == '/') return refuse("absolute");
    if (path.find('\\') != std::string_view::npos) return refuse("backslash");
    if (path.find('\0') != std::string_view::npos) return refuse("NUL byte");
    if (path.size() > 1 && path[1] == ':') return refuse("drive letter");
    std::filesystem::path out;
    size_t start = 0;
    // The <= lets a trailing slash be seen: for "a/" the second round starts at 2, the size of the
    // path, finds an empty segment and refuses.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos
                                                                                    : slash - start);
        if (part.empty()) return refuse("empty segment");
        if (part == "." || part == "..") return refuse("dot segment");
        out /= std::string(part);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return out;
}

ResourceCache::ResourceCache(World& world) : world_(world) {}
ResourceCache::~ResourceCache() = default;

std::optional<std::string> ResourceCache::ReadAssetFile(std::string_view relativePath) const {
    auto rel = Resources::SafeRelativePath(relativePath);
    // With an empty root the joined path would be relative to the working directory, so nothing is
    // read.
    if (!rel || world_.assetRoot().empty()) return std::nullopt;
    std::filesystem::path full = world_.assetRoot() / *rel;
    std::error_code ec;
    // The error_code overload reports a missing file as false instead of throwing; directories are
    // turned away too.
    if (!std::filesystem::is_regular_file(full, ec)) return std::nullopt;
    std::ifstream in(full, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

namespace {
bool IsTemplateText(const std::string& text, json* parsed) {
    // With exceptions off, malformed text gives a discarded value, which is not an object, so the
    // answer is simply no.
    json j = json::parse(text, nullptr, false);
    bool yes = j.is_object() && j.contains("prefab");
    if (yes && parsed) *parsed = std::move(j["prefab"]);
    return yes;
}

// Whether the text is a JSON object with a top-level "prefab" key, read in one pass over its
// characters without building anything. Only a text that passes is parsed (to be sure).
bool MayBeTemplateText(std::string_view text) {
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    };
    if (text.substr(0, 3) == "\xEF\xBB\xBF") i = 3;  // a byte order mark
    skipSpace();
    if (i >= text.size() || text[i] != '{') return false;
    int depth = 0;
    bool expectKey = false;  // at depth 1, the next string is a key
    for (; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '"') {
            // Skips to the closing quote. A backslash takes the next character with it, so an
            // escaped quote does not end the string; a backslash at the very end can carry i past
            // the size, hence the >= test below.
            const size_t start = ++i;
            while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
            if (i >= text.size()) return false;
            if (depth == 1 && expectKey) {
                if (text.substr(start, i - start) == "prefab") return true;
                // The next string at this depth is a value until a comma comes, so {"a": "prefab"}
                // does not match.
                expectKey = false;
            }
        } else if (ch == '{' || ch == '[') {
            ++depth;
            // True only for the outermost brace. Entering a nested object or array clears it, and
            // keys in there are ignored because depth is above 1.
            expectKey = depth == 1;
        } else if (ch == '}' || ch == ']') {
            // The outer object has closed without the key.
            if (--depth == 0) return false;
        } else if (ch == ',' && depth == 1) {
            expectKey = true;
        }
    }
    return false;
}
}  // namespace

// Code-defined assets are matched by their exact name before the path check, so that check applies
// to files only. Among files the first extension that exists wins: .json before .txt, .bytes and
// .csv.
std::optional<std::string> ResourceCache::FindResourceText(std::string_view path, bool templatesOnly) const {
    if (templatesOnly) {
        if (auto it = registeredTemplates_.find(path); it != registeredTemplates_.end()) return it->second;
    } else {
        if (auto it = registeredText_.find(path); it != registeredText_.end()) return it->second;
    }
    if (!Resources::SafeRelativePath(path)) return std::nullopt;
    static const char* const kTextExt[] = {".json", ".txt", ".bytes", ".csv"};
    for (const char* ext : kTextExt) {
        if (templatesOnly && std::string_view(ext) != ".json") continue;
        if (auto t = ReadAssetFile("Resources/" + std::string(path) + ext)) return t;
    }
    return std::nullopt;
}

// The cache owns the returned asset; loading the path again gives the same pointer until it is
// unloaded, cleared or registered anew. Failures are not cached, so each further attempt searches
// again.
TextAsset* ResourceCache::LoadText(std::string_view path) {
    if (auto it = texts_.find(path); it != texts_.end()) return it->second.get();
    auto text = FindResourceText(path, false);
    if (!text) {
        Log::Warn("Resources: no text asset at '{}'", path);
        return nullptr;
    }
    // Text registered in code is exempt, even if it looks like a template. For files the quick
    // scan runs first, so ordinary text is never parsed as JSON.
    if (!registeredText_.count(path) && MayBeTemplateText(*text) && IsTemplateText(*text, nullptr)) {
        Log::Warn("Resources: '{}' is a template, not a text asset", path);
        return nullptr;
    }
    auto asset = std::make_unique<TextAsset>(std::move(*text));
    // The name is what follows the last slash: "ui/menu/title" gives "title".
    asset->SetName(std::string(path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1)));
    TextAsset* raw = asset.get();
    texts_.emplace(std::string(path), std::move(asset));
    return raw;
}

GameObject* ResourceCache::LoadPrototype(std::string_view path) {
    if (auto it = prototypes_.find(path); it != prototypes_.end()) {
        // An entry whose object is gone falls through and the template is built again.
        if (it->second) return it->second.get();
    }
    if (cyclic_.count(path)) return nullptr;  // refused (and said so) already
    // A template that contains itself, directly or through others: every template of the loop is
    // refused, since each of them would hold an endless chain of copies.
    if (auto at = std::find(building_.begin(), building_.end(), path); at != building_.end()) {
        std::string chain;
        for (auto it = at; it != building_.end(); ++it) {
            chain += *it + " -> ";
            cyclic_.insert(*it);
        }
        chain += std::string(path);
        Log::Error("Resources: template '{}' contains itself: {}", path, chain);
        return nullptr;
    }
    auto text = FindResourceText(path, true);
    if (!text) {
        Log::Warn("Resources: no template at '{}'", path);
        return nullptr;
    }
    json body;
    if (!IsTemplateText(*text, &body)) {
        Log::Warn("Resources: '{}' is not a template", path);
        return nullptr;
    }
    // Shared ownership lets a caller of SourceOf keep the JSON after the cache drops its entry.
    auto src = std::make_shared<const json>(std::move(body));
    const std::string key(path);
    building_.push_back(key);
    // Recorded as soon as it stands, before the references of its fields resolve: a reference to
    // the template itself (or to one that refers back to it) finds it.
    GameObject* go = BuildObject(*src, world_.prototypeScene(), nullptr, key, true, [&](GameObject* built) {
        if (cyclic_.count(key)) return;
        prototypes_[key] = built;
        sources_[built] = src;
    });
    building_.pop_back();
    // The loop may come to light only after the callback has recorded the object, so both records
    // are removed before the object is destroyed.
    if (go && cyclic_.count(key)) {
        prototypes_.erase(key);
        sources_.erase(go);
        world_.DestroyImmediate(go);
        return nullptr;
    }
    return go;
}

std::shared_ptr<const json> ResourceCache::SourceOf(const GameObject* prototype) const {
    auto it = sources_.find(prototype);
    return it == sources_.end() ? nullptr : it->second;
}

// Drops the cached asset so that the next load sees the new text. Pointers to the old asset become
// invalid.
void ResourceCache::RegisterText(std::string path, std::string text) {
    texts_.erase(path);
    registeredText_[std::move(path)] = std::move(text);
}

// Destroys the prototype built from the earlier text; the next load builds one from the new text.
// Its source entry is keyed by address, so it goes before the object does.
void ResourceCache::RegisterTemplate(std::string path, std::string jsonText) {
    if (auto it = prototypes_.find(path); it != prototypes_.end()) {
        if (GameObject* old = it->second.get()) {
            sources_.erase(old);
            world_.DestroyImmediate(old);
        }
        prototypes_.erase(it);
    }
    registeredTemplates_[std::move(path)] = std::move(jsonText);
    cyclic_.clear();  // a loop may be broken now
}

namespace {
// A function-local static, so that loaders can be registered during static initialisation.
std::map<std::type_index, ResourceCache::Loader>& Loaders() {
    static std::map<std::type_index, ResourceCache::Loader> loaders;
    return loaders;
}
}  // namespace

void ResourceCache::RegisterLoader(std::type_index type, Loader loader) { Loaders()[type] = std::move(loader); }

Object* ResourceCache::LoadTyped(std::type_index type, std::string_view path) {
    // The type is part of the key, so one path can hold a separate asset for each type.
    auto key = std::make_pair(type, std::string(path));
    if (auto it = typed_.find(key); it != typed_.end()) return it->second.get();
    auto l = Loaders().find(type);
    if (l == Loaders().end()) {
        Log::Warn("Resources: no loader for the type of '{}'", path);
        return nullptr;
    }
    if (!Resources::SafeRelativePath(path)) return nullptr;
    std::unique_ptr<Object> obj = l->second(*this, path);
    if (!obj) {
        Log::Warn("Resources: nothing of that type at '{}'", path);
        return nullptr;
    }
    Object* raw = obj.get();
    typed_.emplace(std::move(key), std::move(obj));
    return raw;
}

// Finds the asset by address and destroys it. Templates are not searched, and an unknown or null
// pointer changes nothing.
void ResourceCache::Unload(Object* asset) {
    for (auto it = texts_.begin(); it != texts_.end(); ++it)
        if (it->second.get() == asset) {
            texts_.erase(it);
            return;
        }
    for (auto it = typed_.begin(); it != typed_.end(); ++it)
        if (it->second.get() == asset) {
            typed_.erase(it);
            return;
        }
}

// Destroys loaded text and typed assets only. Prototypes and everything registered in code stay.
void ResourceCache::Clear() {
    texts_.clear();
    typed_.clear();
}

TextAsset* Resources::LoadText(std::string_view path) { return World::Current().resources().LoadText(path); }
GameObject* Resources::LoadTemplate(std::string_view path) {
    return World::Current().resources().LoadPrototype(path);
}
Object* Resources::LoadTyped(std::type_index type, std::string_view path) {
    return World::Current().resources().LoadTyped(type, path);
}
void Resources::RegisterText(std::string path, std::string text) {
    World::Current().resources().RegisterText(std::move(path), std::move(text));
}
void Resources::RegisterTemplate(std::string path, std::string jsonText) {
    World::Current().resources().RegisterTemplate(std::move(path), std::move(jsonText));
}
void Resources::UnloadAsset(Object* asset) { World::Current().resources().Unload(asset); }

}  // namespace engine
