/*
 * Shows each message on a line borrowed from a pool. Awake must have set the pool up first, since
 * AddMessage drops messages without one.
 */
#include "hud/KillMessageManager.h"

#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "hud/KillMessage.h"

using namespace engine;

namespace game {

void KillMessageManager::Awake() {
    // A pool that is already assigned is kept, so a second one is not built.
    if (KillMessagePool) return;
    GameObject* go = GameObject::Create("KillMessagePool");
    go->transform()->SetParent(transform(), false);
    KillMessagePool = go->AddComponent<GameObjectPool>();
    KillMessagePool->Init(kLinePrefab, kPoolSize, transform());
}

void KillMessageManager::AddMessage(const std::string& message) {
    if (!KillMessagePool) return;
    GameObject* go = KillMessagePool->GetObj();
    if (!go) return;
    go->SetActive(true);
    KillMessage* line = go->GetComponent<KillMessage>();
    if (line) line->AddMessage(message);
    // The list is rebuilt from the child lines on each message, so it carries nothing over from
    // the last call.
    ShowingListMessage.clear();
    for (KillMessage* m : gameObject()->GetComponentsInChildren<KillMessage>(false))
        ShowingListMessage.emplace_back(m);
    for (auto& m : ShowingListMessage)
        if (m && m.get() != line && m->isShowingMessage) m->SlideDown(kLineHeight);
}

}  // namespace game

using engine::Behaviour;
using game::KillMessageManager;
TAVIK_REGISTER(KillMessageManager, Behaviour) {
    c.Field("MaxMessage", &KillMessageManager::MaxMessage);
    c.Field("killMessageOjPrefab", &KillMessageManager::killMessageOjPrefab);
    c.Field("KillMessagePool", &KillMessageManager::KillMessagePool);
    c.Method("AddMessage", &KillMessageManager::AddMessage);
}
