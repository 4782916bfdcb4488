// The player's pickable templates: each loads with nothing the loader does not know, and the player
// who picks one up holds the weapon it names.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "mission_player_fixture.h"

namespace game::basemodetest {
namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Vector3;

// Runs one table of templates through a single scene and a single player: load, place before the
// eyes, pick up, compare. The mode and name of a row are checked twice, first on the lying item
// and then on the player who took it, which separates a wrong template from a failed pick. Since
// the player is shared, each row starts by emptying the hands and ends by removing what is left of
// the drop. A name of NONE leaves the player's weapon name unchecked.
struct TemplateCase {
    const char* path;
    WeaponMode mode;
    WeaponName name;
};

// A weapon may appear under two paths: DropPISTOL_GLOCK17 and DropPistolGun both have to give
// PISTOL_GLOCK17.
const TemplateCase kTemplates[] = {
    // The drop forms the player loads by gun name.
    {"Prefabs/Pickable/DropPISTOL_GLOCK17", WeaponMode::PISTOL, WeaponName::PISTOL_GLOCK17},
    {"Prefabs/Pickable/DropPISTOL_MAKAROV", WeaponMode::PISTOL, WeaponName::PISTOL_MAKAROV},
    {"Prefabs/Pickable/DropPISTOL_P228", WeaponMode::PISTOL, WeaponName::PISTOL_P228},
    {"Prefabs/Pickable/DropSMG_BIZON", WeaponMode::SMG, WeaponName::SMG_BIZON},
    {"Prefabs/Pickable/DropSMG_VITYAZ", WeaponMode::SMG, WeaponName::SMG_VITYAZ},
    {"Prefabs/Pickable/DropSMG_UMP45", WeaponMode::SMG, WeaponName::SMG_UMP45},
    {"Prefabs/Pickable/DropSHOTGUN_KS23", WeaponMode::SHOTGUN, WeaponName::SHOTGUN_KS23},
    {"Prefabs/Pickable/DropSHOTGUN_SAIGA12", WeaponMode::SHOTGUN, WeaponName::SHOTGUN_SAIGA12},
    {"Prefabs/Pickable/DropSHOTGUN_MOSSBERG500", WeaponMode::SHOTGUN, WeaponName::SHOTGUN_MOSSBERG500},
    {"Prefabs/Pickable/DropAT_RPG7", WeaponMode::RPG7, WeaponName::AT_RPG7},
    {"Prefabs/Pickable/DropAT_SMAW", WeaponMode::RPG7, WeaponName::AT_SMAW},
    {"Prefabs/Pickable/DropCROSSBOW", WeaponMode::CROSSBOW, WeaponName::CROSSBOW},
    {"Prefabs/Pickable/DropAR_AK47", WeaponMode::ASSAULT_RIFLE, WeaponName::AR_AK47},
    {"Prefabs/Pickable/DropAR_AK12", WeaponMode::ASSAULT_RIFLE, WeaponName::AR_AK12},
    {"Prefabs/Pickable/DropAR_M4A1", WeaponMode::ASSAULT_RIFLE, WeaponName::AR_M4A1},
    {"Prefabs/Pickable/DropSR_AWP", WeaponMode::SNIPER, WeaponName::SR_AWP},
    {"Prefabs/Pickable/DropSR_G3", WeaponMode::SNIPER, WeaponName::SR_G3},
    // The forms a thrown weapon falls back on, by mode.
    {"Prefabs/Pickable/DropPistolGun", WeaponMode::PISTOL, WeaponName::PISTOL_GLOCK17},
    {"Prefabs/Pickable/DropLightSaber", WeaponMode::LIGHTSABER, WeaponName::LIGHTSABER},
    {"Prefabs/Pickable/SMG", WeaponMode::SMG, WeaponName::SMG_BIZON},
    {"Prefabs/Pickable/DropShotGun", WeaponMode::SHOTGUN, WeaponName::SHOTGUN_MOSSBERG500},
    {"Prefabs/Pickable/DropRPG7", WeaponMode::RPG7, WeaponName::AT_RPG7},
    {"Prefabs/Pickable/DropCrossBow", WeaponMode::CROSSBOW, WeaponName::CROSSBOW},
    {"Prefabs/Pickable/DropRifle", WeaponMode::ASSAULT_RIFLE, WeaponName::AR_AK47},
    {"Prefabs/Pickable/DropSniper", WeaponMode::SNIPER, WeaponName::SR_AWP},
    // Throwable props.
    {"Prefabs/Pickable/DropWhiskey", WeaponMode::THROWABLE, WeaponName::NONE},
    {"Prefabs/Pickable/DropWine", WeaponMode::THROWABLE, WeaponName::NONE},
};

class PickableTemplatesTest : public MissionPlayerTest {};

TEST_F(PickableTemplatesTest, EachLoadsCleanAndIsPickedIntoItsWeapon) {
    BuildScene("C1L2");  // keeps its designed weapon: nothing else lies around
    for (const TemplateCase& c : kTemplates) {
        SCOPED_TRACE(c.path);
        // Neighbouring rows often share a mode. Without this reset the second pistol would find
        // PISTOL already in hand, and the wait below would end before anything was picked.
        player->SetWeaponMode(WeaponMode::HAND, WeaponName::NONE, 1, nullptr);
        // Started after the reset and read before the drop is placed, so the lines checked come
        // from loading the template; a warning or anything more severe fails the row.
        LogCapture cap;
        GameObject* tmpl = engine::Resources::Load<GameObject>(c.path);
        ASSERT_NE(tmpl, nullptr);
        for (const auto& line : cap.Lines()) EXPECT_LT(line.level, LogLevel::Warn) << line.text;

        // Straight ahead of the eyes, within reach.
        engine::Transform* eye = player->MainCamera()->transform();
        // Held by a Ref because picking a gun up destroys its object; the test of drop at the end
        // of the loop relies on the Ref noticing that.
        engine::Ref<GameObject> drop = engine::Instantiate(tmpl, eye->position() + eye->forward() * 1.0f, engine::Quaternion::identity);
        IPickableItem* item = drop->GetComponent<IPickableItem>();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->WeaponMode(), c.mode);
        EXPECT_EQ(item->WeaponName(), c.name);
        Frames(2);
        // Picking is a coroutine, so it only progresses as frames run and has to be started on the
        // player's own behaviour.
        BehaviourOf(player)->StartCoroutine(player->PickItemManual());
        // Waits at most 90 frames, 3 s at 30 frames a second, and leaves early once the mode
        // matches. Running out of frames is not reported here but by the check that follows.
        for (int i = 0; i < 90 && player->CurrentWeaponMode() != c.mode; ++i) Frames(1);
        EXPECT_EQ(player->CurrentWeaponMode(), c.mode);
        // The whiskey and wine rows carry no weapon name, so for them the mode and a present
        // weapon object are the whole check.
        if (c.name != WeaponName::NONE) {
            EXPECT_EQ(player->CurrentWeaponName(), c.name);
        }
        EXPECT_NE(player->WeaponObj(), nullptr);
        if (drop) engine::Destroy(drop.get());  // a picked gun went already; a prop stays in the hand
        // Gives the removal a frame to go through before the next row places its drop in front of
        // the same eyes.
        Frames(1);
    }
}

}  // namespace
}  // namespace game::basemodetest
