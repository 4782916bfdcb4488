// Grenades and explosions: the damage by distance, the pushes (once per collider of a body), the
// player's death by blasts, stun blasts, the throw's arc (also with no flight time or no gravity),
// the warning of nearby agents, the detonation and the barrel.
#include <gtest/gtest.h>

#include <cmath>

#include "ai/damage/GrenadeScript.h"
#include "ai/tests/damage_fixture.h"
#include "engine/Resources.h"

namespace game {
namespace {

using namespace game::testing;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

class Explosions : public DamageFixture {
protected:
    // Forty metres from the origin, where most blasts here go off with a radius of at most 5 m, so
    // the player is hurt only when a test places a blast near him.
    static constexpr Vector3 kPlayerAt{0, 0, -40};
    Explosions() { player->transform()->SetPosition(kPlayerAt); }

    // An explosion at `at`, woken after its settings (it goes off at its first frame).
    ExplosionScript* Blast(Vector3 at, float radius, float damage, int team,
                           const std::function<void(ExplosionScript&)>& setup = {}) {
        GameObject* go = GameObject::Create("Explosion");
        go->SetActive(false);
        go->transform()->SetPosition(at);
        auto* e = go->AddComponent<ExplosionScript>();
        e->explosionRadius = radius;
        e->damage = damage;
        e->SourceDamageTeamID = team;
        // The mask holds the level geometry layer, the one MakeWall puts its walls on, so walls
        // can shield while agents and crates do not.
        e->layerMask = LevelMask();
        if (setup) setup(*e);
        go->SetActive(true);
        return e;
    }
    // With the head gone one hit box is left, centred on the agent's position, so the distance to
    // a blast is simply that position. The head is removed before the agent wakes and its pointer
    // cleared so that nothing uses it afterwards. A health of 1000 outlasts the blasts used here,
    // which keeps the damage readable.
    AgentParts Headless(const std::string& name, Vector3 at) {
        AgentParts a = MakeAgent(name, at, 1, {}, [](AgentParts& p) {
            engine::DestroyImmediate(p.head->gameObject());
            p.head = nullptr;
            p.health->health_ = 1000;
        });
        return a;
    }
    GameObject* Body(const char* name, Vector3 at, int colliders) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* body = go->AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        // The colliders sit on child objects at the same spot and share the parent's rigidbody.
        // Two of them therefore mean two hits on one body at equal distance. Gravity is off, so
        // any velocity comes from the blast.
        for (int i = 0; i < colliders; ++i) {
            GameObject* part = GameObject::Create("Part");
            part->transform()->SetParent(go->transform(), false);
            part->AddComponent<engine::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        }
        return go;
    }
    // Built inactive like Blast, so that the fuse and the other settings are in place when the
    // grenade wakes. Without a setup it has no explosion assigned.
    GrenadeScript* Grenade(Vector3 at, const std::function<void(GrenadeScript&)>& setup = {}) {
        GameObject* go = GameObject::Create("Grenade");
        go->SetActive(false);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::Rigidbody>();
        go->AddComponent<engine::SphereCollider>()->radius = 0.05f;
        auto* g = go->AddComponent<GrenadeScript>();
        g->layerMask = LevelMask();
        if (setup) setup(*g);
        go->SetActive(true);
        return g;
    }
};

TEST_F(Explosions, DamageRisesWithDistanceToTheFullAmountAtTheEdge) {
    AgentParts near = Headless("Near", {1, 0, 0});
    AgentParts edge = Headless("Edge", {0, 0, 4});
    // The body sphere has a radius of 0.5 m, so at 4.6 m its nearest point is 4.1 m away, just
    // outside the blast. At 4 m it reaches in to 3.5 m and is hit.
    AgentParts outside = Headless("Outside", {0, 0, -4.6f});
    Blast(Vector3::zero, 4, 160, 0);
    Frames(1);
    // The share is the distance over the radius: 160 * 1 / 4 = 40 at 1 m, and 160 * 4 / 4 = 160 at
    // the edge. Distance is taken to the centre of the body; its near surface would give less.
    EXPECT_FLOAT_EQ(1000 - near.health->health(), 40) << "1 m of a 4 m blast";
    EXPECT_FLOAT_EQ(1000 - edge.health->health(), 160) << "4 m of a 4 m blast";
    EXPECT_FLOAT_EQ(outside.health->health(), 1000);
}

TEST_F(Explosions, AWallShieldsUnlessTheBlastGoesThroughWalls) {
    // The wall fills z from 1.9 to 2.1, between the blast at the origin and the agent at z = 3,
    // and is wide and high enough to cover the whole body.
    MakeWall({0, 1, 2}, {4, 4, 0.2f});
    for (bool through : {false, true}) {
        AgentParts a = Headless(through ? "Through" : "Shielded", {0, 0, 3});
        Blast(Vector3::zero, 5, 100, 0, [&](ExplosionScript& e) {
            e.shouldXuyenTuong = through;
            e.scaleDamageByDistance = false;
        });
        Frames(1);
        EXPECT_EQ(a.health->health() < 1000, through) << through;
        // Removed at once so that the next agent stands alone on the same spot.
        engine::DestroyImmediate(a.go);
    }
}

TEST_F(Explosions, ABodyIsPushedOncePerCollider) {
    GameObject* single = Body("Single", {2, 0, 0}, 1);
    GameObject* twice = Body("Twice", {-2, 0, 0}, 2);
    // No upward part, so the whole push lies along x. The bodies stand 2 m away on opposite sides
    // and get equal pushes per collider, which is why the second must end at minus twice the speed
    // of the first.
    Blast(Vector3::zero, 5, 10, 0, [](ExplosionScript& e) { e.upwardsPower = 0; });
    Frames(1);
    EXPECT_FLOAT_EQ(single->GetComponent<engine::Rigidbody>()->velocity().x, 0) << "pushed a frame later";
    Frames(1);
    const float one = single->GetComponent<engine::Rigidbody>()->velocity().x;
    const float two = twice->GetComponent<engine::Rigidbody>()->velocity().x;
    EXPECT_GT(one, 0);
    EXPECT_NEAR(two, -2 * one, 1e-3f);
}

TEST_F(Explosions, StunBlastsStunAndNothingElse) {
    AgentParts a = Headless("Agent", {1, 0, 0});
    GameObject* crate = Body("Crate", {-1, 0, 0}, 1);
    // The blast has the agent's own team 1 and stuns it all the same.
    Blast(Vector3::zero, 4, 160, 1, [](ExplosionScript& e) {
        e.shouldStun = true;
        e.stunTime = 3;
    });
    // Three frames, one more than an ordinary push needs to show, so a crate still at rest means
    // that no push was made.
    Frames(3);
    EXPECT_TRUE(a.brain->IsStunning());
    EXPECT_EQ(a.brain->log.Last("StunAI"), "StunAI(3, false)");
    EXPECT_FLOAT_EQ(a.health->health(), 1000);
    EXPECT_EQ(crate->GetComponent<engine::Rigidbody>()->velocity(), Vector3::zero);
    EXPECT_FALSE(player->DeadAlready());
}

TEST_F(Explosions, WhichBlastsKillThePlayer) {
    struct Case {
        const char* what;
        int team;
        ExplosionType type;
        float distance;
        bool killed;
    };
    // The player's own explosions kill within 10 m (the table's ExplosionKillSelfRadius).
    const Case cases[] = {
        {"an enemy's grenade anywhere in the blast", 1, ExplosionType::GRENADE, 11, true},
        {"nobody's blast", -1, ExplosionType::GRENADE, 11, true},
        {"the player's own grenade at 10 m", 0, ExplosionType::GRENADE, 10, true},
        {"the player's own grenade at 11 m", 0, ExplosionType::RPG, 11, false},
        {"a fuel barrel the player shot", 0, ExplosionType::THUNGXANG, 11, true},
    };
    ReadOther(R"({"ExplosionKillSelfRadius": 10})");
    for (const Case& c : cases) {
        Frames(3);  // the last death reaches the mission first
        // The fake player is brought back to life and its log emptied, so that both the death and
        // the logged damage belong to this row.
        player->deadAlready = false;
        player->log.Clear();
        Blast(kPlayerAt + Vector3(c.distance, 0, 0), 12, 100, c.team,
              [&](ExplosionScript& e) { e._ExplosionType = c.type; });
        Frames(1);
        EXPECT_EQ(player->DeadAlready(), c.killed) << c.what;
        if (c.killed) {
            EXPECT_EQ(player->log.Last("Damage(BulletInfo)"),
                      "Damage(BulletInfo)(0, " + std::to_string(c.team) + ", false)")
                << c.what;
        }
    }
}

TEST_F(Explosions, AThrowLeavesAtFortyFiveDegreesAndLandsOnItsTarget) {
    GrenadeScript* g = Grenade({0, 10, 0}, [](GrenadeScript& s) { s.timeTilExplode = 100; });
    g->transform()->SetRotation(Quaternion::LookRotation({1, 0, 0}));
    g->SetTarget({20, 10, 0});
    // At 45 degrees with a level target the horizontal distance equals the fall under gravity, 20
    // = 4.905 * t * t, so t is about 2.02 s. The long fuse keeps the grenade whole until then.
    EXPECT_NEAR(g->lastFlightTime(), std::sqrt(20 / 4.905f), 1e-3f);
    EXPECT_NEAR(Vector3::Angle(g->transform()->forward(), {1, 0, 0}), 45, 0.01f);
    world.RunFor(g->lastFlightTime(), 1.0 / 60);
    const Vector3 p = g->transform()->position();
    // The metre of tolerance covers the stepping: the flight is simulated in steps of a sixtieth
    // of a second and need not end exactly on one.
    EXPECT_NEAR(p.x, 20, 1.0f);
    EXPECT_NEAR(p.y, 10, 1.0f);
}

TEST_F(Explosions, AThrowWithoutFlightTimeOrGravityStaysFinite) {
    // A target exactly on the 45-degree line gives no flight time.
    GrenadeScript* steep = Grenade({0, 10, 0});
    steep->transform()->SetRotation(Quaternion::LookRotation({1, 0, 0}));
    // The target is 5 m ahead and 5 m up, so the straight line already reaches it and nothing is
    // left for gravity to drop: t = sqrt(0 / 4.905) = 0. The minimum flight time keeps the
    // division for the speed finite.
    steep->SetTarget({5, 15, 0});
    EXPECT_FLOAT_EQ(steep->lastFlightTime(), GrenadeScript::kMinFlightTime);
    Frames(2);
    const Vector3 v = steep->GetComponent<engine::Rigidbody>()->velocity();
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && v.x > 0);

