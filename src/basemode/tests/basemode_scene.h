#pragma once
// The scene the base-mode tests open their views and popups in: the shipped tables and English
// texts, the run's base-mode adapter installed for the World (as the start-up installs it), and a
// UI root with the toolkit's camera holding the popup manager.
#include <gtest/gtest.h>

#include <string>

#include "basemode/BaseModeAdapter.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/ConfigManager.h"
#include "foundation/PopupManager.h"
#include "ui/Localization.h"
#include "ui/UICamera.h"
#include "ui/UIRoot.h"

namespace game::testing {

// Returns the UI root.
inline engine::GameObject* OpenBaseModeScene(engine::World& world) {
    EXPECT_TRUE(ConfigManager::ReadBuiltInConfigs());
    std::string texts;
    for (const char* file : {"en-GUI.txt", "en-MessageInGame.txt"})
        texts += world.resources()
                     .ReadAssetFile(std::string("Resources/Config/Localization/English/") + file)
                     .value_or("") +
                 "\n";
    ui::Localization::Load("English", texts);
    ui::Localization::SetLanguage("English");
    BaseModeAdapter::Install(world);
    engine::GameObject* root = engine::GameObject::Create("UI Root");
    root->AddComponent<ui::UIRoot>()->manualHeight = 720;
    root->AddComponent<ui::UICamera>();
    engine::GameObject* manager = engine::GameObject::Create(PopupManager::kObjectName);
    manager->transform()->SetParent(root->transform(), false);
    manager->AddComponent<PopupManager>();
    return root;
}

}  // namespace game::testing
