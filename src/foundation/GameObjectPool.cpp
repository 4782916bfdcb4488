/*
 * Hands out inactive copies of one template and makes more when none is free. A copy's slot is its
 * index in ListObj; maybeFree_ is a min-heap of slots that went inactive, and queued_ marks the
 * slots in it. OnInactive adds slots, while GetObj tests the lowest one and drops it if busy or
 * gone. Callers must activate what they get, since GetObj leaves it at the front and would return
 * it again.
 */
#include "foundation/GameObjectPool.h"

#include <algorithm>
#include <functional>

#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/World.h"
#include "foundation/UlqDebug.h"

namespace game {

using namespace engine;

void GameObjectPool::Init(std::string_view prefab_path, int num, Transform* parent) {
    GameObject* prefab = Resources::Load<GameObject>(prefab_path);
    if (!prefab) UlqDebug::LogError(std::string("GameObjectPool.Init: no template at ").append(prefab_path), this);
    Init(prefab, num, parent);
}

GameObjectPool::~GameObjectPool() {
    Forget();
}

// Ends the copies' reports to this pool before their slot numbers lose their meaning; the copies
// themselves are not destroyed.
void GameObjectPool::Forget() {
    for (const auto& ref : ListObj)
        if (GameObject* go = ref.get()) go->WatchInactive(nullptr, -1);
    ListObj.clear();
    maybeFree_.clear();
    queued_.clear();
}

void GameObjectPool::OnInactive(int slot) {
    // The flag keeps a slot from entering the heap twice when a copy is used and released before
    // GetObj has dropped it.
    if (slot < 0 || static_cast<size_t>(slot) >= queued_.size() || queued_[static_cast<size_t>(slot)]) return;
    queued_[static_cast<size_t>(slot)] = 1;
    maybeFree_.push_back(slot);
    std::push_heap(maybeFree_.begin(), maybeFree_.end(), std::greater<>());
}

void GameObjectPool::Init(GameObject* prefab, int num, Transform* parent) {
    prefabObj = prefab;
    Forget();
    if (!prefab) {
        if (num > 0) UlqDebug::LogError("GameObjectPool.Init: no template; no instance created", this);
        return;
    }
    IncreasePool(num, parent);
}

void GameObjectPool::IncreasePool(int num, Transform* parent) {
    GameObject* prefab = prefabObj.get();
    if (!prefab) return;
    Transform* under = parent ? parent : transform();
    const Vector3 scale = prefab->transform()->localScale();
    for (int i = 0; i < num; ++i) {
        GameObject* go = Instantiate(prefab, under);
        if (!go) {
            UlqDebug::LogError("GameObjectPool: the template could not be instantiated", this);
            return;
        }
        Transform* t = go->transform();
        t->SetLocalPosition(Vector3(0, 0, 0));
        t->SetLocalEulerAngles(Vector3(0, 0, 0));
        t->SetLocalScale(scale);
        go->SetActive(false);
        const int slot = static_cast<int>(ListObj.size());
        ListObj.emplace_back(go);
        queued_.push_back(0);
        go->WatchInactive(this, slot);
        // SetActive(false) ran before the watch was set, so the slot is queued here; queued_ must
        // already hold it to pass the bounds check in OnInactive.
        if (!go->activeInHierarchy()) OnInactive(slot);
    }
}

GameObject* GameObjectPool::GetObj() {
    while (!maybeFree_.empty()) {
        const int slot = maybeFree_.front();
        GameObject* go = ListObj[static_cast<size_t>(slot)].get();
        if (go && !go->destroyPending() && !go->activeInHierarchy()) return go;
        // Busy or gone: it comes back when it goes inactive again.
        std::pop_heap(maybeFree_.begin(), maybeFree_.end(), std::greater<>());
        maybeFree_.pop_back();
        queued_[static_cast<size_t>(slot)] = 0;
    }
    if (!prefabObj) {
        UlqDebug::LogError("GameObjectPool.GetObj: the pool has no template", this);
        return nullptr;
    }
    const int count = static_cast<int>(ListObj.size());
    // Grows by a fifth plus one: 10 copies get 3 more, an empty pool gets 1.
    const int grow = static_cast<int>(static_cast<float>(count) * 0.2f) + 1;
    const std::size_t before = ListObj.size();
    IncreasePool(grow, transform());
    // A partly failed growth still serves the call with its newest copy; the result is null only
    // when nothing was added.
    if (ListObj.size() == before) return nullptr;
    return ListObj.back().get();
}

TAVIK_REGISTER(GameObjectPool, Behaviour) {}

}  // namespace game
