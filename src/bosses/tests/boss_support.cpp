/*
 * Builds the scene shared by the boss tests and makes the test doubles known to the engine by
 * name. Registration happens during static initialisation, before a test can load a template
 * naming one of them. The BossArena constructor then creates the fakes and sets the bullet speed,
 * and the helpers add walls, children and templates to that world.
 */
#include "boss_support.h"

#include "engine/Serialize.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"

namespace game::bosstest {

namespace {
template <class T>
void Reg(const char* name) {
    engine::RegisterClass<T, engine::Behaviour>(name, nullptr);
}
// The lambda runs once, when this constant is initialised; its result only gives the registration
// calls a place to run.
const bool kRegistered = [] {
    Reg<TestBullet>("BossTestBullet");
    Reg<TestRocket>("BossTestRocket");
    Reg<TestMissile>("BossTestMissile");
    Reg<TestGrenade>("BossTestGrenade");
    Reg<TestThrown>("BossTestThrown");
    Reg<TestDeathBox>("BossTestDeathBox");
    Reg<TestBrain>("BossTestBrain");
    Reg<TestGun>("BossTestGun");
    Reg<TestHealth>("BossTestHealth");
    Reg<TestAnimationScript>("BossTestAnimation");
    Reg<TestCustomBehaviour>("BossTestBehaviour");
    return true;
}();
}  // namespace

engine::Animator* TestAnimationScript::animator() const { return GetComponentInChildren<engine::Animator>(true); }

BossArena::BossArena(engine::WorldOptions options, bool fakeManager) : world(std::move(options)) {
    (void)kRegistered;
    // The fixed step equals the test frame, 0.03125 s, so physics and frame time advance by the
    // same amount.
    engine::Time::SetFixedDeltaTime(static_cast<float>(kFrame));
    if (fakeManager) gm = testing::FakeGameManager::Create();
    gui = testing::FakeGUIManager::Create();
    player = testing::FakeTavikFPSController::Create();
    playerRecord = player->gameObject()->AddComponent<testing::FakeTargetScript>();
    playerRecord->teamID = names::kPlayerTeam;
    playerRecord->aimPoint = Child(player->gameObject(), "AimPoint", {0, 1.5f, 0});
    player->targetScript = playerRecord;
    SetBulletSpeed(40);
}

void BossArena::SetBulletSpeed(float speed, float tangToc) {
    // Doubled braces are literal braces to fmt. SetBulletSpeed(40) yields an object with
    // AIBulletSpeed 40 and AIBulletTangTocTime 0.25.
    const auto r = ConfigManager::instance().ReadOtherConfig(
        fmt::format(R"({{"AIBulletSpeed": {}, "AIBulletTangTocTime": {}}})", speed, tangToc));
    ASSERT_TRUE(r.ok) << r.error;
}

GameObject* BossArena::Wall(const std::string& name, Vector3 at, Vector3 size) {
    GameObject* w = GameObject::Create(name);
    w->SetLayer(engine::LayerMask::NameToLayer(names::kLayerLevelParts));
    w->transform()->SetPosition(at);
    w->AddComponent<engine::BoxCollider>()->size = size;
    return w;
}

Transform* BossArena::Child(GameObject* parent, const std::string& name, Vector3 local) {
    GameObject* c = GameObject::Create(name);
    c->transform()->SetParent(parent->transform(), false);
    c->transform()->SetLocalPosition(local);
    return c->transform();
}

std::vector<GameObject*> BossArena::Named(const std::string& name) const {
    std::vector<GameObject*> out;
    // An unknown name may give no list, and the result is then empty. Objects about to be
    // destroyed and prototypes are left out, so tests count live instances only.
    if (const auto* list = world.ObjectsNamed(name))
        for (GameObject* go : *list)
            if (go && !go->destroyPending() && !go->isPrototype()) out.push_back(go);
    return out;
}

// Name and type are inserted without escaping, so neither may contain quotes or backslashes.
std::string OneComponentTemplate(const std::string& name, const std::string& type) {
    return R"({"prefab": {"name": ")" + name + R"(", "components": [{"type": ")" + type + R"("}]}})";
}

}  // namespace game::bosstest
