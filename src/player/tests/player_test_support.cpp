/*
 * Builds a small world in which the real player controller runs against recording doubles. The
 * double classes are registered by name so that JSON templates can create them, and the fixture's
 * constructor stores those templates under the weapon and pickup paths. BuildScene then creates
 * the managers, the level, the touch controls and last the player, and the tests step the frames.
 * When fired, the gun and hand doubles call back into the controller, while pickups add themselves
 * to the main player and take themselves off again. BuildScene must come before helpers such as
 * TapControl, Gun and FaceToward, which read the pointers it fills.
 */
#include "player_test_support.h"

#include "engine/Layers.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Serialize.h"
#include "engine/physics/Physics.h"
#include "foundation/ConfigManager.h"
#include "ui/UICamera.h"
#include "ui/UIRoot.h"

namespace game::playertest {

using namespace engine;

namespace {

// Initialising this constant runs the lambda once at program start, so the type names in the
// templates below are known before a test loads one.
const bool kRegistered = [] {
    RegisterClass<TestGun, Behaviour>("TestGun", nullptr);
    RegisterClass<TestHand, Behaviour>("TestHand", nullptr);
    RegisterClass<TestPickable, Behaviour>("TestPickable", nullptr);
    return true;
}();

// GunTemplate("AR_AK47", "TestGun") gives a prefab named AR_AK47 with a single TestGun on it. Both
// strings are pasted in unescaped, so they must not contain quotes or backslashes.
std::string GunTemplate(const std::string& name, const char* cls) {
    return R"({"prefab": {"name": ")" + name + R"(", "components": [{"type": ")" + cls + R"("}]}})";
}

// No fields are given for the TestPickable, so a drop starts with the defaults of the class, a
// PISTOL_GLOCK17 with 12 rounds, until other values are set.
std::string DropTemplate(const std::string& name) {
    return R"({"prefab": {"name": ")" + name +
           R"(", "components": [{"type": "BoxCollider", "fields": {"size": [0.3, 0.2, 0.6]}},
                               {"type": "Rigidbody", "fields": {"isKinematic": true}},
                               {"type": "TestPickable"}]}})";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Doubles

void ClockedGameManager::Update() {
    // Two pairs of clocks are kept, because slow motion pulls them apart. At a time scale of 0.1 a
    // frame of 1/30 s adds 0.033 to the real clock and 0.0033 to the scaled one.
    realDeltaTime = Time::unscaledDeltaTime();
    realTimeSinceLevelLoad += realDeltaTime;
    scaledDeltaTime = Time::deltaTime();
    scaledTimeSinceLevelLoad += scaledDeltaTime;
}

ClockedGameManager* ClockedGameManager::Create() {
    return GameObject::Create(names::kGameManager)->AddComponent<ClockedGameManager>();
}

// The base double is called before the ammunition check, so a pull on an empty gun reaches it too.
// An empty gun then returns false and changes nothing else.
bool TestGun::Fire(bool updateCrossHair) {
    FakeFirstBaseGun::Fire(updateCrossHair);
    if (ammo <= 0) return false;
    --ammo;
    ++shots;
    if (controller) {
        controller->SetStopSlowMotion(0.05f);
        FireData shot;
        // The shot's number serves as its time: 1 for the first, 2 for the second. Entries stay
        // distinct, but this field cannot be compared with the clocks.
        shot.fireTime = static_cast<float>(shots);
        shot.damage = 25;
        shot.number = 1;
        controller->GetReplayData().ListFire.push_back(shot);
    }
    return true;
}

bool TestHand::Fire(bool updateCrossHair) {
    FakeFirstBaseGun::Fire(updateCrossHair);
    GameObject* target = controller ? controller->GetMeleeTarget() : nullptr;
    if (!target) return false;
    const Vector3 aim = target->transform()->position() + Vector3(0, 1.2f, 0);
    LockTargetEnemy record;
    record.enemy = target;
    record.localAimPos = Vector3(0, 1.2f, 0);
    controller->SetLockTarget(record);
    Transform* me = TransformOf(controller);
    const float distance = Vector3::Distance(me->position(), aim);
    if (distance > 0.4f) {
        // The speed is chosen to cover the gap in 0.1 s and stop 0.4 m short. From 2.4 m away it
        // is (2.4 - 0.4) / 0.1 = 20. No damage is dealt on this path.
        controller->StartMeleeDash(target, 0.1f, (distance - 0.4f) / 0.1f);
    } else if (IHealthScript* h = target->GetComponent<IHealthScript>()) {
        h->Damage(DamageInfo(50, 0, DamageType::MELEE, GameObjectOf(controller), false));
    }
    controller->SetStopSlowMotion(0.3f);
    return true;
}

