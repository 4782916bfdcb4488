#pragma once
// Test support of the in-mission interface: a World over the shipped assets (templates, tables and
// English texts) with a small mission scene: the HUD root from its template, a recording mission
// manager that reports a real frame time of 1/30 s, and a recording player with its camera at eye
// height looking along +z. Everything the tests do to the HUD's controls goes through touches.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "foundation/ConfigManager.h"
#include "hud/GUIManager.h"
#include "missionapi/testing/MissionFakes.h"
#include "missionapi/testing/ShippedTexts.h"
#include "net/HTTP.h"
#include "ui/Localization.h"
#include "ui/UICamera.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace game::hudtest {

using namespace game::testing;

inline constexpr double kFrame = 1.0 / 30.0;

inline std::filesystem::path FreshDataDir() {
    std::random_device rd;
    auto dir =
        std::filesystem::temp_directory_path() / ("tavik_hud_" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}

// A World with the shipped assets, its own device data folder, the tables and the English texts.
class HudWorld {
public:
    explicit HudWorld(std::filesystem::path dataDir = {})
        : dataDir_(dataDir.empty() ? FreshDataDir() : dataDir), ownsDir_(dataDir.empty()) {
        Open();
    }
    ~HudWorld() {
        world_.reset();
        if (ownsDir_) std::filesystem::remove_all(dataDir_);
    }
    engine::World& world() { return *world_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    // A new World on the same device data (the app started again).
    void Restart() {
        world_.reset();
        Open();
    }

private:
    void Open() {
        engine::WorldOptions o;
        o.assetRoot = TAVIK_NET_ASSETS;
        o.dataDir = dataDir_;
        world_ = std::make_unique<engine::World>(o);
        ConfigManager::ReadBuiltInConfigs();
        LoadEnglish(*world_);
    }
    std::filesystem::path dataDir_;
    bool ownsDir_;
    std::unique_ptr<engine::World> world_;
};

// A mission scene with the HUD root, a recording mission manager and a recording player.
class MissionFixture : public ::testing::Test {
protected:
    MissionFixture() = default;

    void SetUp() override { OpenMission(); }
    // The HUD root's template of the mission.
    virtual std::string HudTemplate() const { return "GUI/HUD/GUIManager"; }
    // Runs after the scene is loaded and before its first frame.
    virtual void BeforeFirstFrame() {}

    // Loads the mission scene (the HUD root from its template, as mission scenes hold it) and
    // adds the manager, the player and its camera; then one frame.
    void OpenMission(const std::string& extraObjects = "") {
        std::string scene = R"({"objects": [{"template": ")" + HudTemplate() + R"("})";
        if (!extraObjects.empty()) scene += "," + extraObjects;
        scene += "]}";
        engine::SceneManager::RegisterScene("HudMission", scene);
        ASSERT_TRUE(engine::SceneManager::LoadScene("HudMission"));
        gm = FakeGameManager::Create();
        gm->realDeltaTime = static_cast<float>(kFrame);
        player = FakeTavikFPSController::Create();
        player->transform()->SetPosition({0, 0, 0});
        engine::GameObject* eye = engine::GameObject::Create("PlayerCamera");
        eye->SetTag("MainCamera");
        eye->transform()->SetParent(player->transform(), false);
        eye->transform()->SetLocalPosition({0, 1.6f, 0});
        player->camera = eye->AddComponent<engine::Camera>();
        hud = GUIManager::Instance();
        ASSERT_NE(hud, nullptr) << "the HUD root is found by its object's name";
        BeforeFirstFrame();
        Frames(1);
    }

    engine::World& world() { return hw.world(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            if (beforeFrame) beforeFrame();
            world().Step(kFrame);
        }
    }
    // Runs before each frame (a test against a server waits there for the replies in flight).
    std::function<void()> beforeFrame;
    // Frames until `seconds` of real time have passed.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

    // An object of the HUD by its path below the HUD root.
    engine::GameObject* Hud(const std::string& path) const {
        engine::Transform* t = hud ? hud->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    template <class T>
    T* HudPart(const std::string& path) const {
        engine::GameObject* go = Hud(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    static std::string LabelText(engine::GameObject* go) {
        auto* l = go ? go->GetComponent<ui::UILabel>() : nullptr;
        return l ? l->text() : std::string("<no label>");
    }
    static std::string LabelText(ui::UILabel* l) { return l ? l->text() : std::string("<no label>"); }

    // Taps the middle of an object and waits for the click to arrive.
    void Tap(engine::GameObject* go) {
        ASSERT_NE(go, nullptr);
        EXPECT_TRUE(ui::UICamera::Tap(go)) << "something covers " << go->name();
        Frames(3);
    }
    void Drag(const engine::Vector2& from, const engine::Vector2& to, int steps = 6) {
        ui::UICamera::Drag(from, to, steps);
        Frames(steps + 3);
    }

    // The popup of a class under the popup manager (null when none is open).
    template <class T>
    static T* Open() {
        return engine::FindObjectOfType<T>();
    }

    HudWorld hw;
    FakeGameManager* gm = nullptr;
    FakeTavikFPSController* player = nullptr;
    GUIManager* hud = nullptr;
};

}  // namespace game::hudtest
