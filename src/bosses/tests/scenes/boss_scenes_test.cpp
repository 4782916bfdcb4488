// The bosses of the shipped scenes with the real parts of every mission library (linked, never
// included): each chapter's boss falls through the damage model and wins its mission, helicopters
// fly the keyed paths of their clips within their anchors, the transformer steps and stamps, and
// every way out of the boss-mode fight sends the end-boss request once.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bosses/AIHelicopter.h"
#include "bosses/ForceField.h"
#include "bosses/TransformerBossAnimation.h"
#include "bosses/TransformerLeg.h"
#include "bosses/TransformerSkillManhVo.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "mission/level/GroupSpawners.h"
#include "missionapi/MissionApi.h"
#include "missionapi/testing/ShippedScene.h"
#include "net/HTTP.h"
#include "net/tests/NetTestSupport.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;
using testing::ShippedScene;

constexpr int kFrames = 30 * 300;  // five minutes of frames at most for a fight

void Protect() {
    if (ITavikFPSController* player = FindMainPlayer()) player->SetGodTimerWithoutVisualEffect(1e9f);
}

// The object at `path` below `target`; an agent's body ("Body/...") leaves the agent when it
// starts and is found through its health's animator.
engine::Transform* Part(GameObject* target, const std::string& path) {
    if (engine::Transform* t = target->transform()->Find(path)) return t;
    IHealthScript* health = target->GetComponent<IHealthScript>();
    if (!health || !health->animator() || !path.starts_with("Body/")) return nullptr;
    return health->animator()->transform()->Find(path.substr(5));
}

// A hit of the player's on the hit box at `path` below `target`.
void Hit(GameObject* target, const char* path, float damage) {
    engine::Transform* t = Part(target, path);
    IHitBox* box = t ? t->gameObject()->GetComponent<IHitBox>() : nullptr;
    ASSERT_NE(box, nullptr) << path;
    box->Damage(DamageInfo(damage, names::kPlayerTeam, DamageType::GUN, nullptr, false));
}

// Kills every living enemy agent (team 1) through its first hit box (on the body that left it).
void KillEnemyAgents(ShippedScene& scene) {
    for (IBaseScript* brain : scene.All<IBaseScript>()) {
        ITargetScript* record = brain->MyTargetScript();
        IHealthScript* health = ComponentOf(brain)->GetComponent<IHealthScript>();
        if (!record || record->myTeamID() != names::kEnemyTeam || !health || health->health() <= 0) continue;
        IHitBox* box = ComponentOf(brain)->GetComponentInChildren<IHitBox>();
        if (!box && health->animator()) box = health->animator()->gameObject()->GetComponentInChildren<IHitBox>();
        if (box) box->Damage(DamageInfo(1e6f, names::kPlayerTeam, DamageType::GUN, nullptr, false));
    }
}

// Presses a button of the open popup of that class, as its widget's callback does (by name).
bool Press(ShippedScene& scene, const char* popupClass, const char* method) {
    for (GameObject* go : scene.world.Objects(false))
        if (go->GetComponent(popupClass)) {
            go->SendMessage(method);
            return true;
        }
    return false;
}

// ---- the chapters' bosses

