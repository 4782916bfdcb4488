#pragma once
// The menu's run-long adapter for the hooks that the start-up declares: the hub screen as the
// back-key chain, the social login and the user-data merge reach it, and the welcome popups of the
// menu scene. It holds no scene object: every call finds the hub and its containers afresh, so no
// unloaded scene is ever called. (The skill trees' replies are answered in MenuOperations.cpp, the
// economy's in src/modes.)
//
// The start-up installs it once for its World (the menu library registers its installer when it is
// loaded); tests call Install themselves.
#include <memory>

#include "engine/World.h"
#include "net/startup/StartupHooks.h"

namespace game {

class GUIScreenMain;

class MenuAdapter final : public IMenuHubHooks, public IMenuWelcomeHooks {
public:
    // Into the World's start-up hooks and its server client.
    static std::shared_ptr<MenuAdapter> Install(engine::World& world);

    // IMenuHubHooks
    bool HubShows(Container container) override;
    void HubDisplayMain() override;
    void HubTopBack() override;
    void HubQuit() override;
    bool HasHub() override;
    void ShowSocialAvatar(const platform::SocialPicture& picture) override;
    void RefreshTopPanel() override;

    // IMenuWelcomeHooks: the chapter-unlocked popup (and the campaign container rebuilt when the hub
    // stands), the level-up popup.
    void OpenChapterUnlocked() override;
    void OpenLevelUp(int levels) override;

private:
    // The hub of the scene, asked of the screen manager (which loads it when missing).
    static GUIScreenMain* Hub();
};

}  // namespace game
