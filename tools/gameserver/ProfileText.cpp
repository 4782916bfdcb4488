/*
 * Builds the JSON text of a player's profile and of a mission's details by appending straight to
 * one string, with no JSON tree in between. Writer handles punctuation and scalar values; the
 * Write overloads walk the records member by member and recurse into nested records and lists.
 * Commas depend on the last character already written, so calls must come in document order, a Key
 * before each object member's value. The records are passed by mutable reference because writing a
 * date also normalises it in the record.
 */
#include "ProfileText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <type_traits>

namespace gameserver {

namespace {

// The stored text's writer: members in the order it is told, the values as the record mapper
// formats them (platform::JsonWriter).
class Writer {
public:
    // The string must outlive the writer. Both members append to it, as Separate reads the last
    // character whichever of them wrote it.
    explicit Writer(std::string& out) : out_(out), json_(out) {}

    void Open() {
        Separate();
        out_ += '{';
    }
    // No Separate here: a closing brace takes no comma before it, and as the new last character it
    // makes the next sibling get one.
    void Close() { out_ += '}'; }
    void OpenList() {
        Separate();
        out_ += '[';
    }
    void CloseList() { out_ += ']'; }
    void Null() {
        Separate();
        json_.Null();
    }
    void Double(double v) {
        Separate();
        json_.Double(v);
    }
    void Key(std::string_view key) {
        Separate();
        out_ += '"';
        out_ += key;  // member names need no escaping
        out_ += "\":";
    }

    // Chosen over the template for a mutable date; a const one would reach the static_assert
    // below. The clamp comes first, so the remainder is taken from a non-negative count and the
    // cut cannot leave the range.
    void Value(platform::DateTime& v) {
        v.ticks = std::clamp<std::int64_t>(v.ticks, 0, platform::DateTime::kMaxTicks);
        v.ticks -= v.ticks % platform::TimeSpan::kTicksPerSecond;
        Separate();
        json_.Date(v);
    }

    template <class T>
    void Value(const T& v) {
        Separate();
        if constexpr (std::is_same_v<T, bool>) {
            json_.Bool(v);
        } else if constexpr (std::is_enum_v<T>) {
            json_.Int(static_cast<std::int64_t>(v));
        } else if constexpr (std::is_integral_v<T>) {
            json_.Int(static_cast<std::int64_t>(v));
        } else if constexpr (std::is_same_v<T, std::string>) {
            json_.String(v);
        } else {
            // Depends on T, so it stops the build only when an unsupported type, such as a
            // floating-point one, is really used.
            static_assert(sizeof(T) == 0, "no direct writer for this member type");
        }
    }

private:
    // A comma before anything that follows a value in the same object or list.
    void Separate() {
        if (!out_.empty()) {
            const char last = out_.back();
            // After {"Gold":5 the last character is 5, so the next key gets a comma; after
            // {"Gold": it is the colon, so the value gets none. A string value ends in its closing
            // quote, so its content cannot mislead this.
            if (last != '{' && last != '[' && last != ':') out_ += ',';
        }
    }