// A pickup that starts while there is no main player is not registered, so BuildScene has to come
// first.
void TestPickable::Start() {
    if (ITavikFPSController* p = FindMainPlayer()) p->AddPickable(this);
}

// Gives the angle in degrees from the camera's forward, or -1 for no offer: already being picked,
// no camera, or farther than `range`. Callers must rule out the negative value before looking for
// the smallest angle.
float TestPickable::CanPick() {
    ITavikFPSController* p = FindMainPlayer();
    Camera* cam = p ? p->MainCamera() : nullptr;
    if (picking || !cam) return -1;
    const Vector3 to = transform()->position() - cam->transform()->position();
    if (to.magnitude() > range) return -1;
    return Vector3::Angle(cam->transform()->forward(), to);
}

// Only marks the pickup as taken, ignoring the owner and not waiting for the delay. From then on
// CanPick answers -1.
void TestPickable::Pick(float delay, GameObject*) {
    log.Record("Pick", delay);
    picking = true;
}

void TestPickable::Destroy() {
    log.Record("Destroy");
    // Taken off the player's list before the object is destroyed, so the player does not go on
    // asking a pickup that is gone.
    if (ITavikFPSController* p = FindMainPlayer()) p->RemovePickable(this);
    // The engine's function must be qualified, or the name would find this method.
    engine::Destroy(gameObject());
}

// ---------------------------------------------------------------------------------------------
// The fixture

PlayerTest::PlayerTest() : world(WorldOptions{TAVIK_TEST_ASSETS, {}, nullptr, 20261227}) {
    // The layer number is looked up by name, which replaces the default in the header. `world` is
    // already built at this point.
    levelParts = LayerMask::NameToLayer(names::kLayerLevelParts);
    // The limits and durations that the tests expect, such as 3 grenades or 3 s of shield, come
    // from these tables, so they are read before a player exists.
    ConfigManager::ReadBuiltInConfigs();
    Scene* scene = world.CreateScene("C1L2", 2);
    world.SetActiveScene(scene);

    ResourceCache& res = world.resources();
    res.RegisterTemplate("Prefabs/FirstWeapon/MLE_FREE", GunTemplate("MLE_FREE", "TestHand"));
    // Only these four guns and the bare hand have templates. A test that needs another weapon
    // registers it before BuildScene, as the jetpack test does.
    for (const char* gun : {"PISTOL_GLOCK17", "AR_AK47", "SMG_BIZON", "SR_AWP"})
        res.RegisterTemplate(std::string("Prefabs/FirstWeapon/") + gun, GunTemplate(gun, "TestGun"));
    for (const char* gun : {"PISTOL_GLOCK17", "AR_AK47", "SMG_BIZON", "SR_AWP"})
        res.RegisterTemplate(std::string("Prefabs/Pickable/Drop") + gun, DropTemplate(std::string("Drop") + gun));
}

PlayerTest::~PlayerTest() = default;

