#pragma once
// Small types shared by the mission's subsystems: enemy kinds and behaviour settings, the HUD's
// crosshair and ability-button modes, the mission's weather and farm goal, the lock-on record, the
// agent registry's entry and the speaker-message list. The enumerations number their members as
// they are stored and have member names for EnumName / ParseEnum (foundation/GameEnums.h), which
// also holds MISSION_TYPE, WeaponMode, WeaponName, BattlePointType and WEEKLY_EVENT.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "foundation/GameEnums.h"
#include "missionapi/DamageRecords.h"
#include "missionapi/Handle.h"

namespace game {

class ITargetScript;

// The enemy kind, held by the agent's brain; read by health, kill rewards, sounds, spawners and weapons.
enum class AgentType : int {
    NONE = 0,
    SOLIDER = 1,
    ZOMBIE = 2,
    ZOMBIE_NO = 3,
    ZOMBIE_CHO = 4,
    ZOMBIE_MU = 5,
    DOG = 6,
    EVELYN = 7,
};

// The agent's combat behaviour setting (BaseScript.AIType); Custom leaves a setting unchanged.
enum class AIType : int {
    Berserker = 0,
    Tactical = 1,
    Hold = 2,
    RandomMove = 3,
    BerserkerHoldFire = 4,
    Custom = 5,
};

// The agent's idle behaviour setting (BaseScript.IdleBehaviour); there is no member 0.
enum class IdleBehaviour : int {
    Search = 1,
    Patrol = 2,
    Wander = 3,
    MoveToTransform = 4,
    Watch = 5,
    Custom = 6,
    Follow = 7,
};

// The behaviour kinds of the agent (BaseScript.AIBehaviour).
enum class AIBehaviour : int {
    GoToMoveTarget = 0,
    Cover = 1,
    Search = 2,
    Dodging = 3,
    Patrolling = 4,
    Wander = 5,
    UseDynamicObject = 6,
    InvestigateSound = 7,
    Custom = 8,
    MoveToTransform = 9,
    RunFromGrenade = 10,
    Hold = 11,
    ChargeTarget = 12,
    Watch = 13,
    Follow = 14,
    RandomMove = 15,
    ChargeTargetAndHoldFire = 16,
    RunAwayFromMainPlayer = 17,
};

// The style of the HUD's crosshair.
enum class CrossHairMode : int {
    HandPoint = 0,
    Pick = 1,
    Punch = 2,
    Pistol = 3,
    SMG = 4,
    RPG7 = 5,
    ShotGun = 6,
    Sniper = 7,
    LightSaber = 8,
    Jetpack = 9,
};

// What the HUD's ability (throw) button does (GUIManager.GrenadeButtonMode).
enum class GrenadeButtonMode : int {
    GRENADE = 0,
    HOOKER = 1,
    SMG_GRE = 2,
    BLINK = 3,
};

// The shared weather texture of a mission scene.
enum class Weather : int {
    SAND = 0,
    SNOW = 1,
};

// The farm goal that the HUD's goal line shows.
enum class FarmMissionType : int {
    NONE = 0,
    KILL_AI = 1,
    KILL_HELICOPTER = 2,
    REACH_WINBOX = 3,
    SURVIVAL_WAVE_AI = 4,
};

// A lock-on candidate (TavikFPSController.LockTargetEnemy); the bare hands build one to turn the
// view onto their melee target.
struct LockTargetEnemy {
    engine::Ref<engine::GameObject> enemy;
    engine::Vector3 localAimPos{};  // aim point minus the enemy's position (world-space offset)
    engine::Vector3 rayCastPos1{}, rayCastPos2{}, rayCastPos3{}, rayCastPos4{}, rayCastPos5{};
    float Timer = 1;     // seconds of real time the turn may take
    float distance = 0;  // squared pixels from the screen centre to the aim point
};

// One participant registered with the scene's agent registry (ControllerScript); the registry owns
// the entries, perception records hold only their number.
struct Target {
    int uniqueIdentifier = 0;
    int teamID = 0;
    engine::Ref<engine::Transform> transform;  // the participant's aim point (targetObjectTransform)
    Handle<ITargetScript> targetScript;

    Target() = default;
    Target(int identity, int id, engine::Transform* transformToAdd, ITargetScript* script);
};

// A list of speaker lines: each a localization key shown for `lifeTime` seconds.
struct MessageInGame {
    struct MessageData {
        std::string Name;
        float lifeTime = 0;
    };
    std::vector<MessageData> ListMessageData;
    std::string NhanVat_CodeName = "npc_woman";  // the speaker's portrait
};

// ---- member names

#define TAVIK_MISSION_ENUM_NAMES(E, ...)                                              \
    template <>                                                                       \
    struct EnumNames<E> {                                                             \
        static constexpr std::string_view list[] = {__VA_ARGS__};                     \
        static constexpr std::size_t count = sizeof(list) / sizeof(list[0]);          \
    };

TAVIK_MISSION_ENUM_NAMES(AgentType, "NONE", "SOLIDER", "ZOMBIE", "ZOMBIE_NO", "ZOMBIE_CHO", "ZOMBIE_MU", "DOG",
                         "EVELYN")
TAVIK_MISSION_ENUM_NAMES(AIType, "Berserker", "Tactical", "Hold", "RandomMove", "BerserkerHoldFire", "Custom")
// Value 0 names no member.
TAVIK_MISSION_ENUM_NAMES(IdleBehaviour, "", "Search", "Patrol", "Wander", "MoveToTransform", "Watch", "Custom",
                         "Follow")
TAVIK_MISSION_ENUM_NAMES(AIBehaviour, "GoToMoveTarget", "Cover", "Search", "Dodging", "Patrolling", "Wander",
                         "UseDynamicObject", "InvestigateSound", "Custom", "MoveToTransform", "RunFromGrenade",
                         "Hold", "ChargeTarget", "Watch", "Follow", "RandomMove", "ChargeTargetAndHoldFire",
                         "RunAwayFromMainPlayer")
TAVIK_MISSION_ENUM_NAMES(CrossHairMode, "HandPoint", "Pick", "Punch", "Pistol", "SMG", "RPG7", "ShotGun", "Sniper",
                         "LightSaber", "Jetpack")
TAVIK_MISSION_ENUM_NAMES(GrenadeButtonMode, "GRENADE", "HOOKER", "SMG_GRE", "BLINK")
TAVIK_MISSION_ENUM_NAMES(Weather, "SAND", "SNOW")
TAVIK_MISSION_ENUM_NAMES(FarmMissionType, "NONE", "KILL_AI", "KILL_HELICOPTER", "REACH_WINBOX", "SURVIVAL_WAVE_AI")

#undef TAVIK_MISSION_ENUM_NAMES

static_assert(EnumCount<DamageType>() == 9);
static_assert(EnumCount<AIBehaviour>() == 18);
static_assert(EnumName(DamageType::OTHER) == "OTHER");
static_assert(EnumName(IdleBehaviour::Follow) == "Follow");
static_assert(EnumName(FarmMissionType::SURVIVAL_WAVE_AI) == "SURVIVAL_WAVE_AI");

}  // namespace game
