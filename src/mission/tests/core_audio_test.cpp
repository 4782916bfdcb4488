// The mission's music (the opening fade, the switch to combat music and back, its cool-down in
// real time and its keep timer in game time), the sounds by kind, the template cache and the
// weekly SWARMED replacement zombie.
#include <gtest/gtest.h>

#include <regex>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/audio/AudioSource.h"
#include "foundation/SettingManager.h"
#include "mission/tests/core_support.h"

namespace game::testing {
namespace {

using engine::Time;

// Reads the game manager's two music sources afresh on each call, because they exist only after a
// scene has been loaded; high() is null for a mission with a single track.
class Music : public MissionTest {
protected:
    engine::AudioSource* low() const { return gm()->lowSource.get(); }
    engine::AudioSource* high() const { return gm()->highSource.get(); }
    // 0.3 * 0.75 = 0.225, the level a finished fade must reach.
    static constexpr float kFull = 0.3f * 0.75f;  // the farm rows' volume x the default setting
};

TEST_F(Music, CrossFadesRunInRealTimeWhileTheKeepTimerRunsInGameTime) {
    Load("Farm1", MissionScene());
    ASSERT_NE(low(), nullptr);
    ASSERT_NE(high(), nullptr);
    EXPECT_FALSE(gm()->OnlyMusicLowMode);
    EXPECT_TRUE(low()->loop);
    EXPECT_TRUE(low()->ignoreListenerVolume);
    EXPECT_TRUE(gm()->IsLowMusic) << "the opening fades the calm track in";

    // The player plans in slow time; the fade goes on in real time.
    Time::SetTimeScale(0.03f);
    // 0.75 of 1.5 seconds should give 0.1125. One 0.05 step of the fade is worth 0.0075, so the
    // tolerance of 0.01 allows for being a single step off.
    RunReal(0.75, 0.05);
    EXPECT_NEAR(low()->volume, kFull / 2, 0.01f) << "half way after half the fade's 1.5 real seconds";
    EXPECT_TRUE(gm()->IsFadingMusic);
    // Brings the total to 1.65 real seconds, just past the end of the fade. In game time barely
    // 0.05 seconds have gone by.
    RunReal(0.9, 0.05);
    EXPECT_FLOAT_EQ(low()->volume, kFull);
    EXPECT_FLOAT_EQ(high()->volume, 0);
    EXPECT_TRUE(high()->isPaused());
    EXPECT_TRUE(low()->isPlaying());
    EXPECT_FALSE(gm()->IsFadingMusic);

    // An enemy engages within the 4 real seconds of the switch's cool-down: no switch.
    gm()->ShouldHighMusic();
    EXPECT_TRUE(gm()->IsLowMusic);
    // 1.65 + 2.6 = 4.25 real seconds, so the same request that was refused above is now accepted.
    RunReal(2.6, 0.05);  // past the cool-down (4 s since the opening)
    gm()->ShouldHighMusic();
    EXPECT_FALSE(gm()->IsLowMusic);
    RunReal(0.35, 0.05);
    // The bounds of a quarter and three quarters are wide on purpose: they prove that the fade is
    // under way without depending on the exact frame.
    EXPECT_GT(high()->volume, kFull / 4) << "about half way through its 0.7 real seconds";
    EXPECT_LT(high()->volume, kFull * 3 / 4);
    RunReal(0.5, 0.05);
    EXPECT_FLOAT_EQ(high()->volume, kFull);
    EXPECT_TRUE(low()->isPaused());

    // The combat track stays 4 s of game time: far longer than 4 real seconds in slow time.
    RunReal(20, 0.1);
    // 20 real seconds at a scale of 0.03 are 0.6 game seconds, far from the 4 that the keep timer
    // needs.
    EXPECT_FALSE(gm()->IsLowMusic);
    Time::SetTimeScale(1);
    // At normal speed 3.5 seconds more bring the keep timer to about 4.1 game seconds. The
    // cool-down in real time is long over by then, so nothing holds back the return to the calm
    // track.
    RunReal(3.5, 0.1);
    EXPECT_TRUE(gm()->IsLowMusic) << "the keep timer ran out";
    RunReal(1.6, 0.1);
    EXPECT_FLOAT_EQ(low()->volume, kFull);
}

TEST_F(Music, AKeepTimerEndingDuringTheCoolDownLeavesTheCombatTrackUntilTheNextRequest) {
    Load("Farm1", MissionScene());
    // Gets past the cool-down that the opening started; without this wait the request below would
    // be refused.
    RunReal(4.1, 0.1);
    gm()->ShouldHighMusic();
    ASSERT_FALSE(gm()->IsLowMusic);
    // Game time faster than real time: the 4 game seconds end while the 4 real seconds still run.
    Time::SetTimeScale(2);
    // At double speed the keep timer ends after 2 real seconds, inside the 4 of the cool-down. The
    // run goes on past the cool-down to show that the missed switch isn't made up for later.
    RunReal(5, 0.1);
    EXPECT_FALSE(gm()->IsLowMusic) << "the keep timer ended within the switch's cool-down";
    // The new request starts the keep timer again: 4 game seconds are 2 real ones here, and this
    // time the cool-down is over when it ends.
    gm()->ShouldHighMusic();
    RunReal(2.5, 0.1);
    EXPECT_TRUE(gm()->IsLowMusic);
}

TEST_F(Music, AMissionWithoutACombatTrackPlaysOneLoopAtTheSettingsVolume) {
    // Stored before the manager is created, so that it starts with 0.5 and not with the default of
    // 0.75.
    engine::PlayerPrefs::SetFloat(SettingManager::kMusicVolume, 0.5f);
    engine::GameObject::Create("SettingManager")->AddComponent<SettingManager>();
    Frame();
    Load("C1L1", MissionScene());
    ASSERT_NE(low(), nullptr);
    EXPECT_EQ(high(), nullptr);
    EXPECT_TRUE(gm()->OnlyMusicLowMode);
    EXPECT_TRUE(low()->isPlaying());
    EXPECT_EQ(low()->clip()->name(), "Chapter1_Low");
    EXPECT_FLOAT_EQ(low()->volume, 0.3f * 0.5f);
    // Asking for combat music must not create a second source when the mission has no track for
    // it.
    gm()->ShouldHighMusic();
    EXPECT_EQ(high(), nullptr);

    SettingManager::Instance()->SetMusicVolume(1);
    Frame();
    EXPECT_FLOAT_EQ(low()->volume, 0.3f) << "a changed setting reaches the playing track";

    gm()->DisableMusic();
    EXPECT_FALSE(low()->isPlaying());
    gm()->EnableMusic();
    EXPECT_TRUE(low()->isPlaying());
}

TEST_F(Music, ASceneWithoutAMusicRowPlaysNothing) {
    Load("Mission", MissionScene());
    ASSERT_NE(low(), nullptr);
    // The source itself exists, but it has no clip, so code that touches it needs no special case
    // for such scenes.
    EXPECT_EQ(low()->clip(), nullptr);
    EXPECT_FALSE(low()->isPlaying());
    EXPECT_TRUE(gm()->OnlyMusicLowMode);
}

// Every path a kind can give either names a clip of the assets, or is empty or the bare folder
// (no sound); drawn often enough to meet every variant.
TEST_F(MissionTest, EverySoundPathOfEveryKindLoadsOrMeansNoSound) {
    Load("Mission", MissionScene());
    std::set<std::string> seen;
    // Records each path for the checks on variants further down and ties the two results together:
    // no clip for an empty path or a bare folder, a clip for everything else.
    auto check = [&](const std::string& path, engine::AudioClip* clip) {
        seen.insert(path);
        if (path.empty() || path.back() == '/')
            EXPECT_EQ(clip, nullptr) << path;
        else
            EXPECT_NE(clip, nullptr) << path;
    };
    // Repetition makes a missed variant very unlikely: one with a chance of one in four per round
    // stays unseen in 40 rounds about once in 100,000 runs.
    for (int round = 0; round < 40; ++round) {
        for (int m = 0; m < EnumCount<WeaponMode>(); ++m)
            for (WeaponName n : {WeaponName::NONE, WeaponName::AR_M4A1, WeaponName::SR_G3}) {
                // The clip is loaded from the very path drawn here, so a failure names the exact
                // file that is missing.
                const std::string p = GameManager::GetFireSoundPath(static_cast<WeaponMode>(m), n);
                check(p,
                      p.empty() || p.back() == '/' ? nullptr : engine::Resources::Load<engine::AudioClip>(p));
            }
        for (int a = 0; a < EnumCount<AgentType>(); ++a)
            for (bool female : {false, true}) {
                const auto type = static_cast<AgentType>(a);
                // The path and the clip come from separate calls, which may each draw a variant of
                // their own. The check therefore compares whether there is a sound, not which one.
                check(GameManager::GetDieSoundPath(type, female), gm()->LoadDieSound(type, female));
                check(GameManager::GetSpawnSoundPath(type, female), gm()->LoadSpawnSound(type, female));
                check(GameManager::GetMeleeSoundPath(type, female), gm()->LoadMeleeSound(type, female));
                check(GameManager::GetStunSoundPath(type, female), gm()->LoadStunSound(type, female));
            }
    }
    EXPECT_TRUE(seen.count("Sounds/Guns/SR_G3_1") && seen.count("Sounds/Guns/SR_G3_2"));
    EXPECT_TRUE(seen.count("Sounds/Guns/PISTOL_4"));
    // Together with the line above this pins the upper end of the range: variant 4 turns up and 5
    // never does.
    EXPECT_FALSE(seen.count("Sounds/Guns/PISTOL_5"));
    EXPECT_TRUE(seen.count("Sounds/Human_Die_5"));
    EXPECT_EQ(GameManager::GetDieSoundPath(AgentType::ZOMBIE_NO, false), "");
    // A weapon without a sound yields the bare folder, while an agent without one yields an empty
    // path; both count as silence.
    EXPECT_EQ(GameManager::GetFireSoundPath(WeaponMode::JETPACK, WeaponName::NONE), "Sounds/Guns/");
    EXPECT_EQ(gm()->LoadFireSound(WeaponMode::BOOMERANG, WeaponName::NONE), nullptr);
    EXPECT_NE(gm()->LoadJetPackDashSound(), nullptr);
    EXPECT_NE(gm()->LoadJetPackJumpSound(), nullptr);
    for (int i = 0; i < 20; ++i) {
        const std::string rifle =
            GameManager::GetFireSoundPath(WeaponMode::ASSAULT_RIFLE, WeaponName::AR_AK47);
        // The whole path has to match, so a missing number or a variant outside 1 to 3 fails.
        EXPECT_TRUE(std::regex_match(rifle, std::regex("Sounds/Guns/ASSAULT_RIFLE_AK_[123]"))) << rifle;
    }
}

TEST_F(MissionTest, TemplatesAreLoadedOnceAndAMissingOneIsRemembered) {
    Load("Mission", MissionScene());
    // Capturing starts after the scene has loaded, which keeps the scene's own preload lines out
    // of the count below.
    engine::LogCapture log;
    engine::GameObject* first = gm()->LoadGameObject("Prefabs/SpecialEnemy/WeeklyEventZombie");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(gm()->LoadGameObject("Prefabs/SpecialEnemy/WeeklyEventZombie"), first);
    EXPECT_EQ(gm()->LoadGameObject("Prefabs/NoSuchThing"), nullptr);
    EXPECT_EQ(gm()->LoadGameObject("Prefabs/NoSuchThing"), nullptr);
    int preloads = 0;
    for (const auto& line : log.Lines()) preloads += line.text.find("Preload : ") != std::string::npos;
    // Four requests for two paths: a second line for the missing path would mean that its failure
    // isn't remembered and the load is tried again.
    EXPECT_EQ(preloads, 2) << "one line per path, on its first load";
}

class Swarmed : public MissionTest {
protected:
    // Loads the weekly scene with one floor that feeds the navigation mesh; without it there would
    // be no mesh point to place a zombie on.
    void LoadWithFloor() {
        Load("Weekly_Swarmed1",
             MissionScene(
                 {}, json::array({{{"name", "Floor"},
                                   {"position", {0, -0.1, 0}},
                                   {"components",
                                    {{{"type", "NavMeshSource"}, {"fields", {{"box", {10, 0.2, 10}}}}}}}}})));
    }
    static std::vector<engine::GameObject*> Zombies() {
        std::vector<engine::GameObject*> out;
        for (auto* go : engine::World::Current().Objects(false))
            if (go->name().starts_with("WeeklyEventZombie")) out.push_back(go);
        return out;
    }
};

TEST_F(Swarmed, AZombieReplacesTheSoldierOnTheNearestMeshPointWithItsRotation) {
    LoadWithFloor();
    const auto facing = engine::Quaternion::Euler({0, 90, 0});
    gm()->StartCoroutine(gm()->SpawnNewZombieInWeeklyEventSwarmed(0.1f, {1, 1, 2}, facing));
    EXPECT_TRUE(Zombies().empty()) << "it waits 0.1 s of game time";
    RunReal(0.2);
    // Must stop the test on failure, because the next line takes the first element.
    ASSERT_EQ(Zombies().size(), 1u);
    engine::Transform* t = Zombies()[0]->transform();
    EXPECT_NEAR(t->position().x, 1, 0.3f);
    EXPECT_NEAR(t->position().z, 2, 0.3f);
    EXPECT_NEAR(t->position().y, 0, 0.3f) << "on the mesh, not in the air";
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(engine::Quaternion::Dot(t->rotation(), facing)), 1, 1e-4);
}

TEST_F(Swarmed, NoZombieFarFromTheMesh) {
    LoadWithFloor();
    gm()->StartCoroutine(
        gm()->SpawnNewZombieInWeeklyEventSwarmed(0.1f, {30, 0, 30}, engine::Quaternion::identity));
    // Three times the delay, so an empty result means that the spawn was refused and not that it
    // is still waiting.
    RunReal(0.3);
    EXPECT_TRUE(Zombies().empty());
}

}  // namespace
}  // namespace game::testing
