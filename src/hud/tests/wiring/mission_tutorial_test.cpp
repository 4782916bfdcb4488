// The second mission's tutorial as the shipped scene wires it, with the real player, enemies and
// mission runtime behind it: walking into the first room shows the lock-on step, the lock button
// ends it; walking on to the door shows the dodge step, a sideways push on the stick ends it.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "foundation/ConfigManager.h"
#include "hud/C1L2TutorialManager.h"
#include "hud/TutorialPopup.h"
#include "missionapi/MissionApi.h"
#include "ui/UICamera.h"

namespace game::hudwiring {
namespace {

using namespace engine;

class SecondMission : public ::testing::Test {
protected:
    World world{WorldOptions{TAVIK_TEST_ASSETS, {}, nullptr, 7}};

    SecondMission() {
        ConfigManager::ReadBuiltInConfigs();
        EXPECT_TRUE(SceneManager::LoadScene("C1L2"));
        Frames(3);
        player = FindMainPlayer();
        if (!player) return;
        // Normal time, and no death by a stray shot while the steps are looked at.
        player->SetForceStopSlowMotion(true);
        player->SetGodTimerWithoutVisualEffect(1e6f);
    }
    void Frames(int n) { world.StepFrames(n, 1.0 / 30.0); }
    // Where a player walks to (the level's volumes see the player's body arrive).
    void WalkTo(float z) {
        Transform* t = TransformOf(player);
        t->SetPosition(Vector3(0, t->position().y, z));
        Frames(2);
    }
    GameObject* Hud(const std::string& path) const {
        GameObject* root = GameObject::Find("GUIManager");
        Transform* t = root ? root->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    static TutorialPopup* Overlay() { return TutorialPopup::instance(); }

    ITavikFPSController* player = nullptr;
};

TEST_F(SecondMission, ShowsTheLockAndDodgeStepsWhereThePlayerWalks) {
    ASSERT_NE(player, nullptr);
    auto* manager = FindObjectOfType<C1L2TutorialManager>();
    ASSERT_NE(manager, nullptr) << "the scene carries the second mission's tutorial driver";
    EXPECT_EQ(Overlay(), nullptr);

    WalkTo(-30);
    Frames(40);  // the lock step comes a second later
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Overlay()->CurrentTut(), "C1L2_INGAME");
    ASSERT_TRUE(Overlay()->isShowing());
    EXPECT_EQ(Overlay()->GetTutorialCurrentIndex(), 0);
    GameObject* lock = Hud("HUD/Controls/LockBtn");
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(Overlay()->targetTransform.get(), lock->transform()) << "the step points at the HUD's lock button";
    ui::UICamera::Tap(lock);
    Frames(5);
    EXPECT_FALSE(Overlay()->isShowing()) << "the lock button ends the lock step";

    WalkTo(-14);
    Frames(15);
    ASSERT_TRUE(Overlay()->isShowing());
    EXPECT_EQ(Overlay()->GetTutorialCurrentIndex(), 1);
    GameObject* stick = Hud("HUD/Controls/JoyStick");
    EXPECT_EQ(Overlay()->targetTransform.get(), stick->transform());
    Frames(20);  // shown for half a second
    const Vector2 centre = ui::UICamera::ScreenPointOf(stick);
    Input::TouchBegin(21, centre);
    Frames(1);
    Input::TouchMove(21, centre + Vector2(60, 0));
    Frames(3);
    Input::TouchEnd(21, centre + Vector2(60, 0));
    Frames(1);
    EXPECT_FALSE(Overlay()->isShowing()) << "a sideways push ends the dodge step";
    EXPECT_TRUE(manager->IsFinishDodgeTut);
}

}  // namespace
}  // namespace game::hudwiring
