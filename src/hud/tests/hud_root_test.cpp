// The HUD root in a mission scene: its set-up, the crosshair, throw and fire buttons the player's
// HUD step drives, the warning line, the farm goal line, the mission clock and the lock blink.
#include <functional>

#include "hud/PopupPause.h"
#include "hud/TavikCustomUI.h"
#include "hud_support.h"
#include "missionapi/IBosses.h"

namespace game::hudtest {
namespace {

using namespace engine;

// Has no behaviour of its own: its presence in the scene is what InitHUD reacts to.
class TestTransformerBoss : public Behaviour, public IAITransformerBoss {};

class HudRoot : public MissionFixture {
protected:
    ui::UISprite* Sprite(const std::string& path) const { return HudPart<ui::UISprite>(path); }
    // A path that finds nothing counts as not shown, just like a part that is inactive itself or
    // sits under an inactive parent.
    bool Shown(const std::string& path) const {
        GameObject* go = Hud(path);
        return go && go->activeInHierarchy();
    }
};

TEST_F(HudRoot, SetsItselfUpOnItsFirstFrame) {
    EXPECT_EQ(hud->transform()->position(), Vector3(0, 500, 0)) << "moved away from the 3D scene";
    EXPECT_FALSE(hud->Won());
    EXPECT_FALSE(Shown("HUD/JetPackGUI"));
    EXPECT_FALSE(Shown("HUD/Controls/ShieldBtn")) << "without a profile no shield is unlocked";
    EXPECT_FALSE(Shown("HUD/TopBar/TongDame"));
    EXPECT_TRUE(Shown("HUD/TopBar/BPTracking"));
    EXPECT_FALSE(Shown("HUD/HPBar")) << "the boss bar has no agent";
    EXPECT_TRUE(Shown("HUD/Controls/JumpBtn"));
    EXPECT_NE(hud->IndicatorRoot(), nullptr);
    EXPECT_NE(hud->KillMessage(), nullptr);
    EXPECT_NE(hud->BPUpdater(), nullptr);
    EXPECT_NE(hud->HPBar(), nullptr);
    EXPECT_EQ(hud->TutorialGuiManager(), nullptr) << "only the first mission has a tutorial driver";
}

TEST_F(HudRoot, ATransformerBossSceneShowsTheDamageLineInsteadOfTheBattlePoints) {
    GameObject::Create("Transformer")->AddComponent<TestTransformerBoss>();
    // The HUD has already set itself up without a boss in the scene. The choice between the two
    // lines is made in InitHUD, so it has to run again once the boss exists.
    hud->InitHUD();
    EXPECT_TRUE(Shown("HUD/TopBar/TongDame"));
    // The line is visible but stays empty until the first damage total arrives.
    EXPECT_EQ(LabelText(Hud("HUD/TopBar/TongDame")), "");
    EXPECT_FALSE(Shown("HUD/TopBar/BPTracking"));
    hud->UpdateTongDameBoss(1234.5f);
    EXPECT_EQ(LabelText(Hud("HUD/TopBar/TongDame")), "Total damage : 1234.5");
}

TEST_F(HudRoot, TheCrossHairFollowsTheWeaponClass) {
    auto* gunObject = GameObject::Create("Gun");
    auto* gun = gunObject->AddComponent<FakeFirstBaseGun>();
    // The ammunition warning looks at the gun the player holds, so the fake gun has to be in the
    // player's hand for it to appear.
    player->weaponObj = gunObject;
    struct Case {
        CrossHairMode mode;
        bool plain, gunGroup, sniper;
        const char* sprite;     // the plain crosshair's sprite afterwards
        const char* outOfAmmo;  // the warning afterwards
    };
    // The order of the rows matters, since they run on one HUD and some modes leave the plain
    // crosshair's sprite alone. Sniper still shows the name Pistol set, and Jetpack the one from
    // Punch; moving a row changes what is expected of the ones after it.
    const Case cases[] = {
        {CrossHairMode::HandPoint, true, false, false, "HandCrossHair", ""},
        {CrossHairMode::Pistol, false, true, false, "CrossHair", "Out of ammo"},
        {CrossHairMode::Sniper, false, false, true, "CrossHair", "Out of ammo"},  // both kept
        {CrossHairMode::Punch, true, false, false, "PunchCrossHair", ""},
        {CrossHairMode::Jetpack, false, false, false, "PunchCrossHair", ""},
        {CrossHairMode::LightSaber, true, false, false, "CrossHair_blade", ""},
        {CrossHairMode::ShotGun, false, true, false, "CrossHair", "Out of ammo"},
    };
    // An empty gun, so that the gun modes have a reason to warn; the hand, punch, jetpack and
    // blade rows must still end with an empty warning.
    gun->ammo = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.mode));
        hud->SetCrossHair(c.mode, "", false);
        EXPECT_EQ(Shown("HUD/CrossHairGroup/CrossHair"), c.plain);
        EXPECT_EQ(Shown("HUD/CrossHairGroup/GunCrossHairRoot"), c.gunGroup);
        EXPECT_EQ(Shown("HUD/CrossHairGroup/SniperCrossHairRoot"), c.sniper);
        EXPECT_EQ(Sprite("HUD/CrossHairGroup/CrossHair")->spriteName(), c.sprite);
        EXPECT_EQ(LabelText(Hud("HUD/CrossHairGroup/OutOfAmmoText")), c.outOfAmmo);
    }
    ui::UISprite* cross = Sprite("HUD/CrossHairGroup/CrossHair");
    // The blade sets a size and alpha of its own. Jetpack follows because it shows no plain
    // crosshair: the widget must be reset even when it is hidden, or the next mode would inherit
    // the blade's look.
    hud->SetCrossHair(CrossHairMode::LightSaber, "", false);
    EXPECT_EQ(cross->width(), 70);
    EXPECT_NEAR(cross->alpha(), 200.0f / 255.0f, 1e-6f);
    hud->SetCrossHair(CrossHairMode::Jetpack, "", false);
    EXPECT_EQ(cross->width(), 50) << "every mode resets the widget to 50 by 50";
    EXPECT_EQ(cross->alpha(), 1.0f);

    // With ammunition in the gun the same mode clears its warning. The last argument turns the
    // hint red.
    gun->ammo = 5;
    hud->SetCrossHair(CrossHairMode::Pistol, "TAP", true);
    EXPECT_EQ(LabelText(Hud("HUD/CrossHairGroup/OutOfAmmoText")), "");
    EXPECT_EQ(LabelText(hud->CrossHairText.get()), "TAP");
    EXPECT_EQ(hud->CrossHairText->color, Color(1, 0, 0, 1));
    hud->SetCrossHair(CrossHairMode::Pistol, "", false);
    EXPECT_EQ(LabelText(hud->CrossHairText.get()), "TAP") << "an empty hint keeps the last one";
    player->weaponObj = nullptr;
    hud->SetOutOfAmmoWarning("kept", true);
    hud->SetCrossHair(CrossHairMode::SMG, "", false);
    EXPECT_EQ(LabelText(Hud("HUD/CrossHairGroup/OutOfAmmoText")), "kept") << "no gun held: nothing to say";
}

