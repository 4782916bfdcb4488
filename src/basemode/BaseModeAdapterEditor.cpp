// The editor's side of the base-mode adapter: the editor container and its slot, unit, upgrade
// and layout popups.
#include "basemode/BaseModeAdapter.h"
#include "basemode/editor/GUIContainerBase.h"
#include "basemode/editor/PopupBSNUnlock.h"
#include "basemode/editor/PopupMapChange.h"
#include "basemode/editor/PopupSoldierUpgrade.h"
#include "basemode/editor/PopupUnlockLayout.h"
#include "engine/GameObject.h"
#include "menu/CenterGadgetPanel.h"
#include "missionapi/Directory.h"

namespace game {

namespace {

// Fetched on every call and not stored, since the editor can go away between calls. Each caller
// handles null in its own way: the commands do nothing, SaveMap answers 1, and the layout and wave
// queries answer 0.
GUIContainerBase* Editor() {
    return GUIContainerBase::instance().get();
}

}  // namespace

void BaseModeAdapter::Create(CenterGadgetPanel& panel, engine::GameObject& container) {
    // Taken from the given container and not through Editor(), so the call does not depend on the
    // class-level instance being set yet.
    if (auto* editorView = container.GetComponent<GUIContainerBase>())
        editorView->Create(&panel);
    else
        LogMissingOnce("GUIContainerBase", "the base container's template carries no editor: it stays empty");
}

void BaseModeAdapter::Display() {
    if (GUIContainerBase* c = Editor()) c->Display();
}

int BaseModeAdapter::SaveMap() {
    GUIContainerBase* c = Editor();
    if (!c) {
        // Nothing is edited without the editor, so nothing keeps the player in the base view.
        LogMissingOnce("GUIContainerBase", "no base editor to save");
        // The result is otherwise the number of units in the layout, so 1 reads as a layout that
        // has a unit in it.
        return 1;
    }
    c->BSNSaveMap();
    // Read after the save, so whatever saving does to the count is included.
    return c->totalMobsInLayout;
}

void BaseModeAdapter::UnitIconAfterUnlock(int type, int level) {
    if (GUIContainerBase* c = Editor()) c->SetIconInforAfterUnlock(type, level);
}

void BaseModeAdapter::CloseUnlockOrUpgradePopup() {
    // Closes at most one popup per call; if both were open, the unlock popup would go and the
    // upgrade popup would stay.
    if (PopupBSNUnlock::instance())
        PopupBSNUnlock::DestroyPopup();
    else if (PopupSoldierUpgrade::instance())
        PopupSoldierUpgrade::DestroyPopup();
}

void BaseModeAdapter::UnlockSpawnPoint(int mapId, int slot) {
    if (GUIContainerBase* c = Editor()) c->UnlockSpawnPoint(mapId, slot);
}

void BaseModeAdapter::CloseUnlockPopup() {
    PopupBSNUnlock::DestroyPopup();
}

int BaseModeAdapter::WorkingLayout() const {
    const GUIContainerBase* c = Editor();
    // A result of 0 can therefore also mean that no editor is open.
    return c ? c->currentWorkingLayout : 0;
}

int BaseModeAdapter::WorkingWave() const {
    const GUIContainerBase* c = Editor();
    return c ? c->currentWorkingWave : 0;
}

void BaseModeAdapter::SelectWave(int idx) {
    if (GUIContainerBase* c = Editor()) c->SelectWave(idx);
}

void BaseModeAdapter::UnlockLayoutIcon(int idx) {
    // Only a chooser that is open now gets the new icon; otherwise the call has no effect.
    if (PopupMapChange* chooser = PopupMapChange::instance().get()) chooser->UnlockLayout(idx);
}

void BaseModeAdapter::CloseLayoutUnlockPopup() {
    PopupUnlockLayout::DestroyPopup();
}

void BaseModeAdapter::AllowMapChange() {
    // The flag lives on the open chooser, so a chooser created later is not affected by this call.
    if (PopupMapChange* chooser = PopupMapChange::instance().get()) chooser->canChangeNow = true;
}

}  // namespace game
