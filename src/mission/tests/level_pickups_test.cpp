// Pickups (the item offered to the player with its marker and bonus, taken, replaced in the weekly
// events), the weapon spawner, the pick counter and the gun rack; and destructibles breaking into
// pieces and paying their points.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/Resources.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/ConfigManager.h"
#include "foundation/GamerInfo.h"
#include "mission/level/Destructibles.h"
#include "mission/level/Pickups.h"
#include "mission/tests/level_support.h"
#include "net/HTTP.h"

namespace game {
namespace {

using namespace engine;
using namespace game::testing;
using leveltest::LevelScene;
using leveltest::Wire;

// The text of an asset file of the source tree's assets.
std::string AssetText(const std::string& path) {
    // A missing file raises no error here: the stream stays empty and so does the returned text.
    std::ifstream in(std::string(TAVIK_TEST_ASSETS) + "/Resources/" + path + ".json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Fixture of the item tests. It provides what an item looks for when it starts: a root for the
// markers, a main camera to measure distance from, a marker prefab and the ammo and range
// settings. Items begin to act on the first frame after MakeItem, so whatever a test needs to set
// on them comes before that frame.
class Pickups : public LevelScene {
protected:
    // Member initialisers run after the LevelScene base has been constructed and before this
    // class's constructor body, which uses both objects.
    GameObject* root = GameObject::Create("PickableRoot");
    GameObject* camGo = GameObject::Create("Main Camera");

    Pickups() {
        gui->pickableIndicatorRoot = root;
        camGo->SetTag("MainCamera");
        camGo->AddComponent<Camera>();
        Resources::RegisterTemplate(
            names::kPrefabPickableIndicator,
            R"({"prefab": {"name": "PickableIndicator", "components": [{"type": "FakePickableIndicator"}]}})");
        // The AMMO entries are fractions of an item's rounds: 0.2 of 30 rounds adds 6. The range
        // entries are distances in metres, entry 0 being the one that holds without an unlock.
        Configure(R"({"SMGAmmo1": 0.2, "SMGAmmo2": 0.5, "CharacterPickRange0": 2, "CharacterPickRange1": 3,
                      "CharacterPickRange2": 4, "CharacterPickRange3": 5})");
    }

    static void Configure(const char* other) {
        // ASSERT_TRUE needs a function that returns void, so it cannot stand in the constructor
        // that calls this. If it fails, it leaves just this helper and the caller goes on.
        ASSERT_TRUE(ConfigManager::instance().ReadOtherConfig(other));
    }

    static void Profile(std::vector<GunBasicUnlockEnum> guns,
                        std::vector<CharacterUnlockEnum> character = {}) {
        // The user info is built from nothing on each call, so unlocks given in an earlier case
        // are not in the new one.
        HTTPUserInfo info;
        GamerInfo gamer;
        for (auto g : guns) gamer.RaiseGunBasicUnlock(g);
        for (auto c : character) gamer.RaiseCharacterUnlock(c);
        info.Gamer = gamer;
        HTTP::Instance()->SetUserInfo(info);
    }

    PickableItem* MakeItem(const char* name, WeaponMode mode, WeaponName weapon, int ammo,
                           const Vector3& at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>();
        // Without gravity the item stays where the test put it, which the range, angle and
        // distance checks rely on.
        go->AddComponent<Rigidbody>()->useGravity = false;
        go->AddComponent<MeshRenderer>();
        // The item comes last, when the collider, the body and the renderer are already on the
        // object.
        auto* item = go->AddComponent<PickableItem>();
        item->m_WeaponMode = mode;
        item->m_WeaponName = weapon;
        item->SetAmmo(ammo);
        return item;
    }
    FakePickableIndicator* MarkerOf(PickableItem* item) {
        // Null when the item has no marker yet, so the tests check the result before they read
        // from it.
        return dynamic_cast<FakePickableIndicator*>(item->mPickableIndicator.get());
    }
};

TEST_F(Pickups, ItemIsOfferedWithItsMarkerTakenAndGone) {
    Profile({GunBasicUnlockEnum::AMMO1});
    PickableItem* gun = MakeItem("Gun", WeaponMode::SMG, WeaponName::SMG_UMP45, 30, Vector3(0, 0, 1));
    Wire(gun->OnPickupEvent, probe, "A");
    Frames(1);
    ASSERT_EQ(player->pickables.size(), 1u);
    EXPECT_EQ(player->pickables[0], static_cast<IPickableItem*>(gun)) << "offered to the player";
    EXPECT_EQ(player->log.Last("LoadWeapon"), "LoadWeapon(SMG, SMG_UMP45)") << "preloaded in the first 5 s";
    // The bonus goes into the item's real rounds, 30 + 30 x 0.2 = 36, while the marker below shows
    // the two parts apart.
    EXPECT_EQ(gun->Ammo(), 36);
    FakePickableIndicator* marker = MarkerOf(gun);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->gameObject()->name(), "Gun_Pickableindicator");
    EXPECT_EQ(marker->transform()->parent(), root->transform());
    EXPECT_EQ(marker->text, "SMG_UMP45");
    EXPECT_EQ(marker->ammo, "30(+6)");
    EXPECT_EQ(marker->heightOffset, 0.25f);
    EXPECT_EQ(marker->target.get(), gun->transform());
    EXPECT_FALSE(marker->shown);
    EXPECT_EQ(gun->GetSecondaryAmmo(), 0) << "no SMG special owned";

    struct Aim {
        const char* what;
        Vector3 at;
        float angle;  // -1: cannot be picked
    };
    // CanPick returns the angle between the player's view and the item, here with the player
    // looking along +z. An item behind still counts, at 180 degrees, because distance alone rules
    // one out: 2.5 m is past the base range of 2 m.
    for (Aim a : {Aim{"straight ahead", {0, 0, 1}, 0}, Aim{"to the side", {1, 0, 0}, 90},
                  Aim{"behind", {0, 0, -1}, 180}, Aim{"out of range", {0, 0, 2.5f}, -1}}) {
        gun->transform()->SetPosition(a.at);
        // -1 is a fixed answer and is compared exactly; the angles are computed and get half a
        // degree of tolerance.
        if (a.angle < 0)
            EXPECT_EQ(gun->CanPick(), -1) << a.what;
        else
            EXPECT_NEAR(gun->CanPick(), a.angle, 0.5f) << a.what;
    }
    gun->transform()->SetPosition(Vector3(0, 0, 1));
    gun->ShowPickableIndicator(true);
    EXPECT_TRUE(marker->shown && marker->highlighted);

    // The player takes it: it flies to the player, then goes.
    gun->Pick(0.5f, player->gameObject());
    EXPECT_EQ(gun->CanPick(), -1) << "while being picked";
    // Removing a component takes effect at the end of the frame, so the body is looked for after
    // one has passed.
    Frames(1);
    EXPECT_EQ(gun->GetComponent<Rigidbody>(), nullptr) << "no body while it flies";
    // Comparing two distances shows that the item approaches without tying the test to the path or
    // speed of its flight.
    const float before = (gun->transform()->position() - player->transform()->position()).magnitude();
    Frames(3);
    EXPECT_LT((gun->transform()->position() - player->transform()->position()).magnitude(), before);
    // This is the item's own method and not the engine's Destroy: it runs the pick-up list and
    // withdraws the offer at once, while the objects go with the next frame.
    gun->Destroy();
    EXPECT_EQ(probe->Total(), 1) << "its pick-up list";
    EXPECT_TRUE(player->pickables.empty());
    Frames(1);
    EXPECT_EQ(GameObject::Find("Gun"), nullptr);
    EXPECT_EQ(GameObject::Find("Gun_Pickableindicator"), nullptr) << "the marker goes with it";
}

TEST_F(Pickups, UnlockBonusAndMarkerText) {
    struct Case {
        const char* what;
        std::vector<GunBasicUnlockEnum> unlocks;
        float fraction;
        WeaponMode mode;
        bool threw;
        bool bsn;
        int ammo;
        const char* text;
    };
    // AMMO1 gives 30 x 0.2 = 6. At 0.01 the product is 0.3, which is raised to 1 round. With AMMO2
    // the fraction 0.5 replaces the first and is not added to it: 15 rounds and not 21. The
    // jetpack has a marker like the others but shows no round text.
    const Case cases[] = {
        {"AMMO1, 0.2", {GunBasicUnlockEnum::AMMO1}, 0.2f, WeaponMode::SMG, false, false, 36, "30(+6)"},
        {"AMMO1, 0.01: at least 1",
         {GunBasicUnlockEnum::AMMO1},
         0.01f,
         WeaponMode::SMG,
         false,
         false,
         31,
         "30(+1)"},
        {"AMMO2 takes the second",
         {GunBasicUnlockEnum::AMMO1, GunBasicUnlockEnum::AMMO2},
         0.2f,
         WeaponMode::SMG,
         false,
         false,
         45,
         "30(+15)"},
        {"a thrown gun", {GunBasicUnlockEnum::AMMO1}, 0.2f, WeaponMode::SMG, true, false, 30, "30"},
        {"the base-attack gun", {GunBasicUnlockEnum::AMMO1}, 0.2f, WeaponMode::SMG, false, true, 30, "30"},
        {"no unlock", {}, 0.2f, WeaponMode::SMG, false, false, 30, "30"},
        {"a jetpack", {GunBasicUnlockEnum::AMMO1}, 0.2f, WeaponMode::JETPACK, false, false, 30, ""},
    };
    for (const Case& c : cases) {
        Profile(c.unlocks);
        // The doubled braces are fmt's escape for single ones, so the text becomes an object such
        // as {"SMGAmmo1": 0.2, "SMGAmmo2": 0.5}.
        Configure(fmt::format(R"({{"SMGAmmo1": {}, "SMGAmmo2": 0.5}})", c.fraction).c_str());
        PickableItem* item = MakeItem("Item", c.mode, WeaponName::NONE, 30, Vector3(0, 0, 5));
        // Both flags have to be set before the frame below, because the bonus is worked out when
        // the item starts.
        item->SetIsGunThrew(c.threw);
        item->SetBsnEquippedGun(c.bsn);
        Frames(1);
        EXPECT_EQ(item->Ammo(), c.ammo) << c.what;
        ASSERT_NE(MarkerOf(item), nullptr);
        EXPECT_EQ(MarkerOf(item)->ammo, c.text) << c.what;
        Destroy(item->gameObject());
        Frames(1);
    }
}

TEST_F(Pickups, PickRangeFollowsTheUnlocksExceptForGadgets) {
    struct Case {
        std::vector<CharacterUnlockEnum> unlocks;
        WeaponMode mode;
        float range;
    };
    // The highest unlock counts, even with a gap below it: 1 and 3 together give the 5 m of entry
    // 3. A grenade keeps the base range of 2 m whatever is unlocked.
    for (Case c :
         {Case{{}, WeaponMode::PISTOL, 2}, Case{{CharacterUnlockEnum::PICK_RANGE1}, WeaponMode::PISTOL, 3},
          Case{{CharacterUnlockEnum::PICK_RANGE1, CharacterUnlockEnum::PICK_RANGE3}, WeaponMode::PISTOL, 5},
          Case{{CharacterUnlockEnum::PICK_RANGE3}, WeaponMode::GRENADE, 2}}) {
        Profile({}, c.unlocks);
        PickableItem* item = MakeItem("Item", c.mode, WeaponName::NONE, 1, Vector3(0, 0, 5));
        // Read without stepping a frame, so the range must come from the weapon mode and the
        // profile and not from anything the item prepares at its start.
        EXPECT_EQ(item->PickRange(), c.range);
        Destroy(item->gameObject());
    }
}

TEST_F(Pickups, FarItemsHideWithHysteresis) {
    PickableItem* gun = MakeItem("Gun", WeaponMode::PISTOL, WeaponName::PISTOL_GLOCK17, 12, Vector3(0, 0, 0));
    Frames(1);
    auto* mesh = gun->GetComponent<MeshRenderer>();
    // 34 m appears on both sides of the hiding: visible while the camera moves away, still hidden
    // after 36 m, and visible again only once the distance is down to 32.5 m.
    for (auto [z, visible] :
         {std::pair{34.f, true}, std::pair{36.f, false}, std::pair{34.f, false}, std::pair{32.5f, true}}) {
        camGo->transform()->SetPosition(Vector3(0, 0, -z));
        Frames(1);
        EXPECT_EQ(mesh->enabled(), visible) << z << " m";
    }
}

TEST_F(Pickups, WeeklyEventsReplaceOrRemoveWhatTheyForbid) {
    // The replacement is loaded from the project's own asset and not from a made-up prefab, so
    // this test also depends on what that file contains.
    Resources::RegisterTemplate(PickableItem::kDropGrenadePath, AssetText(PickableItem::kDropGrenadePath));
    // The mission type and the event are set before the items are made, because an item decides at
    // its start whether the event allows it.
    gm->missionType = MISSION_TYPE::WEEKLY_EVENT;
    gm->weeklyEventType = WEEKLY_EVENT::GRENADE_ONLY;
    PickableItem* rifle =
        MakeItem("Rifle", WeaponMode::ASSAULT_RIFLE, WeaponName::AR_AK47, 30, Vector3(2, 0, 2));
    Wire(rifle->OnPickupEvent, probe, "A");
    PickableItem* grenade =
        MakeItem("Grenade", WeaponMode::GRENADE, WeaponName::GRENADE_M67, 2, Vector3(8, 0, 8));
    Frames(2);
    EXPECT_EQ(GameObject::Find("Rifle"), nullptr) << "replaced";
    // Nobody picked the rifle up, yet its list runs, so a mission step that waits for this pick-up
    // still goes on.
    EXPECT_EQ(probe->Total(), 1) << "its pick-up list ran at that moment";
    EXPECT_NE(GameObject::Find("Grenade"), nullptr) << "a grenade stays";
    GameObject* replacement = GameObject::Find("DropGrenade(Clone)");
    ASSERT_NE(replacement, nullptr);
    EXPECT_NEAR(replacement->transform()->position().x, 2, 0.25f);
    EXPECT_NEAR(replacement->transform()->position().z, 2, 0.25f)
        << "where the rifle lay (pushed off it as it goes)";
    EXPECT_EQ(replacement->GetComponent<PickableItem>()->Ammo(), 5);
    (void)grenade;

    // The replacement applies to items from the beginning of the mission. This wait takes the next
    // rifle past that time, though it is the same weapon as the first.
    RunFor(5);
    PickableItem* late =
        MakeItem("Dropped", WeaponMode::ASSAULT_RIFLE, WeaponName::AR_AK47, 30, Vector3(4, 0, 4));
    Frames(2);
    EXPECT_EQ(late->gameObject()->activeSelf(), true) << "an enemy's drop a while into the mission stays";

    // The mission is already more than 5 s old here and the pistol still goes, so the time limit
    // seen above does not protect it. It is switched off, not replaced, and the jetpack is
    // allowed.
    gm->weeklyEventType = WEEKLY_EVENT::MELEE_ONLY;
    PickableItem* jetpack =
        MakeItem("Jetpack", WeaponMode::JETPACK, WeaponName::JETPACK, 1, Vector3(5, 0, 5));
    PickableItem* pistol =
        MakeItem("Pistol", WeaponMode::PISTOL, WeaponName::PISTOL_P228, 12, Vector3(6, 0, 6));
    Frames(2);
    EXPECT_TRUE(jetpack->gameObject()->activeSelf());
    EXPECT_FALSE(pistol->gameObject()->activeSelf());
    // Being inactive is not enough: a forbidden item must also be missing from the player's
    // offers.
    EXPECT_EQ(
        std::count(player->pickables.begin(), player->pickables.end(), static_cast<IPickableItem*>(pistol)),
        0);
}

TEST_F(Pickups, SpawnerDrawsFromTheAllowedNamesAndSpawnsNothingWhenNoneIsLeft) {
    // The fake player hands out this object as the weapon prefab. It is itself a live item, so it
    // is kept 50 m below the player, out of pick range.
    GameObject* dropTemplate =
        MakeItem("DropTemplate", WeaponMode::PISTOL, WeaponName::NONE, 1, Vector3(0, -50, 0))->gameObject();
    player->loadDropWeaponResult = dropTemplate;
    auto* spawner = GameObject::Create("Spawner")->AddComponent<PickableSpawner>();
    spawner->transform()->SetPosition(Vector3(1, 0, 1));
    spawner->DropAmmo = 17;
    // The list begins at value 1, so the name with value 0 is not excluded by it. The first Spawn
    // then shows that the spawner does not draw that name either.
    std::vector<WeaponName> all;
    for (int v = 1; v < static_cast<int>(EnumCount<WeaponName>()); ++v)
        all.push_back(static_cast<WeaponName>(v));

    spawner->ListWeaponNamesExcept = all;
    spawner->Spawn();  // every name excluded: nothing (and no endless draw)
    EXPECT_FALSE(player->log.Called("LoadDropWeapon"));

    // Taking one name off the exclusions makes the random draw certain, so the test needs no fixed
    // seed.
    spawner->ListWeaponNamesExcept.erase(std::find(spawner->ListWeaponNamesExcept.begin(),
                                                   spawner->ListWeaponNamesExcept.end(), WeaponName::SR_AWP));
    spawner->Spawn();
    EXPECT_EQ(spawner->m_WeaponName, WeaponName::SR_AWP) << "the only name left";
    // The spawner sets just a name; the SNIPER mode passed along is derived from it.
    EXPECT_EQ(player->log.Last("LoadDropWeapon"), "LoadDropWeapon(SNIPER, SR_AWP)");
    Frames(1);
    GameObject* made = GameObject::Find("DropTemplate(Clone)");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform()->position(), Vector3(1, 0, 1));
    // DropAmmo replaces the single round that the template carries.
    EXPECT_EQ(made->GetComponent<PickableItem>()->Ammo(), 17);

