#include "modes/ModesAdapter.h"

#include "missionapi/Directory.h"
#include "net/startup/StartupHooks.h"

namespace game {

using namespace engine;

namespace {

// Installed once for the World the start-up manager runs in.
void InstallForStartup(World& world) {
    ModesAdapter::Install(world);
}
[[maybe_unused]] const bool kInstallerAdded = StartupHooks::AddInstaller(&InstallForStartup);

// The mission finds the side modes' popups for the whole run, as it finds the HUD's.
[[maybe_unused]] const bool kServiceSet = [] {
    SetDefaultService<ISideModePopups>(&ModesAdapter::Get());
    return true;
}();

}  // namespace

ModesAdapter& ModesAdapter::Get() {
    static ModesAdapter adapter;
    return adapter;
}

void ModesAdapter::Install(World& world) {
    // The adapter lives for the run; the World's services only borrow it.
    world.GetSystem<MenuServices>().modes = std::shared_ptr<IModePopups>(&Get(), [](IModePopups*) {});
}

}  // namespace game