TEST_F(HudRoot, TheThrowAndFireButtonsChangeOnlyWhenTheirModeChanges) {
    ui::UISprite* fire = Sprite("HUD/Controls/FireBtn/Icon");
    // HAND is the mode the HUD starts in, so this call is no change and the icon from the template
    // stays. Only after another mode does HAND bring its own icon, as the third call shows.
    hud->SetFireSprite(WeaponMode::HAND);
    EXPECT_EQ(fire->spriteName(), "gun_fire") << "the first HAND changes nothing";
    hud->SetFireSprite(WeaponMode::LIGHTSABER);
    EXPECT_EQ(fire->spriteName(), "lightsaber_fire");
    hud->SetFireSprite(WeaponMode::HAND);
    EXPECT_EQ(fire->spriteName(), "cut");
    hud->SetFireSprite(WeaponMode::JETPACK);
    EXPECT_EQ(fire->spriteName(), "jetpack_fire");
    hud->SetFireSprite(WeaponMode::SNIPER);
    EXPECT_EQ(fire->spriteName(), "gun_fire");

    // The throw button is shown at first in the GRENADE mode: the same call keeps the old caption.
    hud->SetActiveThrowGrenadeButton(true, "new caption", GrenadeButtonMode::GRENADE);
    EXPECT_EQ(LabelText(Hud("HUD/Controls/GrenadeBtn/Caption")), "");
    hud->SetActiveThrowGrenadeButton(true, "Hook", GrenadeButtonMode::HOOKER);
    EXPECT_EQ(LabelText(Hud("HUD/Controls/GrenadeBtn/Caption")), "Hook");
    EXPECT_EQ(Sprite("HUD/Controls/GrenadeBtn/Icon")->spriteName(), "banday_icon");
    // The mode is the same as in the call before, yet the button hides: visibility follows the
    // first argument, and only the caption and icon wait for a change of mode.
    hud->SetActiveThrowGrenadeButton(false, "", GrenadeButtonMode::HOOKER);
    EXPECT_FALSE(Shown("HUD/Controls/GrenadeBtn"));
    EXPECT_FALSE(Shown("HUD/Controls/GrenadeBtn/GrenadeText"));
}

