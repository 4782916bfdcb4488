// The testing and profiling aids: the popup shortcut and the kill-all of the testing helper, the
// profiling panel, the frame counter and the test turret.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "devtools/ProfilingIngame.h"
#include "devtools/TavikFPSCounter.h"
#include "devtools/TavikTestingGUIHelper.h"
#include "devtools/TestMachine.h"
#include "devtools_support.h"
#include "engine/Application.h"
#include "engine/Time.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Terrain.h"
#include "foundation/PopupManager.h"
#include "foundation/PopupYes.h"
#include "foundation/PopupYesNo.h"
#include "missionapi/testing/MissionFakes.h"
#include "net/screens/BackButtonHandlers.h"
#include "ui/UILabel.h"

namespace game::devtoolstest {
namespace {

using engine::GameObject;
using engine::KeyCode;
using engine::Vector3;

// A component woken on an object of its own (the way a developer drops it into a scene).
template <class T>
T* Dropped(const char* name) {
    GameObject* go = GameObject::Create(name);
    // Inactive while the component is added, so Awake runs at the SetActive(true) below. A dormant
    // component switches its object off again in that Awake, so its caller gets it back inactive.
    go->SetActive(false);
    T* t = go->AddComponent<T>();
    go->SetActive(true);
    return t;
}

class AidsTest : public ::testing::Test {
protected:
    engine::World world{engine::WorldOptions{TAVIK_TEST_ASSETS, {}, nullptr, 20261227}};
};

TEST_F(AidsTest, LeftControlClosesEveryPopupAndTheBackKeyOfThatFrameFindsNone) {
    auto* helper = Dropped<TavikTestingGUIHelper>("TestingHelper");
    EXPECT_TRUE(ConfigManager::instance().IsReaded) << "it reads the built-in tables when it wakes";
    // Made after the helper on purpose: the case needs the helper's Update to run before the back
    // key is handled in the same frame.
    GameObject::Create("BackButton")->AddComponent<BackButtonProcress>();
    GameObject::Create(PopupManager::kObjectName)->AddComponent<PopupManager>();
    // Set only by the answer No, which is what the back key would give to the question if it still
    // reached it.
    bool answeredNo = false;
    ASSERT_NE(PopupYes::Create("title", "ok"), nullptr);
    ASSERT_NE(PopupYesNo::Create("title", "message", "yes", "no", nullptr, [&] { answeredNo = true; }),
              nullptr);
    Frames(1);
    // Both popups must be listed beforehand, or the empty list checked at the end would prove
    // nothing.
    ASSERT_EQ(PopupManager::instance()->_listCurrentPopup.size(), 2u);

    // Escape goes down in a frame of its own, so that only its release falls into the frame of
    // Left Control.
    engine::Input::PressKey(KeyCode::Escape);
    Frames(1);
    // The shortcut and the back key's release in one frame: the back key comes after the helper.
    engine::Input::PressKey(KeyCode::LeftControl);
    engine::Input::ReleaseKey(KeyCode::Escape);
    Frames(1);
    EXPECT_FALSE(answeredNo) << "the back key reached the question that was already on its way out";
    EXPECT_TRUE(PopupManager::instance()->_listCurrentPopup.empty());
    // The helper takes popups off the list at once but destroys their objects only at the end of
    // the frame, so the children are gone once that frame is complete.
    EXPECT_EQ(PopupManager::instance()->transform()->childCount(), 0);
    EXPECT_FALSE(PopupYes::instance());
    (void)helper;
}

// A helicopter that only counts how it was destroyed.
class CountingHelicopter : public engine::Behaviour, public IAIHelicopter {
public:
    // One entry per call, holding the argument, so a single comparison checks both how often and
    // how it was destroyed.
    std::vector<bool> destroyed;
    void Destroy(bool removeFromList) override { destroyed.push_back(removeFromList); }
};

class KillAllInMission : public MissionTest {};

TEST_F(KillAllInMission, EveryEnemyDiesWithoutPointsTheAlliesLiveAndEveryHelicopterGoesOffTheList) {
    // Counts living agents on one side, by team ID alone. An agent without a target record counts
    // as an enemy, as it does in KillAllAI.
    auto alive = [&](bool allies) {
        int n = 0;
        for (IBaseScript* agent : world.FindObjectsOfType<IBaseScript>()) {
            GameObject* go = GameObjectOf(agent);
            IHealthScript* h = go->GetComponent<IHealthScript>();
            ITargetScript* record = go->GetComponent<ITargetScript>();
            const bool ally = record && record->myTeamID() == names::kPlayerTeam;
            if (h && h->health() > 0 && ally == allies) ++n;
        }
        return n;
    };
    // Two soldiers of the mission's enemy template beside the ones its spawners may have made, and
    // one more of the same template on the player's side.
    GameObject* soldier = engine::Resources::Load<GameObject>("Prefabs/AI/Soldier");
    ASSERT_NE(soldier, nullptr);
    const Vector3 at = TransformOf(player)->position();
    for (float x : {-3.f, 3.f}) engine::Instantiate(soldier, at + Vector3(x, 0, 8), engine::Quaternion::identity);
    GameObject* ally = engine::Instantiate(soldier, at + Vector3(0, 0, -4), engine::Quaternion::identity);
    Frames(2);
    ASSERT_NE(ally->GetComponent<ITargetScript>(), nullptr);
    // The team is the one thing that sets this soldier apart from the other two, so its survival
    // can only come from the team check.
    ally->GetComponent<ITargetScript>()->SetMyTeamID(names::kPlayerTeam);
    // A lower bound, because the mission's spawners may have added enemies; the player's side must
    // hold exactly the one soldier made here.
    ASSERT_GE(alive(false), 2);
    ASSERT_EQ(alive(true), 1);
    auto* heli = GameObject::Create("Helicopter")->AddComponent<CountingHelicopter>();
    // Read before the kills, so that points awarded by them would show as a difference.
    const int points = gm->BattlePoint();
    auto* helper = Dropped<TavikTestingGUIHelper>("TestingHelper");
    helper->KillAllAI();
    Frames(2);
    EXPECT_EQ(alive(false), 0);
    EXPECT_EQ(alive(true), 1) << "an agent of the player's team is no enemy";
    EXPECT_EQ(gm->BattlePoint(), points) << "no battle points for these kills";
    EXPECT_EQ(heli->destroyed, std::vector<bool>{true});
}

TEST_F(AidsTest, ProfilingPanelDelaysFramesAndSetsDetailResolutionFrameCapAndHud) {
    // Set before the panel wakes, since it keeps the size it finds then. The odd numbers also pin
    // the rounding: half of 1281 x 721 is 640.5 x 360.5 and must come out as 640 x 360.
    engine::Screen::SetResolution(1281, 721, true);
    auto* gm = testing::FakeGameManager::Create();
    // The density that high quality must bring back; it differs from the 0.1 of low quality, so
    // the restore is visible.
    gm->artTerrainDetailDensity = 0.5f;
    testing::FakeGUIManager* hud = testing::FakeGUIManager::Create();
    auto* terrain = GameObject::Create("Terrain")->AddComponent<engine::Terrain>();
    auto* panel = Dropped<ProfilingIngame>("Profiling");
    EXPECT_FALSE(panel->gameObject()->activeSelf()) << "dormant";
    // A different size after waking tells the remembered one from the current one: half of this
    // would be 400 x 300.
    engine::Screen::SetResolution(800, 600, true);
    panel->SleepMsCountLabel = GameObject::Create("Label")->AddComponent<ui::UILabel>();
    panel->gameObject()->SetActive(true);

    panel->DecrSleepMs();
    EXPECT_EQ(panel->sleepMs, 0) << "never below 0";
    for (int i = 0; i < 3; ++i) panel->IncrSleepMs();
    // One frame passes with the new delay before the clock is read, so the measured frame holds
    // the full 3 ms: 1/30 s + 0.003 s is about 0.0363 s.
    Frames(1);
    const float before = engine::Time::realtimeSinceStartup();
    Frames(1);
    EXPECT_NEAR(engine::Time::realtimeSinceStartup() - before, 1.0 / 30.0 + 0.003, 1e-4)
        << "3 ms more a frame";
    EXPECT_EQ(panel->SleepMsCountLabel->text(), "3");

    panel->ReduceResolution();
    EXPECT_EQ(engine::Screen::width(), 640) << "half the size it woke with";
    EXPECT_EQ(engine::Screen::height(), 360);
    panel->FullResolution();
    EXPECT_EQ(engine::Screen::width(), 1281);
    EXPECT_EQ(engine::Screen::height(), 721);

    // Pairs of the cap before and after one call: 0 becomes 30, while each of the other starting
    // values, -1 included, becomes 0.
    const std::pair<int, int> caps[] = {{0, 30}, {30, 0}, {60, 0}, {-1, 0}};
    for (auto [from, to] : caps) {
        engine::Application::SetTargetFrameRate(from);
        panel->FrameCap();
        EXPECT_EQ(engine::Application::targetFrameRate(), to) << "from " << from;
    }

    panel->SetShaderLowQuanlity();
    EXPECT_EQ(engine::Shader::globalMaximumLOD(), 200);
    EXPECT_FLOAT_EQ(terrain->detailObjectDensity, 0.1f);
    panel->SetShaderHighQuanlity();
    EXPECT_EQ(engine::Shader::globalMaximumLOD(), 600);
    EXPECT_FLOAT_EQ(terrain->detailObjectDensity, 0.5f);

    panel->HideGUI();
    EXPECT_FALSE(hud->gameObject()->activeSelf());
}

TEST(FrameCounter, ReportsTheFramesOfThreeRealSecondsDividedByThree) {
    // Division by 3 drops the fraction: 90 gives 30, 91 gives 30.33 and shows 30, 89 gives 29.67
    // and shows 29.
    struct Case {
        int frames;
        const char* shown;
    } cases[] = {{90, "30 FPS"}, {91, "30 FPS"}, {89, "29 FPS"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        // A new world for each case, because the counter's first deadline is 0 and the expected
        // times hold only on a clock that starts there.
        engine::World world;
        auto* counter = Dropped<TavikFPSCounter>("FPS");
        EXPECT_FALSE(counter->gameObject()->activeSelf()) << "dormant";
        counter->m_GuiText = GameObject::Create("Label")->AddComponent<ui::UILabel>();
        counter->gameObject()->SetActive(true);
        // This frame is past the deadline of 0, so it reports 1 / 3, cut to 0, and clears the
        // count; the frames below are counted from nothing.
        world.Step(0.001);
        EXPECT_EQ(counter->m_GuiText->text(), "0 FPS")
            << "the first frame closes the period that ends at 0 s";
        // Frames of 1 ms, then one that passes the end of the next period: `frames` counted in all.
        for (int i = 0; i < c.frames - 1; ++i) world.Step(0.001);
        EXPECT_EQ(counter->m_GuiText->text(), "0 FPS") << "no report inside the period";
        // The long step lands just past 3 s and is itself the last counted frame, which is why the
        // loop above runs one short.
        world.Step(3.0);
        EXPECT_EQ(counter->m_GuiText->text(), c.shown);
        // Two reports have moved the deadline from 0 to 3 and then to 6, whatever the exact time
        // of the frame.
        EXPECT_FLOAT_EQ(counter->m_FpsNextPeriod, 6.0f);
    }
}

TEST_F(AidsTest, TurretFiresMagazinesOfTenThenReloadsForThreeSecondsJitteringItsBarrel) {
    auto* bullets = testing::FakeBulletManager::Create();
    GameObject* turret = GameObject::Create("Turret");
    // The turret must stay inactive until NongObj is set: Awake copies the barrel's angles, and
    // without a barrel it would leave the start direction at zero.
    turret->SetActive(false);
    GameObject* barrel = GameObject::Create("Nong");
    barrel->transform()->SetParent(turret->transform(), false);
    barrel->transform()->SetLocalPosition(Vector3(0, 1, 0));
    // A start direction other than zero shows that the jitter is laid over it and does not replace
    // it.
    barrel->transform()->SetLocalEulerAngles(Vector3(0, 90, 0));
    auto* machine = turret->AddComponent<TestMachine>();
    machine->NongObj = barrel;
    turret->SetActive(true);
    EXPECT_TRUE(machine->nextFireTime == 0 || machine->nextFireTime == 1) << machine->nextFireTime;
    const float firstShotDue = machine->nextFireTime;

    std::vector<double> shots;
    std::vector<Vector3> barrelAngles;
    const double frame = 1.0 / 30.0;
    // 21 shots cover two full magazines and the first round of a third, so two reloads. At the
    // slowest gaps allowed below that takes about 16 s; the 20 s limit ends the loop if the turret
    // stops firing.
    while (shots.size() < 21 && engine::Time::timeAsDouble() < 20) {
        const int before = bullets->log.Count("CreatePistolBullet");
        world.Step(frame);
        if (bullets->log.Count("CreatePistolBullet") > before) {
            shots.push_back(engine::Time::timeAsDouble());
            // Read after the step, so this is the angle the barrel was turned to after the shot,
            // not the one the bullet left at.
            barrelAngles.push_back(barrel->transform()->localEulerAngles());
        }
    }
    ASSERT_EQ(shots.size(), 21u);
    EXPECT_LE(shots[0], firstShotDue + 2 * frame);
    for (std::size_t i = 1; i < shots.size(); ++i) {
        SCOPED_TRACE(i);
        const double gap = shots[i] - shots[i - 1];
        // Shots 10 and 20, counted from 0, open a new magazine, so the gap before each holds a
        // reload.
        if (i % 10 == 0) {
            EXPECT_GT(gap, 3.3);  // the pause, then the 3 s reload
            // The reload starts only after the usual pause of 0.3 to 0.4 s has run out. The extra
            // frames cover rounding to whole frames and the one between refilling and firing.
            EXPECT_LT(gap, 3.4 + 3 * frame);
        } else {
            EXPECT_GE(gap, 0.3 - 1e-6);
            EXPECT_LE(gap, 0.4 + frame + 1e-6);
        }
    }
    // The logged arguments end with the damage, the speed and the final 0 that Fire passes.
    EXPECT_EQ(bullets->log.Last("CreatePistolBullet").find("100, 80, 0") != std::string::npos, true)
        << bullets->log.Last("CreatePistolBullet");

    // The barrel sits at its start direction or one step off it: 5° about Y, 2° about Z.
    bool turned = false;
    for (const Vector3& e : barrelAngles) {
        // The remainder folds angles into -180 to 180, so a Z of 358 reads as -2, and a Y of 85
        // becomes -5 against the start of 90.
        const float y = std::remainder(e.y - 90.f, 360.f), z = std::remainder(e.z, 360.f);
        // Only 0 and the negative step are accepted, since the random factor is -1 or 0 and never
        // 1.
        EXPECT_TRUE(std::abs(y) < 1e-3f || std::abs(y + 5) < 1e-3f) << y;
        EXPECT_TRUE(std::abs(z) < 1e-3f || std::abs(z + 2) < 1e-3f) << z;
        EXPECT_NEAR(std::remainder(e.x, 360.f), 0, 1e-3f);
        // Every angle could pass the checks above with a barrel that stays still, so at least one
        // real turn is required too.
        turned = turned || std::abs(y) > 1 || std::abs(z) > 1;
    }
    EXPECT_TRUE(turned) << "twenty shots and the barrel never moved";
}

}  // namespace
}  // namespace game::devtoolstest
