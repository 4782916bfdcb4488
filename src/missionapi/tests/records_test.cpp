// The damage records, the messages that carry them, the handles and the shared tables.
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/Serialize.h"
#include "engine/World.h"
#include "missionapi/MissionApi.h"
#include "missionapi/testing/MissionFakes.h"

namespace game {
namespace {

using testing::FakeHitBox;
using testing::FakeTavikFPSController;

// A receiver that lowers every bullet it is sent, as a hit box does against zombies.
class ZombieBox : public engine::Behaviour {
public:
    // Writes into the sender's own record through the pointer, so a hit of 40 reads 6 for whoever
    // looks at it afterwards.
    void Damage(BulletInfo* info) {
        if (info) info->damage = 6;
    }
};
// Messages find their receivers by method name, so the box must register this one under the name
// that is sent.
TAVIK_REGISTER(ZombieBox, engine::Behaviour) { c.Method("Damage", &ZombieBox::Damage); }

TEST(DamageRecords, ConstructorsKeepTheFieldsTheyDoNotTakeAtTheirDefaults) {
    DamageInfo empty;
    EXPECT_EQ(empty.SourceDamageTeamID, -1) << "an empty record has no team, so its kill pays nothing";
    EXPECT_EQ(empty.Type, DamageType::NONE);
    EXPECT_FALSE(empty.UseRagdoll);

    // Sets damage 40, team 0, melee, no source object and a head shot. The ragdoll flag is not
    // among the arguments and keeps its default.
    DamageInfo full(40, 0, DamageType::MELEE, nullptr, true);
    EXPECT_EQ(full.Damage, 40);
    EXPECT_EQ(full.SourceDamageTeamID, 0);
    EXPECT_TRUE(full.HeadShot);
    EXPECT_FALSE(full.UseRagdoll);

    struct BulletCase {
        BulletInfo info;
        float damage;
        int team;
    };
    // The type of a lone number picks the constructor: 100.f is a damage of 100 from team 0, while
    // the integer 3 is a damage of 0 from team 3. Dropping the f would silently turn a damage into
    // a team. In the last row 10 is likewise the team, beside a null transform.
    for (const BulletCase& c : {BulletCase{BulletInfo(), 0, 0}, BulletCase{BulletInfo(100.f), 100, 0},
                                BulletCase{BulletInfo(3), 0, 3}, BulletCase{BulletInfo(100.f, 1), 100, 1},
                                BulletCase{BulletInfo(10, static_cast<engine::Transform*>(nullptr)), 0, 10}}) {
        EXPECT_TRUE(c.info.isBullet);
        EXPECT_EQ(c.info.damage, c.damage);
        EXPECT_EQ(c.info.shooterTeamID, c.team);
    }

    ExplosionInfo blast(160, 1, nullptr, 5, true);
    EXPECT_EQ(blast.damage, 160);
    EXPECT_EQ(blast.shooterTeamID, 1);
    EXPECT_TRUE(blast.isDirectByMainPlayer);
    EXPECT_FALSE(blast.useRagdoll);
    // An empty explosion belongs to team 0, whereas an empty DamageInfo has team -1.
    EXPECT_EQ(ExplosionInfo().shooterTeamID, 0);

    EXPECT_EQ(EnumName(DamageType::EXPLOSION), "EXPLOSION");
    EXPECT_EQ(EnumName(ExplosionType::THUNGXANG), "THUNGXANG");
    EXPECT_EQ(ParseEnum<AgentType>("ZOMBIE_CHO"), AgentType::ZOMBIE_CHO);
    // A value without a name gives an empty text rather than an error.
    EXPECT_EQ(EnumName(static_cast<IdleBehaviour>(0)), "") << "the idle setting has no member 0";
}

TEST(DamageRecords, SourceObjectsReadNullOnceGone) {
    engine::World world;
    engine::GameObject* bullet = engine::GameObject::Create("Bullet");
    // The 1 is the shooter's team here, as the second argument is a transform.
    BulletInfo hit(1, bullet->transform());
    DamageInfo info(10, 0, DamageType::GUN, bullet, false);
    // Destroyed at once, with no frame stepped. Both records outlive the bullet, so their
    // references must read null instead of pointing at a dead object.
    engine::DestroyImmediate(bullet);
    EXPECT_EQ(hit.BulletTranform, nullptr);
    EXPECT_EQ(info.SourceDamgeGameObject, nullptr);
}

TEST(DamageMessages, EveryReceiverOfOneBulletSharesTheRecord) {
    engine::World world;
    engine::GameObject* zombie = engine::GameObject::Create("Zombie");
    zombie->AddComponent<ZombieBox>();
    BulletInfo hit(40.f, 0);
    // The record goes out by reference, and the receiver gets a pointer to that same record, not
    // to a copy.
    SendDamage(zombie, hit);
    EXPECT_EQ(hit.damage, 6) << "the sender sees what a receiver wrote";

    SendDamage(static_cast<engine::GameObject*>(nullptr), hit);  // nothing, no crash
    engine::GameObject* wall = engine::GameObject::Create("Wall");
    SendDamage(wall, hit);  // no receiver required
    // The form that carries a bare number has to tolerate an object without receivers too.
    SendDamage(wall, 5.f);
}

TEST(DamageMessages, MessagesReachTheirReceiversByName) {
    engine::World world;
    FakeTavikFPSController* player = FakeTavikFPSController::Create();
    BulletInfo hit(1.f, 1);
    SendDamage(player->gameObject(), hit);
    // The logged name includes the overload, so the arguments follow in a second pair of brackets,
    // beginning with damage 1 and team 1.
    EXPECT_EQ(player->log.Last("Damage(BulletInfo)"), "Damage(BulletInfo)(1, 1, true)");

    auto* attacker = engine::GameObject::Create("Zombie")->AddComponent<testing::FakeBaseScript>();
    SendUpdateObjectMelee(player->gameObject(), attacker);
    EXPECT_EQ(player->lastMeleeAttacker, attacker);

    // Sent directly by name, with the vector as the message's value. The option lets the send pass
    // quietly on an object that has no such method.
    player->gameObject()->SendMessage(names::kMsgUpdateCurrentBikeSpeed, engine::Vector3(1, 0, 2),
                                      engine::SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(player->bikeSpeed, engine::Vector3(1, 0, 2));

    auto* box = engine::GameObject::Create("Head")->AddComponent<FakeHitBox>();
    SendStunAI(box->gameObject(), 2.5f);
    EXPECT_EQ(box->log.Last("StunAI"), "StunAI(2.5)");
}

TEST(Handles, ReadNullOnceTheImplementerIsGoneAndCrossCast) {
    engine::World world;
    auto* box = engine::GameObject::Create("Head")->AddComponent<FakeHitBox>();
    Handle<IHitBox> h = box;
    EXPECT_TRUE(h);
    EXPECT_EQ(h.get(), box);
    EXPECT_EQ(h.gameObject(), box->gameObject());
    EXPECT_EQ(ComponentOf<IHitBox>(box), box);
    EXPECT_EQ(BehaviourOf<IHitBox>(box), box);
    EXPECT_EQ(TransformOf<IHitBox>(box), box->transform());
    // Finds the implementer on the object by its interface and must equal the handle made from the
    // component itself.
    EXPECT_EQ(HandleOn<IHitBox>(box->gameObject()), h);
    // An interface the object does not have gives an empty handle, which tests as false.
    EXPECT_FALSE(HandleOn<IGameManager>(box->gameObject()));

    engine::Destroy(box->gameObject());
    EXPECT_TRUE(h) << "a destroyed object goes at the end of its frame";
    world.StepFrames(1);
    // Nobody cleared the handle: it notices by itself that the implementer is gone, and its object
    // reads null too.
    EXPECT_FALSE(h);
    EXPECT_EQ(h.get(), nullptr);
    EXPECT_EQ(h.gameObject(), nullptr);
}

TEST(Handles, AreDesignerFieldsByObjectReference) {
    engine::World world;
    // The field names its target by the path from the root object. The Head comes later in the
    // text than the field that refers to it, so the reference can be filled once the objects
    // exist.
    engine::SceneManager::RegisterScene("Mission01", R"({"objects": [
        {"name": "Enemy", "components": [{"type": "DismembermentScript", "fields": {"damageMinimum": 3,
                                          "myHitBox": {"ref": "Enemy/Head"}}}],
         "children": [{"name": "Head", "components": [{"type": "FakeHitBox"}]}]}]})");
    ASSERT_TRUE(engine::SceneManager::LoadScene("Mission01"));
    world.StepFrames(1);