    std::string& out_;
    platform::JsonWriter json_;
};

// Expects a Writer named w and a record named v in scope. The member's name becomes the key, so
// renaming a member changes the stored text.
#define TAVIK_PROFILE_FIELD(m) \
    w.Key(#m);                 \
    Write(w, v.m);

// Fallback for scalars, strings and dates; the record, float and vector overloads win for their
// own types.
template <class T>
void Write(Writer& w, T& v) {
    w.Value(v);
}

void Write(Writer& w, game::GamerInfo& v) {
    w.Open();
    // A member left out of this list still compiles, but its value does not reach the text.
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(
        TAVIK_PROFILE_FIELD, GID, DeviceID, FacebookID, GoogleID, AppleID, RegisterTime, LastLoginTime, Gem,
        GemDaNap, TheLuc, DisplayName, GhiChuTrongNgay, FarmIndex, FarmStatus, BSNRankPoint, BsnEquippedGun,
        BsnSoLanBiCuop, Gold, DailyOpenedChest, DailyLostCount, BaseMapID, LastTimeBiCuop,
        SoLanHoiSinhTrongMotMission, GameToken, LastTimeGetTheLuc, RemainTime1TheLuc, LoginConsecutively,
        BattlePoint, GunBasicUnlock, GunAdvanceUnlock, CharacterUnlock, AK47Skin, GlockSkin, BizonSkin,
        KS23Skin, MakarovSkin, AK12Skin, VityazSkin, SaigaSkin, RPG32Skin, P228Skin, M4A1Skin, UMP45Skin,
        MossbergSkin, Exp, Level, PVPRank, PVPRankPoint, WeeklyEventIdx, WeeklyEventStatus,
        UnlimitedTheLucTime))
    w.Close();
}

void Write(Writer& w, game::ChapterInfo& v) {
    w.Open();
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TAVIK_PROFILE_FIELD, ID, ChapterIdx, Status, UnlockValue0,
                                             UnlockValue1, UnlockValue2, UnlockValue3, UnlockValue4,
                                             UnlockValue5, MissionStatus))
    w.Close();
}

void Write(Writer& w, game::BSNSoldierInfo& v) {
    w.Open();
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TAVIK_PROFILE_FIELD, ID, GID, Type, Level))
    w.Close();
}

void Write(Writer& w, game::BSNGunInfo& v) {
    w.Open();
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TAVIK_PROFILE_FIELD, ID, GID, Type, Level))
    w.Close();
}

// A number as the mapper writes it (the single-precision value widened), none as null.
void Write(Writer& w, float v) {
    w.Double(static_cast<double>(v));
}

void Write(Writer& w, PendingAttack& v) {
    w.Open();
    NLOHMANN_JSON_EXPAND(
        NLOHMANN_JSON_PASTE(TAVIK_PROFILE_FIELD, DefenderID, MapID, DefenderGold, Revenge, MapWeight))
    w.Close();
}

template <class T>
void Write(Writer& w, std::vector<T>& list) {
    w.OpenList();
    // By reference, so dates inside elements are normalised in the list itself, not in a copy.
    for (auto& e : list) Write(w, e);
    w.CloseList();
}

}  // namespace

std::string ProfileText(ServerProfile& v) {
    std::string out;
    out.reserve(2048);
    Writer w(out);
    w.Open();
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TAVIK_PROFILE_FIELD, Gamer, Chapters, Soldiers, Guns))
    w.Key("Attack");
    // The key is written either way; an absent attack is stored as null.
    if (v.Attack)
        Write(w, *v.Attack);
    else
        w.Null();
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TAVIK_PROFILE_FIELD, NoteDay, EnergyClock, NextRecordId))
    w.Close();
    return out;
}

std::string DetailsText(const MissionDetails& m) {
    std::string out;
    out.reserve(256);
    Writer w(out);
    // The mapper's order: its objects keep their members sorted by name.
    w.Open();
    // Keys are spelled out in sorted order (DefenderGold before DefenderID, as G precedes I); a
    // new member must go in its sorted place to keep the text equal to the mapper's.
    w.Key("ChapterIdx");
    w.Value(m.ChapterIdx);
    w.Key("DefenderGold");
    w.Value(m.DefenderGold);
    w.Key("DefenderID");
    w.Value(m.DefenderID);
    w.Key("LoaiBoss");
    w.Value(m.LoaiBoss);
    w.Key("MapID");
    w.Value(m.MapID);
    w.Key("MapWeight");
    // Uses Write because Value accepts no floating-point type.
    Write(w, m.MapWeight);
    w.Key("MissionIdx");
    w.Value(m.MissionIdx);
    w.Key("ReplayID");
    w.Value(m.ReplayID);
    w.Key("Revenge");
    w.Value(m.Revenge);
    w.Key("Revives");
    w.Value(m.Revives);
    w.Key("SceneName");
    w.Value(m.SceneName);
    w.Key("Type");
    w.Value(m.Type);
    w.Close();
    return out;
}

#undef TAVIK_PROFILE_FIELD

}  // namespace gameserver
