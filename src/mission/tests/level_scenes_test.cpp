// Animation players, doors and cut scenes on the legacy clip player, and the objectives: nozzles,
// house pillars, the bomb site, the goggles post, one-hit targets and the warning flash.
#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/anim/Animation.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "mission/level/AnimationPlayers.h"
#include "mission/level/GroupSpawners.h"
#include "mission/level/Objectives.h"
#include "mission/tests/level_support.h"

namespace game {
namespace {

using namespace engine;
using namespace game::testing;
using leveltest::LevelScene;
using leveltest::Probe;
using leveltest::Wire;

// Builds small scenes in code, drives the level components by direct calls and simulated frames,
// then reads the outcome from scene state, from the labels the shared probe collects in order, and
// from the call logs of the fakes. Lists and fields are normally filled between AddComponent and
// the first frame, so start-up code finds them ready. MakeClips supplies the clip players for the
// door, cut scene and event tests; automatic play is off, so a clip runs only once the component
// under test starts it. The fixtures add the scene parts that several tests share.
Animation* MakeClips(GameObject* go, std::vector<AnimationClipDef> clips) {
    auto* anim = go->AddComponent<Animation>();
    anim->playAutomatically = false;
    AnimationClipList list;
    list.items = std::move(clips);
    anim->SetClipList(list);
    if (!anim->clips.empty()) anim->clip = anim->clips.front().name;
    return anim;
}

class AnimationPlayers : public LevelScene {};

// Follows an event from the clip's timeline to TriggerEvent, whose number picks one of the
// numbered lists, then covers the play, pause and resume calls on the same player.
TEST_F(AnimationPlayers, ClipEventsFireTheNumberedListsAndOnlyThose) {
    GameObject* machine = GameObject::Create("Machine");
    AnimationClipDef open{"Open", 1, 1, 1, {}};
    AnimationEventDef ev;
    ev.time = 0.5f;
    ev.function = "TriggerEvent";
    ev.arg = AnimationEventDef::Arg::Int;
    // The number selects TriggerList3 itself. It has nothing to do with the position of the clip's
    // name in ListAnimName.
    ev.intParameter = 3;
    open.events.push_back(ev);
    Animation* anim = MakeClips(machine, {open, AnimationClipDef{"Close", 1, 1, 1, {}}});
    auto* player3 = machine->AddComponent<SimpleAnimationPlayer>();
    player3->ListAnimName = {"Open", "Close"};
    // List 3 proves that the clip event arrives, while lists 1 and 25 are the two ends of the
    // accepted range. Their labels differ, so the probe shows which list ran and not just how
    // many.
    Wire(player3->TriggerList3, probe, "A");
    Wire(player3->TriggerList1, probe, "B");
    Wire(player3->TriggerList25, probe, "C");
    Frames(1);
    player3->PlayAnim1();
    // 0.7 s carries the clip past its event at 0.5 s.
    RunFor(0.7);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"A"}) << "the clip's event at 0.5 s ran list 3";
    // 0 and 26 lie just outside the range 1 to 25, and -1 covers negative numbers. All three must
    // be ignored, so the total stays at the one call from the clip.
    for (int idx : {0, 26, -1}) player3->TriggerEvent(idx);
    EXPECT_EQ(probe->Total(), 1) << "no list of those numbers";
    player3->TriggerEvent(1);
    player3->TriggerEvent(25);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"A", "B", "C"}));

    player3->PlayAnim2();
    EXPECT_TRUE(anim->IsPlaying("Close"));
    EXPECT_FALSE(anim->IsPlaying("Open")) << "every other clip stops";
    player3->PlayAnim3();  // no third name: skipped with a log line
    EXPECT_TRUE(anim->IsPlaying("Close"));
    // A speed other than 1 is needed here: with the usual speed, restoring the old value and
    // setting 1 would look the same after Resume.
    anim->GetState("Close")->speed = 2;
    player3->Pause();
    EXPECT_EQ(anim->GetState("Close")->speed, 0);
    player3->Resume();
    EXPECT_EQ(anim->GetState("Close")->speed, 1) << "back to 1, whatever it was before";
}