TEST_F(HudRoot, TheWeaponPanelShowsAmmunitionUpTo999) {
    FakeFirstBaseGun& gun = *GameObject::Create("Gun")->AddComponent<FakeFirstBaseGun>();
    player->weaponMode = WeaponMode::PISTOL;
    // 999 and 1000 are the two sides of the limit: the first is still written out, the second
    // already shows the endless sign.
    const std::pair<int, const char*> cases[] = {{0, "0"}, {999, "999"}, {1000, "∞"}, {5000, "∞"}};
    for (auto [ammo, text] : cases) {
        gun.ammo = ammo;
        // The panel is given the gun anew for each value, as the text is written by this call.
        hud->SetWeaponText("PISTOL_GLOCK17", "PISTOL", &gun);
        EXPECT_EQ(LabelText(hud->WeaponAmmo.get()), text);
    }
    EXPECT_EQ(LabelText(hud->WeaponModeLb.get()), "Pistol");
    EXPECT_EQ(LabelText(hud->WeaponNameLb.get()), "Glock 17");
    EXPECT_TRUE(Shown("HUD/WeaponPanel/WeaponAmmoSprite"));
    // Without a gun the ammunition text is emptied, so the number of the last gun does not linger.
    hud->SetWeaponText("PISTOL_GLOCK17", "PISTOL", nullptr);
    EXPECT_EQ(LabelText(hud->WeaponAmmo.get()), "");
    // For a throwable both the player's mode and the mode name passed in are set, and the weapon
    // picture goes away.
    player->weaponMode = WeaponMode::THROWABLE;
    hud->SetWeaponText("Barrel", "THROWABLE", nullptr);
    EXPECT_FALSE(Shown("HUD/WeaponPanel/WeaponsSprite"));
    hud->SetThrowBtnText(WeaponMode::PISTOL);
    EXPECT_EQ(LabelText(hud->ThrowGunLb.get()), "Tap to throw");
    hud->SetThrowBtnText(WeaponMode::JETPACK);
    EXPECT_EQ(LabelText(hud->ThrowGunLb.get()), "");
}

TEST_F(HudRoot, AWarningLivesItsTimeAndTheDeathMessageStays) {
    hud->ShowWarningText("Hooked", 2, true, false);
    // The two waits lie on either side of the line's 2 seconds: 1.9 s before its end, 2.1 s after
    // it.
    Seconds(1.9);
    EXPECT_EQ(LabelText(hud->WarningText.get()), "Hooked");
    Seconds(0.2);
    EXPECT_EQ(LabelText(hud->WarningText.get()), "") << "real time, whatever the time scale";

    // Game time: a slowed world keeps the line longer.
    Time::SetTimeScale(0.5f);
    hud->ShowWarningText("Slow", 1, false, false);
    Seconds(1.5);
    EXPECT_EQ(LabelText(hud->WarningText.get()), "Slow");
    Seconds(0.6);
    EXPECT_EQ(LabelText(hud->WarningText.get()), "");
    // The time scale is global, so it goes back to 1 before the next part.
    Time::SetTimeScale(1);

    hud->ShowWarningText("Before death", 0.5f, true, false);
    // From here on only a call with the last argument true may change the line. That blocks the
    // ordinary warning below and also the clearing that the half-second line still has pending.
    player->deadAlready = true;
    hud->ShowWarningText("ignored", 2, true, false);
    EXPECT_EQ(LabelText(hud->WarningText.get()), "Before death");
    Seconds(1);
    EXPECT_EQ(LabelText(hud->WarningText.get()), "Before death") << "its clearing is ignored after the death";
    hud->ShowWarningText("Killed by a bullet", GUIManager::kLifeUntilReplaced, true, true);
    Seconds(5);
    EXPECT_EQ(LabelText(hud->WarningText.get()), "Killed by a bullet");
}