    spawner->DropAmmo = 0;
    // The first copy is removed so that the search below could find nothing but a new one.
    Destroy(made);
    Frames(1);
    spawner->Spawn();
    Frames(1);
    EXPECT_EQ(GameObject::Find("DropTemplate(Clone)"), nullptr) << "no rounds: no pickable";
}

TEST_F(Pickups, PickCounterShowsItsCountAndFinishesFromTheLastPickOn) {
    auto* counter = GameObject::Create(ItemAutoPickManager::kObjectName)->AddComponent<ItemAutoPickManager>();
    Wire(counter->OnFinishPickItems, probe, "A");
    ASSERT_EQ(ItemAutoPickManager::Instance(), counter);
    // The list runs on pick four and again on pick five: reaching the goal neither stops nor
    // resets the counter, so whatever is wired to the list has to cope with more than one run.
    for (int i = 0; i < 5; ++i) ItemAutoPickManager::Instance()->PickedItem();
    EXPECT_EQ(gui->log.Last("ShowWarningText"), "ShowWarningText(AUTO_PICK_ITEM, 2, true, false)")
        << "the key reads as itself without texts";
    EXPECT_EQ(probe->Total(), 2) << "on the fourth pick and the fifth";
}

TEST_F(Pickups, BossDashesDropTheRacksGunThenBreakTheRack) {
    Resources::RegisterTemplate(InteractItem::kEffectPath, AssetText(InteractItem::kEffectPath));
    GameObject* rack = GameObject::Create("Rack");
    rack->SetTag("InteractItems");
    rack->AddComponent<BoxCollider>();
    auto* item = rack->AddComponent<InteractItem>();
    PickableItem* gun =
        MakeItem("RackGun", WeaponMode::SHOTGUN, WeaponName::SHOTGUN_KS23, 8, Vector3(0, 1, 0));
    // A disabled item does not start, and starting is what offers it to the player. This keeps the
    // gun on the rack out of reach until it is dropped.
    gun->SetEnabled(false);
    gun->transform()->SetParent(rack->transform(), true);
    // Kinematic, so that gravity does not pull the gun off the rack before the drop. DropGuns has
    // to undo this along with the parenting, as checked below.
    gun->GetComponent<Rigidbody>()->isKinematic = true;
    GameObject* part = GameObject::Create("Plank");
    part->transform()->SetParent(rack->transform(), false);
    part->AddComponent<Rigidbody>()->isKinematic = true;
    item->GunObject = gun->gameObject();
    item->DestroyObjects = {part};
    Wire(item->OnDestroyEvent, probe, "A");
    Frames(1);
    EXPECT_TRUE(player->pickables.empty()) << "the rack's gun is not offered yet";

    // The same call is made twice and its effect depends on the rack's state: the first drops the
    // gun with a light shake, the second breaks the rack with a stronger one.
    IInteractItem* asRack = item;
    asRack->DropGuns();
    EXPECT_EQ(player->log.Last("StartCameraShake"), "StartCameraShake(0.1, 0.3)");
    EXPECT_EQ(gun->transform()->parent(), nullptr);
    EXPECT_FALSE(gun->GetComponent<Rigidbody>()->isKinematic);
    EXPECT_NE(GameObject::Find("EFF_DustBreak_02(Clone)"), nullptr);
    // The dropped gun was only enabled by the call; it needs this frame to start and offer itself.
    Frames(1);
    EXPECT_EQ(player->pickables.size(), 1u) << "the dropped gun starts and is offered";

    asRack->DropGuns();
    EXPECT_EQ(player->log.Last("StartCameraShake"), "StartCameraShake(0.2, 0.5)");
    // One run over both calls.
    EXPECT_EQ(probe->Total(), 1);
    EXPECT_FALSE(item->enabled());
    EXPECT_FALSE(rack->GetComponent<BoxCollider>()->enabled());
    // The plank is loose from the rack, so it lives on by its own timer.
    EXPECT_EQ(part->transform()->parent(), nullptr);
    // 5.8 s and then 6.2 s after the break, on either side of the 6 s that the parts last.
    RunFor(5.8);
    EXPECT_NE(GameObject::Find("Plank"), nullptr);
    RunFor(0.4);
    EXPECT_EQ(GameObject::Find("Plank"), nullptr) << "the parts go after 6 s";
}

// ---- destructibles

class Destructibles : public LevelScene {
protected:
    // The broken copy has two shards with bodies and a frame without one. The frame carries the
    // GlassAccessory tag, which decides how it gets its material.
    Destructibles() {
        Resources::RegisterTemplate("LevelTest/BrokenGlass",
                                    R"({"prefab": {"name": "BrokenGlass", "children": [
          {"name": "Frame", "tag": "GlassAccessory", "components": [{"type": "MeshRenderer"}]},
          {"name": "Shard1", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}, {"type": "MeshRenderer"}]},
          {"name": "Shard2", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}, {"type": "MeshRenderer"}]}
        ]}})");
    }
    Breakable* MakeGlass(const Vector3& scale = Vector3::one) {
        GameObject* go = GameObject::Create("Window");
        go->transform()->SetPosition(Vector3(0, 10, 0));
        go->transform()->SetLocalScale(scale);
        go->AddComponent<BoxCollider>();
        auto* r = go->AddComponent<MeshRenderer>();
        // The glass and its sticker get materials with different shader names, so a test can tell
        // from a piece's shader name which of the two it took its look from.
        r->SetSharedMaterial(Material::Create("Glass"));
        GameObject* sticker = GameObject::Create("Sticker");
        sticker->transform()->SetParent(go->transform(), false);
        sticker->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Sticker"));
        auto* b = go->AddComponent<Breakable>();
        b->Replacements = {Resources::Load<GameObject>("LevelTest/BrokenGlass")};
        // Counts the runs of the break list, which is how the tests tell a new break from a hit on
        // broken glass.
        Wire(b->OnBreakEvent, probe, "A");
        return b;
    }
};