// One StartTrigger call starts every listed clip and marks the door as triggered at once. Only the
// trigger list waits for Delay.
TEST_F(AnimationPlayers, DoorPlaysItsClipsThenRunsItsListAfterTheDelay) {
    GameObject* left = GameObject::Create("LeftWing");
    GameObject* right = GameObject::Create("RightWing");
    Animation* a = MakeClips(left, {AnimationClipDef{"Swing", 2, 1, 1, {}}});
    Animation* b = MakeClips(right, {AnimationClipDef{"Slide", 2, 1, 1, {}}});
    auto* door = GameObject::Create("Door")->AddComponent<AnimationTrigger>();
    // The third entry has no player. StartTrigger has to pass over it and still start the two
    // wings and the countdown.
    door->ListAnimationToTrigger = {AnimationClip{a, "Swing"}, AnimationClip{b, "Slide"},
                                    AnimationClip{nullptr, "X"}};
    door->Delay = 1;
    Wire(door->TriggerEvent, probe, "A");
    Frames(1);
    // The calls go through the interface, so they cover what a caller sees when it holds only an
    // IAnimationTrigger.
    IAnimationTrigger* asDoor = door;
    EXPECT_FALSE(asDoor->IsTriggerAlready());
    asDoor->StartTrigger();
    EXPECT_TRUE(a->IsPlaying("Swing"));
    EXPECT_TRUE(b->IsPlaying("Slide"));
    EXPECT_TRUE(asDoor->IsTriggerAlready());
    // 0.9 s and then 0.2 s put the delay of 1 s between two checks: nothing at 0.9, exactly one
    // call at 1.1.
    RunFor(0.9);
    EXPECT_EQ(probe->Total(), 0);
    RunFor(0.2);
    EXPECT_EQ(probe->Total(), 1);
}

// Shared set-up for the cut scene tests: the level logic object and a manager with two animated
// children, one of which is exempt from hiding.
class CutScenes : public LevelScene {
protected:
    // Created with the fixture, so it exists before a manager runs its first frame and can be
    // switched off and on by the cut scene.
    GameObject* design = GameObject::Create("GameDesign");
    // Returns a manager that has not run a frame yet. With pauseAtStart false the first frame
    // starts the scene; with true it waits for StartCutScene.
    CutSceneManager* MakeCutScene(bool pauseAtStart) {
        GameObject* go = GameObject::Create(names::kCutSceneManager);
        auto* cs = go->AddComponent<CutSceneManager>();
        cs->PauseAtStart = pauseAtStart;
        GameObject* shot = GameObject::Create("Shot1");
        // The parent link matters: nothing here fills AnimationList, yet the tests expect both
        // players in it after the first frame, the shot at index 0 and the truck at index 1.
        shot->transform()->SetParent(go->transform(), false);
        MakeClips(shot, {AnimationClipDef{"Fly", 5, 1, 1, {}}});
        GameObject* prop = GameObject::Create("Truck");
        prop->transform()->SetParent(go->transform(), false);
        Animation* truck = MakeClips(prop, {AnimationClipDef{"Drive", 5, 1, 1, {}}});
        // The truck's player is on the keep list, so its object must stay visible after the stop
        // while the shot's object disappears.
        cs->ListDontHide = {truck};
        Wire(cs->OnStartCutSceneTrigger, probe, "A");
        Wire(cs->OnFinishCutScene, probe, "B");
        return cs;
    }
};