TEST(BossScenes, EachChaptersBossFallsThroughTheDamageModelAndWinsItsMission) {
    struct Case {
        const char* scene;
        const char* hitBox;  // below the boss
        float hit;           // every half second of frames
    } cases[] = {
        {"C1L8", "Body/Spine/Chest", 400},  // the zombie boss at its template's 3000
        {"C2L8", "Body", 600},              // the helicopter boss: its phases' pools, paratroopers between
        {"C3L8", "Body", 800},              // the spider boss at its template's 8000
        {"C4L8", "Body", 500},              // the drone boss at its template's 5000
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        ShippedScene scene{TAVIK_NET_ASSETS};
        ASSERT_TRUE(scene.Load(c.scene));
        Protect();
        IGameManager* gm = IGameManager::Instance();
        ASSERT_NE(gm, nullptr);
        // An agent's object takes its registry number into its name ("Boss_UID3").
        GameObject* boss = nullptr;
        for (GameObject* go : scene.world.Objects(false))
            if (go->name() == "Boss" || go->name().starts_with("Boss_UID")) boss = go;
        ASSERT_NE(boss, nullptr);
        engine::Ref<GameObject> alive(boss);
        ASSERT_NE(Part(boss, c.hitBox), nullptr);
        const Vector3 start = Part(boss, c.hitBox)->position();
        float farthest = 0;
        int frame = 0;
        ASSERT_TRUE(scene.StepUntil(
            [&] {
                if (gm->WinAlready()) return true;
                if (++frame % 15 == 0) {
                    if (alive) {
                        if (engine::Transform* box = Part(boss, c.hitBox))
                            farthest = std::max(farthest, (box->position() - start).magnitude());
                        Hit(boss, c.hitBox, c.hit);
                    }
                    KillEnemyAgents(scene);
                }
                return false;
            },
            kFrames))
            << "the mission was not won";
        EXPECT_FALSE(alive) << "the boss is gone";
        if (std::string(c.scene) == "C2L8") {
            EXPECT_GT(farthest, 5) << "the helicopter boss flies its paths";
        }
    }
}

// ---- helicopters on their paths

TEST(BossScenes, FarmHelicoptersFlyTheirPathsWithinTheirAnchorsAndTheirDistanceCheckFollows) {
    ShippedScene scene{TAVIK_NET_ASSETS};
    ASSERT_TRUE(scene.Load("Farm4"));  // a farm row whose goal is helicopter kills
    Protect();
    GameObject* anchor = GameObject::Find("Helicopter0Anchor");
    ASSERT_NE(anchor, nullptr);
    GameObject* copter = anchor->transform()->GetChild(0)->gameObject();
    auto* heli = copter->GetComponent<AIHelicopter>();
    auto* anim = copter->GetComponent<engine::Animation>();
    ASSERT_TRUE(heli && anim);
    // The Circle path from its start, with the distance check on: far ahead of the player the
    // path runs at half speed, near it at double speed.
    ASSERT_TRUE(anim->Play("Circle"));
    heli->IsNeedCheckDistance = true;
    heli->MinDistanceToSpeedUp = 20;
    heli->MaxDistanceToSlowDown = 30;
    engine::AnimationState* circle = anim->GetState("Circle");
    std::vector<float> speeds;
    const Vector3 home = anchor->transform()->position();
    float worst = 0;
    bool flying = false;  // the first check sees where the first frame's path left it
    ASSERT_TRUE(scene.StepUntil(
        [&] {
            if (!anim->IsPlaying("Circle")) return true;
            if (!std::exchange(flying, true)) return false;
            if (speeds.empty() || speeds.back() != circle->speed) speeds.push_back(circle->speed);
            // A circle of 12 m from the anchor and back (the clip's keys, eight to the turn).
            const float a = 2 * 3.14159265f * circle->time / 12;
            const Vector3 expected = home + Vector3(12 * std::sin(a), 0, 12 * (std::cos(a) - 1));
            worst = std::max(worst, (copter->transform()->position() - expected).magnitude());
            return false;
        },
        30 * 60));
    EXPECT_LT(worst, 0.15f) << "the helicopter flies its path's circle";
    EXPECT_EQ(speeds, (std::vector<float>{1, 0.5f, 2, 0.5f})) << "the distance check reads where it flies";
    // Both helicopters shot down win the mission.
    IGameManager* gm = IGameManager::Instance();
    for (const char* name : {"Helicopter0Anchor", "Helicopter1Anchor"}) {
        GameObject* other = GameObject::Find(name)->transform()->GetChild(0)->gameObject();
        while (!other->GetComponent<AIHelicopter>()->IsDestroyed) Hit(other, "Body", 600);  // 1500 each
    }
    EXPECT_TRUE(scene.StepUntil([&] { return gm->WinAlready(); }, 30 * 5));
    EXPECT_EQ(gm->HelicpoterDiedCount(), 2);
}

// ---- the transformer