TEST_F(HudRoot, TheFarmLineShowsTheGoal) {
    gm->missionInfo = "MissionFailed";  // any key with a text
    gm->enemyCount = 3;
    gm->enemyCountToWin = 10;
    gm->helicopterDiedCount = 1;
    gm->helicopterCountToWin = 2;
    // The goal's text comes first, and only the two kill types add a count: 3/10 from the enemy
    // fields, 1/2 from the helicopter fields. NONE leaves the line empty even though it is asked
    // to show.
    struct Case {
        bool show;
        FarmMissionType type;
        const char* line;
    };
    const Case cases[] = {
        {false, FarmMissionType::KILL_AI, ""},
        {true, FarmMissionType::NONE, ""},
        {true, FarmMissionType::KILL_AI, "Mission failed 3/10"},
        {true, FarmMissionType::KILL_HELICOPTER, "Mission failed 1/2"},
        {true, FarmMissionType::REACH_WINBOX, "Mission failed"},
        {true, FarmMissionType::SURVIVAL_WAVE_AI, "Mission failed"},
    };
    for (const Case& c : cases) {
        // The mission's fields are only set, with no call on the HUD: it reads them itself each
        // frame, so one frame has to pass before the label is checked.
        gm->shouldShowFarmMissionInfo = c.show;
        gm->farmMissionType = c.type;
        Frames(1);
        EXPECT_EQ(LabelText(hud->MissionInfoLabel.get()), c.line) << EnumName(c.type);
    }
}

// Timed missions. The countdown runs as a coroutine on the HUD, and its end is seen as an
// OnMainPlayDie entry in the mission manager's log.
class MissionClock : public HudRoot {
protected:
    void Start(float seconds) { hud->StartCoroutine("ClockCountDown", seconds); }
    std::string Clock() const { return LabelText(Hud("HUD/TopBar/ClockLabel")); }
    // The log is not cleared between checks, so this is a running total: a second time-up reads as
    // 2.
    int Deaths() const { return gm->log.Count("OnMainPlayDie"); }
};

TEST_F(MissionClock, CountsDownInRealTimeAndEndsTheMissionOnce) {
    Start(65.7f);
    // The remaining time is cut to whole seconds and not padded: 65.7 s is one minute and 5 s,
    // written 1:5.
    EXPECT_EQ(Clock(), "1:5");
    Time::SetTimeScale(0.03f);
    // 65.7 less 56.5 leaves 9.2 s, shown as 0:9. At this time scale less than 2 s of game time
    // have passed, so a clock in game time would still be above a minute.
    Seconds(56.5);
    EXPECT_EQ(Clock(), "0:9") << "the slowed world does not slow the clock";
    // 66.5 s in all, just past the limit.
    Seconds(10);
    EXPECT_EQ(Deaths(), 1);
    EXPECT_EQ(Clock(), "0:0");
    Seconds(3);
    EXPECT_EQ(Deaths(), 1) << "the death path is taken once";
}

TEST_F(MissionClock, AWinStopsItWithItsLastText) {
    Start(30);
    Seconds(10);
    hud->SetWon(true);
    const std::string last = Clock();
    // 40 s in all against a limit of 30, so a clock that still ran would have reached the death
    // path.
    Seconds(30);
    EXPECT_EQ(Clock(), last);
    EXPECT_EQ(Deaths(), 0);
}

TEST_F(MissionClock, HoldsWhileTimeIsHeldAndARevivalFromATimeUpGivesTimeToAct) {
    Start(10);
    // A little under 6 s are left, which are cut to 5.
    Seconds(4);
    EXPECT_EQ(Clock(), "0:5");
    // What holds the game's time holds the clock.
    struct Hold {
        const char* what;
        std::function<void(bool)> set;
    };
    // A time scale of 0 holds the clock, while a small one such as 0.03 does not slow it. The
    // clock therefore runs in real time but has to check for a full stop.
    const Hold holds[] = {{"the pause popup", [&](bool on) { gm->pause = on; }},
                          {"the defeat after a death", [&](bool on) { player->deadAlready = on; }},
                          {"a stop of time", [&](bool on) { Time::SetTimeScale(on ? 0 : 1); }}};
    for (const Hold& h : holds) {
        h.set(true);
        // Far longer than the time left, so a hold that failed would show up as a death and not
        // just as a changed text. Each hold is released before the next, so each is tested alone.
        Seconds(20);
        EXPECT_EQ(Clock(), "0:5") << h.what;
        EXPECT_EQ(Deaths(), 0) << h.what;
        h.set(false);
    }
    // Time up: the death path (the player dead), the defeat popup holding the game...
    Seconds(6.5);
    EXPECT_EQ(Deaths(), 1);
    EXPECT_TRUE(player->deadAlready);
    gm->pause = true;
    Seconds(5);
    // ... and the revive gives the player the grace time to act.
    player->deadAlready = false;
    gm->pause = false;
    // Of the 10 s of grace a little under 8 are left, shown as 0:7. The 8.5 s that follow run past
    // them, and the log then counts its second death.
    Seconds(2);
    EXPECT_EQ(Deaths(), 1) << "no second death right after the revive";
    EXPECT_EQ(Clock(), "0:7") << "a grace of the limit at most (10 s), counting again";
    Seconds(8.5);
    EXPECT_EQ(Deaths(), 2) << "when the grace runs out, the time-up again";
}