TEST_F(Destructibles, ShotGlassBreaksIntoPiecesAndPaysThePlayersShots) {
    Breakable* glass = MakeGlass(Vector3(2, 2, 2));
    Frames(1);
    // Team 1 is an enemy and shoots first, so its bullet breaks the glass. The player's bullet,
    // team 0, then hits glass that is already broken and still earns its points.
    for (int team : {1, 0}) {
        BulletInfo shot(10.f, team);
        glass->BulletHit(Vector3(0, 10, 0), Vector3::forward, &shot);
    }
    EXPECT_EQ(gm->log.Count("AddBattlePoint"), 1) << "an enemy's bullet pays nothing";
    EXPECT_EQ(gm->log.Last("AddBattlePoint"), "AddBattlePoint(BAN_VO_KINH, 1, 0, )");
    EXPECT_TRUE(glass->IsBroken());
    EXPECT_EQ(probe->Total(), 1) << "the second hit found it broken";
    GameObject* copy = glass->BrokenVersion.get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->position(), Vector3(0, 10, 0));
    EXPECT_EQ(copy->transform()->localScale(), Vector3(2, 2, 2));
    ASSERT_EQ(glass->ShardsRigidbodies.size(), 2u);
    EXPECT_EQ(glass->ShardsRigidbodies[0]->mass, 1.0f) << "(2 + 2 + 2) / 3 x 0.5";
    // The shards take over the material of the glass they replace; the tagged frame, checked next,
    // gets that of the sticker child.
    EXPECT_EQ(copy->transform()
                  ->Find("Shard1")
                  ->gameObject()
                  ->GetComponent<MeshRenderer>()
                  ->sharedMaterial()
                  ->shaderName(),
              "Glass");
    EXPECT_EQ(copy->transform()
                  ->Find("Frame")
                  ->gameObject()
                  ->GetComponent<MeshRenderer>()
                  ->sharedMaterial()
                  ->shaderName(),
              "Sticker")
        << "the accessory keeps its own look";
    // The original is hidden and loses its collider at once, but the object stays for 2 s so that
    // its script can still answer hits and finish its work.
    EXPECT_FALSE(glass->GetComponent<MeshRenderer>()->enabled());
    EXPECT_FALSE(glass->GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(glass->transform()->GetChild(0)->gameObject()->activeSelf());

    BulletInfo again(10.f, 0);
    glass->BulletHit(Vector3(0, 10, 0), Vector3::forward, &again);
    EXPECT_EQ(gm->log.Count("AddBattlePoint"), 2) << "every shot of the player reports";
    RunFor(2.1);
    EXPECT_EQ(GameObject::Find("Window"), nullptr) << "the object goes 2 s later";
    // The copy is not a child of the window, so it can still be read after the window has gone.
    const float fallen = copy->transform()->Find("Shard1")->position().y;
    EXPECT_LT(fallen, 9.5f) << "the pieces fall";
    RunFor(4.1);
    EXPECT_EQ(GameObject::Find("BrokenGlass(Clone)"), nullptr) << "the copy is cleaned up after MaxShardLife";
}

