#pragma once
// The kill feed: the column of short lines the HUD shows for every scoring event. A new line comes
// in at the top with a fade-in and pushes every line already shown down by 30 units; a line fades
// out after 3 s of real time, or as soon as four newer lines have come in.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "foundation/GameObjectPool.h"
#include "missionapi/IHud.h"

namespace game {

class KillMessage;

class KillMessageManager : public engine::Behaviour, public IKillMessageManager {
public:
    static constexpr const char* kLinePrefab = "Prefabs/GUI/KillMessage";
    static constexpr int kPoolSize = 6;
    static constexpr float kLineHeight = 30;

    int MaxMessage = 5;
    engine::Ref<engine::GameObject> killMessageOjPrefab;  // no operation reads it
    std::vector<engine::Ref<KillMessage>> ShowingListMessage;
    engine::Ref<GameObjectPool> KillMessagePool;

    void AddMessage(const std::string& message) override;

    void Awake() override;
};

}  // namespace game
