// What the shipped missions hold for a player, as their scenes wire it, with the real player,
// weapons, enemies and mission runtime behind the HUD (linked, never included): the boomerang that
// lies in the fifth mission is taken up, thrown, lands and is taken up again; the seventh
// mission's zip line carries the player across its ravine to the line's far end; its clock shows,
// ends the mission by the death path at time up, and holds while the game is paused.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "foundation/ConfigManager.h"
#include "hud/GUIManager.h"
#include "missionapi/MissionApi.h"
#include "ui/Localization.h"
#include "ui/UICamera.h"
#include "ui/UILabel.h"

namespace game::hudwiring {
namespace {

using namespace engine;

std::string LabelText(GameObject* go) {
    auto* label = go ? go->GetComponent<ui::UILabel>() : nullptr;
    return label ? label->text() : "<no label>";
}

class ShippedMission : public ::testing::Test {
protected:
    World world{WorldOptions{TAVIK_TEST_ASSETS, {}, nullptr, 7}};
    ITavikFPSController* player = nullptr;
    IGameManager* gm = nullptr;

    void Load(const char* scene) {
        ConfigManager::ReadBuiltInConfigs();
        ASSERT_TRUE(SceneManager::LoadScene(scene));
        Frames(3);
        player = FindMainPlayer();
        gm = IGameManager::Instance();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(gm, nullptr);
    }
    // Normal time, and no death by a stray shot while the level's parts are looked at.
    void Protect() {
        player->SetForceStopSlowMotion(true);
        player->SetGodTimerWithoutVisualEffect(1e6f);
    }
    void Frames(int n, double dt = 1.0 / 30.0) { world.StepFrames(n, dt); }
    // Steps until `done` holds; false when `frames` ran out.
    bool Until(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) Frames(1);
        return done();
    }
    GameObject* Hud(const std::string& path) const {
        GameObject* root = GameObject::Find("GUIManager");
        Transform* t = root ? root->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    // A player's touch on a control: down, held a moment, up.
    void Touch(GameObject* control, int frames = 2) {
        ASSERT_NE(control, nullptr);
        const Vector2 at = ui::UICamera::ScreenPointOf(control);
        Input::TouchBegin(21, at);
        Frames(frames);
        Input::TouchEnd(21, at);
        Frames(2);  // what a release presses is read in the frame after
    }
    // The interact action: a quick tap of the look pad.
    void TapLookPad() { Touch(Hud("HUD/Controls/LookPad"), 1); }
    Vector3 At() const { return TransformOf(player)->position(); }
    // Stands the player at a spot (the level's volumes see its body arrive), looking north.
    void StandAt(Vector3 p) {
        p.y = At().y;
        TransformOf(player)->SetPosition(p);
        Frames(2);
    }
};

// ---- the boomerang of the fifth mission

TEST_F(ShippedMission, TheBoomerangLyingByTheStartIsTakenUpThrownLandsAndIsTakenUpAgain) {
    Load("C1L5");
    Protect();
    GameObject* boomerang = GameObject::Find("PickupBoomerang0");
    ASSERT_NE(boomerang, nullptr) << "the mission lays a boomerang by the start";
    ASSERT_NE(boomerang->GetComponent<IFirstBoomerang>(), nullptr);
    ASSERT_NE(boomerang->GetComponent<IPickableItem>(), nullptr);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Two steps before it (it shows within the view's pick angle), then the look pad's tap.
        StandAt(boomerang->transform()->position() + Vector3(0, 0, -2.0f));
        TapLookPad();
        ASSERT_TRUE(Until([&] { return player->CurrentWeaponMode() == WeaponMode::BOOMERANG; }, 60))
            << "taken up";
        EXPECT_EQ(player->WeaponObj(), boomerang) << "the boomerang that lay there is in hand";
        // Thrown at the level ahead with the fire button.
        Touch(Hud("HUD/Controls/FireBtn"));
        ASSERT_EQ(player->CurrentWeaponMode(), WeaponMode::HAND) << "the hand lets it go";
        EXPECT_EQ(boomerang->transform()->parent(), nullptr);
        float farthest = 0;
        const bool back = Until(
            [&] {
                const float d = Vector3::Distance(boomerang->transform()->position(), At());
                farthest = std::max(farthest, d);
                return farthest > 3 && d < 3;
            },
            30 * 10);
        EXPECT_TRUE(back) << "out and back: it went as far as " << farthest;
        Frames(30);  // it falls and lies still
        EXPECT_LT(Vector3::Distance(boomerang->transform()->position(), At()), 3.5f)
            << "it lies by the player";
    }
}

// ---- the zip line of the seventh mission

TEST_F(ShippedMission, TheZipLineCarriesThePlayerAcrossTheRavineToItsEnd) {
    Load("C1L7");
    Protect();
    GameObject* line = GameObject::Find("ZipLine0");
    ASSERT_NE(line, nullptr) << "the mission holds a zip line";
    const Vector3 site = line->transform()->Find("Site")->position();
    const Vector3 end = line->transform()->Find("End")->position();
    ASSERT_GT(end.z - site.z, 5) << "it crosses the ravine northward";
    // Walked to its site: the crosshair offers the ride; the interact action takes it.
    StandAt(site);
    Frames(1);
    EXPECT_EQ(LabelText(Hud("HUD/CrossHairGroup/CrossHairText")), ui::Localization::Get("TAP_TO_SWING"))
        << "the crosshair offers the ride";
    EXPECT_FALSE(player->isRoping());
    TapLookPad();
    ASSERT_TRUE(player->isRoping()) << "the ride begins";
    float lowest = At().y;
    ASSERT_TRUE(Until(
        [&] {
            lowest = std::min(lowest, At().y);
            return !player->isRoping();
        },
        30 * 10))
        << "the line's end finishes the ride";
    EXPECT_LT(lowest, site.y - 5) << "the ride sags into the ravine";
    const Vector3 landed = At();
    EXPECT_LT(Vector3(landed.x - end.x, 0, landed.z - end.z).magnitude(), 1.5f) << "at the line's far end";
    EXPECT_EQ(GameObject::Find("ZipLine0"), nullptr) << "a line is ridden once";
    Frames(30);
    EXPECT_GT(At().y, 0.5f) << "standing on the far side, not fallen into the ravine";
    EXPECT_GT(At().z, end.z - 1.0f);
    EXPECT_FALSE(player->DeadAlready());
}

// ---- the clock of the seventh mission

TEST_F(ShippedMission, TheClockShowsAndTheMissionIsLostByTheDeathPathAtTimeUp) {
    Load("C1L7");
    auto* hud = FindObjectOfType<GUIManager>();
    ASSERT_NE(hud, nullptr);
    const float limit = hud->limitTimeInSecond;
    ASSERT_GT(limit, 0) << "the mission has a time limit";
    GameObject* clock = Hud("HUD/TopBar/ClockLabel");
    EXPECT_EQ(LabelText(clock), GUIManager::ClockText(limit - 3.0f / 30))
        << "the clock counts from the limit";
    // The player stands still (time all but stops): the clock runs in real time all the same.
    Frames(static_cast<int>(limit) - 2, 1.0);
    EXPECT_FALSE(player->DeadAlready());
    EXPECT_EQ(LabelText(clock), "0:1");
    Frames(4, 1.0);
    EXPECT_TRUE(player->DeadAlready()) << "time up takes the death path";
    EXPECT_EQ(LabelText(clock), "0:0");
    EXPECT_TRUE(gm->IsPause()) << "the defeat holds the game";
}

TEST_F(ShippedMission, TheClockHoldsWhileTheGameIsPausedPastItsLimit) {
    Load("C1L7");
    auto* hud = FindObjectOfType<GUIManager>();
    ASSERT_NE(hud, nullptr);
    const float limit = hud->limitTimeInSecond;
    GameObject* clock = Hud("HUD/TopBar/ClockLabel");
    Frames(10, 1.0);
    const std::string before = LabelText(clock);
    // The pause button: the pause popup holds the game for twice the limit.
    Touch(Hud("HUD/TopBar/PauseBtn"), 1);
    ASSERT_TRUE(gm->IsPause());
    Frames(static_cast<int>(2 * limit), 1.0);
    EXPECT_FALSE(player->DeadAlready()) << "no time passes for the mission while paused";
    EXPECT_EQ(LabelText(clock), before);
    gm->SetPause(false);  // the popup's resume
    Frames(5, 1.0);
    EXPECT_FALSE(player->DeadAlready());
    EXPECT_NE(LabelText(clock), before) << "it runs on once the game does";
}

}  // namespace
}  // namespace game::hudwiring
