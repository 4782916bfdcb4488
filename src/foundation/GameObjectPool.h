#pragma once
// A pool of instances of one object template. An instance is free while it is inactive in the
// scene hierarchy and busy while active; it goes back to the pool by being deactivated. The pool
// grows when every instance is busy and never destroys its instances.
//
//   auto* pool = GameObject::Create("BulletPool")->AddComponent<GameObjectPool>();
//   pool->Init("Prefabs/AIBullet", 10, nullptr);
//   GameObject* bullet = pool->GetObj();   // inactive: activate and place it
//   bullet->SetActive(true);
#include <string_view>
#include <vector>

#include "engine/GameObject.h"

namespace game {

class GameObjectPool : public engine::Behaviour, private engine::InactiveWatch {
public:
    ~GameObjectPool() override;

    // Loads the template at `prefab_path` (an asset that is no template counts as none), forgets
    // the earlier instances (they stay where they are) and creates `num` inactive instances under
    // `parent`, or under the pool's own object without one. No template: an error line, no
    // instances.
    void Init(std::string_view prefab_path, int num, engine::Transform* parent);
    void Init(engine::GameObject* prefab, int num, engine::Transform* parent);

    // The first instance that is not active in the hierarchy, still inactive. When all are busy
    // the pool grows by int(count * 0.2) + 1 under its own object and the last new one is given.
    // None (and an error line) only when the pool has no template.
    engine::GameObject* GetObj();

    const std::vector<engine::Ref<engine::GameObject>>& Objects() const { return ListObj; }
    engine::GameObject* Prefab() const { return prefabObj.get(); }

private:
    void IncreasePool(int num, engine::Transform* parent);
    void OnInactive(int slot) override;
    void Forget();

    // The indices of instances that went inactive and were not found busy since, as a min-heap:
    // every free instance is in it, so its smallest valid index is the first free one.
    std::vector<int> maybeFree_;
    std::vector<char> queued_;  // per instance: in maybeFree_

    engine::Ref<engine::GameObject> prefabObj;
    std::vector<engine::Ref<engine::GameObject>> ListObj;
};

}  // namespace game
