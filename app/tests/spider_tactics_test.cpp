// The pilot's fight against the spider boss on its shipped scene, with the real parts of every
// mission library: which boss is the spider, the shadow a pillar gives from its three guns, and
// the plan against the real spider firing its volleys (in the shadow when one falls due, out to
// shoot between them).
#include "bosstactics/Spider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BossTactics.h"
#include "ShippedBoss.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "missionapi/MissionApi.h"
#include "missionapi/testing/ShippedScene.h"

namespace tavik::bosstactics {
namespace {

using engine::GameObject;
using engine::Vector3;
using game::testing::ShippedScene;

constexpr Vector3 kEye(0, 0.7f, 0);

TEST(SpiderTactics, OnlyTheSpiderIsFoughtByItsPlan) {
    for (const auto& [scene, spider] :
         std::vector<std::pair<const char*, bool>>{{"C2L8", false}, {"C3L8", true}, {"C4L8", false}}) {
        ShippedScene shipped{TAVIK_NET_ASSETS};
        GameObject* boss = BossOf(scene, shipped);
        ASSERT_NE(boss, nullptr) << scene;
        EXPECT_EQ(SpiderTactics::IsSpider(boss), spider) << scene;
    }
}

// The spider stands north of the pillar at (11, -2) (two metres wide, six high); the player south
// of it, with the rifle it would fetch first already taken away.
class SpiderCover : public ::testing::Test {
protected:
    void SetUp() override {
        scene.keepTimeRunning = false;  // the plan's walk keeps it running
        spider = BossOf("C3L8", scene);
        ASSERT_NE(spider, nullptr);
        player = game::FindMainPlayer();
        ASSERT_NE(player, nullptr);
        for (const char* path : {"Upper/CenterGun/Muzzle", "Upper/LeftGun/Muzzle", "Upper/RightGun/Muzzle"})
            ASSERT_NE(spider->transform()->Find(path), nullptr) << path;
        for (game::IPickableItem* item : scene.All<game::IPickableItem>())
            game::GameObjectOf(item)->SetActive(false);
    }
    Vector3 Body() const { return spider->transform()->Find("Body")->position(); }
    std::vector<Vector3> Guns() const {
        std::vector<Vector3> out;
        for (const char* path : {"Upper/CenterGun/Muzzle", "Upper/LeftGun/Muzzle", "Upper/RightGun/Muzzle"})
            out.push_back(spider->transform()->Find(path)->position());
        return out;
    }
    void Stand(const Vector3& at) { game::TransformOf(player)->SetPosition(at); }
    Vector3 At() const { return game::TransformOf(player)->position(); }
    // The pilot's own test of a free way: its body swept along it.
    ClearWay Walls() const {
        return [this](const Vector3& way, float metres) {
            engine::RaycastHit hit;
            return !engine::Physics::SphereCast(At(), 0.35f, Vector3(way.x, 0, way.z).normalized(), hit,
                                                metres, 1u << 8, engine::QueryTriggerInteraction::Ignore);
        };
    }
    // One frame of the plan: its way walked by the move stick's axes, as the pilot's thumb does.
    std::optional<BossPlan> Follow(SpiderTactics& tactics) {
        std::optional<BossPlan> plan = tactics.Step(player, At() + kEye, spider, Body(), Walls());
        const engine::Transform* me = game::TransformOf(player);
        const Vector3 way = plan && plan->walk ? *plan->walk : Vector3::zero;
        engine::Input::SetAxis("Horizontal", Vector3::Dot(way, me->right()));
        engine::Input::SetAxis("Vertical", Vector3::Dot(way, me->forward()));
        scene.Step();
        return plan;
    }

    ShippedScene scene{TAVIK_NET_ASSETS};
    GameObject* spider = nullptr;
    game::ITavikFPSController* player = nullptr;
};

TEST_F(SpiderCover, FromTheOpenItMakesForThePillarsShadowFirst) {
    spider->transform()->SetPosition({11, 0, 14});
    EXPECT_FALSE(Seen(Guns(), {11, 0.9f, -4.6f}));
    Stand({7, 0.9f, -5.5f});
    ASSERT_TRUE(Seen(Guns(), At()));
    SpiderTactics tactics;
    std::optional<BossPlan> plan = Follow(tactics);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->activity, "taking cover from the spider");
    bool hidden = false;
    for (int i = 0; i < 60 && !hidden; ++i) {
        spider->transform()->SetPosition({11, 0, 14});
        ASSERT_TRUE(Follow(tactics));
        hidden = !Seen(Guns(), At());
    }
    EXPECT_TRUE(hidden) << "at " << At().x << ", " << At().z;
}

// A volley seen sets the count: in cover while it is on, out to shoot in the quiet after it, back
// in cover before the next falls due, three seconds after the first shot.
TEST_F(SpiderCover, AVolleySeenTellsWhenTheNextFallsDue) {
    const Vector3 pinned{5, 0, 16};  // clear of the northern pillars, the pillar's shadow south-east of it
    Stand({10, 0.9f, -5.5f});
    SpiderTactics tactics;
    auto follow = [&] {
        spider->transform()->SetPosition(pinned);
        const std::optional<BossPlan> plan = Follow(tactics);
        return plan ? plan->activity : std::string("none");
    };
    for (int i = 0; i < 10; ++i) follow();
    const Vector3 muzzle = spider->transform()->Find("Upper/CenterGun/Muzzle")->position();
    GameObject* shot =
        engine::Instantiate(engine::Resources::Load<GameObject>("Prefabs/AIBullet"), muzzle,
                            engine::Quaternion::LookRotation(At() + Vector3(0, 0.5f, 0) - muzzle));
    ASSERT_NE(shot, nullptr);
    const double first = engine::Time::timeAsDouble();
    std::string during = follow();
    shot->SetActive(false);
    std::vector<std::pair<double, std::string>> seen;  // game seconds after the shot, the plan's activity
    while (engine::Time::timeAsDouble() < first + 3.2) {
        const std::string activity = follow();
        seen.emplace_back(engine::Time::timeAsDouble() - first, activity);
    }
    EXPECT_NE(during.find("cover"), std::string::npos) << during;
    bool leaned = false;
    for (const auto& [after, activity] : seen) {
        if (after > 0.9 && after < 2.3) leaned = leaned || activity.find("cover from") == std::string::npos;
        if (after > 2.7) {
            EXPECT_NE(activity.find("cover from"), std::string::npos) << after << " s: " << activity;
        }
    }
    EXPECT_TRUE(leaned);
}

}  // namespace
}  // namespace tavik::bosstactics
