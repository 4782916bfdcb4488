/*
 * Finds the menu services of the current World and stands in for the parts that are not set.
 * Modes() falls back to an object whose operations are empty, and the Tutorial functions look the
 * overlay up on each call and test it for null, so menu code can call either without checks of its
 * own.
 */
#include "menu/MenuServices.h"

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

namespace game {

using namespace engine;

MenuServices& MenuServices::Current() {
    return World::Current().GetSystem<MenuServices>();
}

IModePopups& MenuServices::Modes(const char* what) {
    if (IModePopups* m = Current().modes.get()) return *m;
    // Static, so the returned reference stays valid after the call; one object serves all such
    // calls.
    static IModePopups none;
    Log::Info("menu: {} comes with the side modes (not here)", what);
    return none;
}

namespace Tutorial {

bool Exists() {
    ITutorialOverlay* t = MenuServices::Tutorial();
    return t && t->Exists();
}

bool Showing() {
    ITutorialOverlay* t = MenuServices::Tutorial();
    return t && t->Exists() && t->IsShowing();
}

bool Is(const std::string& name) {
    ITutorialOverlay* t = MenuServices::Tutorial();
    return t && t->Exists() && t->CurrentTut() == name;
}

bool IsShowing(const std::string& name, float seconds, int index) {
    ITutorialOverlay* t = MenuServices::Tutorial();
    if (!t || !t->Exists() || t->CurrentTut() != name || !t->IsShowing()) return false;
    if (index >= 0 && t->CurrentIndex() != index) return false;
    // A negative time skips this test. Otherwise the comparison is strict: for 2 seconds, a step
    // shown for exactly 2 gives false and one shown for 2.5 gives true.
    return seconds < 0 || t->TimeShowCurrentTut() > seconds;
}

void Next() {
    if (ITutorialOverlay* t = MenuServices::Tutorial(); t && t->Exists()) t->ShowNextTutorial();
}

void AtIndex(int index) {
    if (ITutorialOverlay* t = MenuServices::Tutorial(); t && t->Exists()) t->ShowTutorialAtIndex(index);
}

void Start(const std::string& name, const std::string& flag) {
    ITutorialOverlay* t = MenuServices::Tutorial();
    if (!t) {
        // Not marked as seen either: the player meets it once the overlay is there.
        Log::Info("menu: tutorial {} comes with the in-mission interface (not here)", name);
        return;
    }
    // Written before Create is tried, so the flag is set whether or not the overlay comes up.
    PlayerPrefs::SetInt(flag, 1);
    if (t->Create(name) && t->Exists()) t->ShowTutorialAtIndex(0);
}

}  // namespace Tutorial

}  // namespace game
