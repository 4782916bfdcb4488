#pragma once
// What the player's components read of the rest of the game, in one place: the combat tunables,
// the signed-in player's unlocks, localized texts, the mission manager's clocks and the layers the
// player's probes test.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "foundation/GameEnums.h"

namespace game {

struct OtherConfig;
class GamerInfo;
class IGameManager;
class IPickableItem;

namespace player {

// The "Other" table; an empty record (all zero, logged once) before the tables are read.
const OtherConfig& Other();
// The signed-in player's profile; null outside a logged-in run (then nothing is unlocked).
const GamerInfo* Profile();
bool CharacterUnlocked(CharacterUnlockEnum e);
bool GunBasicUnlocked(GunBasicUnlockEnum e);
bool GunAdvanceUnlocked(GunAdvanceUnlockEnum e);
// The profile's player-versus-player rank as its number (0 without a profile).
int PvpRank();

// The text of a localization key in the current language.
std::string L(std::string_view key);

// The mission manager's clocks; without a manager (logged once) the engine's own.
float RealDelta();
float RealLevelTime();
float ScaledLevelTime();
MISSION_TYPE MissionType();

// A pickup's part of a prompt: " NAME (ROUNDS)", the name localized, the rounds for guns only.
std::string PickPromptSuffix(IPickableItem* item);

// The mask of the named layers (names no layer has are left out).
uint32_t Layers(std::initializer_list<std::string_view> names);

}  // namespace player
}  // namespace game