TEST(BossScenes, TheTransformersSideStepMovesItWithinItsAnchorAndItsFeetStamp) {
    ShippedScene scene{TAVIK_NET_ASSETS};
    ASSERT_TRUE(scene.Load("Boss1"));
    Protect();
    GameObject* boss = GameObject::Find("TransformerBoss");
    ASSERT_NE(boss, nullptr);
    auto* body = boss->GetComponent<TransformerBossAnimation>();
    auto* animator = boss->GetComponent<engine::Animator>();
    ASSERT_TRUE(body && animator);
    body->_MoveTime = 0.1f;  // the first step at once rather than after 15 s or more
    const Vector3 home = boss->transform()->parent()->position();
    std::vector<TransformerLeg*> legs = {
        boss->transform()->Find("LegL")->gameObject()->GetComponent<TransformerLeg>(),
        boss->transform()->Find("LegR")->gameObject()->GetComponent<TransformerLeg>()};
    int stamps[2] = {0, 0};
    bool lifted[2] = {false, false};
    ASSERT_TRUE(scene.StepUntil(
        [&] {
            for (int i = 0; i < 2; ++i) {
                if (lifted[i] && !legs[i]->isDangNhacChan) ++stamps[i];
                lifted[i] = legs[i]->isDangNhacChan;
            }
            const auto state = animator->GetCurrentAnimatorStateInfo(0);
            return (state.IsName("StandL") || state.IsName("StandR")) && !animator->IsInTransition(0);
        },
        30 * 10));
    const float side = body->_CurrentSide;
    ASSERT_NE(side, 0);
    EXPECT_NEAR(boss->transform()->localPosition().x, 6 * side, 1e-3f);
    // The anchor is turned to face the player (south): a step to its left is a step east.
    EXPECT_NEAR((boss->transform()->position() - home).x, -6 * side, 1e-3f);
    EXPECT_EQ(stamps[0], 1);
    EXPECT_EQ(stamps[1], 1);
}

// The second phase's troop drop wakes the spawner that the skill's object holds: soldiers come
// beside the boss, no more than the spawner keeps alive at once, and none before the phase or once
// the drop's time is up.
TEST(BossScenes, TheTransformersTroopDropBringsSoldiersOnlyInItsPhase) {
    ShippedScene scene{TAVIK_NET_ASSETS};
    ASSERT_TRUE(scene.Load("Boss1"));
    Protect();
    IControllerScript* registry = IControllerScript::currentController();
    ASSERT_NE(registry, nullptr);
    GameObject* boss = GameObject::Find("TransformerBoss");
    ASSERT_NE(boss, nullptr);
    // The drop's spawner lies inside the boss's template, which cannot name the scene's registry:
    // it counts the scene's own against its cap.
    const auto swarms = scene.All<ZombieSwarmSpawner>();
    ASSERT_EQ(swarms.size(), 1u);
    EXPECT_EQ(swarms[0]->AIController.get(), registry);
    const auto enemies = [&] { return registry->GetTargetCountByTeam(names::kEnemyTeam); };
    const int before = enemies();  // the boss's own records
    scene.Step(30 * 20);
    EXPECT_EQ(enemies(), before) << "no troops in the first phase";

    Hit(boss, "MainBody", 3100);  // past the first phase's 3000
    int most = 0;
    ASSERT_TRUE(scene.StepUntil(
        [&] {
            most = std::max(most, enemies() - before);
            return most > 0;
        },
        30 * 30))
        << "the second phase dropped no troops";
    scene.Step(30 * 11);
    most = std::max(most, enemies() - before);
    EXPECT_LE(most, 3);
    for (IBaseScript* brain : scene.All<IBaseScript>()) {
        if (brain->MyTargetScript()->myTeamID() != names::kEnemyTeam) continue;
        const Vector3 at = ComponentOf(brain)->transform()->position();
        EXPECT_LT(std::abs(at.x), 30) << "inside the arena";
        EXPECT_LT(std::abs(at.z), 30) << "inside the arena";
    }
    // Once the drop's ten seconds are over the spawner sleeps: the fallen are not replaced.
    KillEnemyAgents(scene);
    scene.Step(30 * 5);
    EXPECT_EQ(enemies(), before);
}