// Covers the whole cycle: start on the first frame, hold the time scale while playing, then stop
// and give everything back.
TEST_F(CutScenes, CutScenePausesThePlayerAndHoldsNormalTime) {
    CutSceneManager* cs = MakeCutScene(false);
    // Slow motion is set before the scene starts, so the later reading of 1 shows that the cut
    // scene changed it.
    Time::SetTimeScale(0.03f);
    Frames(1);
    EXPECT_EQ(ICutSceneManager::Instance(), cs);
    EXPECT_FALSE(player->gameObject()->activeSelf()) << "the player is hidden";
    EXPECT_FALSE(design->activeSelf()) << "and the level logic";
    EXPECT_FALSE(gui->gameObject()->activeSelf()) << "and the HUD";
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(probe->calls, std::vector<std::string>{"A"});
    ASSERT_EQ(cs->AnimationList.size(), 2u);
    EXPECT_TRUE(cs->AnimationList[0]->isPlaying());
    // The scale is lowered again before each frame and must read 1 after it. A manager that set
    // the scale just once at the start would fail on the first pass.
    for (int i = 0; i < 5; ++i) {
        Time::SetTimeScale(0.03f);  // the time freeze tries to slow it
        Frames(1);
        EXPECT_EQ(Time::timeScale(), 1);
    }
    ICutSceneManager::Instance()->StopCutScene();
    EXPECT_TRUE(player->gameObject()->activeSelf());
    EXPECT_TRUE(design->activeSelf());
    EXPECT_TRUE(gui->gameObject()->activeSelf()) << "the HUD comes back";
    // Find serves as the visibility check: it has to miss the hidden shot and still return the
    // truck, although both players have stopped.
    EXPECT_FALSE(GameObject::Find("Shot1")) << "the clips' objects hide";
    EXPECT_TRUE(GameObject::Find("Truck")) << "unless kept";
    EXPECT_FALSE(cs->AnimationList[1]->isPlaying());
    // The same slow value now has to survive a frame, which shows that the hold on time ended with
    // the stop.
    Time::SetTimeScale(0.03f);
    Frames(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.03f) << "the player's own time rule applies again";
}

// Looks at two variations: a tutorial manager on the HUD, which keeps the HUD visible, and
// FinishCutScene, which restores the player and level logic without stopping the clips.
TEST_F(CutScenes, TutorialHudStaysAndFinishingBringsThePlayerBackOnly) {
    FakeTutorialGUIManager* tutorial = GameObject::Create("Tutorial")->AddComponent<FakeTutorialGUIManager>();
    // Set before the scene starts, because the HUD is shown or hidden at that moment.
    gui->tutorialGuiManager = tutorial;
    CutSceneManager* cs = MakeCutScene(true);
    Frames(1);
    EXPECT_TRUE(player->gameObject()->activeSelf()) << "paused at start: stopped";
    EXPECT_FALSE(cs->isPlaying);
    cs->StartCutScene();
    EXPECT_TRUE(gui->gameObject()->activeSelf()) << "a tutorial keeps its HUD";
    EXPECT_FALSE(player->gameObject()->activeSelf());
    cs->FinishCutScene();
    EXPECT_TRUE(player->gameObject()->activeSelf());
    EXPECT_TRUE(design->activeSelf());
    // A appears once even though a frame ran before StartCutScene: a scene paused at start does
    // not run its start list early. B comes from the finish.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(cs->AnimationList[0]->isPlaying()) << "finishing leaves the clips as they are";
}

// ---- objectives

class Objectives : public LevelScene {
protected:
    // Builds a nozzle with a collider, a renderer and a child that holds the particles. The local
    // position is set after parenting, so it is relative to the parent, and the spray's local
    // position can be compared with it directly.
    GameObject* Nozzle(const char* name, GameObject* parent, const Vector3& local) {
        GameObject* n = GameObject::Create(name);
        n->transform()->SetParent(parent->transform(), false);
        n->transform()->SetLocalPosition(local);
        n->AddComponent<BoxCollider>();
        n->AddComponent<MeshRenderer>();
        GameObject* fx = GameObject::Create("Spray");
        fx->transform()->SetParent(n->transform(), false);
        fx->AddComponent<ParticleSystem>();
        return n;
    }
};

