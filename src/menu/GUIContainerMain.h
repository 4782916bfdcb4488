#pragma once
// The hub's main container: the globe fills the screen and ten mode buttons float over its places.
// It names the buttons, applies their lock rules and the weekly countdown, and brings them in one
// after another each time the container is shown.
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/OtherConfig.h"

namespace game {

class CenterGadgetPanel;
class GUIEventButton;

class GUIContainerMain : public engine::Behaviour {
public:
    // The main container of the current menu scene (null when none is alive).
    static GUIContainerMain* Instance();

    engine::Ref<CenterGadgetPanel> mCenterGadgetPanel;
    engine::Ref<GUIEventButton> btn_campaign, btn_farm, btn_weekly, btn_pvp, btn_unlock_system, btn_daily,
        btn_winstreak, btn_endless, btn_bsn, btn_gunpick;
    // Every mode button under the container, then the ten named ones (a button may appear twice).
    std::vector<engine::Ref<GUIEventButton>> list_eventBtns;

    void Init(CenterGadgetPanel* parent);
    // Lock rules: true means locked.
    bool isFarmLocked() const;
    bool isChallengeLocked() const;
    bool isEndlessLocked() const;
    bool isBSNLocked() const;
    bool isGunPickingLocked() const { return false; }
    bool CheckPVP() const;
    bool CheckDailyBoss(const BossConfig* boss) const;
    bool CheckWeekly() const;

    // The staggered show: the buttons whose place is in view come in, one frame apart once their
    // object is active; then every button follows its place's view.
    engine::Routine ShowAllBtnEventWithAnimation();
    static engine::Routine StaggeredShow(engine::Ref<GUIContainerMain> self);
    void HideAllBtnEvent();
    void DisplayCampaign();
    void DisplayUnlockSystem();
    void DisplayBase();

    void Start() override;

private:
    // Locked unless chapter `chapter` of the player's records is cleared.
    static bool LockedUntilClear(int chapter);
    // Locked while the latest chapter is below `chapter`, else unless that mission is cleared.
    static bool LockedUntilMission(int chapter, int mission);
};

}  // namespace game