TEST_F(MissionClock, WithoutItsLabelThereIsNoClock) {
    // The label is what switches the clock on: with it inactive the countdown never ends the
    // mission, though 3 s are well past the limit of 1.
    Hud("HUD/TopBar/ClockLabel")->SetActive(false);
    Start(1);
    Seconds(3);
    EXPECT_EQ(Deaths(), 0);
}

TEST_F(HudRoot, TheLockButtonBlinksInRealTimeUnlessTheHandsAreEmpty) {
    GameObject* highlight = Hud("HUD/Controls/LockBtn/HighLight");
    // With empty hands the call must not start the blink at all, so there is no routine to end.
    player->weaponMode = WeaponMode::HAND;
    hud->ShowLockBtnHighLightBlink();
    EXPECT_FALSE(hud->IsLockBlinkRunning());
    hud->HideLockBtnHighLightBlink();  // nothing runs: the highlight is left alone
    player->weaponMode = WeaponMode::PISTOL;
    // Time stands still for the whole blink, so each flip seen below can only come from real time.
    Time::SetTimeScale(0);
    hud->ShowLockBtnHighLightBlink();
    Frames(2);
    EXPECT_TRUE(highlight->activeSelf());
    // Just past the first flip at 0.75 s. The next wait ends at about 1.55 s, past the second flip
    // at 1.5 s, with the highlight on again; hiding must therefore switch it off as well as end
    // the routine.
    Seconds(0.8);
    EXPECT_FALSE(highlight->activeSelf()) << "it flips every 0.75 s of real time, time scale 0 or not";
    Seconds(0.75);
    EXPECT_TRUE(highlight->activeSelf());
    hud->HideLockBtnHighLightBlink();
    EXPECT_FALSE(hud->IsLockBlinkRunning());
    EXPECT_FALSE(highlight->activeSelf());
    Time::SetTimeScale(1);
}

// Runs a routine the way its callers (the guns, the player) do: on a component of their own.
class RoutineHost : public Behaviour {};

TEST_F(HudRoot, TheFireFillEmptiesInGameTimeAndStopsOnReset) {
    auto* host = GameObject::Create("Gun")->AddComponent<RoutineHost>();
    ui::UISprite* fill = Sprite("HUD/Controls/FireBtn/Cooldown");
    Time::SetTimeScale(0.5f);
    // The routine runs on the gun's component and not on the HUD, while the reset is called on the
    // HUD. The reset must therefore reach a routine that another component owns, which the two
    // extra frames below check.
    host->StartCoroutine(hud->SetFireBtnCooldownVisual(1));
    Frames(16);  // 16 frames of 1/60 s of game time
    // The first frame starts the fill and 15 more count: 15/60 of the one second is 0.25, which
    // leaves 0.75. The tolerance of 0.02 is slightly more than one frame's step of 1/60.
    EXPECT_NEAR(fill->fillAmount(), 1 - 15.0f / 60.0f, 0.02f);
    hud->ResetFireBtnCooldownVisual();
    EXPECT_EQ(fill->fillAmount(), 0);
    Frames(2);
    EXPECT_EQ(fill->fillAmount(), 0) << "the running fill stops";
    Time::SetTimeScale(1);
    // The throw button's fill is left to run out by itself: it is above 0 after 6 frames and back
    // at 0 once its half second is over.
    host->StartCoroutine(hud->SetThrowGrenadeCooldownVisual(0.5f));
    Frames(6);
    EXPECT_GT(HudPart<ui::UISprite>("HUD/Controls/GrenadeBtn/Cooldown")->fillAmount(), 0);
    Seconds(0.6);
    EXPECT_EQ(HudPart<ui::UISprite>("HUD/Controls/GrenadeBtn/Cooldown")->fillAmount(), 0);
}

TEST_F(HudRoot, ThePauseButtonStopsTimeUntilResume) {
    Tap(Hud("HUD/TopBar/PauseBtn"));
    PopupPause* pause = PopupPause::Instance().get();
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(gm->pause);
    Tap(pause->transform()->Find("Resume")->gameObject());
    // Resume closes the popup, so the check asks for the instance anew and does not touch the
    // pointer from before the tap.
    EXPECT_EQ(PopupPause::Instance().get(), nullptr);
    EXPECT_FALSE(gm->pause);
}

}  // namespace
}  // namespace game::hudtest
