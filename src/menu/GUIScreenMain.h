#pragma once
// The hub screen of the menu scene ("GUI/Screens/GUIScreenMain", screen 5): the top panel with the
// profile, currencies and back button, the centre panel that makes and switches the containers,
// and the 3D globe whose places carry the main container's mode buttons. On its first frame it
// resets the clocks, builds the panels and starts the daily-reward, challenge and test-map checks.
#include "engine/Component.h"
#include "engine/Object.h"
#include "net/screens/ScreenBase.h"

namespace game {

class TopGadgetPanel;
class CenterGadgetPanel;
class GUIWorldMapManager;

class GUIScreenMain : public ScreenBase {
public:
    // The hub of the current menu scene; null outside it (or once its object is gone).
    static GUIScreenMain* Instance();

    engine::Ref<TopGadgetPanel> _topGadgetPanel;
    engine::Ref<CenterGadgetPanel> _centerGadgetPanel;
    engine::Ref<GUIWorldMapManager> _worldMapManager;

    TopGadgetPanel* topGadgetPanel() const;
    void SetTopGadgetPanel(TopGadgetPanel* p);
    CenterGadgetPanel* centerGadgetPanel() const;
    void SetCenterGadgetPanel(CenterGadgetPanel* p);
    GUIWorldMapManager* WorldMapManager() const;

    void Init();
    // Timed checks, started by name on the first frame.
    void CheckDailyReward();
    void CheckWaitForChallenge();
    void CheckForTestMap();
    // The back button of the containers (top panel, back key of the campaign).
    void OnClick_TopBack();
    void EventWhenRotateFinish();
    // The main container's staggered show as a routine of this screen.
    void ShowAllBtnEventWithAnimation();
    void Quit();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool leaving_ = false;  // opened without the login scene: on the way there
};

}  // namespace game
