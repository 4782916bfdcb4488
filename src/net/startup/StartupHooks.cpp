/*
 * Keeps one process-wide list of installer functions, which AddInstaller fills and RunInstallers
 * calls in the order they were added.
 */
#include "net/startup/StartupHooks.h"

#include <algorithm>

namespace game {

namespace {

std::vector<StartupHooks::Installer>& Installers() {
    // Built on first use, so static initialisers in other source files can add to it whatever
    // order they run in.
    static std::vector<StartupHooks::Installer> installers;
    return installers;
}

}  // namespace

StartupHooks& StartupHooks::Current() {
    return engine::World::Current().GetSystem<StartupHooks>();
}

bool StartupHooks::AddInstaller(Installer installer) {
    auto& list = Installers();
    // Null and repeated installers are dropped.
    if (installer && std::find(list.begin(), list.end(), installer) == list.end()) list.push_back(installer);
    // True even for a dropped installer, which lets a static variable's initialiser make the call.
    return true;
}

void StartupHooks::RunInstallers(engine::World& world) {
    for (Installer installer : Installers()) installer(world);
}

}  // namespace game
