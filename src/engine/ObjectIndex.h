#pragma once
// The World's indexes of its objects, so that finding objects by name, tag or component type
// costs what is found rather than what exists. Kept up to date as objects and components come,
// go, and are renamed or retagged; lookups filter for activity themselves.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Component;
class GameObject;

// Objects under a key (a name, a tag), each key's objects in creation order.
class KeyIndex {
public:
    void Add(std::string_view key, GameObject* go);
    void Remove(std::string_view key, GameObject* go);
    // The objects under the key in creation order (null entries are ones that left: skip them).
    const std::vector<GameObject*>* Find(std::string_view key) const;
    void Clear() { buckets_.clear(); }

private:
    struct Bucket {
        std::vector<int> ids;  // instance ids, ascending (creation order)
        std::vector<GameObject*> objects;
        size_t holes = 0;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, Bucket, Hash, std::equal_to<>> buckets_;
};

// Components by the class or interface they are looked up as. The list of a type is built the
// first time it is asked for and then kept up to date as components are added and removed.
class TypeIndex {
public:
    // Converts a component to the looked-up type (null when it is not one).
    using Cast = void* (*)(Component*);
    struct Entry {
        int objectId;
        int componentId;
        Component* component;  // null: removed (skip)
        void* typed;           // the component as the looked-up type
    };
    // `all` lists every live component in creation order of objects, then of components; it is
    // called only to build a type's list the first time.
    using ForEachComponent = std::function<void(const std::function<void(Component*)>&)>;

    const std::vector<Entry>& For(std::type_index type, Cast cast, const ForEachComponent& all);
    void Add(Component* c);
    void Remove(Component* c);
    void Clear();

private:
    struct List {
        std::type_index type;
        Cast cast;
        std::vector<Entry> entries;  // by (objectId, componentId)
        size_t holes = 0;
    };
    // Per most-derived class: the lists it belongs to, with where the looked-up type sits in it.
    struct Kind {
        size_t known = 0;  // lists_[0, known) were decided for this class
        std::vector<std::pair<uint32_t, std::ptrdiff_t>> lists;
    };
    Kind& KindOf(Component* c);
    void Insert(List& l, Component* c, std::ptrdiff_t offset);
    std::deque<List> lists_;
    std::unordered_map<std::type_index, uint32_t> byType_;
    std::unordered_map<std::type_index, Kind> kinds_;
};

}  // namespace engine
