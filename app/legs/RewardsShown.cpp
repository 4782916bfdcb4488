/*
 * Turns the reward rows of a popup's widgets into figures and compares those with the profile held
 * before and after a mission. RewardRowReader::Read is called again and again on an open popup and
 * gives its rows only once they have settled. Stored in a RewardsShown, the rows are folded by
 * Figures into one total per kind. Json, Describe and Mismatch all start from Figures, so a change
 * to the folding reaches the log and the check alike.
 */
#include "legs/RewardsShown.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "foundation/ConfigManager.h"
#include "foundation/GamerInfo.h"
#include "foundation/RewardItem.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace tavik {

using namespace engine;
using game::RewardItem;

namespace {

// Frames the rows must stand still before they count as read.
constexpr int kStillFrames = 10;

// Clamps to the int range before narrowing: 3000000000 becomes 2147483647 instead of wrapping to a
// negative number.
int Saturated(std::int64_t v) {
    return static_cast<int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The kind of a row by the sprite of its icon.
std::string KindOf(const RewardItem& row) {
    using Kind = RewardItem::FinishMissionRewardType;
    const std::string sprite = row.iconReward ? row.iconReward->spriteName() : std::string();
    const std::pair<Kind, const char*> kinds[] = {{Kind::BP, "BP"},
                                                  {Kind::EXP, "EXP"},
                                                  {Kind::GEM, "GEM"},
                                                  {Kind::PVP_RANK, "PVP_RANK"},
                                                  {Kind::GOLD, "GOLD"}};
    for (const auto& [kind, name] : kinds)
        if (sprite == RewardItem::LookOf(kind).sprite) return name;
    // An icon that matches no known look keeps its sprite name as the kind. Such a row still shows
    // in DescribeRows and Json, but Figures adds it to no total.
    return sprite.empty() ? "none" : sprite;
}

// Order counts: the same rows in another order are a change and restart the reader's count.
bool SameRows(const std::vector<RewardRow>& a, const std::vector<RewardRow>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].number != b[i].number || a[i].factor != b[i].factor) return false;
    return true;
}

// Everything gained as experience: the bars of the levels passed and the one running.
std::int64_t TotalExperience(const ProfileFigures& p, const std::vector<int>& maxExp) {
    // Puts level and bar on one scale so that gains compare across a level-up. With bars of 100,
    // 200 and 300, level 1 with 150 is 250 and level 2 with 50 is 350: a gain of 100.
    std::int64_t total = p.exp;
    for (int l = 0; l < p.level && l < static_cast<int>(maxExp.size()); ++l)
        total += maxExp[static_cast<std::size_t>(l)];
    return total;
}

}  // namespace

int RewardRow::Value() const {
    // Widened before the multiplication, so a large product is clamped rather than overflowing
    // int.
    return Saturated(static_cast<std::int64_t>(number) * factor);
}

std::optional<int> NumberIn(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i == text.size()) return std::nullopt;
    // Only a minus directly before the first digit counts: "-15" gives -15, "- 15" gives 15.
    const bool negative = i > 0 && text[i - 1] == '-';
    std::int64_t v = 0;
    // Clamping at each digit keeps v small enough that the next v * 10 fits in 64 bits, however
    // long the run of digits.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        v = std::min<std::int64_t>(v * 10 + (text[i] - '0'), std::numeric_limits<int>::max());
    return Saturated(negative ? -v : v);
}

// A null popup, a missing child and a child without a label all give the same empty string as a
// label with no text.
std::string LabelAt(GameObject* popup, const char* path) {
    Transform* t = popup ? popup->transform()->Find(path) : nullptr;
    ui::UILabel* label = t ? t->gameObject()->GetComponent<ui::UILabel>() : nullptr;
    return label ? label->text() : std::string();
}

std::optional<std::vector<RewardRow>> RewardRowReader::Read(GameObject* popup) {
    if (!popup) return std::nullopt;
    std::vector<RewardRow> rows;
    bool allShown = true;
    // Inactive children are asked for too: a copy that has not popped in yet must be seen here to
    // hold the reading back.
    for (RewardItem* item : popup->GetComponentsInChildren<RewardItem>(true)) {
        // The row template stays hidden; the rows are its copies.
        if (item->gameObject()->name().find("(Clone)") == std::string::npos) continue;
        if (!item->gameObject()->activeInHierarchy()) {
            allShown = false;
            continue;
        }
        RewardRow row;
        row.kind = KindOf(*item);
        // "120" or "120 x2".
        const std::string text = item->mNumber ? item->mNumber->text() : std::string();
        // NumberIn stops at the first run of digits, so "120 x2" gives 120 here. The factor is
        // read from the text after " x", and stays 1 when there is none.
        row.number = NumberIn(text).value_or(0);
        if (const auto x = text.find(" x"); x != std::string::npos)
            row.factor = NumberIn(text.substr(x + 2)).value_or(1);
        rows.push_back(row);
    }
    if (!allShown) {
        // A row still hidden discards the progress made, so the still frames are counted only from
        // when all the rows are up.
        same_ = 0;
        last_.clear();
        return std::nullopt;
    }
    // The first sight of new rows sets the count to 0, so they are returned on the tenth unchanged
    // call after it. A popup with no copies equals the empty last_ from the start and ends as an
    // empty list, not as nullopt.
    same_ = SameRows(rows, last_) ? same_ + 1 : 0;
    last_ = rows;
    if (same_ < kStillFrames) return std::nullopt;
    return rows;
}

