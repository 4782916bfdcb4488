#pragma once
// Enumerations shared by the game's tables, wire records and subsystems, with their values as they
// travel (tables and wire records carry the numbers) and their member names (table keys, resource
// paths, localization keys and the few texts that name a value).
//
//   EnumName(WeaponName::AR_AK47)                         -> "AR_AK47"
//   ParseEnum<WeaponName>("AR_AK47")                      -> WeaponName::AR_AK47 (exact name)
//   ParseEnum<BattlePointType>("head_shot", true)         -> BattlePointType::HEAD_SHOT (any case)
//   EnumCount<WeaponName>()                               -> 23
//
// Every enumeration here numbers its members 0, 1, 2 ... without gaps.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

namespace game {

// The kind of a mission (the start and end requests, the mission manager).
enum class MISSION_TYPE : int {
    STORY = 0,
    FARM = 1,
    WEEKLY_EVENT = 2,
    PVP = 3,
    BOSS = 4,
    CHALLENGE = 5,
    ENDLESS = 6,
    BSN = 7,
};

// The kind of weapon held.
enum class WeaponMode : int {
    HAND = 0,
    THROWABLE = 1,
    PISTOL = 2,
    LIGHTSABER = 3,
    SMG = 4,
    SHOTGUN = 5,
    GRENADE = 6,
    JETPACK = 7,
    RPG7 = 8,
    CROSSBOW = 9,
    ASSAULT_RIFLE = 10,
    SNIPER = 11,
    BOOMERANG = 12,
    HOOKER = 13,
    BLINK = 14,
};

// The concrete gun. Its name is the key of the gun table and part of the weapon resource paths.
enum class WeaponName : int {
    NONE = 0,
    PISTOL_GLOCK17 = 1,
    PISTOL_MAKAROV = 2,
    PISTOL_P228 = 3,
    SMG_BIZON = 4,
    SMG_VITYAZ = 5,
    SMG_UMP45 = 6,
    AR_AK47 = 7,
    AR_AK12 = 8,
    AR_M4A1 = 9,
    SHOTGUN_KS23 = 10,
    SHOTGUN_SAIGA12 = 11,
    SHOTGUN_MOSSBERG500 = 12,
    AT_RPG7 = 13,
    AT_SMAW = 14,
    GRENADE_M67 = 15,
    SR_AWP = 16,
    SR_G3 = 17,
    CROSSBOW = 18,
    JETPACK = 19,
    LIGHTSABER = 20,
    HOOKER = 21,
    BLINK = 22,
};

// The scoring events that pay battle points (rows of the "Other" table's battle-point list).
enum class BattlePointType : int {
    GIET_LINH = 0,
    GIET_ZOMBIE_THUONG = 1,
    GIET_ZOMBIE_CHO = 2,
    GIET_CHO = 3,
    GIET_ZOMBIE_NO = 4,
    GIET_TRUC_THANG = 5,
    GIET_DRONE = 6,
    GIET_BOSS_ZOMBIE = 7,
    HEAD_SHOT = 8,
    HEAD_SHOT_ZOMBIE = 9,
    NEM_VAT_DUNG_TRUNG = 10,
    MELEE_KILL = 11,
    MELEE_KILL_ZOMBIE = 12,
    PICK_ITEMS = 13,
    BAN_CHINH_XAC_100 = 14,
    LAI_XE_KILL_ENEMY = 15,
    DOUBLE_KILL = 16,
    TRIPLE_KILL = 17,
    MULTIL_KILL = 18,
    DU_DAY_KILL_ENEMY = 19,
    BAN_NO_THUNG_XANG = 20,
    BAN_NO_MIN = 21,
    BAN_VO_KINH = 22,
    BAN_VOI_DAP_LUA = 23,
    JETPACK_KILL_ENEMY = 24,
    NEM_SUNG_STUN = 25,
    GIET_BOSS_C5 = 26,
    GIET_BOSS_C7 = 27,
    GIET_BOSS_SPIDER = 28,
};

// The rule of a weekly event's missions.
enum class WEEKLY_EVENT : int {
    GRENADE_ONLY = 0,
    MELEE_ONLY = 1,
    PLASTIC_ARMY = 2,
    SWARMED = 3,
};

// The three unlock trees. A node's member value is its bit in the profile's 64-bit mask of its tree.
enum class UnlockTreeEnum : int {
    GUN_BASIC_TREE = 0,
    GUN_ADVANCE_TREE = 1,
    CHARACTER_TREE = 2,
};

enum class GunBasicUnlockEnum : int {
    ZOOM1 = 0,
    ZOOM2 = 1,
    AMMO1 = 2,
    FIRE_RATE1 = 3,
    FIRE_RATE2 = 4,
    FIRE_RATE3 = 5,
    BULLET_SPEED1 = 6,
    BULLET_SPEED2 = 7,
    FIRE_RATE4 = 8,
    BULLET_SPEED3 = 9,
    AMMO2 = 10,
};

enum class GunAdvanceUnlockEnum : int {
    GUN_ADVANCE_START = 0,
    RIF_SPECIAL1 = 1,
    RIF_SPECIAL2 = 2,
    RIF_SPECIAL3 = 3,
    PIS_SPECIAL1 = 4,
    PIS_SPECIAL2 = 5,
    SMG_SPECIAL1 = 6,
    SMG_SPECIAL2 = 7,
    SHOTGUN_SPECIAL1 = 8,
    SHOTGUN_SPECIAL2 = 9,
    AT_SPECIAL1 = 10,
    AT_SPECIAL2 = 11,
    SNIPER_SPECIAL = 12,
    SMG_SPECIAL3 = 13,
};

enum class CharacterUnlockEnum : int {
    MELEE_RANGE1 = 0,
    MELEE_RANGE2 = 1,
    MELEE_RANGE3 = 2,
    PICK_SPEED1 = 3,
    PICK_SPEED2 = 4,
    PICK_RANGE1 = 5,
    PICK_RANGE2 = 6,
    PICK_RANGE3 = 7,
    MOVE_SPEED1 = 8,
    MOVE_SPEED2 = 9,
    THROW1 = 10,
    SHIELD1 = 11,
    SHIELD2 = 12,
};

// The movable touch controls.
enum class CustomUIType : int {
    LOCK = 0,
    JOYSTICK = 1,
    JUMP = 2,
    FIRE = 3,
    GRENADE = 4,
    SHIELD = 5,
};

// The boss kinds of the boss fights.
enum class BossType : int {
    Boss1 = 0,
};

// Player-versus-player ranks.
enum class PVPRankEnum : int {
    DONG = 0,
    BAC = 1,
    VANG = 2,
    BACHKIM = 3,
    KIMCUONG = 4,
    MASTER = 5,
};

// The achievements; their names are the keys of the "Achievement" table.
enum class AchievementCode : int {
    New_Recruit = 0,
    Private = 1,
    Veteran = 2,
    Special_Force = 3,
    Hero_1 = 4,
    Hero_2 = 5,
    Hero_3 = 6,
    Hero_4 = 7,
    Hero_5 = 8,
    Collector_1 = 9,
    Collector_2 = 10,
    Collector_3 = 11,
    Collector_4 = 12,
    Collector_5 = 13,
    Close_Quarter_Specialist_1 = 14,
    Close_Quarter_Specialist_2 = 15,
    Close_Quarter_Specialist_3 = 16,
    Close_Quarter_Specialist_4 = 17,
    Close_Quarter_Specialist_5 = 18,
    Fanatic_1 = 19,
    Fanatic_2 = 20,
    Fanatic_3 = 21,
    Fanatic_4 = 22,
    Fanatic_5 = 23,
    Scavenger_1 = 24,
    Scavenger_2 = 25,
    Scavenger_3 = 26,
    Scavenger_4 = 27,
    Scavenger_5 = 28,
    Visitor = 29,
    Regular = 30,
    CommonMastery = 31,
    SpecialMastery = 32,
    UtilityMastery = 33,
    Billionaire = 34,
    CommonStarter = 35,
    SpecialStarter = 36,
    UtilityStarter = 37,
    FreshBlood = 38,
    Guru = 39,
    Champion = 40,
};

// The full screens of the menu side.
enum class GAME_SCREEN : int {
    None = 0,
    ScreenLoading = 1,
    ScreenLogin = 2,
    ScreenMain = 3,
    ScreeenInGame = 4,
    GUIScreenMain = 5,
};

// ---- member names

template <class E>
struct EnumNames;  // specialised below: `list` (the names in value order) and `count`

#define TAVIK_ENUM_NAMES(E, ...)                                                       \
    template <>                                                                        \
    struct EnumNames<E> {                                                              \
        static constexpr std::string_view list[] = {__VA_ARGS__};                      \
        static constexpr std::size_t count = sizeof(list) / sizeof(list[0]);           \
    };

TAVIK_ENUM_NAMES(MISSION_TYPE, "STORY", "FARM", "WEEKLY_EVENT", "PVP", "BOSS", "CHALLENGE", "ENDLESS", "BSN")
TAVIK_ENUM_NAMES(WeaponMode, "HAND", "THROWABLE", "PISTOL", "LIGHTSABER", "SMG", "SHOTGUN", "GRENADE",
                 "JETPACK", "RPG7", "CROSSBOW", "ASSAULT_RIFLE", "SNIPER", "BOOMERANG", "HOOKER", "BLINK")
TAVIK_ENUM_NAMES(WeaponName, "NONE", "PISTOL_GLOCK17", "PISTOL_MAKAROV", "PISTOL_P228", "SMG_BIZON",
                 "SMG_VITYAZ", "SMG_UMP45", "AR_AK47", "AR_AK12", "AR_M4A1", "SHOTGUN_KS23",
                 "SHOTGUN_SAIGA12", "SHOTGUN_MOSSBERG500", "AT_RPG7", "AT_SMAW", "GRENADE_M67", "SR_AWP",
                 "SR_G3", "CROSSBOW", "JETPACK", "LIGHTSABER", "HOOKER", "BLINK")
TAVIK_ENUM_NAMES(BattlePointType, "GIET_LINH", "GIET_ZOMBIE_THUONG", "GIET_ZOMBIE_CHO", "GIET_CHO",
                 "GIET_ZOMBIE_NO", "GIET_TRUC_THANG", "GIET_DRONE", "GIET_BOSS_ZOMBIE", "HEAD_SHOT",
                 "HEAD_SHOT_ZOMBIE", "NEM_VAT_DUNG_TRUNG", "MELEE_KILL", "MELEE_KILL_ZOMBIE", "PICK_ITEMS",
                 "BAN_CHINH_XAC_100", "LAI_XE_KILL_ENEMY", "DOUBLE_KILL", "TRIPLE_KILL", "MULTIL_KILL",
                 "DU_DAY_KILL_ENEMY", "BAN_NO_THUNG_XANG", "BAN_NO_MIN", "BAN_VO_KINH", "BAN_VOI_DAP_LUA",
                 "JETPACK_KILL_ENEMY", "NEM_SUNG_STUN", "GIET_BOSS_C5", "GIET_BOSS_C7", "GIET_BOSS_SPIDER")
TAVIK_ENUM_NAMES(WEEKLY_EVENT, "GRENADE_ONLY", "MELEE_ONLY", "PLASTIC_ARMY", "SWARMED")
TAVIK_ENUM_NAMES(UnlockTreeEnum, "GUN_BASIC_TREE", "GUN_ADVANCE_TREE", "CHARACTER_TREE")
TAVIK_ENUM_NAMES(GunBasicUnlockEnum, "ZOOM1", "ZOOM2", "AMMO1", "FIRE_RATE1", "FIRE_RATE2", "FIRE_RATE3",
                 "BULLET_SPEED1", "BULLET_SPEED2", "FIRE_RATE4", "BULLET_SPEED3", "AMMO2")
TAVIK_ENUM_NAMES(GunAdvanceUnlockEnum, "GUN_ADVANCE_START", "RIF_SPECIAL1", "RIF_SPECIAL2", "RIF_SPECIAL3",
                 "PIS_SPECIAL1", "PIS_SPECIAL2", "SMG_SPECIAL1", "SMG_SPECIAL2", "SHOTGUN_SPECIAL1",
                 "SHOTGUN_SPECIAL2", "AT_SPECIAL1", "AT_SPECIAL2", "SNIPER_SPECIAL", "SMG_SPECIAL3")
TAVIK_ENUM_NAMES(CharacterUnlockEnum, "MELEE_RANGE1", "MELEE_RANGE2", "MELEE_RANGE3", "PICK_SPEED1",
                 "PICK_SPEED2", "PICK_RANGE1", "PICK_RANGE2", "PICK_RANGE3", "MOVE_SPEED1", "MOVE_SPEED2",
                 "THROW1", "SHIELD1", "SHIELD2")
TAVIK_ENUM_NAMES(CustomUIType, "LOCK", "JOYSTICK", "JUMP", "FIRE", "GRENADE", "SHIELD")
TAVIK_ENUM_NAMES(BossType, "Boss1")
TAVIK_ENUM_NAMES(PVPRankEnum, "DONG", "BAC", "VANG", "BACHKIM", "KIMCUONG", "MASTER")
TAVIK_ENUM_NAMES(AchievementCode, "New_Recruit", "Private", "Veteran", "Special_Force", "Hero_1", "Hero_2",
                 "Hero_3", "Hero_4", "Hero_5", "Collector_1", "Collector_2", "Collector_3", "Collector_4",
                 "Collector_5", "Close_Quarter_Specialist_1", "Close_Quarter_Specialist_2",
                 "Close_Quarter_Specialist_3", "Close_Quarter_Specialist_4", "Close_Quarter_Specialist_5",
                 "Fanatic_1", "Fanatic_2", "Fanatic_3", "Fanatic_4", "Fanatic_5", "Scavenger_1",
                 "Scavenger_2", "Scavenger_3", "Scavenger_4", "Scavenger_5", "Visitor", "Regular",
                 "CommonMastery", "SpecialMastery", "UtilityMastery", "Billionaire", "CommonStarter",
                 "SpecialStarter", "UtilityStarter", "FreshBlood", "Guru", "Champion")
TAVIK_ENUM_NAMES(GAME_SCREEN, "None", "ScreenLoading", "ScreenLogin", "ScreenMain", "ScreeenInGame",
                 "GUIScreenMain")

#undef TAVIK_ENUM_NAMES

// The number of members.
template <class E>
constexpr int EnumCount() {
    return static_cast<int>(EnumNames<E>::count);
}

// The member's name; the empty text for a value that names no member.
template <class E>
constexpr std::string_view EnumName(E value) {
    const auto i = static_cast<std::underlying_type_t<E>>(value);
    if (i < 0 || static_cast<std::size_t>(i) >= EnumNames<E>::count) return {};
    return EnumNames<E>::list[static_cast<std::size_t>(i)];
}

// Whether the value is one of the members.
template <class E>
constexpr bool EnumDefined(E value) {
    return !EnumName(value).empty();
}

namespace enum_detail {
constexpr char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr bool EqualNames(std::string_view a, std::string_view b, bool ignoreCase) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ignoreCase ? Lower(a[i]) != Lower(b[i]) : a[i] != b[i]) return false;
    }
    return true;
}
}  // namespace enum_detail

