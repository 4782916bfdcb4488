/*
 * Passes the start-up's hub and welcome hooks on to whatever menu objects exist at the moment of
 * the call. Static initialization adds an installer to StartupHooks; when it runs for a World, a
 * single adapter object is put under both the menu and the welcome hook. The container, back and
 * quit calls look the hub up through Hub(), while the avatar and top-panel calls ask
 * GUIScreenMain::Instance(). In either case a missing screen or panel turns the call into nothing,
 * and the queries answer false.
 */
#include "menu/MenuAdapter.h"

#include "engine/Log.h"
#include "menu/CenterGadgetPanel.h"
#include "menu/GUIScreenMain.h"
#include "menu/MenuHelpers.h"
#include "menu/MenuServices.h"
#include "menu/TopGadgetPanel.h"
#include "net/screens/MainGUIManager.h"

namespace game {

using namespace engine;

namespace {

GUI_CONTAINER_TYPE TypeOf(IMenuHubHooks::Container c) {
    switch (c) {
        case IMenuHubHooks::Container::MAIN:
            return GUI_CONTAINER_TYPE::MAIN;
        case IMenuHubHooks::Container::CAMPAIGN:
            return GUI_CONTAINER_TYPE::CAMPAIGN;
        case IMenuHubHooks::Container::UNLOCK_SYSTEM:
            return GUI_CONTAINER_TYPE::UNLOCK_SYSTEM;
        case IMenuHubHooks::Container::BASE:
            return GUI_CONTAINER_TYPE::BASE;
    }
    // Reached just for a value outside the four cases above, since each of them returns.
    return GUI_CONTAINER_TYPE::BOSS;
}

CenterGadgetPanel* CenterOf(GUIScreenMain* hub) {
    return hub ? hub->centerGadgetPanel() : nullptr;
}

IModePopups& Modes(const char* what) {
    return MenuServices::Modes(what);
}

// Installed once for the World the start-up manager runs in.
void InstallForStartup(World& world) {
    MenuAdapter::Install(world);
}
// The bool exists to make AddInstaller run during static initialization; nothing reads it, hence
// maybe_unused.
[[maybe_unused]] const bool kInstallerAdded = StartupHooks::AddInstaller(&InstallForStartup);

}  // namespace

std::shared_ptr<MenuAdapter> MenuAdapter::Install(World& world) {
    auto adapter = std::make_shared<MenuAdapter>();
    StartupHooks& hooks = world.GetSystem<StartupHooks>();
    // Installing again on the same World replaces both hooks with the new adapter.
    hooks.menu = adapter;
    hooks.welcome = adapter;
    return adapter;
}

GUIScreenMain* MenuAdapter::Hub() {
    // The cast gives null for a null screen as well as for one of another type, so callers need a
    // single null test.
    return dynamic_cast<GUIScreenMain*>(MainGUIManager::getScreen(GAME_SCREEN::GUIScreenMain));
}

bool MenuAdapter::HubShows(Container container) {
    CenterGadgetPanel* center = CenterOf(Hub());
    return center && center->CheckCurrentContainer(TypeOf(container));
}

void MenuAdapter::HubDisplayMain() {
    if (CenterGadgetPanel* center = CenterOf(Hub())) center->DisplayMain();
}

void MenuAdapter::HubTopBack() {
    if (GUIScreenMain* hub = Hub()) hub->OnClick_TopBack();
}

void MenuAdapter::HubQuit() {
    if (GUIScreenMain* hub = Hub()) hub->Quit();
}

bool MenuAdapter::HasHub() {
    return Hub() != nullptr;
}

void MenuAdapter::ShowSocialAvatar(const platform::SocialPicture& picture) {
    GUIScreenMain* hub = GUIScreenMain::Instance();
    // Without a hub or a top panel the picture is dropped here, not kept for a later hub.
    if (hub && hub->topGadgetPanel()) hub->topGadgetPanel()->ChangeAvatarFromFB(picture);
}

void MenuAdapter::RefreshTopPanel() {
    GUIScreenMain* hub = GUIScreenMain::Instance();
    if (hub && hub->topGadgetPanel()) hub->topGadgetPanel()->UpdateData();
}

void MenuAdapter::OpenChapterUnlocked() {
    menu::ShowChapterUnlocked();
}

void MenuAdapter::OpenLevelUp(int levels) {
    Modes("the level-up popup").OpenLevelUp(levels);
}

}  // namespace game
