#pragma once
// The run-long adapter of the base-attack mode: the menus reach the base editor and the base-mode
// popups through it (IBaseEditor, src/menu/MenuServices.h), and the economy's exchange popups reach
// the gun picker's view (IBaseModeViews, src/modes/ModesServices.h): both are below this library
// and cannot name its classes. It holds no scene object: every call finds the popup's class-level
// instance or the editor afresh. The base mode's server operations are asked and answered in
// BaseAttackOperations.h, not here.
//
// Its operations are written beside what they open: BaseModeAdapterBattle.cpp (the mode selection,
// the chest, the gun picker) and BaseModeAdapterEditor.cpp (the editor container).
//
// The start-up installs it once for its World (this library adds its installer when it is loaded);
// tests call Install themselves.
#include "engine/World.h"
#include "menu/MenuServices.h"
#include "modes/ModesServices.h"

namespace game {

class BaseModeAdapter final : public IBaseEditor, public IBaseModeViews {
public:
    // The one adapter of the run.
    static BaseModeAdapter& Get();
    // Into the World's menu services and modes services.
    static void Install(engine::World& world);

    // ---- battle (BaseModeAdapterBattle.cpp)
    void OpenModeSelection() override;
    void OpenTreasureChest() override;
    void OpenGunPicking() override;
    bool GunPickingOpen() const override;
    void DisplayGunViewGroup(bool on) override;

    // ---- editor (BaseModeAdapterEditor.cpp)
    void Create(CenterGadgetPanel& panel, engine::GameObject& container) override;
    void Display() override;
    int SaveMap() override;
};

}  // namespace game