void PlayerTest::BuildScene(WeaponMode mode, int ammo) {
    gm = ClockedGameManager::Create();
    gui = FakeGUIManager::Create();
    crossHair = gui->gameObject()->AddComponent<FakeTavikGunCrossHair>();
    gui->gunCrossHair = crossHair;
    popups = FakeMissionPopups::Install();
    bullets = FakeBulletManager::Create();

    floor = GameObject::Create("Floor");
    floor->SetLayer(levelParts);
    // The box is 1 m thick and centred at -0.5, so the ground's surface lies at y 0.
    floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->size = Vector3(200, 1, 200);
    wall = GameObject::Create("Wall");
    wall->SetLayer(levelParts);
    // The wall covers x from -5 to -1, and its near face is at z 12 - 0.25 = 11.75. The player
    // starts at x 0 and so can walk straight ahead past it.
    wall->transform()->SetPosition(Vector3(-3, 2, 12));
    wall->AddComponent<BoxCollider>()->size = Vector3(4, 5, 0.5f);

    GameObject* uiRoot = GameObject::Create("UI Root");
    uiRoot->AddComponent<ui::UIRoot>()->manualHeight = 720;
    uiRoot->AddComponent<ui::UICamera>();
    controls = Instantiate(Resources::Load<GameObject>("GUI/TouchControls/TouchControls"), uiRoot->transform());

    GameObject* tmpl = Resources::Load<GameObject>("Prefabs/Player/MainPlayer");
    EXPECT_NE(tmpl, nullptr);
    // The designed weapon is set on the template's copy before it wakes.
    GameObject* go = Instantiate(tmpl, Vector3(0, 0.96f, 0), Quaternion::identity);
    player = go->GetComponent<TavikFPSController>();
    playerRecord = go->AddComponent<FakeTargetScript>();
    playerRecord->teamID = names::kPlayerTeam;
    player->SetTargetScriptManually(playerRecord);
    // These three must be set before the first frame below, in which the player takes up its
    // starting weapon.
    player->CurrentWeaponMode_ = mode;
    player->CurrentWeaponName_ = WeaponName::NONE;
    player->StartAmmo = ammo;
    // After these frames the player has its weapon object, which the tests read right away.
    Frames(2);
}

Enemy PlayerTest::MakeEnemy(const std::string& name, Vector3 position) {
    Enemy e;
    e.go = GameObject::Create(name);
    e.go->SetTag(names::kTagEnemy);
    e.go->transform()->SetPosition(position);
    e.go->AddComponent<BoxCollider>()->size = Vector3(0.6f, 1.8f, 0.6f);
    GameObject* aim = GameObject::Create(name + "Aim");
    // The aim point is a child of the enemy, so it follows when a test moves or turns the enemy.
    aim->transform()->SetParent(e.go->transform(), false);
    aim->transform()->SetLocalPosition(Vector3(0, 1.2f, 0));
    e.brain = e.go->AddComponent<FakeBaseScript>();
    e.record = e.go->AddComponent<FakeTargetScript>();
    e.record->aimPoint = aim->transform();
    e.health = e.go->AddComponent<FakeHealthScript>();
    // The doubles are linked by hand so that each can reach the others it works with, for instance
    // the brain from the health.
    e.brain->targetScript = e.record;
    e.record->brain = e.brain;
    e.health->brain = e.brain;
    e.health->record = e.record;
    return e;
}

// The values are filled in before the object's first frame. The player learns of the pickup
// through Start, not through physics, so no collider is needed, but a frame must pass first.
TestPickable* PlayerTest::MakePickable(const std::string& name, Vector3 position, WeaponMode mode, WeaponName weapon,
                                       int ammo) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* item = go->AddComponent<TestPickable>();
    item->mode = mode;
    item->name = weapon;
    item->ammo = ammo;
    return item;
}

// The name is looked up under the root of the touch controls. The result is null before BuildScene
// or for an unknown name, so ScreenOf and TapControl need the name of an existing control.
GameObject* PlayerTest::Control(const std::string& name) const {
    Transform* t = controls ? controls->transform()->Find(name) : nullptr;
    return t ? t->gameObject() : nullptr;
}

Vector2 PlayerTest::ScreenOf(const std::string& control) const { return ui::UICamera::ScreenPointOf(Control(control)); }

void PlayerTest::TapControl(const std::string& name) { ui::UICamera::Tap(Control(name), 5); }

// Null with bare hands or the jetpack, whose objects carry another double than TestGun.
TestGun* PlayerTest::Gun() const {
    GameObject* w = player->WeaponObj();
    return w ? w->GetComponent<TestGun>() : nullptr;
}

void PlayerTest::FaceToward(Vector3 point) {
    Vector3 d = point - player->transform()->position();
    // Dropping the height leaves a pure yaw. The point must not be straight above or below the
    // player, or no direction is left.
    d.y = 0;
    player->transform()->SetRotation(Quaternion::LookRotation(d));
    // The mouse look keeps rotations of its own, so it is set up again from the new one. Otherwise
    // its next update could turn the player back.
    player->m_MouseLook.Init(player->transform(), player->MainCamera()->transform(), false);
}

}  // namespace game::playertest
