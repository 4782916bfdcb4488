// The attacker's gun picker against the game server, by taps: a gun bought, equipped and upgraded,
// the refused purchase that gives the button and the view back, and the next battle laying the
// equipped gun with its level's bullets.
#include <functional>

#include "basemode/BSNAttackInfo.h"
#include "basemode/BaseAttackOperations.h"
#include "basemode/popups/BSNGunIcon.h"
#include "basemode/popups/ButtonWeaponSelect.h"
#include "basemode/popups/PopupBSNGunPicking.h"
#include "engine/Scene.h"
#include "menu/PopupStartCampaign.h"
#include "missionapi/ILevel.h"
#include "missionapi/testing/MissionFakes.h"
#include "modes/PopupChallengeInfo.h"
#include "modes/PopupCycleInfo.h"
#include "popups_support.h"
#include "ui/UISprite.h"

namespace game::basemodetest {
namespace {

using engine::GameObject;

class GunPickerTest : public PopupServerTest {
protected:
    PopupBSNGunPicking* Picker() const { return PopupBSNGunPicking::instance().get(); }
    int Index(WeaponName gun) const { return Picker()->AttackInfo()->GetPurchasedGunIndex(gun); }
    GameObject* Icon(WeaponName gun) const {
        return Picker()->Icons().at(static_cast<std::size_t>(Index(gun)))->gameObject();
    }
    int Level(WeaponName gun) const { return Picker()->AttackInfo()->GetPurchasedGunLevel(gun); }
    std::string Button() const { return Label(Picker(), "MainButton/Label"); }
    std::string Price() const {
        return Shown(Picker(), "MainButton/Price") ? Label(Picker(), "MainButton/Price") : "-";
    }
    std::string State() const {
        return Picker()->mainButtonState ? Picker()->mainButtonState->Name() : "none";
    }
    bool ViewShown() const { return Shown(Picker(), "GunView"); }
};

TEST_F(GunPickerTest, BuyEquipAndUpgradeAGunThenTheNextBattleLaysIt) {
    LogIn("picker-device");
    const int gold = Gamer().Gold;
    ASSERT_NE(PopupBSNGunPicking::Create(), nullptr);
    ASSERT_EQ(Picker()->Icons().size(), 14u);
    for (BSNGunIcon* icon : Picker()->Icons())
        EXPECT_FALSE(icon->IsSelected()) << "nothing selected at first";
    Frames(8);
    const int glock = Index(WeaponName::PISTOL_GLOCK17);
    EXPECT_TRUE(Picker()->Icons()[static_cast<std::size_t>(glock)]->IsSelected())
        << "the equipped gun, 0.2 s later";
    EXPECT_TRUE(Picker()->Models()[static_cast<std::size_t>(glock)]->activeSelf());
    EXPECT_EQ(Button(), "Upgrade");

    const auto& makarov = *ConfigManager::instance().BsnCfg->GetGunConfig(WeaponName::PISTOL_MAKAROV);
    Tap(Icon(WeaponName::PISTOL_MAKAROV));
    EXPECT_TRUE(Shown(Picker(), "GunList/Grid/PISTOL_MAKAROV/Locked"));
    EXPECT_EQ(Label(Picker(), "Info/Level"), "Not bought yet");
    EXPECT_EQ(Label(Picker(), "Info/Ammo"), "Bullets: " + std::to_string(makarov.GetBulletsNumber(1)));

    // Each row: the button as the step finds it, its price, then what the tap leads to.
    struct Step {
        const char* button;
        std::string price;
        const char* after;  // the state once the tap (and its reply) is through
        int level;          // the Makarov's level then
    };
    const auto cost = [&](int k) {
        return std::to_string(makarov.UpgradeInformation[static_cast<std::size_t>(k)].GoldRequired);
    };
    const Step steps[] = {
        {"Buy", cost(0), "Confirm", 0},
        {"Confirm", "-", "Equip", 1},  // bought: another gun is equipped, so it offers equipping
        {"Equip", "-", "Upgrade", 1},  // equipped
        {"Upgrade", cost(1), "Confirm", 1},
        {"Confirm", "-", "Upgrade", 2},  // upgraded, the next step on offer
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button);
        EXPECT_EQ(Button(), s.button);
        EXPECT_EQ(Price(), s.price);
        if (std::string(s.button) == "Buy" || std::string(s.button) == "Upgrade")
            Tap(Picker(), "MainButton");
        else
            TapAndWait(Picker(), "MainButton");
        EXPECT_EQ(State(), s.after);
        EXPECT_EQ(Level(WeaponName::PISTOL_MAKAROV), s.level);
        EXPECT_TRUE(ViewShown());
        EXPECT_TRUE(Shown(Picker(), "MainButton"));
    }
    EXPECT_EQ(Price(), cost(2));
    EXPECT_EQ(Gamer().Gold,
              gold - makarov.UpgradeInformation[0].GoldRequired - makarov.UpgradeInformation[1].GoldRequired);
    EXPECT_EQ(Gamer().BsnEquippedGun, static_cast<int>(WeaponName::PISTOL_MAKAROV));
    EXPECT_TRUE(popups->messages.empty());

