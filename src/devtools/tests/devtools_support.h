#pragma once
// A shipped mission scene with the real mission manager, player, weapons, enemies and HUD, and the
// keyboard of a developer: keys pressed and released through the engine's input, text typed
// through it.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/ConfigManager.h"
#include "missionapi/MissionApi.h"

namespace game::devtoolstest {

// One frame of the developer's hands: events given now are seen in the next frame.
inline void Frames(int n) {
    engine::World::Current().StepFrames(n, 1.0 / 30.0);
}

inline void Key(engine::KeyCode key) {
    engine::Input::PressKey(key);
    Frames(1);
    engine::Input::ReleaseKey(key);
    Frames(1);
}

// Types a line and submits it with Return.
inline void TypeLine(const std::string& line) {
    engine::Input::TypeText(line);
    Frames(1);
    Key(engine::KeyCode::Return);
}

class MissionTest : public ::testing::Test {
protected:
    static constexpr const char* kScene = "C1L3";

    engine::World world{engine::WorldOptions{TAVIK_TEST_ASSETS, {}, nullptr, 20261227}};
    IGameManager* gm = nullptr;
    ITavikFPSController* player = nullptr;

    void SetUp() override {
        ASSERT_TRUE(ConfigManager::ReadBuiltInConfigs().ok);
        ASSERT_TRUE(engine::SceneManager::LoadScene(kScene));
        Frames(2);
        gm = IGameManager::Instance();
        ASSERT_NE(gm, nullptr);
        player = gm->MainPlayer();
        ASSERT_NE(player, nullptr);
    }

    engine::GameObject* Hud() const { return GameObjectOf(IGUIManager::Instance()); }

    // A copy of a developer template on the HUD.
    engine::GameObject* OnHud(const std::string& path) {
        engine::GameObject* original = engine::Resources::Load<engine::GameObject>(path);
        EXPECT_NE(original, nullptr) << path;
        if (!original || !Hud()) return nullptr;
        return engine::Instantiate(original, Hud()->transform());
    }

    engine::GameObject* Child(engine::GameObject* root, const char* path) const {
        engine::Transform* t = root ? root->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
};

}  // namespace game::devtoolstest