TEST_F(Destructibles, CrackingGlassShattersOnTheNextRequest) {
    Breakable* glass = MakeGlass();
    glass->CrackBeforeShattering = true;
    Frames(1);
    glass->BreakFunction();
    EXPECT_TRUE(glass->Cracked());
    // In the cracked state the pieces are already in place but held: kinematic so that they do not
    // fall, and without colliders so that bullets meet the original glass instead.
    for (const auto& s : glass->ShardsRigidbodies) {
        EXPECT_TRUE(s->isKinematic);
        EXPECT_FALSE(s->GetComponent<BoxCollider>()->enabled());
    }
    EXPECT_TRUE(glass->GetComponent<BoxCollider>()->enabled()) << "still hit-able while cracked";
    Frames(5);
    glass->BreakFunction();
    for (const auto& s : glass->ShardsRigidbodies) {
        EXPECT_FALSE(s->isKinematic);
        EXPECT_TRUE(s->GetComponent<BoxCollider>()->enabled());
    }
    EXPECT_FALSE(glass->GetComponent<BoxCollider>()->enabled());
    // That one run belongs to the first request, which cracked the glass.
    EXPECT_EQ(probe->Total(), 1) << "the shatter runs no break list";
}

TEST_F(Destructibles, BreakRequestsWithoutReplacementsOnlyRunTheList) {
    Breakable* glass = MakeGlass();
    glass->Replacements.clear();
    Frames(1);
    glass->BreakFunction();
    glass->BreakFunctionWithForce();
    // Without a replacement the glass never becomes broken, so nothing holds back a second run of
    // the list.
    EXPECT_EQ(probe->Total(), 2);
    EXPECT_FALSE(glass->IsBroken());
    EXPECT_TRUE(glass->GetComponent<MeshRenderer>()->enabled());
}