    // Without gravity the flight time would divide by zero, so no throw is made. The setting
    // reaches all physics, so this part comes after the throw that needs gravity.
    engine::Physics::SetGravity(Vector3::zero);
    GrenadeScript* floating = Grenade({0, 30, 0}, [](GrenadeScript& s) { s.timeTilExplode = 0.5f; });
    floating->SetTarget({20, 30, 0});
    // The reference turns false once the object is destroyed, so it can still be tested after the
    // fuse of 0.5 s has run out, when the plain pointer is no longer valid.
    engine::Ref<GameObject> floatingObject = floating->gameObject();
    Frames(2);
    EXPECT_EQ(floating->GetComponent<engine::Rigidbody>()->velocity(), Vector3::zero)
        << "dropped where it is";
    Seconds(0.6);
    EXPECT_FALSE(floatingObject) << "the fuse still ran";
}

TEST_F(Explosions, AGrenadeWarnsTheAgentsItLandsNear) {
    // Near is in cover, in range and in plain view, and must be warned. The other three each lack
    // one of these: Far the range, Hidden the view because of the wall, and Open the cover.
    AgentParts near = MakeAgent("Near", {5, 0, 0}, 1, {}, [](AgentParts& p) { p.brain->inCoverNow = true; });
    AgentParts far = MakeAgent("Far", {-8, 0, 0}, 1, {}, [](AgentParts& p) { p.brain->inCoverNow = true; });
    AgentParts hidden =
        MakeAgent("Hidden", {0, 0, 5}, 1, {}, [](AgentParts& p) { p.brain->inCoverNow = true; });
    AgentParts open = MakeAgent("Open", {0, 0, -5}, 1, {});  // not in cover: it does not run
    MakeWall({0, 1, 2.5f}, {4, 4, 0.2f});
    GrenadeScript* g = Grenade(Vector3::zero, [](GrenadeScript& s) { s.timeTilExplode = 100; });
    g->GetComponent<engine::Rigidbody>()->useGravity = false;
    g->Go();
    g->GetComponent<engine::Rigidbody>()->SetVelocity({1, 0, 0});
    // The collision is made by hand and passed straight to the grenade, so the test decides the
    // moment of each bounce. The first comes before any frame has run, the second after 1.1 s.
    engine::Collision bounce;
    bounce.collider = near.body->GetComponent<engine::Collider>();
    g->OnCollisionEnter(bounce);
    EXPECT_FALSE(g->warned()) << "a bounce in the first second warns nobody";
    Seconds(1.1);
    g->OnCollisionEnter(bounce);
    EXPECT_TRUE(g->warned());
    EXPECT_EQ(near.brain->log.Last("WarnOfGrenade"), "WarnOfGrenade(ptr, 52)") << "7 squared plus 3";
    EXPECT_FALSE(far.brain->log.Called("WarnOfGrenade"));
    EXPECT_FALSE(hidden.brain->log.Called("WarnOfGrenade"));
    EXPECT_FALSE(open.brain->log.Called("WarnOfGrenade"));
    EXPECT_EQ(g->GetComponent<engine::Rigidbody>()->velocity(), Vector3::zero)
        << "at an agent's feet it stops";
    EXPECT_FALSE(g->canBeWarnedYet() && !g->warned()) << "one warning per grenade";
}

