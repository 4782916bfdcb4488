#pragma once
// Forward declarations of the mission's service interfaces (one per class that another subsystem
// calls), of the engine types they name, and of the shared records.
namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Behaviour;
class Camera;
class Collider;
class Component;
class GameObject;
class NavMeshAgent;
class Transform;
struct Routine;
}  // namespace engine

namespace game {

struct MissionReplayData;
struct MissionReplayBinaryString;
struct HTTPEndBossMissionResponse;

struct DamageInfo;
struct BulletInfo;
struct ExplosionInfo;
struct LockTargetEnemy;
struct Target;
struct MessageInGame;

// player (src/player)
class ITavikFPSController;
class ITavikGunCrossHair;
class ITavikMoveStick;

// weapons and projectiles (src/weapons)
class IFirstBaseGun;
class IFirstBoomerang;
class IFirstHand;
class IFirstJetPack;
class IFirstLightSaber;
class IFirstSniper;
class IFirstThrowable;
class IBulletManager;
class IDrawHooker;
class IRope;
class IRopeController;
class IThrowingItem;
class IRPG7Bullet;
class IHomingMissile;

// enemy agent (src/ai)
class IBaseScript;
class IAnimationScript;
class IRotateToAimGunScript;
class ICustomAIBehaviour;
class IDogZombieAnimation;
class IBossSoundManager;
class ISoundScript;
class ICoverNodeScript;

// damage model (src/ai)
class ITargetScript;
class IHealthScript;
class IHitBox;
class IBulletScript;
class IGunScript;
class IGrenadeScript;
class IExplosionScript;
class IControllerScript;
class IAIDrop;

// mission core and level scripting (src/mission)
class IGameManager;
class IAISpawner;
class IPickableItem;
class IBreakable;
class IDeathBox;
class ITurnOffDeathBox;
class IAnimationTrigger;
class IKinhHongNgoaiController;
class ICutSceneManager;
class ITimerTrigger;
class IZombieSwarmSpawner;
class IInteractItem;

// in-mission interface (src/hud)
class IGUIManager;
class IScoreCounter;
class IKillMessageManager;
class IEnemyWarningIndicator;
class IPickableIndicator;
class IOpponentIndicator;
class IIndicatorCreator;
class IHPBarGUI;
class ITutorialGUIManager;
class ITutorialPopup;
class IMissionPopups;

// bosses and special enemies (src/bosses)
class IAIHelicopter;
class IAINhayDu;
class IAITeleport;
class IAISpiderBoss;
class IAIVehicle;
class IAITransformerBoss;

// side modes (src/modes) and base-attack mode (src/basemode)
class ISideModePopups;
class IBSNAttackInfo;
class ITavikAIIllusion;
class IBsnSpecialBullet;
class IBsnEnemy;
class IBSNSpawningManager;

}  // namespace game
