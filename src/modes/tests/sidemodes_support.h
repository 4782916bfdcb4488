#pragma once
// Test support of the side modes' popups.
//
// PopupWorld: a World over the shipped assets and tables with a menu-like scene (a popup manager),
// the English texts, a manual clock at a chosen date and a profile set by the test; the popups are
// made from their shipped templates and their handlers are called as their buttons would.
//
// SideModesRoad: the menu's road against the game server (src/menu/tests/menu_support.h) with the
// real modes adapter installed, small stand-ins for the side modes' mission scenes, and helpers
// that tap a popup's buttons by their template names.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/ConfigManager.h"
#include "foundation/PopupManager.h"
#include "menu/TopGadgetPanel.h"
#include "menu/tests/menu_support.h"
#include "modes/ModesAdapter.h"
#include "modes/PopupDailyReward.h"
#include "net/HTTP.h"
#include "ui/Localization.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace game::testing {

// 2026-12-27 12:00:00 UTC, a Sunday.
inline std::chrono::system_clock::time_point TestNoon() {
    return std::chrono::system_clock::time_point(std::chrono::seconds(1798372800));
}

inline std::string LabelText(const engine::Ref<ui::UILabel>& l) {
    return l ? l->text() : std::string("(no label)");
}
inline std::string SpriteName(const engine::Ref<ui::UISprite>& s) {
    return s ? s->spriteName() : std::string("(no sprite)");
}

class PopupWorld : public ::testing::Test {
protected:
    void SetUp() override { Open(); }
    void TearDown() override { world_.reset(); }

    // A fresh World; `editOther` changes the "Other" table before it is read.
    void Open(const std::function<void(nlohmann::json&)>& editOther = {},
              std::chrono::system_clock::time_point wall = TestNoon()) {
        world_.reset();
        engine::WorldOptions o;
        o.assetRoot = TAVIK_TEST_ASSETS;
        clock_ = std::make_shared<engine::ManualClock>(wall);
        o.clock = clock_;
        world_ = std::make_unique<engine::World>(o);
        ReadTables(editOther);
        const auto texts =
            world_->resources().ReadAssetFile("Resources/Config/Localization/English/en-GUI.txt");
        ASSERT_TRUE(texts);
        ui::Localization::Load("English", *texts);
        ui::Localization::SetLanguage("English");
        engine::SceneManager::RegisterScene("Menu", FixtureMissionScene());
        engine::SceneManager::RegisterScene("PvpArena", FixtureMissionScene());
        ASSERT_TRUE(engine::SceneManager::LoadScene("Menu"));
        Frames(1);
        HTTPUserInfo user;
        user.Gamer = GamerInfo{};
        user.Gamer->DisplayName = "Tester";
        user.Gamer->TheLuc = 60;
        user.Gamer->RegisterTime = platform::DateTime::Now().AddDays(-30);
        ChapterInfo c0;
        c0.ChapterIdx = 0;
        c0.Status = ChapterStatusEnum::CLEAR;
        user.ChapterInfoList = std::vector<ChapterInfo>{c0};
        HTTP::Instance()->SetUserInfo(std::move(user));
    }

    void ReadTables(const std::function<void(nlohmann::json&)>& editOther) {
        auto text = [&](const char* name) {
            return world_->resources()
                .ReadAssetFile(std::string("Resources/Config/") + name + ".json")
                .value_or("");
        };
        nlohmann::json other = nlohmann::json::parse(text("Other"));
        if (editOther) editOther(other);
        const auto result = ConfigManager::instance().ReadAllConfig(
            other.dump(), text("Gun"), text("Chapter"), text("UnlockSystem"), text("FarmMission"),
            text("WeeklyEvent"), text("Achievement"), text("PVPRewardInfor"), text("WiningChallenge"),
            text("BattleSimulationNetwork"));
        ASSERT_TRUE(ConfigManager::instance().IsReaded) << "the shipped tables did not read";
        (void)result;
    }

