#pragma once
// The menus' tutorial overlay over the in-mission interface's one (TutorialPopup): one run-long
// adapter that reaches the live overlay through missionapi at each call (ITutorialPopup::instance,
// IMissionPopups), so it never holds a popup of an unloaded scene. The start-up installs it once
// for its World (the menu library adds its installer when it is loaded) unless an overlay is
// already set there; tests call Install themselves.
#include <memory>
#include <string>

#include "engine/World.h"
#include "menu/MenuServices.h"

namespace game {

class MissionTutorialOverlay final : public ITutorialOverlay {
public:
    // Into the World's menu services, unless an overlay is set there already.
    static std::shared_ptr<ITutorialOverlay> Install(engine::World& world);

    bool Exists() const override;
    bool IsShowing() const override;
    std::string CurrentTut() const override;
    int CurrentIndex() const override;
    float TimeShowCurrentTut() const override;
    void ShowNextTutorial() override;
    void ShowTutorialAtIndex(int index) override;
    void Hide() override;
    void Release() override;
    // False (logged once) while no library provides the in-mission popups, or the template is missing.
    bool Create(const std::string& name) override;
};

}  // namespace game
