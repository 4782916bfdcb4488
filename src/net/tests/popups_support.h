#pragma once
// A World for the popups: the server client over recording hooks (NetFixture), a UI root with the
// scene's popup manager, the shipped English texts and the shipped "Other" table with
// a few values replaced.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "foundation/ConfigManager.h"
#include "foundation/PopupManager.h"
#include "net/tests/NetTestSupport.h"
#include "ui/Localization.h"
#include "ui/UIButton.h"
#include "ui/UIRoot.h"

namespace game::testing {

inline std::string ReadAsset(const std::string& relative) {
    std::ifstream in(std::string(TAVIK_NET_ASSETS) + "/Resources/" + relative, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PopupsTest : public ::testing::Test, public NetFixture {
protected:
    void SetUp() override {
        rootGO = engine::GameObject::Create("UI Root");
        rootGO->AddComponent<ui::UIRoot>()->manualHeight = 720;
        engine::GameObject* m = engine::GameObject::Create(PopupManager::kObjectName);
        m->transform()->SetParent(rootGO->transform(), false);
        manager = m->AddComponent<PopupManager>();
        // The four texts of the language, joined as the game joins them.
        std::string texts;
        for (const char* part : {"GUI", "MessageInGame", "Weapon", "Other"})
            texts += ReadAsset(std::string("Config/Localization/English/en-") + part + ".txt") + "\n";
        ASSERT_NE(texts.find("PopupTermsOfService_Title="), std::string::npos);
        ui::Localization::Load("English", texts);
        ui::Localization::SetLanguage("English");
        ReadOther({});
    }

    // The shipped "Other" table with the top-level members of `changes` replaced.
    void ReadOther(const nlohmann::json& changes) {
        nlohmann::json other = nlohmann::json::parse(ReadAsset("Config/Other.json"));
        for (auto it = changes.begin(); it != changes.end(); ++it) other[it.key()] = it.value();
        ASSERT_TRUE(ConfigManager::instance().ReadOtherConfig(other.dump()));
    }

    // Runs a button's designer-wired click list, as a tap would.
    static void Click(engine::Component* popup, const std::string& path) {
        engine::Transform* t = popup->transform()->Find(path);
        ASSERT_NE(t, nullptr) << path;
        auto* button = t->gameObject()->GetComponent<ui::UIButton>();
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->onClick.HasValidEntry()) << path;
        button->onClick.Execute();
    }

    // Warnings logged while `open` ran (a template field that names nothing, an unknown class).
    template <class F>
    static std::vector<std::string> WarningsOf(F&& open) {
        engine::LogCapture cap;
        open();
        std::vector<std::string> out;
        for (const auto& line : cap.Lines())
            if (line.level >= engine::LogLevel::Warn) out.push_back(line.text);
        return out;
    }

    engine::GameObject* rootGO = nullptr;
    PopupManager* manager = nullptr;
};

}  // namespace game::testing
