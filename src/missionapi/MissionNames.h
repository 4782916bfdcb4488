#pragma once
// The names by which the mission's parts meet in a scene: object names, tags, layers, the engine
// messages sent by method name, and the registered classes that one library adds to objects of
// another by name.
namespace game::names {

// ---- scene objects found by name
inline constexpr const char* kGameManager = "GameManager";
inline constexpr const char* kGUIManager = "GUIManager";
inline constexpr const char* kBulletManager = "BulletManager";
inline constexpr const char* kCutSceneManager = "CutSceneManager";
inline constexpr const char* kGoBombLabel = "GoBombLabel";
inline constexpr const char* kBikePlayer = "FPSController_Bike";  // the player of motorbike scenes
inline constexpr const char* kTurnAndLookTouchpad = "TurnAndLookTouchpad";  // the look pad, where named so

// ---- scenes that are not missions
inline constexpr const char* kSceneMain = "MainSceneVersion2";
inline constexpr const char* kSceneLogin = "LoginScene";

// ---- tags
inline constexpr const char* kTagMainCharacter = "MainCharacter";  // GameManager.MAIN_CHARACTER_TAG
inline constexpr const char* kTagBullet = "Bullet";                // GameManager.BULLET_TAG
inline constexpr const char* kTagEnemy = "Enemy";
inline constexpr const char* kTagHitBox = "HitBox";
inline constexpr const char* kTagDestroyable = "Destroyable";
inline constexpr const char* kTagUnthrough = "Unthrough";
inline constexpr const char* kTagAIShield = "AIShield";
inline constexpr const char* kTagExceptPlayerBullet = "ExceptPlayerBullet";
inline constexpr const char* kTagGlassAccessory = "GlassAccessory";

// ---- layers
inline constexpr const char* kLayerDefault = "Default";
inline constexpr const char* kLayerLevelParts = "Level Parts";
inline constexpr const char* kLayerTransparentFX = "TransparentFX";  // level volumes
inline constexpr const char* kLayerWater = "Water";                  // a dead agent's colliders
inline constexpr const char* kLayerBlockMainPlayer = "BlockMainPlayer";

// ---- engine messages sent by method name (never requiring a receiver)
inline constexpr const char* kMsgDamage = "Damage";                  // float, BulletInfo*, ExplosionInfo*
inline constexpr const char* kMsgStunAI = "StunAI";                  // float seconds
inline constexpr const char* kMsgUpdateObjectMelee = "UpdateObjectMelee";  // IBaseScript* attacker
inline constexpr const char* kMsgStopLockingTarget = "StopLockingTarget";  // no argument
inline constexpr const char* kMsgUpdateCurrentBikeSpeed = "UpdateCurrentBikeSpeed";  // engine::Vector3
inline constexpr const char* kMsgBikeCrashed = "BikeCrashed";        // no argument, to "GameManager"

// ---- registered component classes added across libraries by name (AddComponentByName)
inline constexpr const char* kClassBulletManager = "BulletManager";                // weapons
inline constexpr const char* kClassThrowingItem = "ThrowingItem";                  // weapons
inline constexpr const char* kClassRopeController = "RopeController";              // weapons
inline constexpr const char* kClassLockHighlightManager = "LockHighlightManager";  // player
inline constexpr const char* kClassBSNAttackInfo = "BSNAttackInfo";                // base-attack mode
inline constexpr const char* kClassBsnSpawnPurchasedGun = "BsnSpawnPurchasedGun";  // base-attack mode
inline constexpr const char* kClassBsnSpecialBullet = "BsnSpecialBullet";          // base-attack mode

// ---- registered component classes found by name (FindObjectsOfType, GetComponent(name))
inline constexpr const char* kClassTavikTouchpad = "TavikTouchpad";  // player: the look pad

// ---- templates loaded across libraries by resource path
inline constexpr const char* kPrefabEnemyWarningIndicator = "Prefabs/GUI/EnemyWarningIndicator";
inline constexpr const char* kPrefabPickableIndicator = "Prefabs/GUI/PickableIndicator";
inline constexpr const char* kPrefabAlliedIndicator = "Prefabs/GUI/AlliedIndicator";
inline constexpr const char* kPrefabOpponentIndicator = "Prefabs/GUI/OpponentIndicator";
inline constexpr const char* kPrefabIllusion = "Prefabs/Illusion/Illusion";
inline constexpr const char* kPrefabDropPrefix = "Prefabs/Pickable/Drop";       // + WeaponName text
inline constexpr const char* kPrefabFirstWeaponPrefix = "Prefabs/FirstWeapon/";  // + WeaponName text

// ---- the player's team and the enemies' team
inline constexpr int kPlayerTeam = 0;
inline constexpr int kEnemyTeam = 1;
inline constexpr int kNoTeam = -1;

// Ammunition counts at or above this never run out.
inline constexpr int kUnlimitedAmmo = 1000;

}  // namespace game::names
