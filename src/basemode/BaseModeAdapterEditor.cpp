// The editor's side of the base-mode adapter: the editor container.
#include "basemode/BaseModeAdapter.h"
#include "basemode/editor/GUIContainerBase.h"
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

}  // namespace game
