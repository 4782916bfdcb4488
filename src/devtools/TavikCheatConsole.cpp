/*
 * Runs typed cheat commands: god mode, gun drops, ammunition and grenades. Awake looks up the
 * mission manager, the player and the HUD, which the later calls rely on, and then turns its own
 * object off. Keys and buttons open, close and pause; a submitted line goes to
 * HandleConsoleCommand, which splits it and either acts on the player or picks a pickup's path.
 * The gun drops all end in SpawnStuffFrontOffPlayer. The `isOpening` flag and the manager's pause
 * are changed together when the console opens or closes.
 */
#include "devtools/TavikCheatConsole.h"

#include <algorithm>
#include <cctype>

#include "devtools/DevToolsHelpers.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/RandomHelper.h"
#include "foundation/UlqDebug.h"
#include "missionapi/MissionApi.h"

namespace game {

using namespace engine;

namespace {

// Two blanks in a row give an empty word: "gun  smg" becomes "gun", "" and "smg". An empty line
// gives one empty word, so the result always has a first element.
std::vector<std::string> SplitAtBlanks(const std::string& line) {
    std::vector<std::string> words;
    std::size_t from = 0;
    for (std::size_t at; (at = line.find(' ', from)) != std::string::npos; from = at + 1)
        words.push_back(line.substr(from, at - from));
    words.push_back(line.substr(from));
    return words;
}

std::string Upper(std::string text) {
    // toupper is undefined for negative values, which a plain char can hold, hence the step
    // through unsigned char.
    for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

// Fixed pickups of the kinds that have one form.
constexpr const char* kDropSniper = "Prefabs/Pickable/DropSniper";
constexpr const char* kDropGrenade = "Prefabs/Pickable/DropGrenade";
constexpr const char* kDropCrossBow = "Prefabs/Pickable/DropCrossBow";
constexpr const char* kDropLightSaber = "Prefabs/Pickable/DropLightSaber";
constexpr const char* kDropJetPack = "Prefabs/Pickable/DropJetPack";
constexpr const char* kDropHooker = "Prefabs/Pickable/DropHooker";

}  // namespace

void TavikCheatConsole::Awake() {
    mGameManager = IGameManager::Instance();
    // The player is reached through the manager, so a scene without a manager has no player here
    // either, and the commands that need one end in a warning.
    mTavikFpsController = mGameManager ? mGameManager->MainPlayer() : nullptr;
    mGuiManager = IGUIManager::Instance();
    if (ConsoleObject) ConsoleObject->SetActive(isOpening);
    RebuildAllGuns();
    gameObject()->SetActive(false);
}

// FindGun takes the first match, so the order of the lists decides between guns whose paths both
// fit. Throwables are left out and cannot be found by name. It must run again if one of the lists
// changes.
void TavikCheatConsole::RebuildAllGuns() {
    ListAllGuns.clear();
    for (const auto* list : {&ListPistol, &ListSMG, &ListAR, &ListShotgun, &ListRPG})
        ListAllGuns.insert(ListAllGuns.end(), list->begin(), list->end());
}

void TavikCheatConsole::Update() {
    // The key opens only a closed console, so typing a "c" into the open one does not hide it.
    if (Input::GetKeyDown(KeyCode::C) && !isOpening) OpenCheatConsole();
    if (Input::GetKeyDown(KeyCode::Escape) && isOpening) CloseConsole();
    if (Input::GetKeyDown(KeyCode::F9)) PauseGame();
}

void TavikCheatConsole::CloseConsole() {
    if (ConsoleObject) ConsoleObject->SetActive(false);
    isOpening = false;
    // The pause is lifted outright, not set back to what it was before the console opened.
    if (mGameManager) mGameManager->SetPause(false);
}

void TavikCheatConsole::OpenCheatConsole() {
    // Goes by the object's own state, so a call while the console is shown hides it and lifts the
    // pause. Without a console object `shown` stays false and nothing is paused.
    const bool shown = ConsoleObject && !ConsoleObject->activeSelf();
    if (ConsoleObject) ConsoleObject->SetActive(shown);
    isOpening = shown;
    if (mGameManager) {
        mGameManager->SetPause(shown);
    } else {
        LogMissingOnce("TavikCheatConsole.GameManager",
                       "no mission manager: the console does not pause the mission");
    }
    if (shown && InputConsole) InputConsole->SetSelected(true);
    // Text still standing in the field is run at once; fewer than two words do nothing.
    HandleConsoleCommand(InputConsole ? InputConsole->value() : std::string());
}

void TavikCheatConsole::PauseGame() {
    if (!mGameManager) {
        LogMissingOnce("TavikCheatConsole.GameManager",
                       "no mission manager: the console does not pause the mission");
        return;
    }
    mGameManager->SetPause(!mGameManager->IsPause());
}

void TavikCheatConsole::OnSubmitClick() {
    const std::string text = InputConsole ? InputConsole->value() : std::string();
    UlqDebug::Log("Current value =" + text);
    HandleConsoleCommand(text);
    // The field is emptied and selected again so that the next command can be typed straight away.
    if (InputConsole) {
        InputConsole->SetValue("");
        InputConsole->SetSelected(true);
    }
}

void TavikCheatConsole::HandleConsoleCommand(const std::string& _command) {
    const std::vector<std::string> words = SplitAtBlanks(_command);
    // Each command needs an argument, so "godmode" alone is ignored without a message. Words after
    // those a command reads are ignored too.
    if (words.size() < 2) return;
    const std::string& command = words[0];
    const std::string& arg = words[1];
    // May be null. The branches that use it check it themselves; "gun" leaves that to
    // SpawnStuffFrontOffPlayer.
    ITavikFPSController* player = mTavikFpsController.get();

    if (command == "godmode") {
        if (arg != "on" && arg != "off") return;
        if (!player) return devtools::LogNoPlayer("godmode");
        player->SetGodModeCheat(arg == "on");
        UlqDebug::Log({"GodModeCheat = ", player->GodModeCheat()});
    } else if (command == "gun") {
        // An empty kind (two blanks) names no gun: the whole list would match "_".
        if (arg.empty()) return;
        // "gun smg" and "gun smg " give the default, "gun smg 50" gives 50, and "gun smg abc" or
        // "gun smg -5" give 0.
        int rounds = kDefaultRounds;
        if (words.size() > 2 && !words[2].empty()) rounds = devtools::Count(words[2]).value_or(0);
        // Kinds are tried before names. Crossbow, saber, jetpack, hook and throw take the default
        // whatever count was typed. Any other word is looked up as a gun's name: "ak47" searches
        // the paths for "_AK47", and without a match nothing is dropped.
        if (arg == "smg")
            DropRandom(ListSMG, rounds);
        else if (arg == "pistol")
            DropRandom(ListPistol, rounds);
        else if (arg == "ar")
            DropRandom(ListAR, rounds);
        else if (arg == "shotgun")
            DropRandom(ListShotgun, rounds);
        else if (arg == "sniper")
            SpawnStuffFrontOffPlayer(kDropSniper, rounds);
        else if (arg == "grenade")
            SpawnStuffFrontOffPlayer(kDropGrenade, rounds);
        else if (arg == "rpg")
            DropRandom(ListRPG, rounds);
        else if (arg == "crossbow")
            SpawnStuffFrontOffPlayer(kDropCrossBow, kDefaultRounds);
        else if (arg == "saber")
            SpawnStuffFrontOffPlayer(kDropLightSaber, kDefaultRounds);
        else if (arg == "jetpack")
            SpawnStuffFrontOffPlayer(kDropJetPack, kDefaultRounds);
        else if (arg == "hook")
            SpawnStuffFrontOffPlayer(kDropHooker, kDefaultRounds);
        else if (arg == "throw")
            DropRandom(ListThrowable, kDefaultRounds);
        else if (std::string path = FindGun("_" + Upper(arg)); !path.empty())
            SpawnStuffFrontOffPlayer(path, rounds);
    } else if (command == "ammo") {
        // The number is checked before the player, so a mistyped count is dropped silently even
        // where no player exists.
        const std::optional<int> n = devtools::Count(arg);
        if (!n) return;
        if (!player) return devtools::LogNoPlayer("ammo");
        GameObject* weapon = player->WeaponObj();
        // An empty hand, or a weapon without this interface, leaves the command without effect.
        IFirstBaseGun* gun = weapon ? weapon->GetComponent<IFirstBaseGun>() : nullptr;
        if (gun) gun->SetAmmo(*n, 0);
    } else if (command == "grenade") {
        const std::optional<int> n = devtools::Count(arg);
        if (!n) return;
        if (!player) return devtools::LogNoPlayer("grenade");
        // Limited to what the player can carry: with a maximum of 5, "grenade 9" gives 5. Count
        // has already raised negative numbers to 0.
        player->SetCurrentGrenadeAmount(std::min(*n, player->MAX_GRENADE_AMOUNT()));
    }
}

// Matches any part of the path and heeds case, so "_M4" also fits a path with "_M4A1". An empty
// result means no match, and the callers test for that.
std::string TavikCheatConsole::FindGun(const std::string& needle) const {
    for (const std::string& path : ListAllGuns)
        if (path.find(needle) != std::string::npos) return path;
    return {};
}

// Unlike the typed command, this does not change the name to capitals; it must be written as it
// stands in the path.
void TavikCheatConsole::DropGun(const std::string& GunName, int ammo) {
    if (std::string path = FindGun("_" + GunName); !path.empty()) SpawnStuffFrontOffPlayer(path, ammo);
}

void TavikCheatConsole::DropRandom(const std::vector<std::string>& list, int ammo) {
    // A random pick needs at least one element, so an empty list drops nothing.
    if (list.empty()) return;
    SpawnStuffFrontOffPlayer(ListExt::randomElement(list), ammo);
}

void TavikCheatConsole::DropPickableStuff(WeaponMode _weaponMode, int ammo) {
    // The modes with a pickup return from their case, and a boomerang is passed over in silence.
    // Only a `break`, or a value that matches no case, reaches the error after the switch.
    switch (_weaponMode) {
        case WeaponMode::THROWABLE:
            return DropRandom(ListThrowable, ammo);
        case WeaponMode::PISTOL:
            return DropRandom(ListPistol, ammo);
        case WeaponMode::SMG:
            return DropRandom(ListSMG, ammo);
        case WeaponMode::SHOTGUN:
            return DropRandom(ListShotgun, ammo);
        case WeaponMode::RPG7:
            return DropRandom(ListRPG, ammo);
        case WeaponMode::ASSAULT_RIFLE:
            return DropRandom(ListAR, ammo);
        case WeaponMode::LIGHTSABER:
            return SpawnStuffFrontOffPlayer(kDropLightSaber, ammo);
        case WeaponMode::GRENADE:
            return SpawnStuffFrontOffPlayer(kDropGrenade, ammo);
        case WeaponMode::JETPACK:
            return SpawnStuffFrontOffPlayer(kDropJetPack, ammo);
        case WeaponMode::CROSSBOW:
            return SpawnStuffFrontOffPlayer(kDropCrossBow, ammo);
        case WeaponMode::SNIPER:
            return SpawnStuffFrontOffPlayer(kDropSniper, ammo);
        case WeaponMode::HOOKER:
            return SpawnStuffFrontOffPlayer(kDropHooker, ammo);
        case WeaponMode::BOOMERANG:
            return;
        case WeaponMode::HAND:
        case WeaponMode::BLINK:
            break;
    }
    UlqDebug::LogError(UlqDebug::Join({"DropPickableStuff: _weaponMode out of range: ", _weaponMode}));
}

void TavikCheatConsole::SpawnStuffFrontOffPlayer(const std::string& pathItem, int ammo) {
    UlqDebug::Log("Try to spawn " + pathItem);
    GameObject* original = Resources::Load<GameObject>(pathItem);
    // With no template at this path, the "Try to spawn" line is the only trace in the log.
    if (!original) return;
    Transform* at = TransformOf(mTavikFpsController.get());
    if (!at) return devtools::LogNoPlayer("gun");
    // The copy is set down kDropDistance ahead of the player along its view direction, unrotated
    // whichever way the player faces.
    GameObject* copy =
        Instantiate(original, at->position() + at->forward() * kDropDistance, Quaternion::identity);
    // The count is handed over after the copy was made. A copy without the pickup interface stays
    // in the scene and only earns a warning.
    if (IPickableItem* pickup = copy ? copy->GetComponent<IPickableItem>() : nullptr)
        pickup->SetAmmo(ammo);
    else
        UlqDebug::LogWarning("TavikCheatConsole: " + pathItem + " is no pickup");
}

}  // namespace game

using engine::Behaviour;
using game::TavikCheatConsole;
// The template fills the six lists by these names. ListAllGuns is not among them because Awake
// builds it from five of the lists.
TAVIK_REGISTER(TavikCheatConsole, Behaviour) {
    c.Field("ConsoleObject", &TavikCheatConsole::ConsoleObject);
    c.Field("InputConsole", &TavikCheatConsole::InputConsole);
    c.Field("ListPistol", &TavikCheatConsole::ListPistol);
    c.Field("ListSMG", &TavikCheatConsole::ListSMG);
    c.Field("ListAR", &TavikCheatConsole::ListAR);
    c.Field("ListShotgun", &TavikCheatConsole::ListShotgun);
    c.Field("ListRPG", &TavikCheatConsole::ListRPG);
    c.Field("ListThrowable", &TavikCheatConsole::ListThrowable);
    c.Method("OpenCheatConsole", &TavikCheatConsole::OpenCheatConsole);
    c.Method("OnCheatBtnClick", &TavikCheatConsole::OnCheatBtnClick);
    c.Method("PauseGame", &TavikCheatConsole::PauseGame);
    c.Method("OnPauseBtnClick", &TavikCheatConsole::OnPauseBtnClick);
    c.Method("OnSubmitClick", &TavikCheatConsole::OnSubmitClick);
    c.Method("HandleConsoleCommand", &TavikCheatConsole::HandleConsoleCommand);
}