    engine::GameObject* enemy = engine::GameObject::Find("Enemy");
    ASSERT_NE(enemy, nullptr);
    auto* dis = enemy->GetComponent<DismembermentScript>();
    ASSERT_NE(dis, nullptr);
    EXPECT_EQ(dis->damageMinimum, 3);
    // Asserted rather than expected, because the next line goes through the handle.
    ASSERT_TRUE(dis->myHitBox);
    EXPECT_EQ(dis->myHitBox.gameObject()->name(), "Head");
    EXPECT_FALSE(dis->IsVisibleLastFrame()) << "without a renderer nothing was seen";

    // Copies the enemy with its child, so there are now two Heads and the copied field could point
    // at either one.
    engine::GameObject* copy = engine::Instantiate(enemy);
    auto* copied = copy->GetComponent<DismembermentScript>();
    ASSERT_NE(copied, nullptr);
    ASSERT_TRUE(copied->myHitBox);
    EXPECT_EQ(copied->myHitBox.gameObject()->transform()->parent(), copy->transform())
        << "a copy's reference inside the copy points into the copy";
}

TEST(SharedTables, WeaponModeOfAGunName) {
    struct Case {
        WeaponName name;
        WeaponMode mode;
    };
    // Rows of the same family show that the prefix groups the guns, and both launchers share one
    // mode. Grenades, the crossbow, BLINK, NONE and the value 99, which names no weapon, all give
    // HAND.
    for (Case c : {Case{WeaponName::PISTOL_GLOCK17, WeaponMode::PISTOL}, Case{WeaponName::PISTOL_P228, WeaponMode::PISTOL},
                   Case{WeaponName::SMG_BIZON, WeaponMode::SMG}, Case{WeaponName::SMG_UMP45, WeaponMode::SMG},
                   Case{WeaponName::AR_AK47, WeaponMode::ASSAULT_RIFLE}, Case{WeaponName::AR_M4A1, WeaponMode::ASSAULT_RIFLE},
                   Case{WeaponName::SHOTGUN_KS23, WeaponMode::SHOTGUN},
                   Case{WeaponName::SHOTGUN_MOSSBERG500, WeaponMode::SHOTGUN}, Case{WeaponName::AT_RPG7, WeaponMode::RPG7},
                   Case{WeaponName::AT_SMAW, WeaponMode::RPG7}, Case{WeaponName::GRENADE_M67, WeaponMode::HAND},
                   Case{WeaponName::SR_AWP, WeaponMode::SNIPER}, Case{WeaponName::SR_G3, WeaponMode::SNIPER},
                   Case{WeaponName::NONE, WeaponMode::HAND}, Case{WeaponName::CROSSBOW, WeaponMode::HAND},
                   Case{WeaponName::BLINK, WeaponMode::HAND}, Case{static_cast<WeaponName>(99), WeaponMode::HAND}}) {
        // The number is printed on failure because the rows carry no text of their own.
        EXPECT_EQ(IAIDrop::GetWeaponModeFromName(c.name), c.mode) << static_cast<int>(c.name);
    }
}

TEST(SharedTables, RegistryEntryKeepsItsParticipantByHandle) {
    engine::World world;
    auto* record = engine::GameObject::Create("Soldier")->AddComponent<testing::FakeTargetScript>();
    // The arguments are the identifier 4, the team 1, the transform and the record, in that order.
    Target t(4, 1, record->transform(), record);
    EXPECT_EQ(t.uniqueIdentifier, 4);
    EXPECT_EQ(t.teamID, 1);
    EXPECT_EQ(t.targetScript.get(), record);
    // The entry outlives its participant: its script and transform then read null, so code that
    // walks the entries must test them before use.
    engine::DestroyImmediate(record->gameObject());
    EXPECT_FALSE(t.targetScript);
    EXPECT_EQ(t.transform, nullptr);
}

}  // namespace
}  // namespace game