// The debris skill (the boss's third phase starts it): its force field shows, its timed spawners
// drop debris into the field, which throws it toward the player; the field goes once the skill's
// time is up, and no more debris comes.
TEST(BossScenes, TheTransformersDebrisFallsIntoItsForceFieldAndIsThrownTowardThePlayer) {
    ShippedScene scene{TAVIK_NET_ASSETS};
    ASSERT_TRUE(scene.Load("Boss1"));
    Protect();
    GameObject* boss = GameObject::Find("TransformerBoss");
    ASSERT_NE(boss, nullptr);
    engine::Transform* at = boss->transform()->Find("Skills/Debris");
    ASSERT_NE(at, nullptr);
    auto* skill = at->gameObject()->GetComponent<TransformerSkillManhVo>();
    ASSERT_NE(skill, nullptr);
    ASSERT_TRUE(skill->MForceField);
    EXPECT_FALSE(skill->MForceField->gameObject()->activeSelf())
        << "the field shows only while the skill runs";
    EXPECT_GE(skill->spawnerTimerTriggers.size(), 2u) << "its object holds the timed spawners of debris";
    const auto pieces = [] {
        std::vector<GameObject*> out;
        for (GameObject* go : engine::World::Current().Objects(false))
            if (go->name() == "Debris(Clone)") out.push_back(go);
        return out;
    };
    ASSERT_TRUE(pieces().empty());

    skill->DoAction();
    EXPECT_TRUE(skill->MForceField->gameObject()->activeInHierarchy());
    // Toward the player: the boss faces south, the player stands south of it.
    const Vector3 toward =
        (FindMainPlayer() ? TransformOf(FindMainPlayer())->position() : Vector3(0, 0, -22)) -
        boss->transform()->position();
    const Vector3 south = Vector3(toward.x, 0, toward.z).normalized();
    float fastest = 0;
    ASSERT_TRUE(scene.StepUntil(
        [&] {
            for (GameObject* piece : pieces())
                if (auto* body = piece->GetComponent<engine::Rigidbody>())
                    fastest = std::max(fastest, Vector3::Dot(body->velocity(), south));
            return fastest >= 5;
        },
        30 * 8))
        << "no debris was thrown toward the player (the fastest went " << fastest << " m/s that way)";
    // A thrown piece is deadly while it flies fast: its volume is a death box on its body.
    GameObject* piece = pieces().front();
    engine::Transform* deadly = piece->transform()->Find("Deadly");
    ASSERT_NE(deadly, nullptr);
    EXPECT_NE(deadly->gameObject()->GetComponent("DeathBox"), nullptr);

    scene.Step(30 * 11);  // past the skill's ten seconds
    EXPECT_FALSE(skill->IsActive());
    EXPECT_FALSE(skill->MForceField->gameObject()->activeSelf()) << "the field goes with the skill";
    const size_t made = pieces().size();
    scene.Step(30 * 3);
    EXPECT_LE(pieces().size(), made) << "no more debris once the skill's time is up";
}

// A piece of debris kills the player it strikes while it flies fast (a death box on its body), and
// not once it has slowed down.
TEST(BossScenes, DebrisKillsOnlyWhileItFliesFast) {
    struct Case {
        float speed;
        bool kills;
    };
    for (const Case c : {Case{2, false}, Case{12, true}}) {
        SCOPED_TRACE(c.speed);
        ShippedScene scene{TAVIK_NET_ASSETS};
        ASSERT_TRUE(scene.Load("Boss1"));
        scene.keepTimeRunning = false;
        ITavikFPSController* player = FindMainPlayer();
        ASSERT_NE(player, nullptr);
        player->SetForceStopSlowMotion(true);
        const Vector3 feet = TransformOf(player)->position();
        GameObject* piece = engine::Instantiate(engine::Resources::Load<GameObject>("Prefabs/Boss/Debris"),
                                                feet + Vector3(0, 0.2f, 2.5f), engine::Quaternion::identity);
        ASSERT_NE(piece, nullptr);
        auto* body = piece->GetComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        body->useGravity = false;
        body->SetVelocity(Vector3(0, 0, -c.speed));
        scene.Step(30);
        EXPECT_EQ(player->DeadAlready(), c.kills);
    }
}