TEST_F(Objectives, FirstNozzleHitSpraysPaysOnceAndCompletesTheRestFindsNothing) {
    // The template has to be registered before Load can return it. It has no components of its
    // own, so its later removal must come from the controller.
    Resources::RegisterTemplate("LevelTest/Water", R"({"prefab": {"name": "Water"}})");
    GameObject* root = GameObject::Create("Nozzles");
    auto* ctl = root->AddComponent<VoiNuocController>();
    ctl->PhunNuocPrefab = Resources::Load<GameObject>("LevelTest/Water");
    std::vector<GameObject*> nozzles = {Nozzle("N1", root, Vector3(1, 0, 0)),
                                        Nozzle("N2", root, Vector3(2, 0, 0)),
                                        Nozzle("N3", root, Vector3(3, 0, 0))};
    // List order decides which nozzle counts as the first, here N1 at x = 1.
    for (auto* n : nozzles) ctl->ListVoiNuoc.emplace_back(n);
    Wire(ctl->onDestroyTrigger, probe, "A");
    Frames(1);
    ctl->Remove();
    GameObject* water = GameObject::Find("Water(Clone)");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->transform()->parent(), root->transform());
    EXPECT_EQ(water->transform()->localPosition(), Vector3(1, 0, 0)) << "at the first nozzle";
    EXPECT_FALSE(nozzles[0]->activeSelf());
    EXPECT_TRUE(nozzles[1]->activeSelf()) << "only the first nozzle hides";
    EXPECT_EQ(gm->log.Count("AddBattlePoint"), 1);
    EXPECT_EQ(gm->log.Last("AddBattlePoint"), "AddBattlePoint(BAN_VOI_DAP_LUA, 1, 0, )");
    EXPECT_EQ(probe->Total(), 1);
    EXPECT_TRUE(ctl->ListVoiNuoc.empty()) << "the whole list goes with the first hit";

    // Both calls now meet an empty list and must return without a second reward or a second run of
    // the trigger list.
    ctl->Remove();
    ctl->DeactiveAll();
    EXPECT_EQ(gm->log.Count("AddBattlePoint"), 1) << "an empty list does nothing";
    EXPECT_EQ(probe->Total(), 1);
    // TimeToActive keeps its default here, so this wait has to stay longer than that default plus
    // 2 s if the default is ever changed.
    RunFor(7.5);
    EXPECT_EQ(GameObject::Find("Water(Clone)"), nullptr) << "the spray goes after TimeToActive + 2 s";
}

// In contrast to the single controller, each call sprays again, no battle points are given, and
// the linked wave spawners are turned down.
TEST_F(Objectives, CornerNozzlesSprayEachTimeAndLowerTheWavesToOne) {
    GameObject* root = GameObject::Create("Corners");
    auto* ctl = root->AddComponent<MultilVoiNuocController>();
    Resources::RegisterTemplate("LevelTest/Water", R"({"prefab": {"name": "Water"}})");
    ctl->PhunNuocPrefab = Resources::Load<GameObject>("LevelTest/Water");
    // Two corners are set and the others stay null. The count taken on the first frame must
    // include just the set ones.
    ctl->Voi_Left_Bot = Nozzle("LB", root, Vector3(-5, 0, -5));
    ctl->Voi_Right_Top = Nozzle("RT", root, Vector3(5, 0, 5));
    auto* loop = GameObject::Create("Waves")->AddComponent<SpawnerTimerLoop>();
    // 3 and 4 differ from each other and from the final 1, so both limits visibly change.
    loop->minSpawnEachTime = 3;
    loop->maxSpawnEachTime = 4;
    ctl->ListSpawnerTimerLoop = {loop};
    Frames(1);
    EXPECT_EQ(ctl->MaxSoLuongVoiNuoc, 2) << "the corners that are set";
    ctl->RemoveRightTop();
    // Read straight after the call, before a frame has run, the old limit still stands. Code that
    // needs the lower value must wait a frame.
    EXPECT_EQ(loop->maxSpawnEachTime, 4) << "one frame later";
    Frames(1);
    EXPECT_EQ(loop->minSpawnEachTime, 1);
    EXPECT_EQ(loop->maxSpawnEachTime, 1);
    // The nozzle is already hidden and out of the list: the call adds a second spray, but the list
    // stays at one entry.
    ctl->RemoveRightTop();
    // Each comparison adds 0 or 1. Both sprays are still present because only one frame has passed
    // since the first.
    int sprays = 0;
    for (Transform* c : root->transform()->children()) sprays += c->gameObject()->name() == "Water(Clone)";
    EXPECT_EQ(sprays, 2) << "the second call sprays again at the hidden nozzle";
    EXPECT_EQ(ctl->ListVoiNuoc.size(), 1u);
    EXPECT_FALSE(gm->log.Called("AddBattlePoint"));
}

