// Object pools: instances made up front, handed out while inactive, grown on demand.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/GameObjectPool.h"
#include "foundation/ParticleInPool.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::RegisterTemplate(
            "Prefabs/Bullet", R"({"prefab":{"name":"Bullet","position":[5,5,5],"rotation":[0,45,0],"scale":[0.5,0.5,0.5]}})");
        pool = GameObject::Create("BulletPool")->AddComponent<GameObjectPool>();
    }
    engine::World world;
    GameObjectPool* pool = nullptr;
};

TEST_F(PoolTest, InitCreatesInactiveInstancesAtTheLocalOrigin) {
    GameObject* holder = GameObject::Create("Holder");
    pool->Init("Prefabs/Bullet", 3, holder->transform());
    ASSERT_EQ(pool->Objects().size(), 3u);
    for (const auto& ref : pool->Objects()) {
        GameObject* go = ref.get();
        EXPECT_FALSE(go->activeSelf());
        EXPECT_EQ(go->transform()->parent(), holder->transform());
        EXPECT_EQ(go->transform()->localPosition(), Vector3(0, 0, 0));
        EXPECT_EQ(go->transform()->localEulerAngles(), Vector3(0, 0, 0));
        EXPECT_EQ(go->transform()->localScale(), Vector3(0.5f, 0.5f, 0.5f));  // the template's own
    }
    pool->Init("Prefabs/Bullet", 1, nullptr);  // forgets the earlier three (they stay in the scene)
    EXPECT_EQ(pool->Objects().size(), 1u);
    EXPECT_EQ(pool->Objects()[0]->transform()->parent(), pool->transform());
    EXPECT_EQ(holder->transform()->childCount(), 3);
}

TEST_F(PoolTest, GrowsByAFifthPlusOneWhenAllAreBusy) {
    struct Case {
        int initial;
        std::size_t afterGrowth;
    } cases[] = {{0, 1}, {4, 5}, {5, 7}, {10, 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.initial);
        pool->Init("Prefabs/Bullet", c.initial, nullptr);
        for (const auto& ref : pool->Objects()) ref->SetActive(true);
        GameObject* got = pool->GetObj();
        ASSERT_EQ(pool->Objects().size(), c.afterGrowth);
        EXPECT_EQ(got, pool->Objects().back().get());
        EXPECT_FALSE(got->activeSelf());
        EXPECT_EQ(got->transform()->parent(), pool->transform());  // growth goes under the pool
    }
}

TEST_F(PoolTest, HandsOutTheFirstFreeInstance) {
    pool->Init("Prefabs/Bullet", 10, nullptr);
    for (const auto& ref : pool->Objects()) ref->SetActive(true);
    GameObject* thirteenth = pool->GetObj();
    EXPECT_EQ(thirteenth, pool->Objects()[12].get());
    pool->Objects()[4]->SetActive(false);
    EXPECT_EQ(pool->GetObj(), pool->Objects()[4].get());
    EXPECT_EQ(pool->GetObj(), pool->Objects()[4].get());  // never activated: handed out again
    EXPECT_EQ(pool->Objects().size(), 13u);
}

TEST_F(PoolTest, AnInactivePoolObjectFreesEveryInstanceUnderIt) {
    pool->Init("Prefabs/Bullet", 2, nullptr);
    for (const auto& ref : pool->Objects()) ref->SetActive(true);
    pool->gameObject()->SetActive(false);
    EXPECT_EQ(pool->GetObj(), pool->Objects()[0].get());
    EXPECT_EQ(pool->Objects().size(), 2u);
}

// The free instances are kept as they go inactive, not found by a walk: whatever the order they
// come back in, through a parent or alone, the first free one is handed out; one destroyed, or
// forgotten by a new Init, or outliving its pool, is never handed out nor calls back.
TEST_F(PoolTest, TheFirstFreeInstanceWhateverTheOrderTheyComeBackIn) {
    GameObject* holder = GameObject::Create("Holder");
    pool->Init("Prefabs/Bullet", 6, holder->transform());
    const auto& all = pool->Objects();
    for (int i = 0; i < 6; ++i) all[static_cast<size_t>(i)]->SetActive(true);
    all[5]->SetActive(false);
    all[3]->SetActive(false);
    EXPECT_EQ(pool->GetObj(), all[3].get());
    all[3]->SetActive(true);
    EXPECT_EQ(pool->GetObj(), all[5].get());
    engine::DestroyImmediate(all[1].get());
    all[2]->SetActive(false);
    EXPECT_EQ(pool->GetObj(), all[2].get()) << "the destroyed one is skipped";
    all[2]->SetActive(true);
    all[5]->SetActive(true);
    holder->SetActive(false);  // every instance goes inactive through its parent
    EXPECT_EQ(pool->GetObj(), all[0].get());
    holder->SetActive(true);
    EXPECT_EQ(pool->GetObj()->transform()->parent(), pool->transform()) << "all busy again: grown";

    // Forgotten instances and instances that outlive their pool stay out.
    GameObject* old = all[0].get();
    pool->Init("Prefabs/Bullet", 1, holder->transform());
    GameObject* fresh = pool->Objects()[0].get();
    fresh->SetActive(true);
    old->SetActive(false);
    EXPECT_NE(pool->GetObj(), old);
    engine::DestroyImmediate(pool);
    fresh->SetActive(false);  // no pool to tell
    EXPECT_FALSE(fresh->activeInHierarchy());
}

TEST_F(PoolTest, WithoutATemplateNothingIsCreated) {
    engine::LogCapture cap;
    pool->Init("Prefabs/Nothing", 5, nullptr);
    EXPECT_TRUE(pool->Objects().empty());
    EXPECT_EQ(pool->GetObj(), nullptr);
    EXPECT_TRUE(cap.Contains("GameObjectPool", engine::LogLevel::Error));
}

TEST_F(PoolTest, PooledParticleEffectReturnsItselfAfterItsLifetime) {
    engine::Resources::RegisterTemplate("FX/Prefabs/Hit", R"({"prefab":{"name":"Hit","components":[
        {"type":"ParticleSystem"},
        {"type":"ParticleInPool","fields":{"MaxLifeTime":0.5}}]}})");
    pool->Init("FX/Prefabs/Hit", 1, nullptr);
    GameObject* fx = pool->GetObj();
    fx->SetActive(true);
    auto* ps = fx->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_TRUE(ps->isPlaying());
    int frames = 0;
    while (fx->activeSelf() && frames < 100) {
        world.Step(0.1);
        ++frames;
    }
    EXPECT_EQ(frames, 5);  // the frame in which 0.5 s of scaled time have passed
    EXPECT_EQ(pool->GetObj(), fx);

    // Slow time stretches it in real time.
    engine::Time::SetTimeScale(0.5f);
    fx->SetActive(true);
    EXPECT_FLOAT_EQ(fx->GetComponent<ParticleInPool>()->RemainingLifeTime(), 0.5f);
    frames = 0;
    while (fx->activeSelf() && frames < 100) {
        world.Step(0.1);
        ++frames;
    }
    EXPECT_EQ(frames, 10);
}

}  // namespace
}  // namespace game
