/*
 * Turns player records into JSON by appending straight to one string, without building a document
 * tree first. ProfileText and DetailsText each create a Writer over a local string and return that
 * string once the outer object is closed. For a profile, the Write overloads walk nested records
 * and lists and end in the Writer's primitives; mission details are flat and written member by
 * member. The string is the only state they share: the Writer reads its last character to decide
 * on a comma, so each Key must be followed by exactly one value and each opening call by its
 * closing one.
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

// Keeps a reference to the caller's string, which must outlive it, and no nesting stack, so
// nothing here checks that calls are balanced.
class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    void Open() {
        Separate();
        out_ += '{';
    }
    void Close() { out_ += '}'; }
    void OpenList() {
        Separate();
        out_ += '[';
    }
    void CloseList() { out_ += ']'; }
    void Null() {
        Separate();
        out_ += "null";
    }
    // Text that is already JSON.
    void Raw(std::string_view json) {
        Separate();
        out_ += json;
    }
    void Key(std::string_view key) {
        Separate();
        out_ += '"';
        out_ += key;  // member names need no escaping
        out_ += "\":";
    }

    // Takes a non-const reference because the record itself is adjusted; a const date would go to
    // the template below and fail to compile. Clamping comes before the cut, so the upper bound is
    // brought to a whole second too.
    void Value(platform::DateTime& v) {
        v.ticks = std::clamp<std::int64_t>(v.ticks, 0, platform::DateTime::kMaxTicks);
        v.ticks -= v.ticks % platform::TimeSpan::kTicksPerSecond;
        Separate();
        // DateTime::ToString's "MM/dd/yyyy HH:mm:ss", without its formatter.
        char text[] = "\"MM/dd/yyyy HH:mm:ss\"";
        // Fills a field from its last digit backwards, which gives leading zeros: digits(1, 7, 2)
        // puts 7 at index 2 and 0 at index 1. Index 0 is the opening quote, so the month starts at
        // 1.
        auto digits = [&](std::size_t at, int value, int count) {
            for (int i = count - 1; i >= 0; --i, value /= 10)
                text[at + static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
        };
        digits(1, v.Month(), 2);
        digits(4, v.Day(), 2);
        digits(7, v.Year(), 4);
        digits(12, v.Hour(), 2);
        digits(15, v.Minute(), 2);
        digits(18, v.Second(), 2);
        // The length leaves out the array's terminating zero, which would otherwise end up in the
        // JSON.
        out_.append(text, sizeof text - 1);
    }

    template <class T>
    void Value(const T& v) {
        Separate();
        // bool has to be tested before the integral branch, since it is an integral type too and
        // would come out as 1 or 0.
        if constexpr (std::is_same_v<T, bool>) {
            out_ += v ? "true" : "false";
        } else if constexpr (std::is_enum_v<T>) {
            Number(static_cast<std::int64_t>(v));
        } else if constexpr (std::is_integral_v<T>) {
            Number(static_cast<std::int64_t>(v));
        } else if constexpr (std::is_same_v<T, std::string>) {
            Text(v);
        } else {
            // The condition depends on T, so it fails only when a type without a branch is used,
            // such as float, which has its own Write overload.
            static_assert(sizeof(T) == 0, "no direct writer for this member type");
        }
    }

private:
    // A comma before anything that follows a value in the same object or list.
    void Separate() {
        // The last byte is enough to decide: a finished text ends in its quote, so a brace,
        // bracket or colon inside it is not mistaken for structure. An empty string means the
        // outermost value, which takes no comma.
        if (!out_.empty()) {
            const char last = out_.back();
            if (last != '{' && last != '[' && last != ':') out_ += ',';
        }
    }
    void Number(std::int64_t v) {
        // The longest 64-bit value takes 20 characters with its sign, so to_chars cannot run out
        // of room. It writes no terminator, hence the end pointer.
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, r.ptr);
    }
    // Quote, backslash and control characters escaped as the mapper escapes them; other bytes as
    // they are.
    void Text(std::string_view s) {
        if (!IsUtf8(s)) throw std::runtime_error("a profile text is not UTF-8");
        out_ += '"';
        std::size_t from = 0;  // the start of the bytes not written yet, which need no escape
        for (std::size_t i = 0; i < s.size(); ++i) {
            const auto c = static_cast<unsigned char>(s[i]);
            // Bytes that need no escape are only passed over, then copied as one run. For a"b the
            // quote at index 1 flushes a, Escape writes the escaped quote, and the append after
            // the loop adds b.
            if (c >= 0x20 && c != '"' && c != '\\') continue;
            out_.append(s.data() + from, i - from);
            from = i + 1;
            Escape(c);
        }
        out_.append(s.data() + from, s.size() - from);
        out_ += '"';
    }
    void Escape(unsigned char c) {
        static constexpr char kHex[] = "0123456789abcdef";
        out_ += '\\';
        switch (c) {
            case '"':
            case '\\':
                out_ += static_cast<char>(c);
                return;
            case '\b':
                out_ += 'b';
                return;
            case '\t':
                out_ += 't';
                return;
            case '\n':
                out_ += 'n';
                return;
            case '\f':
                out_ += 'f';
                return;
            case '\r':
                out_ += 'r';
                return;
            default:
                out_ += "u00";
                out_ += kHex[c >> 4];
                out_ += kHex[c & 0xf];
        }
    }

    static bool IsUtf8(std::string_view s) {
        std::size_t i = 0;
        while (i < s.size()) {
            const auto c = static_cast<unsigned char>(s[i]);
            if (c < 0x80) {
                ++i;
                continue;
            }
            // n is the number of continuation bytes the lead byte announces, and cp collects the
            // code point, six bits from each of them.
            std::size_t n = 0;
            std::uint32_t cp = 0;
            if ((c & 0xe0) == 0xc0) {
                n = 1;
                cp = c & 0x1f;
            } else if ((c & 0xf0) == 0xe0) {
                n = 2;
                cp = c & 0x0f;
            } else if ((c & 0xf8) == 0xf0) {
                n = 3;
                cp = c & 0x07;
            } else {
                return false;
            }
            // Index i + n is the sequence's last byte and must exist: a lone 0xc3 at the end gives
            // n = 1 and is refused before the loop reads past the text.
            if (i + n >= s.size()) return false;
            for (std::size_t k = 1; k <= n; ++k) {
                const auto d = static_cast<unsigned char>(s[i + k]);
                if ((d & 0xc0) != 0x80) return false;
                cp = (cp << 6) | (d & 0x3f);
            }
            // Indexed by n, the smallest code point that needs that length. The bytes c0 af decode
            // to 0x2f, below 0x80, and are refused as overlong; surrogates and values above
            // 0x10ffff are refused as well.
            static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
            if (cp < kMin[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
            i += n + 1;
        }
        return true;
    }

    std::string& out_;
};

// Expects a Writer named w and a record named v in scope. The member's own name becomes the JSON
// key, so renaming a member changes the stored text.
#define TAVIK_PROFILE_FIELD(m) \
    w.Key(#m);                 \
    Write(w, v.m);

// The fallback for plain members; the overloads for records, floats and lists win over it where
// they fit.
template <class T>
void Write(Writer& w, T& v) {
    w.Value(v);
}

void Write(Writer& w, game::GamerInfo& v) {
    w.Open();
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
    // Widening exposes the single-precision value: 0.1f is written as 0.10000000149011612, which
    // narrows back to the same float.
    const double d = static_cast<double>(v);
    w.Raw(std::isfinite(d) ? nlohmann::json(d).dump() : std::string("null"));
}

// Has to stand below the float overload: for MapWeight an ordinary call sees only the overloads
// declared before it, and the fallback does not compile for a float.
void Write(Writer& w, PendingAttack& v) {
    w.Open();
    NLOHMANN_JSON_EXPAND(
        NLOHMANN_JSON_PASTE(TAVIK_PROFILE_FIELD, DefenderID, MapID, DefenderGold, Revenge, MapWeight))
    w.Close();
}

// An empty list gives []. Elements are taken by non-const reference so that dates inside them can
// be adjusted in place.
template <class T>
void Write(Writer& w, std::vector<T>& list) {
    w.OpenList();
    for (auto& e : list) Write(w, e);
    w.CloseList();
}

}  // namespace

// If a text is refused midway, the partial string is dropped with the exception, but dates already
// visited in v stay cut.
std::string ProfileText(ServerProfile& v) {
    std::string out;
    out.reserve(2048);
    Writer w(out);
    w.Open();
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TAVIK_PROFILE_FIELD, Gamer, Chapters, Soldiers, Guns))
    w.Key("Attack");
    // No Write overload takes an optional, so it is unwrapped here; without an attack the key
    // stays, with null as its value.
    if (v.Attack)
        Write(w, *v.Attack);
    else
        w.Null();
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TAVIK_PROFILE_FIELD, NoteDay, EnergyClock, NextRecordId))
    w.Close();
    return out;
}

// Takes a const record, as none of its members is a date that writing would adjust.
std::string DetailsText(const MissionDetails& m) {
    std::string out;
    out.reserve(256);
    Writer w(out);
    // The mapper's order: its objects keep their members sorted by name.
    w.Open();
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
    // Goes through Write, not Value, because the weight is a float.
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
