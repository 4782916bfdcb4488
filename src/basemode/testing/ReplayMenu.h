#pragma once
// What the replay viewer needs around it in a test or a benchmark: a player owning base map 5
// (layout 1), and a "Menu" scene of the shipped menu's shape (the screens and the popup layer
// under the UI root, the globe and its camera), which the viewer hides and brings back.

#include <vector>
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "foundation/PopupManager.h"
#include "net/HTTP.h"
#include "ui/UICamera.h"
#include "ui/UIRoot.h"

namespace game::testing {

inline void SetPlayerOwningBase() {
    HTTPUserInfo user;
    user.GID = 9;
    user.Gamer.emplace();
    user.Gamer->BaseMapID = 5;
    BSNMapInfo own;
    own.ID = 5;
    own.GID = 9;
    own.Layout = 1;
    user.BSNMapInfoList = std::vector<BSNMapInfo>{own};
    HTTP::Instance()->SetUserInfo(user);
}

inline void RegisterMenuShape() {
    engine::SceneManager::RegisterScene("Menu", [](engine::Scene&) {
        engine::GameObject* root = engine::GameObject::Create("UI Root");
        root->AddComponent<ui::UIRoot>()->manualHeight = 720;
        root->AddComponent<ui::UICamera>();
        engine::GameObject::Create("Screens")->transform()->SetParent(root->transform(), false);
        engine::GameObject* manager = engine::GameObject::Create(PopupManager::kObjectName);
        manager->transform()->SetParent(root->transform(), false);
        manager->AddComponent<PopupManager>();
        engine::GameObject::Create("WorldMap3D");
        engine::GameObject::Create("WorldCamera")->AddComponent<engine::Camera>();
    });
}

}  // namespace game::testing