TEST_F(Destructibles, ShardMassFollowsTheScale) {
    struct Case {
        float scale, mass, drag;
    };
    // The mass is half the mean scale. The drag follows the same value but stays within 0.1 and 4:
    // scale 10 gives a mass of 5 and a drag of 4, and scale 0.1 gives a mass of 0.05 and a drag of
    // 0.1.
    for (Case c : {Case{1, 0.5f, 0.5f}, Case{10, 5, 4}, Case{0.1f, 0.05f, 0.1f}}) {
        Breakable* glass = MakeGlass(Vector3(c.scale, c.scale, c.scale));
        Frames(1);
        glass->BreakFunction();
        ASSERT_FALSE(glass->ShardsRigidbodies.empty());
        EXPECT_FLOAT_EQ(glass->ShardsRigidbodies[0]->mass, c.mass) << c.scale;
        EXPECT_FLOAT_EQ(glass->ShardsRigidbodies[0]->drag, c.drag) << c.scale;
        // The copy stands on its own, so destroying the window would leave it in the world for the
        // next case.
        Destroy(glass->BrokenVersion.get());
        Destroy(glass->gameObject());
        Frames(1);
    }
}

TEST_F(Destructibles, ImpactsBreakOnlyAboveTheRequiredSpeed) {
    for (float required : {50.f, 0.f}) {
        // A pane 0.2 m thick has its top at 10.1 m and the ball's underside starts at 11.8 m.
        // After 1.7 m of free fall the ball arrives at about 5.8 m/s, far below 50 and above 0.
        Breakable* glass = MakeGlass(Vector3(4, 0.2f, 4));
        glass->SpeedRequiredToBreak = required;
        GameObject* ball = GameObject::Create("Ball");
        ball->transform()->SetPosition(Vector3(0, 12, 0));
        ball->AddComponent<SphereCollider>()->radius = 0.2f;
        ball->AddComponent<Rigidbody>();
        // The ball lands after about 0.6 s. Stopping at 1.5 s leaves the broken window, which goes
        // 2 s after its break, still there for the checks below.
        RunFor(1.5);
        // The contact speed is recorded in both cases, even where it is too low to break the pane.
        EXPECT_EQ(glass->IsBroken(), required == 0) << "required " << required;
        EXPECT_GT(glass->SpeedOfOther, 0) << "the ball's speed at the contact";
        Destroy(ball);
        // Null in the case where the pane held.
        if (glass->BrokenVersion) Destroy(glass->BrokenVersion.get());
        Destroy(glass->gameObject());
        Frames(1);
    }
}

