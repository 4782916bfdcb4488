/*
 * Keeps two lookups, game objects by string key and components by type, each list sorted by
 * instance id so that binary search can find an entry. Removing from the middle of a list blanks
 * the entry and counts a hole instead of shifting the rest, and compacts the list once more than
 * half of it is holes. Readers of Find and For must therefore skip null entries. A type's list is
 * built by the first For call for it, and Add and Remove keep it current from then on.
 */
#include "engine/ObjectIndex.h"

#include <algorithm>
#include <typeinfo>

#include "engine/GameObject.h"

namespace engine {

// ---------------------------------------------------------------- KeyIndex

void KeyIndex::Add(std::string_view key, GameObject* go) {
    auto it = buckets_.find(key);
    if (it == buckets_.end()) it = buckets_.emplace(std::string(key), Bucket{}).first;
    Bucket& b = it->second;
    const int id = go->GetInstanceID();
    // Ids rise with creation, so a new object normally just goes on the end; the search below
    // serves older objects that gain a key late.
    if (b.ids.empty() || b.ids.back() < id) {
        b.ids.push_back(id);
        b.objects.push_back(go);
        return;
    }
    auto pos = std::lower_bound(b.ids.begin(), b.ids.end(), id);
    const auto i = pos - b.ids.begin();
    if (pos != b.ids.end() && *pos == id) {
        // The id still has a slot. Refilling a blank one uses up a hole, while replacing a live
        // pointer leaves the count alone.
        if (!b.objects[static_cast<size_t>(i)]) --b.holes;
        b.objects[static_cast<size_t>(i)] = go;
        return;
    }
    b.ids.insert(pos, id);
    // ids and objects are parallel arrays, so both insert at the same position.
    b.objects.insert(b.objects.begin() + i, go);
}

void KeyIndex::Remove(std::string_view key, GameObject* go) {
    auto it = buckets_.find(key);
    if (it == buckets_.end()) return;
    Bucket& b = it->second;
    const int id = go->GetInstanceID();
    auto pos = std::lower_bound(b.ids.begin(), b.ids.end(), id);
    if (pos == b.ids.end() || *pos != id) return;
    const auto i = static_cast<size_t>(pos - b.ids.begin());
    // Also stops a second removal of the same object from counting its hole twice.
    if (b.objects[i] != go) return;
    b.objects[i] = nullptr;
    ++b.holes;
    // The newest go first (a renamed fresh object, a destroyed clone): drop trailing holes.
    while (!b.objects.empty() && !b.objects.back()) {
        b.objects.pop_back();
        b.ids.pop_back();
        --b.holes;
    }
    if (b.objects.empty()) {
        // Erasing destroys the bucket b refers to, so nothing may touch it afterwards.
        buckets_.erase(it);
        return;
    }
    // With 5 slots, 3 holes trigger compaction (6 > 5); with 4 slots, 2 holes don't (4 > 4 is
    // false). Live entries slide down in order, which keeps the ids sorted.
    if (b.holes * 2 > b.objects.size()) {
        size_t w = 0;
        for (size_t r = 0; r < b.objects.size(); ++r) {
            if (!b.objects[r]) continue;
            b.objects[w] = b.objects[r];
            b.ids[w] = b.ids[r];
            ++w;
        }
        b.objects.resize(w);
        b.ids.resize(w);
        b.holes = 0;
    }
}

// The pointer leads into the bucket itself, so a later Add or Remove on this key can invalidate it
// or what it points to.
const std::vector<GameObject*>* KeyIndex::Find(std::string_view key) const {
    auto it = buckets_.find(key);
    return it == buckets_.end() ? nullptr : &it->second.objects;
}

// ---------------------------------------------------------------- TypeIndex

namespace {
// Orders by object id, then component id: (3,9) comes before (4,1), which comes before (4,2).
bool Before(const TypeIndex::Entry& e, int objectId, int componentId) {
    return e.objectId < objectId || (e.objectId == objectId && e.componentId < componentId);
}
}  // namespace

TypeIndex::Kind& TypeIndex::KindOf(Component* c) {
    Kind& k = kinds_[std::type_index(typeid(*c))];
    // Decide the lists created since this class was last seen (once per class and list).
    for (; k.known < lists_.size(); ++k.known) {
        List& l = lists_[k.known];
        if (void* p = l.cast(c))
            k.lists.emplace_back(static_cast<uint32_t>(k.known),
                                 static_cast<char*>(p) - reinterpret_cast<char*>(c));
    }
    return k;
}

void TypeIndex::Insert(List& l, Component* c, std::ptrdiff_t offset) {
    Entry e{c->gameObject()->GetInstanceID(), c->GetInstanceID(), c, reinterpret_cast<char*>(c) + offset};
    auto& v = l.entries;
    if (v.empty() || Before(v.back(), e.objectId, e.componentId)) {
        v.push_back(e);
        return;
    }
    auto pos = std::lower_bound(v.begin(), v.end(), e, [](const Entry& a, const Entry& b) {
        return Before(a, b.objectId, b.componentId);
    });
    if (pos != v.end() && pos->objectId == e.objectId && pos->componentId == e.componentId) {
        // The same component slot is being reused; filling a blank one lowers the hole count.
        if (!pos->component) --l.holes;
        *pos = e;
        return;
    }
    v.insert(pos, e);
}

const std::vector<TypeIndex::Entry>& TypeIndex::For(std::type_index type, Cast cast,
                                                    const ForEachComponent& all) {
    if (auto it = byType_.find(type); it != byType_.end()) {
        return lists_[it->second].entries;
    }
    const auto index = static_cast<uint32_t>(lists_.size());
    // The list has to be in lists_ before the walk below, because KindOf tests classes only
    // against lists it finds there.
    lists_.push_back(List{type, cast, {}, 0});
    byType_.emplace(type, index);
    List& l = lists_.back();
    all([&](Component* c) {
        Kind& k = KindOf(c);
        for (auto& [li, offset] : k.lists)
            if (li == index)
                l.entries.push_back(Entry{c->gameObject()->GetInstanceID(), c->GetInstanceID(), c,
                                          reinterpret_cast<char*>(c) + offset});
    });
    // The walk may deliver components in any order, while Insert and Remove rely on sorted
    // entries.
    std::sort(l.entries.begin(), l.entries.end(),
              [](const Entry& a, const Entry& b) { return Before(a, b.objectId, b.componentId); });
    return l.entries;
}

void TypeIndex::Add(Component* c) {
    // With no lists yet there is nothing to update; a later For collects the component in its full
    // walk.
    if (lists_.empty()) return;
    Kind& k = KindOf(c);
    for (auto& [li, offset] : k.lists) Insert(lists_[li], c, offset);
}

// Call this while the component is still whole and attached: typeid must see its real class, and
// the game object's id is part of the search key.
void TypeIndex::Remove(Component* c) {
    if (lists_.empty()) return;
    auto kit = kinds_.find(std::type_index(typeid(*c)));
    if (kit == kinds_.end()) return;
    const int objectId = c->gameObject()->GetInstanceID(), componentId = c->GetInstanceID();
    for (auto& [li, offset] : kit->second.lists) {
        List& l = lists_[li];
        auto& v = l.entries;
        auto pos = std::lower_bound(
            v.begin(), v.end(), Entry{objectId, componentId, nullptr, nullptr},
            [](const Entry& a, const Entry& b) { return Before(a, b.objectId, b.componentId); });
        // Skips a missing entry, a hole, or a slot that holds another component.
        if (pos == v.end() || pos->component != c) continue;
        if (pos + 1 == v.end()) {
            v.pop_back();
            // Trims holes that the removed last entry was hiding, so the list ends in a live entry
            // or is empty.
            while (!v.empty() && !v.back().component) {
                v.pop_back();
                --l.holes;
            }
            continue;
        }
        pos->component = nullptr;
        pos->typed = nullptr;
        if (++l.holes * 2 > v.size()) {
            std::erase_if(v, [](const Entry& e) { return !e.component; });
            l.holes = 0;
        }
    }
}

// All three go together, since byType_ and kinds_ store positions in lists_ that would otherwise
// point at the wrong list.
void TypeIndex::Clear() {
    lists_.clear();
    byType_.clear();
    kinds_.clear();
}

}  // namespace engine