TEST_F(Explosions, DetonationHandsItsSettingsToTheExplosionAndPaysForMinesAndBarrels) {
    // The template's own radius and damage are 1, so finding 8 and 300 on the instance proves that
    // the grenade's values replaced them.
    engine::Resources::RegisterTemplate("Prefabs/Test/Explosion", R"({"prefab": {"name": "Boom",
        "components": [{"type": "ExplosionScript", "fields": {"explosionRadius": 1, "damage": 1}}]}})");
    for (bool barrel : {false, true}) {
        gm->log.Clear();
        GrenadeScript* g = Grenade({0, 50, 0}, [&](GrenadeScript& s) {
            s.explosion = engine::Resources::Load<GameObject>("Prefabs/Test/Explosion");
            s.IsThungXang = barrel;
            s.IsMin = !barrel;
            s.m_Damage = 300;
            s.m_Radius = 8;
        });
        // The arguments are damage, team and radius. Team 0 is the player's, and the explosion
        // must carry it as its source.
        g->UpdateInfo(300, 0, 8);
        g->DetonateGrenade();
        ExplosionScript* e = world.FindObjectsOfType<ExplosionScript>().back();
        EXPECT_FLOAT_EQ(e->damage, 300);
        EXPECT_FLOAT_EQ(e->explosionRadius, 8);
        EXPECT_EQ(e->SourceDamageTeamID, 0);
        EXPECT_EQ(e->_ExplosionType, barrel ? ExplosionType::THUNGXANG : ExplosionType::GRENADE);
        EXPECT_EQ(gm->log.Last("AddBattlePoint"), barrel ? "AddBattlePoint(BAN_NO_THUNG_XANG, 1, 0, )"
                                                         : "AddBattlePoint(BAN_NO_MIN, 1, 0, )");
        EXPECT_TRUE(g->gameObject()->destroyPending());
        // Destruction is only pending until a frame is stepped, so this clears the first grenade
        // away before the barrel's turn.
        Frames(1);
    }
    GrenadeScript* dud = Grenade({0, 60, 0});
    dud->DetonateGrenade();
    EXPECT_TRUE(dud->gameObject()->destroyPending()) << "without an explosion it only vanishes";
}

TEST_F(Explosions, ABarrelSurvivesItsHealthAndGoesOnTheNextHit) {
    engine::Resources::RegisterTemplate("Prefabs/Test/Explosion", R"({"prefab": {"name": "Boom",
        "components": [{"type": "ExplosionScript", "fields": {"explosionRadius": 1}}]}})");
    GameObject* go = GameObject::Create("Barrel");
    auto* barrel = go->AddComponent<ExplosiveBarrelScript>();
    barrel->explosion = engine::Resources::Load<GameObject>("Prefabs/Test/Explosion");
    // The first hit uses up the barrel's health without setting it off. After that even half a
    // point is enough, and the two hits together leave one explosion.
    SendDamage(go, 50.f);
    EXPECT_FALSE(barrel->exploded);
    SendDamage(go, 0.5f);
    EXPECT_TRUE(barrel->exploded);
    EXPECT_EQ(world.FindObjectsOfType<ExplosionScript>().size(), 1u);
}

}  // namespace
}  // namespace game