std::string DescribeRows(const std::vector<RewardRow>& rows) {
    std::string text;
    for (const RewardRow& r : rows) {
        if (!text.empty()) text += ", ";
        text += r.kind + " " + std::to_string(r.number);
        if (r.factor != 1) text += " x" + std::to_string(r.factor);
    }
    return text.empty() ? "no rows" : text;
}

RewardFigures RewardsShown::Figures() const {
    RewardFigures f;
    auto add = [&f](const std::vector<RewardRow>& rows) {
        for (const RewardRow& r : rows) {
            // The kind strings must match those KindOf returns; any other kind gets no target and
            // is skipped.
            int* to = r.kind == "BP"         ? &f.battlePoints
                      : r.kind == "EXP"      ? &f.experience
                      : r.kind == "GEM"      ? &f.gems
                      : r.kind == "PVP_RANK" ? &f.rankPoints
                      : r.kind == "GOLD"     ? &f.gold
                                             : nullptr;
            if (to) *to = Saturated(static_cast<std::int64_t>(*to) + r.Value());
        }
    };
    if (multiplied) {
        // The multiplier's rows stand for the mission-complete popup's they multiply; the rest stay.
        add(multiplier);
        // Example: complete has BP 300 and GEM 5, the multiplier BP 300 x2 at a price of 20.
        // Battle points are 600, not 900, and gems are 5 - 20 = -15.
        for (const RewardRow& r : complete)
            if (r.kind == "GEM" || r.kind == "GOLD") add({r});
        f.gems -= multiplierPrice;
    } else {
        add(complete);
    }
    // The defeat popup lists the run's battle points alone: they are experience too.
    if (lost) f.experience = Saturated(static_cast<std::int64_t>(f.experience) + f.battlePoints);
    // Applies with or without the multiplier. The gem total may go below zero when revives cost
    // more than was won.
    f.gems += levelUpGems - reviveGems;
    return f;
}

nlohmann::json RewardsShown::Json() const {
    auto rows = [](const std::vector<RewardRow>& list) {
        nlohmann::json out = nlohmann::json::array();
        for (const RewardRow& r : list)
            out.push_back({{"kind", r.kind}, {"number", r.number}, {"factor", r.factor}});
        return out;
    };
    const RewardFigures f = Figures();
    // Holds the raw rows beside the folded figures, so a reader of the log can redo the sum. A
    // missing level-up is written as null.
    nlohmann::json j = {{"complete", rows(complete)},
                        {"multiplier", rows(multiplier)},
                        {"multiplierPrice", multiplierPrice},
                        {"multiplied", multiplied},
                        {"lost", lost},
                        {"reviveGems", reviveGems},
                        {"levelUp", levelUp ? nlohmann::json(*levelUp) : nlohmann::json(nullptr)},
                        {"levelUpGems", levelUpGems},
                        {"battlePoints", f.battlePoints},
                        {"experience", f.experience},
                        {"gems", f.gems},
                        {"gold", f.gold},
                        {"rankPoints", f.rankPoints}};
    return j;
}

std::string RewardsShown::Describe() const {
    const RewardFigures f = Figures();
    std::string text =
        fmt::format("{} battle points, {} experience, {} gems", f.battlePoints, f.experience, f.gems);
    if (f.gold) text += fmt::format(", {} gold", f.gold);
    if (f.rankPoints) text += fmt::format(", {} rank points", f.rankPoints);
    if (multiplied) text += fmt::format(" (multiplied for {} gems)", multiplierPrice);
    if (levelUp) text += fmt::format(", level {}", *levelUp);
    return text;
}

ProfileFigures ProfileFigures::Of(const game::GamerInfo& g) {
    // Filled by position, so this order must follow the field declarations; the fields are all
    // ints, and a swapped pair would go unnoticed.
    return {g.BattlePoint, g.Gem, g.Gold, g.PVPRankPoint, g.Level, g.Exp};
}

nlohmann::json ProfileFigures::Json() const {
    return {{"battlePoints", battlePoints}, {"gems", gems},   {"gold", gold},
            {"rankPoints", rankPoints},     {"level", level}, {"exp", exp}};
}

std::string Mismatch(const ProfileFigures& before, const RewardsShown& shown, const ProfileFigures& after) {
    const RewardFigures f = shown.Figures();
    std::string why;
    // Collects every difference instead of stopping at the first, joined by "; ". With 1000 gems
    // before and -15 shown, 985 must be held after.
    auto check = [&why](const char* what, std::int64_t want, std::int64_t got) {
        if (want == got) return;
        if (!why.empty()) why += "; ";
        why += fmt::format("{} {} shown, {} held", what, want, got);
    };
    check("battle points", static_cast<std::int64_t>(before.battlePoints) + f.battlePoints,
          after.battlePoints);
    check("gems", static_cast<std::int64_t>(before.gems) + f.gems, after.gems);
    check("gold", static_cast<std::int64_t>(before.gold) + f.gold, after.gold);
    check("rank points", static_cast<std::int64_t>(before.rankPoints) + f.rankPoints, after.rankPoints);
    // Without a level-up popup the level must be unchanged.
    check("level", shown.levelUp.value_or(before.level), after.level);
    const auto& other = game::ConfigManager::instance().OtherCfg();
    // Experience is compared only below the table's last index: with 50 entries, level 48 is
    // checked and level 49 is not. Without the table it is not compared.
    if (other && after.level + 1 < static_cast<int>(other->MaxExp.size()))
        check("experience", TotalExperience(before, other->MaxExp) + f.experience,
              TotalExperience(after, other->MaxExp));
    return why;
}

}  // namespace tavik
