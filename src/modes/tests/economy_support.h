#pragma once
// Test support of the economy's popups.
//
// EconomyPopups: a World over the shipped assets (templates, tables, English texts) with a popup
// layer and a player's user data set by the test, for what a popup shows and decides on its own.
//
// EconomyRoad: the menu's road (the game server as a child process on 127.0.0.1, a returning
// player logged in through the login scene into the menu) with the real popups, and the server's
// store read (and, to set a player up, written) between requests. Everything a test does to a
// popup goes through touches.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ProfileText.h"
#include "Rules.h"
#include "Store.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/ConfigManager.h"
#include "foundation/PopupManager.h"
#include "menu/PopupStartCampaign.h"
#include "menu/tests/menu_support.h"
#include "missionapi/testing/ShippedTexts.h"
#include "modes/PopupDailyReward.h"
#include "net/HTTP.h"
#include "net/tests/NetTestSupport.h"
#include "platform/Http.h"
#include "ui/Localization.h"
#include "ui/UICamera.h"
#include "ui/UILabel.h"
#include "ui/UIRoot.h"

namespace game::economytest {

using game::testing::LoadEnglish;

inline constexpr double kFrame = 1.0 / 30.0;

inline std::filesystem::path FreshDir() {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() /
               ("tavik_economy_" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}

inline engine::GameObject* Child(const engine::Component* c, const std::string& path) {
    engine::Transform* t = c ? c->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

inline std::string Text(const engine::GameObject* go) {
    const auto* label = go ? go->GetComponent<ui::UILabel>() : nullptr;
    return label ? label->text() : std::string("(no label)");
}

template <class T>
std::string Text(const engine::Ref<T>& label) {
    return label ? label->text() : std::string("(no label)");
}

inline std::string English(std::string_view key) {
    return ui::Localization::Get(key);
}

// A popup layer and a player of the test's making.
class EconomyPopups : public ::testing::Test {
protected:
    static engine::WorldOptions Options() {
        engine::WorldOptions o;
        o.assetRoot = TAVIK_NET_ASSETS;
        return o;
    }
    EconomyPopups() : world(Options()) {
        EXPECT_TRUE(ConfigManager::ReadBuiltInConfigs());
        LoadEnglish(world);
        engine::GameObject* root = engine::GameObject::Create("UI Root");
        root->AddComponent<ui::UIRoot>()->manualHeight = 720;
        engine::GameObject* popups = engine::GameObject::Create(PopupManager::kObjectName);
        popups->transform()->SetParent(root->transform(), false);
        popups->AddComponent<PopupManager>();
    }
    // The player's profile, as the server last sent it.
    GamerInfo& SetPlayer(const std::function<void(GamerInfo&)>& edit = {}) {
        HTTPUserInfo info;
        info.GID = 7;
        info.Gamer = GamerInfo{};
        info.Gamer->GID = 7;
        if (edit) edit(*info.Gamer);
        HTTP::Instance()->SetUserInfo(std::move(info));
        return *HTTP::Instance()->UserInfo().Gamer;
    }
    // The "Other" table as shipped, then changed by `edit`.
    void EditOther(const std::function<void(nlohmann::json&)>& edit) {
        auto other = nlohmann::json::parse(
            world.resources().ReadAssetFile("Resources/Config/Other.json").value_or("{}"));
        edit(other);
        ASSERT_TRUE(ConfigManager::instance().ReadOtherConfig(other.dump()));
    }
    const OtherConfig& Other() const { return *ConfigManager::instance().OtherCfg(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }

    engine::World world;
};

// The currencies a test compares.
struct Wallet {
    int gem = 0, gold = 0, theLuc = 0, bp = 0;
    bool operator==(const Wallet&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Wallet& w) {
    return os << "{gem " << w.gem << ", gold " << w.gold << ", energy " << w.theLuc << ", bp " << w.bp << "}";
}
inline Wallet WalletOf(const GamerInfo& g) {
    return {g.Gem, g.Gold, g.TheLuc, g.BattlePoint};
}

// The menu's road (MenuRoad) with the real popups of the economy and the server's store kept in
// the test's folder.
class EconomyRoad : public testing::MenuRoad {
protected:
    // A returning player (the first two missions cleared) in the menu.
    bool Open(const std::vector<std::string>& serverOptions = {"--start-cleared", "2"}) {
        keepStore = true;
        return MenuRoad::Open(serverOptions, [] { HTTP::Existing()->SetTimeoutOverride(30); });
    }

    // Frames that each wait for the requests in flight first, so a reply sent before is applied.
    void Settle(int n) {
        for (int i = 0; i < n; ++i) {
            platform::HttpClient::WaitIdle(60);
            world_->Step(kFrame);
        }
    }
    void Seconds(double s) { Settle(static_cast<int>(s / kFrame + 0.5)); }

    void TapIn(const engine::Component* popup, const std::string& path) {
        ASSERT_NE(popup, nullptr) << "no popup to tap " << path << " in";
        engine::GameObject* go = Child(popup, path);
        ASSERT_NE(go, nullptr) << path;
        Tap(go);
    }
    // A button of the hub's top bar.
    void TapTopBar(const std::string& name) {
        GUIScreenMain* hub = GUIScreenMain::Instance();
        ASSERT_NE(hub, nullptr);
        engine::Transform* t = hub->transform()->Find("TopGadgetPanel/" + name);
        ASSERT_NE(t, nullptr) << name;
        Tap(t->gameObject());
    }
    // The daily reward opens by itself on the menu of a player who has not taken it today.
    PopupDailyReward* WaitForDailyReward() {
        Pump([] { return PopupDailyReward::instance().get() != nullptr; });
        return PopupDailyReward::instance().get();
    }
    void DismissDailyReward() {
        PopupDailyReward* daily = WaitForDailyReward();
        ASSERT_NE(daily, nullptr) << "the daily reward did not open";
        TapIn(daily, "BtnCancel");
        ASSERT_FALSE(PopupDailyReward::instance());
    }
    // A story mission's start popup, opened by touch from the campaign.
    void OpenStartPopup(int chapter, int mission) {
        TapMode(MainContainer()->btn_campaign.get());
        GUIMissionIcon* icon = Icon(chapter, mission);
        ASSERT_NE(icon, nullptr);
        Tap(icon->gameObject());
        ASSERT_TRUE(PopupStartCampaign::instance());
    }

    // ---- the server's store
    std::optional<gameserver::ServerProfile> Stored() {
        platform::HttpClient::WaitIdle(60);
        std::string error;
        auto store = gameserver::Store::Open(StorePath(), &error);
        if (!store) {
            ADD_FAILURE() << error;
            return std::nullopt;
        }
        auto user = store->LoadUser(Http()->UserInfo().GID);
        return user ? platform::FromJsonText<gameserver::ServerProfile>(user->profile) : std::nullopt;
    }
    Wallet StoredWallet() {
        auto p = Stored();
        return p ? WalletOf(p->Gamer) : Wallet{-1, -1, -1, -1};
    }
    // Sets the player up in the store, then the client asks for its user data again (as it does
    // when an energy point comes due) and applies the reply.
    void EditStored(const std::function<void(gameserver::ServerProfile&)>& edit) {
        platform::HttpClient::WaitIdle(60);
        std::string error;
        auto store = gameserver::Store::Open(StorePath(), &error);
        ASSERT_TRUE(store) << error;
        auto before = store->LoadUser(Http()->UserInfo().GID);
        ASSERT_TRUE(before);
        auto profile = platform::FromJsonText<gameserver::ServerProfile>(before->profile);
        ASSERT_TRUE(profile);
        edit(*profile);
        auto after = *before;
        after.profile = gameserver::ProfileText(*profile);
        ASSERT_TRUE(store->SaveUser(after, *before));
        store.reset();
        Http()->RequestUpdateUserInfo();
        Settle(2);
    }
};

}  // namespace game::economytest
