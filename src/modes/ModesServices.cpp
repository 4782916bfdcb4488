/*
 * Gives static access to the current World's gun-picking views; without a base service,
 * GunPickingOpen answers false and DisplayGunViewGroup does nothing.
 */
#include "modes/ModesServices.h"

namespace game {

using namespace engine;

ModesServices& ModesServices::Current() {
    return World::Current().GetSystem<ModesServices>();
}

bool ModesServices::GunPickingOpen() {
    IBaseModeViews* base = Current().base.get();
    return base && base->GunPickingOpen();
}

void ModesServices::DisplayGunViewGroup(bool on) {
    if (IBaseModeViews* base = Current().base.get()) base->DisplayGunViewGroup(on);
}

}  // namespace game
