#pragma once
// Test support of the mission core: small mission scenes defined in code (a "GameManager" object
// with its designer fields, a player, and whatever a test adds), a World over the project's
// assets with the server client and the mission's hooks installed, a scene loader that really
// loads the scenes a test defined, and the HUD's and side modes' popups as recording fakes put
// into every scene that loads (the reward popup's confirmation sends the win, as the HUD's does).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "mission/GameManager.h"
#include "mission/MissionHooks.h"
#include "missionapi/testing/MissionFakes.h"
#include "net/tests/NetTestSupport.h"
#include "mission/MissionOperations.h"

namespace game::testing {

using json = nlohmann::json;

// A mission scene: the manager with `managerFields`, the player "Player" (tagged "MainCharacter",
// a kinematic body with a 1 m box at `playerAt`), then `extra` objects.
inline std::string MissionScene(const json& managerFields = json::object(), const json& extra = json::array(),
                                const json& playerAt = json::array({0, 0, -20})) {
    json objects = json::array();
    const json fields = managerFields.is_object() ? managerFields : json::object();
    objects.push_back({{"name", "GameManager"},
                       {"components", json::array({{{"type", "GameManager"}, {"fields", fields}}})}});
    objects.push_back(
        {{"name", "Player"},
         {"tag", "MainCharacter"},
         {"position", playerAt},
         {"components",
          json::array({{{"type", "FakeTavikFPSController"}},
                       {{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}, {"useGravity", false}}}},
                       {{"type", "BoxCollider"}}})}});
    for (const auto& o : extra) objects.push_back(o);
    return json{{"objects", objects}}.dump();
}

// The mission-complete popup whose confirmation sends the win with the popup's total, as the HUD's
// does (the boss and base-attack forms are recorded only).
class ConfirmingMissionPopups : public FakeMissionPopups {
public:
    std::function<void()> hoanThanhOk;
    int hoanThanhBpTong = -1;

    static ConfirmingMissionPopups* Install() {
        auto* p = engine::GameObject::Create("FakeMissionPopups")->AddComponent<ConfirmingMissionPopups>();
        InstallService<IMissionPopups>(p);
        return p;
    }
    bool PressHoanThanhOk() {
        if (!hoanThanhOk) return false;
        auto ok = hoanThanhOk;
        ok();
        return true;
    }
    void PopupHoanThanh_Create(MISSION_TYPE type, int bpTrongTran, int bpThuong, int bpTong,
                               int exp) override {
        FakeMissionPopups::PopupHoanThanh_Create(type, bpTrongTran, bpThuong, bpTong, exp);
        Confirm(bpTong);
    }
    void PopupHoanThanh_Create(MISSION_TYPE type, int bpTrongTran, int bpThuong, int bpTong, int exp,
                               int enemyCount, int reward, int gem) override {
        FakeMissionPopups::PopupHoanThanh_Create(type, bpTrongTran, bpThuong, bpTong, exp, enemyCount, reward,
                                                 gem);
        Confirm(bpTong);
    }
    using FakeMissionPopups::PopupHoanThanh_Create;

private:
    void Confirm(int bpTong) {
        hoanThanhBpTong = bpTong;
        hoanThanhOk = [bpTong] {
            missionops::WinMission(bpTong, false);
        };
    }
};

// Loads the scenes a test defined (and records every load, as the loading screen would be asked).
class LoadingScenes : public ISceneLoader {
public:
    void LoadScene(const std::string& name) override {
        loaded.push_back(name);
        if (defined.count(name)) engine::SceneManager::LoadScene(name);
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& s : loaded) n += s == name;
        return n;
    }
    std::vector<std::string> loaded;
    std::set<std::string> defined;
};

// The World, the server client over recording popups, the mission's hooks, and the scene fakes.
class MissionFixture : public NetFixture {
public:
    MissionFixture() {
        // Requests go nowhere unless a test points the client at a server.
        http->SetServerURL("http://127.0.0.1:" + std::to_string(closedPort_.port) +
                           "/Server/WebService/User.asmx");
        scenesLoader = std::make_shared<LoadingScenes>();
        http->SetSceneLoader(scenesLoader);
        InstallMissionHooks();
        loadedCallback_ = engine::SceneManager::AddSceneLoaded(
            [this](engine::Scene&, engine::LoadSceneMode) { AddSceneFakes(); });
    }
    ~MissionFixture() { engine::SceneManager::RemoveSceneLoaded(loadedCallback_); }

    // Defines a scene that the loaders load for real.
    void Define(const std::string& name, const std::string& jsonText) {
        engine::SceneManager::RegisterScene(name, jsonText);
        scenesLoader->defined.insert(name);
    }
    // Defines and loads a scene now, then steps one frame (its set-up).
    void Load(const std::string& name, const std::string& jsonText) {
        Define(name, jsonText);
        ASSERT_TRUE(engine::SceneManager::LoadScene(name));
        Frame();
    }
    // A start reply as the server client keeps it.
    void Reply(MISSION_TYPE type, int chapter = 0, int mission = 0, const std::string& scene = "Mission") {
        HTTPStartMissionResponse r;
        r.Type = type;
        r.ChapterIdx = chapter;
        r.MissionIdx = mission;
        r.SceneName = scene;
        r.GameKey = "game-key";
        http->PreviousStartMissionResponse = r;
    }

    void Frame(double seconds = 1.0 / 30) { world_.Step(seconds); }
    // Steps frames of `frame` real seconds until `seconds` of real time passed.
    void RunReal(double seconds, double frame = 1.0 / 30) {
        for (double t = 0; t < seconds - 1e-9; t += frame) world_.Step(frame);
    }

    GameManager* gm() const { return GameManager::Instance(); }
    // The server client's popups (messages, network waits); `popups` below are the mission's.
    RecordingPopups& netPopups() const { return *NetFixture::popups; }
    FakeTavikFPSController* player() const {
        engine::GameObject* go = engine::GameObject::FindWithTag(names::kTagMainCharacter);
        return go ? go->GetComponent<FakeTavikFPSController>() : nullptr;
    }

    std::shared_ptr<LoadingScenes> scenesLoader;
    // The scene's fakes (made again in each scene that loads).
    ConfirmingMissionPopups* popups = nullptr;
    FakeSideModePopups* sidePopups = nullptr;
    FakeGUIManager* hud = nullptr;
    FakeKillMessageManager* feed = nullptr;
    FakeScoreCounter* counter = nullptr;
    // Set false before a load to leave the popups out of the scene.
    bool withPopups = true;

private:
    void AddSceneFakes() {
        popups = nullptr;
        sidePopups = nullptr;
        if (withPopups) {
            popups = ConfirmingMissionPopups::Install();
            sidePopups = FakeSideModePopups::Install();
        }
        hud = FakeGUIManager::Create();
        feed = hud->gameObject()->AddComponent<FakeKillMessageManager>();
        counter = hud->gameObject()->AddComponent<FakeScoreCounter>();
        hud->killMessage = feed;
        hud->bpUpdater = counter;
    }
    int loadedCallback_ = 0;
    ClosedPort closedPort_;
};

class MissionTest : public ::testing::Test, public MissionFixture {};

}  // namespace game::testing