// The house counts calls. Four leave everything in place, and the fifth drops the roof and kills
// the player within the same call.
TEST_F(Objectives, FifthPillarBringsTheHouseDownOnThePlayer) {
    auto* house = GameObject::Create("House")->AddComponent<CotNhaManager>();
    GameObject* roof = GameObject::Create("Roof");
    roof->transform()->SetParent(house->transform(), false);
    auto* body = roof->AddComponent<Rigidbody>();
    // Kinematic at the start keeps the roof in place, and gives the collapse something to switch
    // off.
    body->isKinematic = true;
    house->DestroyObjects = {roof};
    Frames(1);
    for (int i = 0; i < 4; ++i) house->OnDestroyCotNha();
    EXPECT_FALSE(player->DeadAlready());
    EXPECT_EQ(roof->transform()->parent(), house->transform());
    house->OnDestroyCotNha();
    EXPECT_EQ(roof->transform()->parent(), nullptr);
    EXPECT_FALSE(body->isKinematic);
    EXPECT_EQ(body->mass, 50);
    // Revival is disabled along with the lethal damage, so the player cannot come back from this
    // death.
    EXPECT_TRUE(gm->log.Called("DisableRevival"));
    EXPECT_EQ(player->log.Last("DamageWithReason"), "DamageWithReason(1000, Death_C3L7_SapNha)");
    EXPECT_TRUE(player->DeadAlready());
}

// The player's flag depends only on being inside; the label depends also on whether the screen is
// being touched.
TEST_F(Objectives, BombSiteLabelsAndFlagsThePlayerWhileInside) {
    auto* site = MakeVolume<BombSiteBox>("BombSite", Vector3(0, 0, 0), Vector3(4, 4, 4));
    site->mCollider->isTrigger = true;  // the scene's part
    Frames(1);
    struct Case {
        bool touching;
        int labels;
    };
    for (Case c : {Case{false, 1}, Case{true, 0}}) {
        // Clearing the log per case keeps the calls of the first case, including the one made on
        // leaving, out of the second count.
        gui->log.Clear();
        player->touchingOnScreen = c.touching;
        MovePlayer(Vector3(0, 0, 0));
        Frames(3);
        EXPECT_TRUE(player->goBomb);
        EXPECT_EQ(gui->log.Count("SetGoBombText"), c.labels) << "touching " << c.touching;
        // z = -20 is far outside the 4-unit box, and the three frames give physics time to report
        // the exit.
        MovePlayer(Vector3(0, 0, -20));
        Frames(3);
        EXPECT_FALSE(player->goBomb);
        EXPECT_EQ(gui->log.Last("SetGoBombText"), "SetGoBombText()") << "cleared on leaving";
    }
}

