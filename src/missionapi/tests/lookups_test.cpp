// How the mission's parts find each other: the class-level accessors, their caches and the moments
// they find again, on small Worlds.
#include <gtest/gtest.h>

#include "engine/Scene.h"
#include "engine/Serialize.h"
#include "engine/World.h"
#include "missionapi/MissionApi.h"
#include "missionapi/testing/MissionFakes.h"

namespace game {
namespace {

using testing::FakeBulletManager;
using testing::FakeControllerScript;
using testing::FakeGameManager;
using testing::FakeGUIManager;
using testing::FakeMissionPopups;
using testing::FakeTavikFPSController;

// A mission manager whose Init asks for the manager again (as a table read or a profile set-up may).
class ReentrantGameManager : public FakeGameManager {
public:
    // Holds what the nested look-up returned; it stays null if Init never ran.
    IGameManager* seenInInit = nullptr;
    void Init() override {
        // The base call comes first so that this Init is still logged and can be counted.
        FakeGameManager::Init();
        seenInInit = IGameManager::Instance();
    }
};

// The bullet manager that this test program registers under the class name the weapons use.
class RegisteredBulletManager : public FakeBulletManager {};
// The lambda runs while the program's globals are initialised, and the bool exists to give it
// something to initialise. The bullet manager test asserts it before relying on the registration.
const bool kRegisteredUnderWeaponsName = [] {
    // The weapons' class name, for this program only (the weapons library is not linked here).
    engine::ClassInfo& info = engine::Registry::Add(names::kClassBulletManager, typeid(RegisteredBulletManager),
                                                    typeid(engine::Behaviour));
    // Tells the registry how to build the class: the look-up supplies an object and gets back the
    // component added to it.
    info.create = [](engine::GameObject* go) -> engine::Component* {
        return go->AddComponent<RegisteredBulletManager>();
    };
    return true;
}();

// Gives each test a World of its own, so an instance found and kept in one test cannot answer in
// another.
class MissionLookups : public ::testing::Test {
protected:
    engine::World world;

