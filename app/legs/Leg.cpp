/*
 * Keeps the table from mission type to leg factory and the defaults the legs share. Legs register
 * themselves before the table is asked; a type without an entry gives no leg.
 */
#include "Leg.h"

#include <fmt/format.h>

#include <map>

#include "../RoadLog.h"
#include "engine/Transform.h"
#include "hud/TutorialPopup.h"
#include "net/HTTP.h"

namespace tavik {

using namespace game;

namespace {

// A function-local static is built on first use, so registrations running during static
// initialization in other source files find it ready.
std::map<MISSION_TYPE, MenuLegFactory>& Legs() {
    static std::map<MISSION_TYPE, MenuLegFactory> legs;
    return legs;
}

}  // namespace

std::string RowName(const MissionChoice& row) {
    if (row.chapter < 0 || row.mission < 0)
        return fmt::format("{} (the campaign's current mission)", EnumName(row.type));
    return fmt::format("{} {}:{}", EnumName(row.type), row.chapter, row.mission);
}

// The result only gives the registering macro's static something to be initialized with.
// Registering a type again replaces its factory.
bool RegisterMenuLeg(MISSION_TYPE type, MenuLegFactory factory) {
    Legs()[type] = std::move(factory);
    return true;
}

std::unique_ptr<MenuLeg> MakeMenuLeg(const MissionChoice& row, RoadLog& log) {
    // Revenge entries bypass the table, whatever their type.
    if (row.entry != MissionChoice::Entry::Mode) return MakeRevengeMenuLeg(row, log);
    auto it = Legs().find(row.type);
    return it == Legs().end() ? nullptr : it->second(row, log);
}

bool FollowMenuTutorial(const std::function<bool(engine::GameObject*, const std::string&)>& tap) {
    TutorialPopup* t = TutorialPopup::instance();
    if (!t || !t->isShowing() || !t->targetTransform) return false;
    if (t->GetTimeShowCurrentTut() > 0.6f)
        tap(t->targetTransform->gameObject(),
            t->IsMessageStep() ? "the tutorial's message" : "what the tutorial points at");
    return true;
}

bool MenuLeg::Applied(const MissionEnd& end, std::string&) const {
    return end.sentBattlePoints > 0;
}

}  // namespace tavik