// Pushes yaw and then pitch against their limits with steady input and checks that the target
// rotation never picks up roll.
TEST_F(Objectives, GogglesViewStopsAtItsLimitsAndNeverRolls) {
    GameObject* post = GameObject::Create("Post");
    GameObject* camGo = GameObject::Create("GogglesCam");
    camGo->transform()->SetParent(post->transform(), false);
    camGo->AddComponent<Camera>()->SetEnabled(false);
    auto* goggles = post->AddComponent<KinhHongNgoaiController>();
    ASSERT_EQ(goggles->SupCamera(), camGo->GetComponent<Camera>()) << "found among its children";
    Wire(goggles->EventTurnOnKinh, probe, "A");
    goggles->ExcuteTurnOnKinh();
    goggles->Init();
    // Registered virtual axes let the test supply the mouse values that LookRotation reads.
    Input::RegisterVirtualAxis("Mouse X");
    Input::RegisterVirtualAxis("Mouse Y");
    Input::SetAxis("Mouse X", 5);
    Input::SetAxis("Mouse Y", 0);
    // The same input is applied thirty times, so the view must rest at the limit and not just pass
    // through it.
    for (int i = 0; i < 30; ++i) goggles->LookRotation();
    Vector3 e = camGo->transform()->localEulerAngles();
    EXPECT_NEAR(e.y, 30, 0.1f) << "yaw held at 30 degrees";
    Input::SetAxis("Mouse X", 0);
    Input::SetAxis("Mouse Y", -5);  // looking up
    for (int i = 0; i < 30; ++i) {
        goggles->LookRotation();
        EXPECT_EQ(goggles->m_CameraTargetRot.z, 0);
    }
    const Quaternion q = goggles->m_CameraTargetRot;
    // For a pure pitch, q.x / q.w is the tangent of half the angle, and 114.59156 is 2 x 180 / pi.
    // At 30 degrees the ratio is tan 15 = 0.268, its arctangent 0.2618, and the product 30.
    EXPECT_NEAR(114.59156f * std::atan(q.x / q.w), 30, 0.1f) << "pitch held at 30 degrees";
    EXPECT_EQ(probe->Total(), 1);
}

TEST_F(Objectives, OneHitTargetDropsItsGunAndGoes) {
    GameObject* target = GameObject::Create("Alarm");
    // Three different coordinates let the logged call prove that the drop gets the target's own
    // position.
    target->transform()->SetPosition(Vector3(1, 2, 3));
    auto* drop = target->AddComponent<FakeAIDrop>();
    auto* hit = target->AddComponent<LinhChongBaoDong>();
    hit->SingleHitBoxDamage(5);
    // The drop is reported inside the damage call. The object itself is looked for only after a
    // frame, when its removal has taken effect.
    EXPECT_EQ(drop->log.Last("OnAIDie"), "OnAIDie((1.0, 2.0, 3.0))");
    Frames(1);
    EXPECT_EQ(GameObject::Find("Alarm"), nullptr);
}

TEST_F(Objectives, WarningFlashRunsOnRealTimeWhileTheGameIsFrozen) {
    GameObject* marker = GameObject::Create("Marker");
    auto* r = marker->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(Material::Create());
    auto* flash = marker->AddComponent<LightningIndicatorFlash>();
    Frames(1);
    flash->SetFlash(true);
    // With the scale at 0 game time stands still, so a change of colour can only come from real
    // time.
    Time::SetTimeScale(0);
    RunFor(0.5);
    const Color c = r->sharedMaterial()->GetColor("_Color");
    // Green fades from 0.92 to 0, so the midpoint is 0.92 / 2 = 0.46. Red stays at 1 in both
    // colours.
    EXPECT_NEAR(c.g, 0.46f, 0.03f) << "halfway from yellow to red";
    EXPECT_NEAR(c.r, 1, 1e-4);
    flash->SetFlash(false);
    // No frame runs between the call and this check: switching the flash off has to restore the
    // colour at once.
    EXPECT_NEAR(r->sharedMaterial()->GetColor("_Color").g, 0.92f, 1e-4);
}

}  // namespace
}  // namespace game
