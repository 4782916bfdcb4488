/*
 * Lets the menus drive the in-mission tutorial popup through ITutorialOverlay. The adapter keeps
 * no popup: queries and step changes ask ITutorialPopup::instance() each time, and without one
 * they answer false, an empty name, -1 or 0, or do nothing. Creating and releasing go through
 * IMissionPopups instead. A static registration hands the installer to StartupHooks, which puts
 * the adapter into the World's MenuServices.
 */
#include "menu/MissionTutorialOverlay.h"

#include "missionapi/Directory.h"
#include "missionapi/IHud.h"
#include "net/startup/StartupHooks.h"

namespace game {

using namespace engine;

namespace {

// Installed once for the World the start-up manager runs in.
void InstallForStartup(World& world) {
    MissionTutorialOverlay::Install(world);
}
[[maybe_unused]] const bool kInstallerAdded = StartupHooks::AddInstaller(&InstallForStartup);

}  // namespace

std::shared_ptr<ITutorialOverlay> MissionTutorialOverlay::Install(World& world) {
    MenuServices& services = world.GetSystem<MenuServices>();
    // An overlay that is already set is kept and returned, so a repeated install changes nothing
    // and one put there beforehand stays in use.
    if (!services.tutorial) services.tutorial = std::make_shared<MissionTutorialOverlay>();
    return services.tutorial;
}

bool MissionTutorialOverlay::Exists() const {
    return ITutorialPopup::instance() != nullptr;
}

bool MissionTutorialOverlay::IsShowing() const {
    ITutorialPopup* t = ITutorialPopup::instance();
    return t && t->isShowing();
}

std::string MissionTutorialOverlay::CurrentTut() const {
    ITutorialPopup* t = ITutorialPopup::instance();
    return t ? t->CurrentTut() : std::string();
}

int MissionTutorialOverlay::CurrentIndex() const {
    ITutorialPopup* t = ITutorialPopup::instance();
    // -1 and not 0, because 0 is the first step, the one Tutorial::Start shows.
    return t ? t->GetTutorialCurrentIndex() : -1;
}

float MissionTutorialOverlay::TimeShowCurrentTut() const {
    ITutorialPopup* t = ITutorialPopup::instance();
    return t ? t->GetTimeShowCurrentTut() : 0;
}

void MissionTutorialOverlay::ShowNextTutorial() {
    if (ITutorialPopup* t = ITutorialPopup::instance()) t->ShowNextTutorial();
}

void MissionTutorialOverlay::ShowTutorialAtIndex(int index) {
    if (ITutorialPopup* t = ITutorialPopup::instance()) t->ShowTutorialAtIndex(index);
}

void MissionTutorialOverlay::Hide() {
    if (ITutorialPopup* t = ITutorialPopup::instance()) t->Hide();
}

void MissionTutorialOverlay::Release() {
    if (IMissionPopups* popups = IMissionPopups::Get()) popups->TutorialPopup_Release();
}

bool MissionTutorialOverlay::Create(const std::string& name) {
    IMissionPopups* popups = IMissionPopups::Get();
    if (!popups) {
        LogMissingOnce("TutorialPopup (menu tutorials)", "no in-mission popups: the menus show no tutorial");
        return false;
    }
    popups->TutorialPopup_Create(name);
    // Success is judged by whether a popup exists after the call, so one that was there before
    // counts too. Tutorial::Start shows step 0 only when this is true.
    return ITutorialPopup::instance() != nullptr;
}

}  // namespace game