TEST_F(Destructibles, ObstaclesGoOnlyForTheBikesBox) {
    // The two bodies are alike except for their names, so the obstacle decides by the name of what
    // touches it.
    for (const char* name : {"wheel", "box1"}) {
        auto* obstacle = MakeVolume<BreakOnMotorCollision>("Cone", Vector3(0, 0, 0));
        obstacle->GetComponent<BoxCollider>()->isTrigger = true;
        GameObject* bike = GameObject::Create(name);
        bike->transform()->SetPosition(Vector3(0, 0, 30));
        bike->AddComponent<BoxCollider>();
        bike->AddComponent<Rigidbody>()->isKinematic = true;
        Frames(1);
        // Moved in after the obstacle has had a frame, so the trigger sees a fresh entry.
        bike->transform()->SetPosition(Vector3(0, 0, 0));
        Frames(3);
        EXPECT_EQ(GameObject::Find("Cone") == nullptr, std::string(name) == "box1") << name;
        // The obstacle survives the wheel and has to be cleared, or the next case would find it
        // under the same name.
        if (GameObject* cone = GameObject::Find("Cone")) Destroy(cone);
        Destroy(bike);
        Frames(1);
    }
}

TEST_F(Destructibles, SurfaceFlingsThePickablesLandingOnIt) {
    GameObject* pad = GameObject::Create("Pad");
    pad->AddComponent<BoxCollider>()->size = Vector3(10, 1, 10);
    pad->AddComponent<AddForceOnCollide>();
    GameObject* stone = GameObject::Create("Stone");
    stone->transform()->SetPosition(Vector3(3, 2, 0));
    stone->AddComponent<SphereCollider>()->radius = 0.2f;
    // The stone has the same shape, size and height as the gun but no PickableItem, and that
    // component is what the surface reacts to.
    auto* stoneBody = stone->AddComponent<Rigidbody>();
    GameObject* gun = GameObject::Create("Gun");
    gun->transform()->SetPosition(Vector3(-3, 2, 0));
    gun->AddComponent<SphereCollider>()->radius = 0.2f;
    auto* gunBody = gun->AddComponent<Rigidbody>();
    gun->AddComponent<PickableItem>();
    float most = 0;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        // The peak is kept because gravity slows the gun again after the fling, and a reading at
        // the end could miss it. The limit of 8 leaves room for what is lost before the frame's
        // reading.
        most = std::max(most, gunBody->velocity().y);
    }
    EXPECT_GT(most, 8) << "flung up at 10 m/s";
    EXPECT_LT(std::fabs(stoneBody->velocity().y), 1) << "a stone just lands";
}

