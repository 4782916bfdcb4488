// The menu legs of the side modes and of the base attack, as the road dispatches to them: each
// mode's touches are its own leg's (SideModeLeg and its one file per mode, BaseAttackLeg); here
// are what the road asks of every leg besides: whether the tables hold the asked row, which rows a
// start reply may name, and what the menu shows of the mission's end.
#include <fmt/format.h>

#include "../RoadLog.h"
#include "../Taps.h"
#include "BaseAttackLeg.h"
#include "Leg.h"
#include "RevengeLeg.h"
#include "SideModeLeg.h"
#include "foundation/CommonHelper.h"
#include "foundation/ConfigManager.h"
#include "missionapi/MissionRun.h"
#include "net/HTTP.h"

namespace tavik {

using namespace game;

namespace {

// Why the table holds no row `index`, if it does not ("the farm table has no mission FARM 9:99").
template <class Table>
std::optional<std::string> MissingRow(const Table& table, int index, const char* name,
                                      const MissionChoice& row) {
    if (table && index >= 0 && index < static_cast<int>(table->size())) return std::nullopt;
    return fmt::format("the {} table has no mission {}", name, RowName(row));
}

// Why a mode whose server picks what is played (the opponent's run, the defender's base, the
// boss) is asked for a row other than its one row 0:0, if it is.
std::optional<std::string> NotTheOneRow(const MissionChoice& row, const char* mode, const char* picked) {
    if (row.chapter == 0 && row.mission == 0) return std::nullopt;
    return fmt::format("{} has the one row {} 0:0 ({}), not {}", mode, EnumName(row.type), picked,
                       RowName(row));
}

// A leg that taps its way from the hub to a mode's start, by the mode's own leg.
class TouchLeg : public MenuLeg {
public:
    TouchLeg(const MissionChoice& row, RoadLog& log) : MenuLeg(row, log) {}

protected:
    // Taps as the menu pilot does: a widget stands still three frames, a tap is given three to arrive.
    SideModeLeg::Tap Taps() {
        return [this](engine::GameObject* go, const std::string& what) {
            if (!taps_.Tap(go)) return false;
            log_.Step("tap " + what);
            return true;
        };
    }

private:
    Tapper taps_{3, 3};
};

class SideMode : public TouchLeg {
public:
    SideMode(const MissionChoice& row, RoadLog& log) : TouchLeg(row, log), leg_(MakeSideModeLeg(row)) {}
    State Step(std::string& why) override {
        if (!leg_) {
            why = fmt::format("no side-mode leg plays {}", RowName(row_));
            return State::Stuck;
        }
        const bool started = leg_->Step(Taps(), log_);
        if (!leg_->StuckReason().empty()) {
            why = leg_->StuckReason();
            return State::Stuck;
        }
        return started ? State::Started : State::Going;
    }

private:
    std::unique_ptr<SideModeLeg> leg_;
};

class Farm final : public SideMode {
    using SideMode::SideMode;
    std::optional<std::string> Missing() const override {
        if (auto why = MissingRow(ConfigManager::instance().FarmMissionCfgList(), row_.mission, "farm", row_))
            return why;
        // The farm's rows are one list: the start reply names chapter 0.
        if (row_.chapter == 0) return std::nullopt;
        return fmt::format("the farm table has no mission {} (its missions are FARM 0:M)", RowName(row_));
    }
    bool Applied(const MissionEnd& end, std::string& applied) const override {
        const GamerInfo* gamer = HTTP::CurrentProfile();
        const bool cleared = gamer && (gamer->CheckFarmStatus(end.start->MissionIdx) || gamer->FarmIndex > 0);
        applied += cleared ? ", farm mission cleared" : ", farm mission NOT cleared";
        return cleared;
    }
};

class Weekly final : public SideMode {
    using SideMode::SideMode;
    std::optional<std::string> Missing() const override {
        const auto& weeks = ConfigManager::instance().WeeklyEventCfgList();
        if (auto why = MissingRow(weeks, row_.chapter, "weekly-event", row_)) return why;
        const auto& scenes = (*weeks)[static_cast<std::size_t>(row_.chapter)].ListSceneName;
        if (row_.mission >= 0 && row_.mission < static_cast<int>(scenes.size())) return std::nullopt;
        return fmt::format("the weekly-event table has no mission {}", RowName(row_));
    }
    bool Applied(const MissionEnd& end, std::string& applied) const override {
        const GamerInfo* gamer = HTTP::CurrentProfile();
        const bool cleared = gamer && gamer->WeeklyEventIdx == end.start->ChapterIdx &&
                             CommonHelper::CheckFlag(gamer->WeeklyEventStatus, end.start->MissionIdx);
        applied += cleared ? ", the week's mission cleared" : ", the week's mission NOT cleared";
        return cleared && end.sentBattlePoints > 0;
    }
};

class Challenge final : public SideMode {
    using SideMode::SideMode;
    std::optional<std::string> Missing() const override {
        const auto& table = ConfigManager::instance().ChallengeMissionCfgList();
        if (auto why = MissingRow(table, row_.mission, "challenge", row_)) return why;
        const int chapter = (*table)[static_cast<std::size_t>(row_.mission)].Chapter;
        if (chapter == row_.chapter) return std::nullopt;
        return fmt::format("the challenge table has no mission {} (its chapter is {})", RowName(row_),
                           chapter);
    }
};

class Endless final : public SideMode {
    using SideMode::SideMode;
    std::optional<std::string> Missing() const override {
        const auto& other = ConfigManager::instance().OtherCfg();
        if (row_.chapter == 0 && row_.mission == 0 && other && !other->EndlessSceneName.empty())
            return std::nullopt;
        return fmt::format("endless survival has the one mission ENDLESS 0:0, not {}", RowName(row_));
    }
    // Only the player's death ends it, and it counts as a win with the kills of the run.
    bool Applied(const MissionEnd& end, std::string& applied) const override {
        applied += fmt::format(", {} kills counted", end.sentKills);
        return end.sentKills > 0;
    }
};

// A match is played on the recorded run the server picks: its reply names that run's mission.
class Pvp final : public SideMode {
    using SideMode::SideMode;
    std::optional<std::string> Missing() const override {
        return NotTheOneRow(row_, "player versus player", "the server picks the run raced");
    }
    bool Matches(const MissionChoice& started) const override { return started.type == row_.type; }
};

// A boss fight sends its damage, not battle points: the reply's reward is on the profile.
class Boss final : public SideMode {
    using SideMode::SideMode;
    std::optional<std::string> Missing() const override {
        return NotTheOneRow(row_, "the boss mode", "the daily event's boss popup picks the fight");
    }
    bool Applied(const MissionEnd& end, std::string& applied) const override {
        const GamerInfo* gamer = HTTP::CurrentProfile();
        const bool paid = gamer && gamer->BattlePoint > end.battlePointsBefore;
        applied += paid ? ", the fight's reward paid" : ", the fight's reward NOT paid";
        return paid;
    }
};

// The base attack is played on the base the server found: its reply names no row of a table.
// A battle lost on purpose (--lose: base attacks offer no revive) reports its loss, which pays
// nothing; the store's check tells the rest.
class BaseAttack final : public TouchLeg {
public:
    BaseAttack(const MissionChoice& row, RoadLog& log) : TouchLeg(row, log), leg_(row.byModeChoice, log) {}
    std::optional<std::string> Missing() const override {
        return NotTheOneRow(row_, "the base attack", "the server finds the defender's base");
    }
    State Step(std::string& why) override {
        if (!leg_.Step(Taps())) {
            why = leg_.StuckReason();
            return State::Stuck;
        }
        return leg_.Started() ? State::Started : State::Going;
    }
    bool Matches(const MissionChoice& started) const override { return started.type == row_.type; }
    bool Applied(const MissionEnd& end, std::string& applied) const override {
        const auto& sent = MissionRun::Current().lastEnd;
        if (sent && end.start && sent->GameKey == end.start->GameKey && !sent->IsWin) {
            applied += ", the lost battle reported";
            return true;
        }
        return MenuLeg::Applied(end, applied);
    }

private:
    BaseAttackLeg leg_;
};

// The revenge list's first row: its replay watched (no mission: the leg is done when the menu is
// back) or its attacker attacked back (a base attack).
class Revenge final : public TouchLeg {
public:
    Revenge(const MissionChoice& row, RoadLog& log)
        : TouchLeg(row, log),
          leg_(row.entry == MissionChoice::Entry::RevengeWatch ? RevengeLeg::Goal::Watch
                                                               : RevengeLeg::Goal::AttackBack,
               row.byModeChoice, log) {}
    State Step(std::string& why) override {
        if (!leg_.Step(Taps())) {
            why = leg_.StuckReason();
            return State::Stuck;
        }
        return leg_.Done() ? State::Started : State::Going;
    }
    bool Matches(const MissionChoice& started) const override { return started.type == row_.type; }
    bool OwnPatience() const override { return true; }

private:
    RevengeLeg leg_;
};

}  // namespace

std::unique_ptr<MenuLeg> MakeRevengeMenuLeg(const MissionChoice& row, RoadLog& log) {
    return std::make_unique<Revenge>(row, log);
}

TAVIK_MENU_LEG(MISSION_TYPE::FARM, Farm);
TAVIK_MENU_LEG(MISSION_TYPE::WEEKLY_EVENT, Weekly);
TAVIK_MENU_LEG(MISSION_TYPE::CHALLENGE, Challenge);
TAVIK_MENU_LEG(MISSION_TYPE::ENDLESS, Endless);
TAVIK_MENU_LEG(MISSION_TYPE::PVP, Pvp);
TAVIK_MENU_LEG(MISSION_TYPE::BOSS, Boss);
TAVIK_MENU_LEG(MISSION_TYPE::BSN, BaseAttack);

}  // namespace tavik
