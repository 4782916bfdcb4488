#pragma once
// What the reward popups of one mission show the player, read from their widgets as a player reads
// them: the rows of the mission-complete popup and of the after-win multiplier (each row's kind by
// its icon, its number as its label shows it, "120 x2" for a multiplied one), the multiplier's gem
// price, the gems a revive cost on the defeat popup, and after the mission the level-up popup's new
// level and gems. The road checks the profile the server sent back against them, and road_check
// the server's store.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {
struct GamerInfo;
}

namespace tavik {

struct RewardRow {
    std::string kind;  // "BP", "EXP", "GEM", "PVP_RANK" or "GOLD", by the row's icon
    int number = 0;
    int factor = 1;  // "120 x2": 120 and 2
    int Value() const;
};

// The figures the player was told a mission pays (negative: what it cost).
struct RewardFigures {
    int battlePoints = 0;
    int experience = 0;
    int gems = 0;
    int gold = 0;
    int rankPoints = 0;
};

struct RewardsShown {
    std::vector<RewardRow> complete;    // the mission-complete popup's rows
    std::vector<RewardRow> multiplier;  // the multiplier's rows, when it was offered
    int multiplierPrice = 0;
    bool multiplied = false;     // the player paid it
    bool lost = false;           // `complete` holds the defeat popup's rows (a loss taken back)
    int reviveGems = 0;          // what the revives taken cost
    std::optional<int> levelUp;  // the level the level-up popup named
    int levelUpGems = 0;

    RewardFigures Figures() const;
    nlohmann::json Json() const;
    // "3800 battle points, 3800 experience, 5 gems" (what the popups told).
    std::string Describe() const;
};

// "BP 300, BP 3500, EXP 3800" ("BP 300 x2" when multiplied).
std::string DescribeRows(const std::vector<RewardRow>& rows);

// A profile's figures as the road compares them.
struct ProfileFigures {
    int battlePoints = 0, gems = 0, gold = 0, rankPoints = 0, level = 0, exp = 0;
    static ProfileFigures Of(const game::GamerInfo& g);
    nlohmann::json Json() const;
};
// Why `after` is not `before` plus what was shown (empty when it is): battle points, gems, gold,
// rank points, and the level and experience they bring by the "Other" table's "MaxExp".
std::string Mismatch(const ProfileFigures& before, const RewardsShown& shown, const ProfileFigures& after);

// Reads the reward rows of an open popup once every row has popped in and their labels stood still
// for a few frames (no number still rolling); none until then.
class RewardRowReader {
public:
    std::optional<std::vector<RewardRow>> Read(engine::GameObject* popup);

private:
    std::vector<RewardRow> last_;
    int same_ = 0;
};

// The first whole number a label's text shows ("Reward: 20 gems": 20); none without one.
std::optional<int> NumberIn(const std::string& text);
// The text of the label on the child `path` of `popup` (empty without one).
std::string LabelAt(engine::GameObject* popup, const char* path);

}  // namespace tavik
