// The bullet and effect pools: the manager made on first use, pooled bullets reused with a fresh
// arming, the shotgun's pellet grid, the muzzle flashes by weapon class, and the effects that
// return to their pools by themselves.
#include <set>

#include "engine/Random.h"
#include "foundation/LayoutHelpers.h"
#include "foundation/SceneHelpers.h"
#include "weapons/BulletManager.h"
#include "weapons/BulletSpawner.h"
#include "weapons/tests/WeaponsTestSupport.h"

namespace game::weapons_test {
namespace {

using engine::Resources;
using engine::Vector2;

class BulletManagerTest : public WeaponsTest {
protected:
    BulletManager* bm = nullptr;
    void SetUp() override {
        WeaponsTest::SetUp();
        bm = BulletManager::Get();
        ASSERT_NE(bm, nullptr);
    }
};

TEST_F(BulletManagerTest, MadeOnFirstUseWithItsPools) {
    EXPECT_EQ(bm->gameObject()->name(), names::kBulletManager);
    EXPECT_EQ(BulletManager::Get(), bm) << "one manager per scene";
    struct {
        GameObjectPool* pool;
        const char* child;
        std::size_t copies;
    } pools[] = {{bm->AIBulletPool.get(), "AIBulletPool", 10},
                 {bm->BulletHitEffectPool.get(), "BulletHitEffectPool", 10},
                 {bm->BulletMissEffectPool.get(), "BulletMissEffectPool", 10},
                 {bm->MainPistolBulletPool.get(), "MainPistolBulletPool", 3},
                 {bm->MainShotgunBulletPool.get(), "MainShotgunBulletPool", 2},
                 {bm->MainFlashPistolPool.get(), "MainFlashPistolPool", 1},
                 {bm->MainFlashRiflePool.get(), "MainFlashRiflePool", 1},
                 {bm->MainFlashSMGPool.get(), "MainFlashSMGPool", 1},
                 {bm->MainFlashShotgunPool.get(), "MainFlashShotgunPool", 1}};
    for (const auto& p : pools) {
        ASSERT_NE(p.pool, nullptr) << p.child;
        EXPECT_EQ(p.pool->gameObject()->name(), p.child);
        EXPECT_EQ(p.pool->transform()->parent(), bm->transform());
        EXPECT_EQ(p.pool->Objects().size(), p.copies) << p.child;
        for (const auto& o : p.pool->Objects()) EXPECT_FALSE(o->activeSelf());
    }
    for (const auto& clip : bm->BulletHitFleshClip) EXPECT_TRUE(clip);
    EXPECT_TRUE(bm->rpgBulletPrefab);
    EXPECT_TRUE(bm->crossBowBulletPrefab);
}

TEST_F(BulletManagerTest, PooledBulletsAreReusedWithAFreshArming) {
    camera->transform()->LookAt(Vector3(0, 1.5f, 10));
    gm->scaledTimeSinceLevelLoad = 12.5f;
    const Vector3 muzzle(0.3f, 1.2f, 0.5f);
    std::vector<GameObject*> shots;
    for (int i = 0; i < 3; ++i) shots.push_back(bm->CreatePistolBullet(muzzle, Vector3::zero, 40, 100, 5));
    EXPECT_EQ(std::set<GameObject*>(shots.begin(), shots.end()).size(), 3u);
    // A fourth while three fly: the pool grows by floor(3 × 0.2) + 1.
    GameObject* fourth = bm->CreatePistolBullet(muzzle, Vector3::zero, 40, 100, 5);
    EXPECT_EQ(bm->MainPistolBulletPool->Objects().size(), 4u);
    EXPECT_EQ(fourth, bm->MainPistolBulletPool->Objects().back().get());

    // Spent bullets go back by deactivating; the next shot takes the first free one and arms it
    // anew: the player's team, this shot's values, no owner (so no owner window runs).
    shots[1]->SetActive(false);
    GameObject* again = bm->CreatePistolBullet(muzzle, Vector3(10, 20, 0), 55, 130, 0);
    ASSERT_EQ(again, shots[1]);
    const auto& armings = again->GetComponent<TestBulletScript>()->armings;
    ASSERT_EQ(armings.size(), 2u);
    EXPECT_EQ(armings.back().team, 0);
    EXPECT_FLOAT_EQ(armings.back().damage, 55);
    EXPECT_FLOAT_EQ(armings.back().speed, 130);
    EXPECT_FLOAT_EQ(armings.back().through, 0);
    EXPECT_FLOAT_EQ(armings.back().tangToc, 0);
    EXPECT_EQ(armings.back().owner, nullptr);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_NEAR(again->transform()->position().x, muzzle.x, 1e-5);
    EXPECT_NEAR(again->transform()->eulerAngles().y, 20, 1e-3);

    // The snap toward the crosshair line: the point on the camera's axis as far from the camera as
    // the muzzle.
    auto* snap = again->GetComponent<SnapToCenterView>();
    ASSERT_NE(snap, nullptr);
    const Vector3 c = camera->transform()->position();
    const Vector3 expected = c + Vector3::forward * (c - muzzle).magnitude() - muzzle;
    EXPECT_NEAR(snap->OffsetVector.x, expected.x, 1e-4);
    EXPECT_NEAR(snap->OffsetVector.z, expected.z, 1e-4);

    // Each shot is one replay entry with its pose and values.
    ASSERT_EQ(player->replay.ListFire.size(), 5u);
    const FireData& f = player->replay.ListFire.back();
    EXPECT_FLOAT_EQ(f.fireTime, 12.5f) << "the mission's scaled time";
    EXPECT_FLOAT_EQ(f.posX, muzzle.x);
    EXPECT_FLOAT_EQ(f.rotY, 20);
    EXPECT_FLOAT_EQ(f.damage, 55);
    EXPECT_FLOAT_EQ(f.speed, 130);
    EXPECT_EQ(f.number, 1);
}

TEST_F(BulletManagerTest, ShotgunVolleyCellsGridAndReplay) {
    struct {
        int n;
        int side;
    } cases[] = {{0, 5}, {4, 5}, {10, 5}, {11, 6}, {16, 6}, {17, 7}, {30, 7}, {48, 7}};
    for (const auto& c : cases) {
        for (float L : {1.0f, 2.0f}) {
            const engine::RandomState state = engine::Random::State();
            const auto offsets = BulletManager::SortShotGunBullets(c.n, L);
            engine::Random::SetState(state);
            int side = 0;
            const auto cells = BulletManager::DrawShotGunCells(c.n, side);
            EXPECT_EQ(side, c.side) << c.n;
            ASSERT_EQ(offsets.size(), static_cast<std::size_t>(c.n + 1)) << c.n;
            ASSERT_EQ(cells.size(), offsets.size());
            EXPECT_EQ(std::set<int>(cells.begin(), cells.end()).size(), cells.size()) << "distinct cells";
            // Each offset lies within 1.5 degrees of its cell's centre, the grid centred on the aim.
            const float half = static_cast<float>(side) * L / 2;
            for (std::size_t i = 0; i < cells.size(); ++i) {
                ASSERT_GE(cells[i], 1);
                ASSERT_LE(cells[i], side * side);
                const float cx = (static_cast<float>((cells[i] - 1) % side) + 0.5f) * L - half;
                const float cy = (static_cast<float>((cells[i] - 1) / side) + 0.5f) * L - half;
                EXPECT_LE(std::fabs(offsets[i].x - cx), 1.5f + 1e-4f);
                EXPECT_LE(std::fabs(offsets[i].y - cy), 1.5f + 1e-4f);
            }
        }
    }
    // A full 7 × 7 volley of 2-degree cells stays within the outer centres (±6) plus the jitter.
    for (const Vector2& o : BulletManager::SortShotGunBullets(48, 2)) {
        EXPECT_LE(std::fabs(o.x), 6 + 1.5f);
        EXPECT_LE(std::fabs(o.y), 6 + 1.5f);
    }

    // More pellets than the grid holds: clamped, so the draw ends (49 cells, 48 + 1 pellets).
    engine::LogCapture cap;
    EXPECT_EQ(BulletManager::SortShotGunBullets(200, 2).size(), 49u);
    EXPECT_TRUE(cap.Contains("200 pellets asked; 48 fired"));
    EXPECT_EQ(BulletManager::SortShotGunBullets(-3, 2).size(), 1u);

    // One volley: n + 1 pellets from the pool, each armed alike, and one replay entry with n.
    bm->CreateShotGunBullets(Vector3(0, 1.5f, 0.5f), Vector3(0, 0, 0), 10, 20, 90, 2);
    int active = 0;
    for (const auto& o : bm->MainShotgunBulletPool->Objects()) {
        if (!o->activeSelf()) continue;
        ++active;
        const auto& a = o->GetComponent<TestBulletScript>()->armings.back();
        EXPECT_FLOAT_EQ(a.damage, 20);
        EXPECT_FLOAT_EQ(a.speed, 90);
        EXPECT_EQ(a.team, 0);
    }
    EXPECT_EQ(active, 11);
    ASSERT_EQ(player->replay.ListFire.size(), 1u);
    EXPECT_EQ(player->replay.ListFire[0].number, 10);
}

TEST_F(BulletManagerTest, FlashesByClassAndEffectsReturnToTheirPools) {
    struct {
        WeaponMode mode;
        GameObjectPool* pool;
    } flashes[] = {{WeaponMode::PISTOL, bm->MainFlashPistolPool.get()},
                   {WeaponMode::SHOTGUN, bm->MainFlashShotgunPool.get()},
                   {WeaponMode::ASSAULT_RIFLE, bm->MainFlashRiflePool.get()},
                   {WeaponMode::SMG, bm->MainFlashSMGPool.get()},
                   {WeaponMode::SNIPER, bm->MainFlashSMGPool.get()},
                   {WeaponMode::CROSSBOW, bm->MainFlashSMGPool.get()}};
    for (const auto& f : flashes) {
        GameObject* go = bm->CreateMainFlashEff(f.mode, Vector3(1, 2, 3), engine::Quaternion::identity);
        EXPECT_EQ(go->transform()->parent(), f.pool->transform()) << EnumName(f.mode);
        EXPECT_TRUE(go->activeSelf());
        go->SetActive(false);
    }

    // The hit, miss and flash templates carry their timer; once it runs out they are free again.
    GameObject* hit = bm->CreateBulletHitEff(Vector3::zero, engine::Quaternion::identity, true);
    GameObject* miss = bm->CreateBulletMissEff(Vector3::zero, engine::Quaternion::identity);
    GameObject* flash =
        bm->CreateMainFlashEff(WeaponMode::PISTOL, Vector3::zero, engine::Quaternion::identity);
    for (GameObject* go : {hit, miss, flash}) {
        ASSERT_NE(go, nullptr);
        EXPECT_NE(go->GetComponent<DeactiveSelfTimer>(), nullptr) << go->name();
    }
    RunGameTime(1.2, 0.1);
    for (GameObject* go : {hit, miss, flash}) EXPECT_FALSE(go->activeSelf()) << go->name();
    EXPECT_EQ(bm->CreateBulletHitEff(Vector3::zero, engine::Quaternion::identity, false), hit) << "reused";
    EXPECT_EQ(bm->BulletHitEffectPool->Objects().size(), 10u);

    // The one-shot effects are made fresh and destroyed by their timers (5 s and 3 s).
    engine::Ref<GameObject> special =
        bm->CreateBulletHitSpecialEff(Vector3::zero, engine::Quaternion::identity);
    engine::Ref<GameObject> shieldFx = bm->CreateBulletShieldEff(Vector3::zero, engine::Quaternion::identity);
    ASSERT_TRUE(special && shieldFx);
    RunGameTime(3.1, 0.1);
    EXPECT_TRUE(special);
    EXPECT_FALSE(shieldFx);
    RunGameTime(2.0, 0.1);
    EXPECT_FALSE(special);
}

TEST_F(BulletManagerTest, BulletSpawnerBurst) {
    Resources::RegisterTemplate(
        "Test/SpawnerBullet",
        R"({"prefab": {"name": "SpawnerBullet", "components": [{"type": "TestBulletScript"}]}})");
    auto* spawner = GameObject::Create("Spawner")->AddComponent<BulletSpawner>();
    spawner->transform()->SetPosition(Vector3(0, 0, 20));
    spawner->bullet = Resources::Load<GameObject>("Test/SpawnerBullet");
    spawner->NoBullet = 5;
    spawner->playerHeading = true;
    world.Step(1.0 / 30);
    int bullets = 0;
    for (TestBulletScript* b : engine::FindObjectsOfType<TestBulletScript>()) {
        if (b->transform()->parent()) continue;  // the pools' own
        ++bullets;
        ASSERT_EQ(b->armings.size(), 1u);
        EXPECT_EQ(b->armings[0].team, names::kEnemyTeam);
        EXPECT_FLOAT_EQ(b->armings[0].damage, 100);
        EXPECT_LT(b->armings[0].speed, 0) << "the template keeps its speed";
        EXPECT_FLOAT_EQ(b->armings[0].tangToc, 0.2f);
    }
    EXPECT_EQ(bullets, 6);
}

}  // namespace
}  // namespace game::weapons_test