// ---- the boss-mode fight's end

class BossFightEnd;
struct WayOut {
    const char* name;
    void (BossFightEnd::*first)();
    void (BossFightEnd::*then)();
};

class BossFightEnd : public ::testing::TestWithParam<WayOut> {
public:
    // Out through the pause popup's back to menu.
    void Leave() {
        IMissionPopups* popups = IMissionPopups::Get();
        ASSERT_NE(popups, nullptr);
        popups->PopupPause_Create();
        ASSERT_TRUE(Press(scene, "PopupPause", "OnBackToMenuClick"));
    }
    // A death: the revival popup without revives left, and its way out.
    void Die() {
        gm->OnMainPlayDie(nullptr, false);
        ASSERT_TRUE(Press(scene, "PopupBossRevival", "OnBackToMenuClick"));
    }
    // Damage above the last phase's threshold: the fight is won; the victory popup's OK.
    void ReachTheLastThreshold() {
        Hit(GameObject::Find("TransformerBoss"), "MainBody", 20000);
        ASSERT_TRUE(scene.StepUntil([&] { return gm->WinAlready(); }, 30 * 5)) << "the fight did not end";
        ASSERT_TRUE(Press(scene, "PopupMissionVictory", "OnVictoryClick"));
    }

protected:
    void SetUp() override {
        HTTP* http = HTTP::Instance();
        http->SetPopups(std::make_shared<testing::RecordingPopups>());
        http->SetServerURL(server.Url());
        http->SetTimeoutOverride(30);
        HTTPStartMissionResponse start;
        start.Status = HTTP_STATUS_CODE::OK;
        start.Type = MISSION_TYPE::BOSS;
        start.GameKey = "fight-1";
        start.SceneName = "Boss1";
        http->PreviousStartMissionResponse = start;
        http->SoLanDaHoiSinhDanhBoss = 0;
        ASSERT_TRUE(scene.Load("Boss1"));
        Protect();
        gm = IGameManager::Instance();
        ASSERT_NE(gm, nullptr);
        ASSERT_EQ(gm->MissionType(), MISSION_TYPE::BOSS);
    }
    int EndRequests() {
        int n = 0;
        for (const std::string& p : server.Paths()) n += p.ends_with("/EndBossMission");
        return n;
    }

    testing::LocalServer server{[](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"Status":1,"UInfo":{"Gamer":{"Level":1}}})", "text/plain");
    }};
    ShippedScene scene{TAVIK_NET_ASSETS};
    IGameManager* gm = nullptr;
};

TEST_P(BossFightEnd, EveryWayOutSendsTheEndBossRequestWithTheDamageOnce) {
    Hit(GameObject::Find("TransformerBoss"), "MainBody", 1234.7f);
    (this->*GetParam().first)();
    ASSERT_TRUE(scene.StepUntil([&] { return EndRequests() > 0; }, 30 * 5)) << "no end-boss request";
    const int sent = HTTP::Instance()->TongDameDanhBoss;
    EXPECT_GE(sent, 1234);
    (this->*GetParam().then)();
    scene.Step(30);
    EXPECT_EQ(EndRequests(), 1) << "a second way out sends nothing";
    EXPECT_EQ(engine::Time::timeScale(), 0)
        << "the fight is over: time holds until the result leads to the menu";
}

INSTANTIATE_TEST_SUITE_P(
    BossScenes, BossFightEnd,
    ::testing::Values(WayOut{"LastThresholdThenPause", &BossFightEnd::ReachTheLastThreshold,
                             &BossFightEnd::Leave},
                      WayOut{"PauseThenDeath", &BossFightEnd::Leave, &BossFightEnd::Die},
                      WayOut{"DeathPressedTwice", &BossFightEnd::Die, &BossFightEnd::Die}),
    [](const ::testing::TestParamInfo<WayOut>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