    // Objects passed to Destroy go at the end of the frame, so a test calls this before it expects
    // a look-up to miss them.
    void EndFrame() { world.StepFrames(1); }
};

TEST_F(MissionLookups, GameManagerIsFoundByNameKeptAndInitialisedOnce) {
    // A failed look-up must not be remembered, since the same call has to find the manager created
    // next.
    EXPECT_EQ(IGameManager::Instance(), nullptr) << "no object named GameManager";

    FakeGameManager* gm = FakeGameManager::Create();
    EXPECT_EQ(IGameManager::Instance(), gm);
    EXPECT_EQ(IGameManager::Instance(), gm);
    EXPECT_EQ(gm->log.Count("Init"), 1) << "Init runs on the first find only";

    // With the name gone a fresh search would find nothing, so an answer here can only come from
    // the kept instance.
    gm->gameObject()->SetName("Renamed");
    EXPECT_EQ(IGameManager::Instance(), gm) << "the kept manager answers while it lives";
}

TEST_F(MissionLookups, GameManagerIsFoundAgainAfterItWasDestroyed) {
    FakeGameManager* first = FakeGameManager::Create();
    ASSERT_EQ(IGameManager::Instance(), first);
    engine::Destroy(first->gameObject());
    EndFrame();

    // Asked between the two managers, so the kept instance has to be recognised as gone instead of
    // being handed out.
    EXPECT_EQ(IGameManager::Instance(), nullptr);
    FakeGameManager* second = FakeGameManager::Create();
    EXPECT_EQ(IGameManager::Instance(), second);
    // Initialisation belongs to the instance and not to the World: a replacement gets its own
    // Init.
    EXPECT_EQ(second->log.Count("Init"), 1);
}

TEST_F(MissionLookups, GameManagerNeedsTheNamedObjectWithAnImplementation) {
    struct Case {
        const char* objectName;
        bool withManager;
    };
    // Each row fails for a single reason: the right name without a manager, a manager under
    // another name, and a name that differs in case alone.
    for (Case c : {Case{"GameManager", false}, Case{"MissionManager", true}, Case{"gamemanager", true}}) {
        // A separate World per row keeps objects and kept instances of the previous row out of
        // this search. It is the current one for as long as it lives.
        engine::World w;
        engine::GameObject* go = engine::GameObject::Create(c.objectName);
        if (c.withManager) go->AddComponent<FakeGameManager>();
        EXPECT_EQ(IGameManager::Instance(), nullptr) << c.objectName << " with manager " << c.withManager;
    }
}

TEST_F(MissionLookups, GameManagerOfAnInactiveObjectIsNotFound) {
    FakeGameManager* gm = FakeGameManager::Create();
    // Deactivated before the first look-up, so no kept instance can answer and the search itself
    // is tested.
    gm->gameObject()->SetActive(false);
    EXPECT_EQ(IGameManager::Instance(), nullptr);
    gm->gameObject()->SetActive(true);
    EXPECT_EQ(IGameManager::Instance(), gm);
}

TEST_F(MissionLookups, InitAskingForTheManagerGetsItWithoutRecursion) {
    // Built by hand on the named object, because Create would add the plain double.
    auto* gm = engine::GameObject::Create(names::kGameManager)->AddComponent<ReentrantGameManager>();
    EXPECT_EQ(IGameManager::Instance(), gm);
    // The manager must be stored before its Init is called. Otherwise the look-up inside Init
    // would find it as new and call Init again, without end.
    EXPECT_EQ(gm->seenInInit, gm);
    EXPECT_EQ(gm->log.Count("Init"), 1);
}

TEST_F(MissionLookups, MenuSceneHasNoManagerWhileAMissionSceneHasOne) {
    engine::SceneManager::RegisterScene("MainSceneVersion2", R"({"objects": [{"name": "UI Root"}]})");
    // The builder runs at each load, so loading the mission twice gives two separate managers.
    // Passing the scene makes the object part of it, and so it leaves when the menu replaces the
    // scene.
    engine::SceneManager::RegisterScene("Mission01", [](engine::Scene& s) {
        engine::World::Current().CreateGameObject(names::kGameManager, &s)->AddComponent<FakeGameManager>();
    });

    ASSERT_TRUE(engine::SceneManager::LoadScene("Mission01"));
    EndFrame();
    IGameManager* inMission = IGameManager::Instance();
    // Stops the test here, since the later null would prove nothing if the mission had had no
    // manager to lose.
    ASSERT_NE(inMission, nullptr);

    ASSERT_TRUE(engine::SceneManager::LoadScene("MainSceneVersion2"));
    EndFrame();
    EXPECT_EQ(IGameManager::Instance(), nullptr) << "the mission's manager went with its scene";

    ASSERT_TRUE(engine::SceneManager::LoadScene("Mission01"));
    EndFrame();
    IGameManager* again = IGameManager::Instance();
    ASSERT_NE(again, nullptr);
    // The cast holds because the builder above adds exactly this class. The second load made a new
    // double with an empty log, so the single entry is its own Init.
    EXPECT_EQ(static_cast<FakeGameManager*>(again)->log.Count("Init"), 1) << "the new scene's manager is initialised";
}

TEST_F(MissionLookups, EachWorldKeepsItsOwnInstances) {
    FakeGameManager* gm = FakeGameManager::Create();
    ASSERT_EQ(IGameManager::Instance(), gm);
    {
        // A newly made World becomes the current one, and the look-ups go to it until the block
        // ends and the outer World is current again.
        engine::World other;
        EXPECT_EQ(IGameManager::Instance(), nullptr);
    }
    EXPECT_EQ(IGameManager::Instance(), gm);
}

TEST_F(MissionLookups, HudRootIsFoundByNameAndFoundAgainAfterItWasDestroyed) {
    EXPECT_EQ(IGUIManager::Instance(), nullptr);
    FakeGUIManager* hud = FakeGUIManager::Create();
    EXPECT_EQ(IGUIManager::Instance(), hud);
    engine::Destroy(hud->gameObject());
    EndFrame();
    EXPECT_EQ(IGUIManager::Instance(), nullptr);
    FakeGUIManager* next = FakeGUIManager::Create();
    EXPECT_EQ(IGUIManager::Instance(), next);
}

TEST_F(MissionLookups, MainPlayerIsTheControllerTaggedMainCharacter) {
    FakeGameManager* gm = FakeGameManager::Create();
    EXPECT_EQ(FindMainPlayer(), nullptr);
    // The manager's own accessor has to agree with the free function, here and again below once
    // the player exists.
    EXPECT_EQ(gm->MainPlayer(), nullptr);

    // Added by hand, so the object has the component but not the tag that Create sets.
    engine::GameObject::Create("Untagged player")->AddComponent<FakeTavikFPSController>();
    EXPECT_EQ(FindMainPlayer(), nullptr) << "only the tag counts";

    FakeTavikFPSController* player = FakeTavikFPSController::Create();
    EXPECT_EQ(FindMainPlayer(), player);
    EXPECT_EQ(gm->MainPlayer(), player);

    // The tag matters for the search alone: once found, the player is kept until its object is
    // destroyed.
    player->gameObject()->SetTag("Untagged");
    EXPECT_EQ(FindMainPlayer(), player) << "kept while it lives";
    engine::Destroy(player->gameObject());
    EndFrame();
    EXPECT_EQ(FindMainPlayer(), nullptr);
}

TEST_F(MissionLookups, BulletManagerFoundOnItsObjectIsInitialisedOnce) {
    FakeBulletManager* bm = FakeBulletManager::Create();
    // Create already placed a manager on its object, so the look-up takes that one and has no need
    // to build one.
    EXPECT_EQ(IBulletManager::Instance(), bm);
    EXPECT_EQ(IBulletManager::Instance(), bm);
    EXPECT_EQ(bm->log.Count("Init"), 1);
}

TEST_F(MissionLookups, BulletManagerIsMadeOnFirstUseFromTheRegisteredClass) {
    // Without the registration the look-up below would have no class to build from.
    ASSERT_TRUE(kRegisteredUnderWeaponsName);
    IBulletManager* made = IBulletManager::Instance();
    ASSERT_NE(made, nullptr);
    engine::GameObject* go = GameObjectOf(made);
    EXPECT_EQ(go->name(), names::kBulletManager);
    // The cast is valid because the registered factory makes a class derived from this double.
    EXPECT_EQ(static_cast<FakeBulletManager*>(made)->log.Count("Init"), 1);
    EXPECT_EQ(IBulletManager::Instance(), made);

    engine::Destroy(go);
    EndFrame();
    // Unlike the game manager, whose look-up gives null after its destruction, a lost bullet
    // manager is replaced by a new one that gets its own Init.
    IBulletManager* remade = IBulletManager::Instance();
    ASSERT_NE(remade, nullptr);
    EXPECT_NE(GameObjectOf(remade), nullptr);
    EXPECT_EQ(static_cast<FakeBulletManager*>(remade)->log.Count("Init"), 1);
}

TEST_F(MissionLookups, SceneSingletonPrefersTheServiceThatTookItsSlot) {
    EXPECT_EQ(IControllerScript::currentController(), nullptr);
    auto* first = engine::GameObject::Create("A")->AddComponent<FakeControllerScript>();
    auto* second = engine::GameObject::Create("B")->AddComponent<FakeControllerScript>();
    EXPECT_EQ(IControllerScript::currentController(), first) << "without a slot: the first in the scene";

    // The slot is filled after the search has already answered with the first object, so an
    // earlier search result must not stand in its way.
    SetSceneSingleton<IControllerScript>(second);
    EXPECT_EQ(IControllerScript::currentController(), second);

    engine::Destroy(second->gameObject());
    EndFrame();
    EXPECT_EQ(IControllerScript::currentController(), first) << "a gone service gives way to a search";
}

TEST_F(MissionLookups, ClassLevelInstanceWithoutSearchIsOnlyWhatTookTheSlot) {
    // The smallest implementer the accessor can return: a component that also has the interface,
    // with fixed answers.
    struct FakeTutorial : engine::Behaviour, ITutorialPopup {
        std::string tut = "C1L1";
        bool isShowing() const override { return true; }
        const std::string& CurrentTut() const override { return tut; }
        int GetTutorialCurrentIndex() const override { return 0; }
        float GetTimeShowCurrentTut() const override { return 0; }
        void Hide() override {}
        void Show() override {}
        void ShowNextTutorial() override {}
        void ShowTutorialAtIndex(int) override {}
    };
    auto* popup = engine::GameObject::Create("TutorialPopup")->AddComponent<FakeTutorial>();
    // The popup is already in the scene, so null shows that this accessor does not search.
    EXPECT_EQ(ITutorialPopup::instance(), nullptr) << "an overlay is the instance only once created";
    SetSceneSingleton<ITutorialPopup>(popup);
    EXPECT_EQ(ITutorialPopup::instance(), popup);
    // Takes effect at once, so no frame is stepped before the next check. With the slot's holder
    // gone the answer is null, not another search.
    engine::DestroyImmediate(popup->gameObject());
    EXPECT_EQ(ITutorialPopup::instance(), nullptr);
}

TEST_F(MissionLookups, CutSceneManagerIsFoundByItsObjectName) {
    struct FakeCutScene : engine::Behaviour, ICutSceneManager {
        int stops = 0;
        void StopCutScene() override { ++stops; }
    };
    engine::GameObject::Create("Other")->AddComponent<FakeCutScene>();
    EXPECT_EQ(ICutSceneManager::Instance(), nullptr);
    // Both objects now carry an implementer, and the name alone decides between them.
    auto* named = engine::GameObject::Create(names::kCutSceneManager)->AddComponent<FakeCutScene>();
    EXPECT_EQ(ICutSceneManager::Instance(), named);
}

// A factory the way a library installs its own for the whole run.
class RunLongPopups : public FakeMissionPopups {};

TEST_F(MissionLookups, PopupServiceIsTheWorldsDoubleElseTheInstalledDefault) {
    EXPECT_EQ(IMissionPopups::Get(), nullptr);
    // Static because the installed default is held by pointer outside the World and must stay
    // valid for as long as it is installed.
    static RunLongPopups runLong;  // never placed in a scene: a plain object of the program
    SetDefaultService<IMissionPopups>(&runLong);
    EXPECT_EQ(IMissionPopups::Get(), &runLong);

    FakeMissionPopups* fake = FakeMissionPopups::Install();
    EXPECT_EQ(IMissionPopups::Get(), fake);
    {
        // This World has no double, so the look-up falls through to the default, which is not tied
        // to a World.
        engine::World other;
        EXPECT_EQ(IMissionPopups::Get(), &runLong) << "a double serves its own World only";
    }
    engine::Destroy(fake->gameObject());
    EndFrame();
    EXPECT_EQ(IMissionPopups::Get(), &runLong);

    // The default outlives the fixture's World, so it has to be taken out here, or later tests in
    // the program would still find it.
    SetDefaultService<IMissionPopups>(nullptr);
    EXPECT_EQ(IMissionPopups::Get(), nullptr);
    EXPECT_EQ(ISideModePopups::Get(), nullptr) << "the side modes are not installed in this program";
}

TEST_F(MissionLookups, AddingAClassNoLibraryRegisteredGivesNullAndLogsOnce) {
    engine::GameObject* player = engine::GameObject::Create("Player");
    EXPECT_EQ(AddComponentByName<IBSNAttackInfo>(player, names::kClassBSNAttackInfo), nullptr);
    EXPECT_EQ(AddComponentByName<IBSNAttackInfo>(player, names::kClassBSNAttackInfo), nullptr);
    // A null object is accepted and gives null as well.
    EXPECT_EQ(AddComponentByName<IBSNAttackInfo>(nullptr, names::kClassBSNAttackInfo), nullptr);
    EXPECT_EQ(player->components().size(), 1u) << "only its transform";
    // The log text itself is not read. The class name is the key under which a report is
    // remembered, so a false answer shows that the first attempt marked it.
    EXPECT_FALSE(MissionDirectory::Current().FirstTime(names::kClassBSNAttackInfo)) << "already reported";
}

TEST_F(MissionLookups, AddingARegisteredClassGivesItsInterface) {
    engine::GameObject* box = engine::GameObject::Create("Box");
    IHitBox* hit = AddComponentByName<IHitBox>(box, "FakeHitBox");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(box->GetComponent<IHitBox>(), hit);
    // The component is added before its interface is looked at, so the failed request still leaves
    // a second hit box behind, which the count below shows.
    EXPECT_EQ(AddComponentByName<IGameManager>(box, "FakeHitBox"), nullptr) << "added, but not a manager";
    EXPECT_EQ(box->GetComponents<IHitBox>().size(), 2u);
}

TEST_F(MissionLookups, LogMissingOnceRemembersPerWorld) {
    // Asking also marks the key, so a second call with the same name in this World would return
    // false.
    EXPECT_TRUE(MissionDirectory::Current().FirstTime("PopupPVPMissionResult"));
    LogMissingOnce("ISideModePopups", "no side modes");
    EXPECT_FALSE(MissionDirectory::Current().FirstTime("ISideModePopups"));
    engine::World other;
    EXPECT_TRUE(MissionDirectory::Current().FirstTime("ISideModePopups"));
}

}  // namespace
}  // namespace game