TEST_F(Destructibles, RockThudsOnlyAfterItsQuietHalfSecond) {
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->size = Vector3(20, 1, 20);
    struct Case {
        float height;  // a drop of 0.2 m lands within 0.5 s, one of 3 m after it
        bool thud;
    };
    // With a radius of 0.2 m the rocks fall 0.2 m and 3 m. They land after about 0.2 s and 0.8 s,
    // on either side of the quiet half second.
    for (Case c : {Case{0.4f, false}, Case{3.2f, true}}) {
        GameObject* rock = GameObject::Create("Rock");
        rock->transform()->SetPosition(Vector3(0, c.height, 0));
        rock->AddComponent<SphereCollider>()->radius = 0.2f;
        auto* body = rock->AddComponent<Rigidbody>();
        // The rock is held for a full second first. If the quiet time ran during the hold it would
        // be over at the release, and the short drop would thud as well.
        body->isKinematic = true;
        auto* source = rock->AddComponent<AudioSource>();
        // Keeps the source silent at its start, so that isPlaying can mean nothing but the thud.
        source->playOnAwake = false;
        auto* sound = rock->AddComponent<RockCollisionSound>();
        sound->RockSoundWhenCollide = AudioClip::CreateWithLength("Thud", 0.3f);
        RunFor(1);
        EXPECT_FALSE(sound->activeCheck) << "held while kinematic";
        body->isKinematic = false;  // released
        bool played = false;
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            // Collected over the frames because the clip lasts 0.3 s and may have ended before the
            // loop does.
            played |= source->isPlaying();
        }
        EXPECT_EQ(played, c.thud) << "from " << c.height << " m";
        Destroy(rock);
        Frames(1);
    }
}

}  // namespace
}  // namespace game
