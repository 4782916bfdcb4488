/*
 * Routes the three base-mode choices to their screens. Attack sends the opponent request and puts
 * up the waiting popup, defend hands over to the main container, and revenge opens the revenge
 * list.
 */
#include "basemode/popups/PopupBSNModeSelection.h"

#include "basemode/BaseAttackOperations.h"
#include "basemode/popups/PopupBSNMatchFinding.h"
#include "basemode/replay/PopupBSNCuuThu.h"
#include "engine/Serialize.h"
#include "menu/GUIContainerMain.h"
#include "missionapi/Directory.h"
#include "net/HTTP.h"
#include "ui/UILabel.h"

namespace game {

using namespace engine;

Ref<PopupBSNModeSelection>& PopupBSNModeSelection::instance() {
    return World::Current().Singleton<PopupBSNModeSelection>();
}

PopupBSNModeSelection* PopupBSNModeSelection::Create() {
    return OpenInstance<PopupBSNModeSelection>(instance(), "PopupBSNModeSelection");
}

void PopupBSNModeSelection::DestroyPopup() {
    CloseInstance(instance(), true);
}

// The waiting popup opens before this one closes, and its 30 second life time bounds the wait if
// no reply closes it.
void PopupBSNModeSelection::OnAttackClick() {
    bsn::RequestBSNAttack();
    PopupBSNMatchFinding::Create("Finding Match", 30, false, PopupBSNMatchFinding::PopupType::NORMAL);
    DestroyPopup();
}

void PopupBSNModeSelection::OnDefendClick() {
    // Without a main container the tap is logged, and the popup closes all the same.
    if (GUIContainerMain* main = GUIContainerMain::Instance())
        main->DisplayBase();
    else
        LogMissingOnce("GUIContainerMain (defend)", "no main container: the base editor is not shown");
    DestroyPopup();
}

// Unlike the other two choices, this one leaves the popup open beneath the revenge list.
void PopupBSNModeSelection::OnRevengeClick() {
    PopupBSNCuuThu::Create();
}

}  // namespace game

using game::PopupBase;
using game::PopupBSNModeSelection;
TAVIK_REGISTER(PopupBSNModeSelection, PopupBase) {
    using P = PopupBSNModeSelection;
    c.Field("attackLabel", &P::attackLabel);
    c.Field("defendLabel", &P::defendLabel);
    c.Field("titleLabel", &P::titleLabel);
    c.Method("OnAttackClick", &P::OnAttackClick);
    c.Method("OnDefendClick", &P::OnDefendClick);
    c.Method("OnRevengeClick", &P::OnRevengeClick);
    c.Method("OnBackBtnClick", &P::OnBackBtnClick);
}
