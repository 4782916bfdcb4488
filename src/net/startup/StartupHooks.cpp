#include "net/startup/StartupHooks.h"

#include <vector>

namespace game {

namespace {
std::vector<HookInstaller>& Installers() {
    static std::vector<HookInstaller> installers;
    return installers;
}
}  // namespace

StartupHooks& StartupHooks::Current() { return engine::World::Current().GetSystem<StartupHooks>(); }

void RegisterHookInstaller(HookInstaller installer) {
    if (!installer) return;
    for (HookInstaller i : Installers())
        if (i == installer) return;
    Installers().push_back(installer);
}

void RunHookInstallers() {
    for (HookInstaller i : Installers()) i();
}

}  // namespace game
