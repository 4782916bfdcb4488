#pragma once
// Test support of the base editor: a World over the shipped assets (tables, texts, templates) with
// a UI root and a popup manager, the base-mode adapter installed, the server client talking to a
// local server that records every request (decoded) and answers each operation as the test says,
// and touch helpers (taps and drags through the toolkit's input).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "basemode/editor/BaseSpawnPoint.h"
#include "basemode/editor/GUIContainerBase.h"
#include "basemode/editor/SoldierDragIcon.h"
#include "basemode_scene.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/ConfigManager.h"
#include "foundation/PopupManager.h"
#include "net/HTTP.h"
#include "net/tests/NetTestSupport.h"
#include "platform/JsonRecord.h"
#include "platform/UrlEscape.h"
#include "ui/Localization.h"
#include "ui/UICamera.h"
#include "ui/UIRoot.h"

namespace game::testing {

// One request as the server saw it: the operation's name and the request's JSON.
struct SeenRequest {
    std::string op;
    nlohmann::json body;
};

class EditorFixture : public ::testing::Test, public NetFixture {
protected:
    using Reply = std::function<std::string(const nlohmann::json& request)>;

    EditorFixture()
        : server_([this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); }) {
        root = OpenBaseModeScene(world_);
        http->SetServerURL(server_.Url());
    }

    // The shipped base-mode table with `edit` applied, read in place of the shipped one.
    void UseTable(const std::function<void(nlohmann::json&)>& edit) {
        nlohmann::json t = nlohmann::json::parse(
            world_.resources().ReadAssetFile("Resources/Config/BattleSimulationNetwork.json").value_or("{}"));
        edit(t);
        EXPECT_TRUE(ConfigManager::instance().ReadBattleSimulationConfig(t.dump()));
    }

    // The player: `maps` and `soldiers` as the server would send them, `gold`, base map `baseMap`.
    void SetPlayer(std::vector<BSNMapInfo> maps, std::vector<BSNSoldierInfo> soldiers, int gold = 100000,
                   int baseMap = 0) {
        HTTPUserInfo info;
        info.GID = 7;
        info.AccessToken = "token";
        info.Gamer = GamerInfo{};
        info.Gamer->GID = 7;
        info.Gamer->Gold = gold;
        info.Gamer->BaseMapID = baseMap;
        info.BSNMapInfoList = std::move(maps);
        info.BSNSoldierInfoList = std::move(soldiers);
        http->SetUserInfo(std::move(info));
    }
    // A map record: `slots` are the slot strings of each wave, `unlocked` the number of slots open.
    static BSNMapInfo Map(int id, int layout, int unlocked, std::vector<std::vector<std::string>> slots) {
        BSNMapInfo m;
        m.ID = id;
        m.GID = 7;
        m.Layout = layout;
        for (int s = 0; s < unlocked; ++s) m.SlotUnlockedStatus |= 1 << s;
        m.WaveNuber = static_cast<int>(slots.size());
        for (std::size_t w = 0; w < slots.size(); ++w) {
            BSNMapInfo::BSNWaveInfo wave;
            wave.ID = static_cast<int>(w) + 1;
            wave.MID = id;
            for (std::size_t s = 0; s < slots[w].size(); ++s)
                wave.SetSlotData(static_cast<int>(s) + 1, slots[w][s]);
            m.listWaveInfo.push_back(wave);
        }
        return m;
    }

    // The shipped editor under the UI root, made and displayed as the centre panel does.
    GUIContainerBase* OpenEditor() {
        engine::GameObject* proto = engine::Resources::LoadTemplate("GUI/Containers/GUIContainerBase");
        EXPECT_NE(proto, nullptr);
        if (!proto) return nullptr;
        engine::GameObject* go = engine::Instantiate(proto, root->transform());
        auto* c = go->GetComponent<GUIContainerBase>();
        EXPECT_NE(c, nullptr) << "the template carries no GUIContainerBase";
        if (!c) return nullptr;
        c->Create(nullptr);
        c->Display();
        Settle(12);  // past the slide-in
        return c;
    }

    // Answers operation `op` (its name, as "BSNSaveMap") with `reply` from now on.
    void OnRequest(const std::string& op, Reply reply) {
        std::lock_guard lock(mutex_);
        replies_[op] = std::move(reply);
    }
    std::vector<SeenRequest> Requests(const std::string& op = "") {
        std::lock_guard lock(mutex_);
        std::vector<SeenRequest> out;
        for (const auto& r : seen_)
            if (op.empty() || r.op == op) out.push_back(r);
        return out;
    }
    // The user data of a reply: the player as the client holds it now, with `edit` applied.
    nlohmann::json UserWith(const std::function<void(HTTPUserInfo&)>& edit = {}) {
        HTTPUserInfo u = http->UserInfo();
        if (edit) edit(u);
        return nlohmann::json::parse(platform::ToJsonText(u));
    }

    // ---- touches
    static engine::Vector2 At(engine::GameObject* go) { return ui::UICamera::ScreenPointOf(go); }
    void Tap(engine::GameObject* go) {
        EXPECT_TRUE(ui::UICamera::Tap(go)) << go->name();
        Settle(4);
    }
    void Drag(engine::GameObject* from, engine::GameObject* to) {
        ui::UICamera::Drag(At(from), At(to), 6);
        Settle(12);
    }
    // The slot `s` of the shown wave.
    BaseSpawnPoint* Slot(GUIContainerBase* c, int s) {
        return s < static_cast<int>(c->SpawnPoints.size()) ? c->SpawnPoints[static_cast<std::size_t>(s)].get()
                                                           : nullptr;
    }
    static engine::GameObject* Icon(GUIContainerBase* c, int typeIdx) {
        SoldierDragIcon* icon = c->InventoryIcon(typeIdx);
        return icon ? icon->gameObject() : nullptr;
    }
    // The slot strings of wave `w` of the user's record of `layout`, slots 1 to 10.
    std::vector<std::string> SlotsOf(int layout, int w) {
        std::vector<std::string> out;
        const BSNMapInfo* m = http->UserInfo().GetUserMapInfoByLayout(layout);
        if (!m || w >= static_cast<int>(m->listWaveInfo.size())) return out;
        for (int s = 1; s <= 10; ++s) out.push_back(m->listWaveInfo[static_cast<std::size_t>(w)].GetSlot(s));
        return out;
    }

    engine::GameObject* root = nullptr;

private:
    void Answer(const httplib::Request& req, httplib::Response& res) {
        std::string data = req.body.rfind("data=", 0) == 0 ? req.body.substr(5) : req.body;
        data = platform::UrlUnescape(platform::UrlUnescape(data));
        const std::string text = http->GetAes().Decrypt(data).value_or("{}");
        const std::string op = req.path.substr(req.path.rfind('/') + 1);
        nlohmann::json body = nlohmann::json::parse(text, nullptr, false);
        Reply reply;
        {
            std::lock_guard lock(mutex_);
            seen_.push_back({op, body});
            if (auto it = replies_.find(op); it != replies_.end()) reply = it->second;
        }
        res.set_content(reply ? reply(body) : std::string(R"({"Status":1})"), "text/plain");
    }

    std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<SeenRequest> seen_;
    LocalServer server_;
};

}  // namespace game::testing
