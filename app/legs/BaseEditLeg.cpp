/*
 * Plays a fixed tour of the base editor by touches: placing, swapping and deleting soldiers,
 * buying unlocks, an upgrade and a second layout, then leaving so that the base is saved. The
 * constructor only queues the steps; Step runs the current one each frame until it reports that it
 * is finished, then moves on. Within a step, phase_ counts the touches already made. The order
 * matters, since later steps count on the slots, waves, soldiers and open popups that earlier ones
 * left. Purchases gather in bought_ and go into the log with the saved waves at the end.
 */
#include "BaseEditLeg.h"

#include <fmt/format.h>

#include "../RoadLog.h"
#include "basemode/editor/BaseSpawnPoint.h"
#include "basemode/editor/GUIContainerBase.h"
#include "basemode/editor/PopupBSNUnlock.h"
#include "basemode/editor/PopupMapChange.h"
#include "basemode/editor/PopupSoldierUpgrade.h"
#include "basemode/editor/PopupUnlockLayout.h"
#include "basemode/editor/SoldierDragIcon.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "menu/CenterGadgetPanel.h"
#include "menu/GUIContainerMain.h"
#include "menu/GUIEventButton.h"
#include "menu/GUIScreenMain.h"
#include "net/HTTP.h"

namespace tavik {

using namespace engine;
using namespace game;

namespace {

// Frames a step may take before the leg gives up (a minute of the game's time).
constexpr int kPatience = 1800;

// Looked up anew on each call, as the container may be absent; the helpers below pass that on as
// null, which a step takes as not ready yet.
GUIContainerBase* Editor() {
    return GUIContainerBase::instance().get();
}

// Counts slots from 0, while the steps' names count from 1. Just the upper bound is checked, so
// `s` must not be negative.
BaseSpawnPoint* Slot(int s) {
    GUIContainerBase* c = Editor();
    return c && s < static_cast<int>(c->SpawnPoints.size())
               ? c->SpawnPoints[static_cast<std::size_t>(s)].get()
               : nullptr;
}

GameObject* SlotObject(int s) {
    BaseSpawnPoint* sp = Slot(s);
    return sp ? sp->gameObject() : nullptr;
}

// Takes an index from 0, whereas soldier types count from 1: index 1 is unit type 2.
SoldierDragIcon* Inventory(int typeIdx) {
    GUIContainerBase* c = Editor();
    return c ? c->InventoryIcon(typeIdx) : nullptr;
}

GameObject* InventoryObject(int typeIdx) {
    SoldierDragIcon* icon = Inventory(typeIdx);
    return icon ? icon->gameObject() : nullptr;
}

// The soldier placed on slot `s` of the shown wave.
SoldierDragIcon* Placed(int s) {
    BaseSpawnPoint* sp = Slot(s);
    if (!sp) return nullptr;
    const auto icons = sp->Icons();
    return icons.empty() ? nullptr : icons.back();
}

// `type` counts from 1 here, unlike the inventory's index. An empty slot holds no type.
bool Holds(int s, int type) {
    BaseSpawnPoint* sp = Slot(s);
    return sp && sp->_Slot && sp->_Slot->SoldierType == type;
}

// A type the player does not own reads as level 0.
int OwnedLevel(int type) {
    HTTP* http = HTTP::Existing();
    const BSNSoldierInfo* s = http ? http->UserInfo().GetUserSoldierByType(type) : nullptr;
    return s ? s->Level : 0;
}

int Gold() {
    const GamerInfo* g = HTTP::CurrentProfile();
    return g ? g->Gold : 0;
}

}  // namespace

// The queued steps capture `this`, so they act on the leg at the address where it was built.
BaseEditLeg::BaseEditLeg(RoadLog& log) : log_(log), touches_(log) {
    using Target = std::function<GameObject*()>;
    // Taps the targets in turn (each once it can be tapped), then waits for `done`.
    auto taps = [this](std::string what, std::vector<Target> targets, std::function<bool()> done) {
        Add(std::move(what), [this, targets, done]() {
            // Each target is looked up again every frame, since a popup's button may exist only
            // after the tap before it. With three targets, phases 0 to 2 tap and phase 3 asks
            // `done`, at the earliest one frame after the last tap.
            if (phase_ < static_cast<int>(targets.size())) {
                GameObject* go = targets[static_cast<std::size_t>(phase_)]();
                if (touches_.Tap(go, go ? go->name() : "")) ++phase_;
                return false;
            }
            return touches_.Settled() && done();
        });
    };
    auto unlockButton = [] { return ChildAt(PopupBSNUnlock::instance().get(), "BtnUnlock"); };
    // Stands last in each `done` condition, so the purchase is noted only when the rest holds. Its
    // true ends the step in that same frame, which keeps it to one entry per purchase.
    auto bought = [this](nlohmann::json what) {
        bought_.push_back(std::move(what));
        return true;
    };

    taps("the main container's base button", {[] {
             GUIContainerMain* main = HubCenter() ? HubCenter()->MainContainer.get() : nullptr;
             GUIEventButton* b = main ? main->btn_bsn.get() : nullptr;
             return b && b->ShowState && !b->mShowing ? b->gameObject() : nullptr;
         }},
         [this] {
             GUIContainerBase* c = Editor();
             // The later steps need this much: the final log reads ten slots a wave, and the tour
             // uses two soldier types. The gold is noted here, before the first purchase, as the
             // base for the sum spent.
             if (!HubCenter() || !HubCenter()->CheckCurrentContainer(GUI_CONTAINER_TYPE::BASE) || !c ||
                 c->SpawnPoints.size() != 10 || c->Soldiers.size() < 2)
                 return false;
             startGold_ = Gold();
             return true;
         });
    Place(0, 0);
    Place(0, 1);
    Place(0, 2);
    taps("unlock unit type 2 from its inventory icon",
         {[] { return InventoryObject(1); },
          [] { return Editor() ? Editor()->_BtnUnlockSoldier.get() : nullptr; }, unlockButton},
         [bought] {
             return !PopupBSNUnlock::instance() && Inventory(1) && !Inventory(1)->isLocked &&
                    bought({{"kind", "soldier"}, {"type", 2}});
         });
    // The swap needs the type unlocked in the step before. It also takes one soldier of type 1 off
    // the layout, which the limit step further down counts on.
    taps("swap the soldier of slot 2 for unit type 2",
         {[] { return Placed(1) ? Placed(1)->gameObject() : nullptr; },
          [] { return Placed(1) ? Placed(1)->BtnSwap.get() : nullptr; }, [] { return InventoryObject(1); }},
         [] { return Holds(1, 2); });
    taps("delete the soldier of slot 3",
         {[] { return Placed(2) ? Placed(2)->gameObject() : nullptr; },
          [] { return Placed(2) ? Placed(2)->BtnDel.get() : nullptr; }},
         [] { return Slot(2) && !Slot(2)->_Slot; });
    // The log entry mixes its counting: the layout counts from 1, the slot from 0, so slot 3 is
    // the fourth, with three open before it.
    taps("unlock spawn slot 4 from the locked slot", {[] { return SlotObject(3); }, unlockButton}, [bought] {
        return !PopupBSNUnlock::instance() && Slot(3) && !Slot(3)->Locked &&
               bought({{"kind", "slot"}, {"layout", 1}, {"openBefore", 3}, {"slot", 3}});
    });
    Place(0, 3);
    // Waits for the new wave to show, because Place gives up at once when the editor is on another
    // wave.
    taps("the next wave", {[] { return Editor() ? Editor()->NextWaveBtn.get() : nullptr; }},
         [] { return Editor() && Editor()->currentWorkingWave == 1; });
    for (int s = 0; s < 3; ++s) Place(1, s);
    // The unlock also has to bring the editor to the new wave (index 2), where the next soldier
    // goes.
    taps("unlock wave 3 from the last wave",
         {[] { return Editor() ? Editor()->UnlockWaveBtn.get() : nullptr; }, unlockButton}, [bought] {
             return !PopupBSNUnlock::instance() && Editor() && Editor()->currentWorkingWave == 2 &&
                    bought({{"kind", "wave"}, {"layout", 1}, {"wave", 2}});
         });
    Place(2, 0);
    // Type 1 stands at six by now: wave 1 keeps two (three placed, one swapped, one deleted, one
    // added on slot 4), wave 2 has three and wave 3 has one. Changing an earlier placement shifts
    // this count, and the step would then wait for the limit until its time runs out.
    Add("one more soldier of type 1 past its limit", [this] {
        if (phase_ == 0) {
            if (!Inventory(0) || !Inventory(0)->AtLimit()) return false;
            if (touches_.Drag(InventoryObject(0), SlotObject(1), "the drag of a seventh soldier of type 1"))
                ++phase_;
            return false;
        }
        // The slot is judged only after the drag has settled; looked at sooner, it could be empty
        // just because the drop had not landed.
        if (!touches_.Settled()) return false;
        if (Slot(1) && Slot(1)->_Slot)
            return Stuck("the per-type limit let a seventh soldier of type 1 through");
        log_.Step("held back: unit type 1 is at its limit of the layout");
        return true;
    });
    // Ends at level 2 exactly, so the tour expects type 1 to start at level 1.
    taps("upgrade unit type 1 from its inventory icon",
         {[] { return InventoryObject(0); }, [] { return Editor() ? Editor()->_BtnUpgrade.get() : nullptr; },
          [] { return ChildAt(PopupSoldierUpgrade::instance().get(), "BtnUp"); }},
         [bought] {
             return !PopupSoldierUpgrade::instance() && OwnedLevel(1) == 2 &&
                    bought({{"kind", "upgrade"}, {"type", 1}, {"level", 2}});
         });
    auto changeMap = [] { return Editor() ? ChildAt(Editor(), "Buttons/BtnChangeMap") : nullptr; };
    auto layoutIcon = [](int i) {
        return [i]() -> GameObject* {
            PopupMapChange* chooser = PopupMapChange::instance().get();
            BSNLayoutIcon* icon = chooser ? chooser->Icon(i) : nullptr;
            return icon ? icon->gameObject() : nullptr;
        };
    };
    auto changeButton = [] { return ChildAt(PopupMapChange::instance().get(), "BtnChange"); };
    // Ends with the chooser still open on layout 2, which is why the next step taps the change
    // button without opening the chooser again.
    taps("buy layout 2 in the layout chooser",
         {changeMap, layoutIcon(1), [] { return ChildAt(PopupUnlockLayout::instance().get(), "BtnUnlock"); }},
         [bought] {
             PopupMapChange* chooser = PopupMapChange::instance().get();
             return !PopupUnlockLayout::instance() && chooser && chooser->Icon(1) &&
                    !chooser->Icon(1)->Locked && chooser->_layoutIndex == 1 &&
                    bought({{"kind", "layout"}, {"layout", 2}});
         });
    taps("change to layout 2", {changeButton},
         [] { return Editor() && Editor()->currentWorkingLayout == 1; });
    // Waits for the chooser to close as well, so that it is gone before the top bar's back button
    // is tapped.
    taps("change back to layout 1", {changeMap, layoutIcon(0), changeButton},
         [] { return Editor() && Editor()->currentWorkingLayout == 0 && !PopupMapChange::instance(); });
    taps("the top bar's back button (the base is saved)", {[] {
             return GUIScreenMain::Instance() ? ChildAt(GUIScreenMain::Instance(), "TopGadgetPanel/BtnBack")
                                              : nullptr;
         }},
         [this] {
             // The slots are read once the main container is back, so the log holds what leaving
             // the editor saved.
             if (!HubCenter() || !HubCenter()->CheckCurrentContainer(GUI_CONTAINER_TYPE::MAIN)) return false;
             nlohmann::json waves = nlohmann::json::array();
             GUIContainerBase* c = Editor();
             for (int w = 0; c && w < 3; ++w) {
                 nlohmann::json slots = nlohmann::json::array();
                 for (int s = 0; s < 10; ++s) {
                     BaseSpawnPoint* sp = c->SlotAt(0, w, s);
                     const auto unit = sp ? sp->SavedSlot() : std::nullopt;
                     // A slot without a saved unit still gets an entry, so a position in the array
                     // stays the slot's index.
                     slots.push_back(unit ? BSNMapInfo::SetSlotData(*unit) : "");
                 }
                 waves.push_back(std::move(slots));
             }
             log_.Event("base_edit",
                        {{"layout", 1},
                         {"waves", waves},
                         {"bought", bought_},
                         {"startGold", startGold_},
                         {"gold", Gold()}},
                        fmt::format("the base is saved: {} gold spent", startGold_ - Gold()));
             return true;
         });
}

void BaseEditLeg::Place(int wave, int slot) {
    Add(fmt::format("a soldier of type 1 onto slot {} of wave {}", slot + 1, wave + 1), [this, wave, slot] {
        GUIContainerBase* c = Editor();
        // A wrong wave ends the leg at once instead of waiting, as no touch of this step could
        // change it.
        if (!c || c->currentWorkingWave != wave)
            return Stuck(fmt::format("the editor does not show wave {}", wave + 1));
        if (phase_ == 0) {
            if (touches_.Drag(InventoryObject(0), SlotObject(slot), "the drag")) ++phase_;
            return false;
        }
        return touches_.Settled() && Holds(slot, 1);
    });
}

bool BaseEditLeg::Stuck(std::string why) {
    stuck_ = std::move(why);
    return false;
}

bool BaseEditLeg::Step() {
    if (Done()) return true;
    touches_.Frame();
    // Counts the frames of the current step alone; the count starts over with each step, so a long
    // tour does not run out of time.
    if (++stepFrames_ > kPatience)
        return Stuck(
            fmt::format("the base editor's step '{}' did not end within a minute", steps_[step_].what));
    const bool finished = steps_[step_].run();
    // A step returns false both for not finished yet and through Stuck, so the reason is what
    // tells the two apart.
    if (!stuck_.empty()) return false;
    if (finished) {
        log_.Step(steps_[step_].what);
        ++step_;
        // Every step counts its touches from 0; a phase left over would make the next one skip its
        // first targets.
        phase_ = 0;
        stepFrames_ = 0;
    }
    return true;
}

}  // namespace tavik