    GamerInfo& Gamer() { return *HTTP::Instance()->UserInfo().Gamer; }
    HTTP& Http() { return *HTTP::Instance(); }
    void Frames(int n, float dt = 1.0f / 30) {
        for (int i = 0; i < n; ++i) world_->Step(dt);
    }
    // Steps frames of 1/30 s for `seconds` of game time.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 30 + 0.5)); }
    static std::string ActiveScene() {
        engine::Scene* s = engine::SceneManager::GetActiveScene();
        return s ? s->name() : std::string();
    }

    std::shared_ptr<engine::ManualClock> clock_;
    std::unique_ptr<engine::World> world_;
};

// The stand-ins of the mission scenes the server names for the side modes.
inline void RegisterSideModeScenes() {
    const auto& cfg = ConfigManager::instance();
    std::vector<std::string> names{"Boss1"};
    if (const auto& other = cfg.OtherCfg()) names.push_back(other->EndlessSceneName);
    if (const auto& t = cfg.FarmMissionCfgList())
        for (const auto& r : *t) names.push_back(r.SceneName);
    if (const auto& t = cfg.ChallengeMissionCfgList())
        for (const auto& r : *t) names.push_back(r.SceneName);
    if (const auto& t = cfg.WeeklyEventCfgList())
        for (const auto& r : *t)
            for (const auto& s : r.ListSceneName) names.push_back(s);
    for (const auto& n : names) engine::SceneManager::RegisterScene(n, FixtureMissionScene());
}

class SideModesRoad : public MenuRoad {
protected:
    void TearDown() override {
        MenuRoad::TearDown();
        if (!clockFile_.empty()) std::filesystem::remove(clockFile_);
    }
    // The menu road with the side modes' adapter; `serverOptions` as MenuRoad::Open.
    bool OpenModes(std::vector<std::string> serverOptions) {
        return Open(serverOptions, [] {
            ModesAdapter::Install(engine::World::Current());
            RegisterSideModeScenes();
        });
    }
    // A clock offset file for the server (--clock-offset-file); MoveServerClock writes it.
    std::vector<std::string> ServerClock(const std::string& start) {
        clockFile_ = FreshMenuDataDir() / "clock_offset";
        return {"--clock", start, "--clock-offset-file", clockFile_.string()};
    }
    void MoveServerClock(double seconds) { std::ofstream(clockFile_) << seconds; }

    // The child of a popup by its template path, tapped as a player taps it.
    void TapIn(engine::Component* popup, const std::string& path) {
        ASSERT_NE(popup, nullptr) << "no popup to tap " << path << " in";
        engine::Transform* t = popup->transform()->Find(path);
        ASSERT_NE(t, nullptr) << popup->gameObject()->name() << " has no " << path;
        Tap(t->gameObject());
    }
    // Waits for the mission scene `name` to be up (behind the loading screen).
    bool WaitForScene(const std::string& name, double seconds = 15) {
        return Pump([&] { return Active() == name && !Loading(); }, seconds);
    }
    // A mode button of the hub's main container; back to it first (by the top bar's back button)
    // when the hub came back on another container, as it does after a story mission.
    void TapModeButton(engine::Ref<GUIEventButton> GUIContainerMain::*button) {
        // What the hub opens by itself on arrival (the daily reward, a level-up) is closed by the
        // back key, as a player may close it. The daily reward comes with the hub's own check, 2 s
        // of game time after the hub starts: it is waited for first (a reward taken today: none).
        for (int i = 0;
             i < 75 && !PopupDailyReward::instance() && !Http()->UserInfo().Gamer->IsGetDailyRewards(); ++i)
            Frames(1);
        for (int i = 0; i < 5 && OpenPopups() > 0; ++i) PressBack();
        if (!Center()->CheckCurrentContainer(GUI_CONTAINER_TYPE::MAIN)) {
            TopGadgetPanel* top = Hub()->topGadgetPanel();
            ASSERT_TRUE(top && top->btn_top_back);
            Tap(top->btn_top_back.get());
            ASSERT_TRUE(WaitForMenu());
        }
        TapMode((MainContainer()->*button).get());
    }

    static std::size_t OpenPopups() {
        PopupManager* m = PopupManager::instance();
        std::size_t n = 0;
        if (m)
            for (const auto& p : m->_listCurrentPopup) n += p && p->gameObject()->activeInHierarchy();
        return n;
    }

    std::filesystem::path clockFile_;
};

}  // namespace game::testing