    // The next battle: a test of the player's own base loads its layout's scene.
    HTTPBSNSaveMapRequest save;
    save.Type = SaveMapType::TEST;
    for (const BSNMapInfo& map : *http->UserInfo().BSNMapInfoList)
        if (map.ID == Gamer().BaseMapID) save.Map = map;
    ASSERT_TRUE(save.Map);
    save.Map->listWaveInfo.resize(1);
    save.Map->listWaveInfo[0].SetSlotData(1, "1_1");
    bsn::RequestBSNSaveMap(save);
    ASSERT_TRUE(PumpReply());
    ASSERT_EQ(scenes->loaded.size(), 1u);
    testing::FakeMissionPopups::Install();
    ASSERT_TRUE(engine::SceneManager::LoadScene(scenes->loaded.back()));
    Frames(3);
    IPickableItem* laid = nullptr;
    for (IPickableItem* p : engine::FindObjectsOfType<IPickableItem>())
        if (p->bsnEquippedGun()) laid = p;
    ASSERT_NE(laid, nullptr);
    EXPECT_EQ(laid->WeaponName(), WeaponName::PISTOL_MAKAROV);
    EXPECT_EQ(laid->Ammo(), makarov.GetBulletsNumber(2));
}

TEST_F(GunPickerTest, ARefusedPurchaseGivesTheButtonAndTheViewBack) {
    LogIn("refused-device");
    ASSERT_NE(PopupBSNGunPicking::Create(), nullptr);
    Frames(8);
    Tap(Icon(WeaponName::SR_AWP));
    Tap(Picker(), "MainButton");
    ASSERT_EQ(State(), "Confirm");
    http->UserInfo().Gamer->Gold = 1000000;  // the client's figure is stale: the server has less
    TapAndWait(Picker(), "MainButton");
    ASSERT_EQ(popups->messages.size(), 1u);
    EXPECT_EQ(popups->messages[0].message, "Not enough gold");
    EXPECT_TRUE(ViewShown());
    EXPECT_TRUE(Shown(Picker(), "MainButton"));
    EXPECT_EQ(State(), "Upgrade") << "laid out again from the user data: buy";
    EXPECT_EQ(Level(WeaponName::SR_AWP), 0);
}

TEST_F(GunPickerTest, TheStartPopupsWeaponButtonNamesItsMissionAndHidesOnAProtectedOne) {
    LogIn("start-popup-device");
    struct Case {
        int chapter, mission;
        const char* code;
        bool offered;
    } const cases[] = {{1, 0, "C2L1", true}, {0, 1, "C1L2", false}};  // C1L2 gives its own gun
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_NE(PopupStartCampaign::Create(c.chapter, c.mission), nullptr);
        Frames(3);
        auto* button = PopupStartCampaign::instance()->GetComponentInChildren<ButtonWeaponSelect>();
        ASSERT_NE(button, nullptr) << "the story start popup carries the weapon-select button";
        EXPECT_EQ(button->MissionName, c.code);
        EXPECT_EQ(ButtonWeaponSelect::WeaponSelectAvailable(), c.offered);
        EXPECT_EQ(button->MainSpr->alpha(), c.offered ? 1.0f : 0.0f);
        EXPECT_EQ(button->WeaponSpr->spriteName(), "PISTOL_GLOCK17") << "the equipped gun";
        PopupStartCampaign::DestroyPopup();
        Frames(1);
    }
    ASSERT_NE(PopupStartCampaign::Create(1, 0), nullptr);
    Frames(3);
    Tap(PopupStartCampaign::instance().get(), "BtnWeaponSelect");
    ASSERT_NE(Picker(), nullptr) << "the button opens the gun picker";
    auto* button = PopupStartCampaign::instance()->GetComponentInChildren<ButtonWeaponSelect>();
    EXPECT_EQ(button->MainSpr->alpha(), 0.0f) << "it vanishes while the picker is open";
    PopupBSNGunPicking::DestroyPopup();
    PopupStartCampaign::DestroyPopup();
    Frames(1);

    // The farm cycle's and the challenge's start popups carry it too, naming their mission by its
    // scene in capitals (the first farm mission gives its own gun). The farm shows the missions of
    // the chapters cleared (the first, as the player's record says); the day's challenge is the
    // challenge table's first row.
    HTTPUserInfo user = http->UserInfo();
    ASSERT_TRUE(user.ChapterInfoList && !user.ChapterInfoList->empty());
    user.ChapterInfoList->front().Status = ChapterStatusEnum::CLEAR;
    user.Gamer->UpdateGhiChuChallengeFromMission(0);
    http->SetUserInfo(user);
    const struct {
        const char* popup;
        std::function<engine::Component*()> open;
        std::function<void()> close;
        const char* mission;
        bool offered;
    } sideModes[] = {
        {"the farm cycle popup", [] { return PopupCycleInfo::Create(); },
         [] { PopupCycleInfo::DestroyPopup(); }, "FARM1", false},
        {"the challenge popup", [] { return PopupChallengeInfo::Create(); },
         [] { PopupChallengeInfo::DestroyPopup(); }, "CHALLENGE1", true},
    };
    for (const auto& c : sideModes) {
        SCOPED_TRACE(c.popup);
        engine::Component* popup = c.open();
        ASSERT_NE(popup, nullptr);
        Frames(30);  // the farm popup selects its first mission not done after a moment
        auto* weapon = popup->GetComponentInChildren<ButtonWeaponSelect>();
        ASSERT_NE(weapon, nullptr);
        EXPECT_EQ(weapon->MissionName, c.mission);
        EXPECT_EQ(ButtonWeaponSelect::WeaponSelectAvailable(), c.offered);
        EXPECT_EQ(weapon->MainSpr->alpha(), c.offered ? 1.0f : 0.0f);
        if (c.offered) {
            Tap(popup, "BtnWeaponSelect");
            EXPECT_NE(Picker(), nullptr) << "the button opens the gun picker";
            PopupBSNGunPicking::DestroyPopup();
        }
        c.close();
        Frames(1);
    }
}

}  // namespace
}  // namespace game::basemodetest
