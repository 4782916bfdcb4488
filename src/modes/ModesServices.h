#pragma once
// What the side modes and the economy ask of the base-attack mode, which sits above this library:
// the base mode fills it for its World (one narrow interface, like the menus' MenuServices). A part
// that is not set answers as a game without the base mode would.
#include <memory>

#include "engine/World.h"

namespace game {

// The base-attack gun picker ("PopupBSNGunPicking"), whose 3D gun view the exchange popups cover.
class IBaseModeViews {
public:
    virtual ~IBaseModeViews() = default;
    virtual bool GunPickingOpen() const = 0;
    // Shows or hides the open gun picker's gun view.
    virtual void DisplayGunViewGroup(bool on) = 0;
};

class ModesServices : public engine::EngineSystem {
public:
    explicit ModesServices(engine::World&) {}
    static ModesServices& Current();

    std::shared_ptr<IBaseModeViews> base;

    // The gun picker is open (false without the base mode).
    static bool GunPickingOpen();
    // Shows or hides the open gun picker's view; nothing without it.
    static void DisplayGunViewGroup(bool on);
};

}  // namespace game