// The member with this name (exactly, or ignoring the case of ASCII letters); none when no member
// has it. Numbers are not names: "3" names nothing.
template <class E>
constexpr std::optional<E> ParseEnum(std::string_view text, bool ignoreCase = false) {
    for (std::size_t i = 0; i < EnumNames<E>::count; ++i) {
        if (enum_detail::EqualNames(EnumNames<E>::list[i], text, ignoreCase)) return static_cast<E>(i);
    }
    return std::nullopt;
}

// The player's three unlock masks (bit e of a mask: node e of that tree is owned), as the profile
// holds them. `Of` reads them from any record with the profile's member names.
struct UnlockMasks {
    std::int64_t GunBasicUnlock = 0;
    std::int64_t GunAdvanceUnlock = 0;
    std::int64_t CharacterUnlock = 0;

    template <class Gamer>
    static UnlockMasks Of(const Gamer& g) {
        return {static_cast<std::int64_t>(g.GunBasicUnlock), static_cast<std::int64_t>(g.GunAdvanceUnlock),
                static_cast<std::int64_t>(g.CharacterUnlock)};
    }
};

// Bit (node value mod 64) of a 64-bit unlock mask.
template <class E>
constexpr bool HasUnlock(std::int64_t mask, E node) {
    const int bit = static_cast<int>(node) & 63;
    return ((static_cast<std::uint64_t>(mask) >> bit) & 1u) != 0;
}

static_assert(EnumCount<MISSION_TYPE>() == 8);
static_assert(EnumCount<WeaponMode>() == 15);
static_assert(EnumCount<WeaponName>() == 23);
static_assert(EnumCount<BattlePointType>() == 29);
static_assert(EnumCount<GunBasicUnlockEnum>() == 11);
static_assert(EnumCount<GunAdvanceUnlockEnum>() == 14);
static_assert(EnumCount<CharacterUnlockEnum>() == 13);
static_assert(EnumCount<AchievementCode>() == 41);
static_assert(EnumName(WeaponName::BLINK) == "BLINK");
static_assert(EnumName(BattlePointType::GIET_BOSS_SPIDER) == "GIET_BOSS_SPIDER");
static_assert(EnumName(AchievementCode::Champion) == "Champion");
static_assert(ParseEnum<CharacterUnlockEnum>("shield2", true) == CharacterUnlockEnum::SHIELD2);

}  // namespace game
