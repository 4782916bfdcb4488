#include "basemode/BaseModeAdapter.h"

#include "net/startup/StartupHooks.h"

namespace game {

using namespace engine;

namespace {

// Installed once for the World the start-up manager runs in.
void InstallForStartup(World& world) {
    BaseModeAdapter::Install(world);
}
[[maybe_unused]] const bool kInstallerAdded = StartupHooks::AddInstaller(&InstallForStartup);

// The World's services only borrow the run's adapter.
template <class I>
std::shared_ptr<I> Borrowed() {
    return std::shared_ptr<I>(static_cast<I*>(&BaseModeAdapter::Get()), [](I*) {});
}

}  // namespace

BaseModeAdapter& BaseModeAdapter::Get() {
    static BaseModeAdapter adapter;
    return adapter;
}

void BaseModeAdapter::Install(World& world) {
    world.GetSystem<MenuServices>().base = Borrowed<IBaseEditor>();
    world.GetSystem<ModesServices>().base = Borrowed<IBaseModeViews>();
}

}  // namespace game
