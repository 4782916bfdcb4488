// Scenes, templates, resources, hierarchy lookups and the asset-root confinement.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "core_test_support.h"
#include "engine/Application.h"
#include "engine/Events.h"
#include "engine/Loader.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"

using namespace engine;
using coretest::Journal;
using coretest::Recorder;

namespace {

// Holds references and a callback list set by a scene file.
struct Wiring : Behaviour {
    // A scene file fills this field by a path such as "Hub/Arm/Hand"; the tests expect the object
    // itself, even when it is inactive.
    Ref<GameObject> target;
    // The file gives the path of an object here too, but the field receives that object's Recorder
    // component.
    Ref<Recorder> recorder;
    // A null in the file's list keeps its place as a null reference, so later entries don't shift.
    std::vector<Ref<GameObject>> many;
    Ref<GameObject> prefab;
    CallbackList onFire;
    Vector3 offset;
    Color tint;
    int count = 0;
    // It is not registered below, so scene fields don't reach it; Take sets it.
    Ref<GameObject> handed;  // what a callback handed over
    void Take(Ref<GameObject> go) { handed = go; }
};

// At its Awake, lists the objects tagged "Node" that lookups find (a scene's controller of nodes).
struct NodeCollector : Behaviour {
    std::vector<std::string> seen;
    // The list is taken once, at Awake, so it records which objects lookups could see at that
    // moment and not what came later.
    void Awake() override {
        for (GameObject* go : GameObject::FindGameObjectsWithTag("Node")) seen.push_back(go->name());
    }
};

}  // namespace

// It has no fields to register, but scene files name components by type, so the type itself must
// be registered.
TAVIK_REGISTER(NodeCollector, engine::Behaviour) {}

// The strings here are the keys that the JSON in the tests uses under "fields" and "method".
// Renaming one means changing that JSON as well: a key without a match is logged and skipped, as
// BadSceneContentIsLoggedAndSkipped shows.
TAVIK_REGISTER(Wiring, engine::Behaviour) {
    c.Field("target", &Wiring::target);
    c.Field("recorder", &Wiring::recorder);
    c.Field("many", &Wiring::many);
    c.Field("prefab", &Wiring::prefab);
    c.Field("onFire", &Wiring::onFire);
    c.Field("offset", &Wiring::offset);
    c.Field("tint", &Wiring::tint);
    c.Field("count", &Wiring::count);
    // Registration lets a callback entry call Take by its name.
    c.Method("Take", &Wiring::Take);
}

namespace {

// References are paths from a root object, joined by slashes. Hub refers to Other, which stands
// after it in the list, so references can be resolved only once the later objects exist. Hand is
// inactive on purpose: references and hierarchy lookups must reach it while scene-wide lookups
// must not.
const char* kLevel = R"({
  "objects": [
    {"name": "Hub", "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": [{"type": "Wiring", "fields": {
        "target": {"ref": "Hub/Arm/Hand"},
        "recorder": {"ref": "Other"},
        "many": [{"ref": "Other"}, null, {"ref": "Hub/Arm"}],
        "prefab": {"asset": "Prefabs/Ball"},
        "offset": [0, 1, 0], "tint": "#FF000080", "count": 4,
        "onFire": [{"target": {"ref": "Other"}, "method": "TakeFloat", "parameters": [1.5]},
                   {"target": {"ref": "Other"}, "method": "Poke"}]}}],
     "children": [{"name": "Arm", "position": [0, 0, 1],
                   "children": [{"name": "Hand", "tag": "Hand", "active": false}]}]},
    {"name": "Other", "components": [{"type": "Recorder", "fields": {"label": "other"}}]}
  ]})";

// Paths inside a template start at the template's own root, hence "Ball/Core". The path still has
// to lead to the right Core once a copy bears another name. The height of 5 shows whether a copy
// takes the template's position.
const char* kBall = R"({"prefab": {"name": "Ball", "position": [0, 5, 0],
  "components": [{"type": "Recorder", "fields": {"label": "ball"}},
                 {"type": "Wiring", "fields": {"target": {"ref": "Ball/Core"}}}],
  "children": [{"name": "Core"}]}})";

class Scenes : public ::testing::Test {
protected:
    // The journal is shared by all tests in the program, so entries of an earlier test must go
    // first. The registrations come after the World exists, because gtest constructs the fixture
    // and its members before it calls SetUp.
    void SetUp() override {
        Journal().clear();
        SceneManager::RegisterScene("Level", kLevel);
        Resources::RegisterTemplate("Prefabs/Ball", kBall);
    }
    // gtest makes a new fixture for each test, so each one starts with its own World and nothing
    // loaded by another.
    World world;
};

}  // namespace

// Checks each kind of field value in kLevel once, then the poses and the lookups on the same
// loaded hierarchy.
TEST_F(Scenes, LoadBuildsObjectsFieldsAndReferences) {
    ASSERT_TRUE(SceneManager::LoadScene("Level"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Level");
    GameObject* hub = GameObject::Find("Hub");
    ASSERT_NE(hub, nullptr);
    auto* w = hub->GetComponent<Wiring>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->target->name(), "Hand");
    EXPECT_EQ(w->recorder->label, "other");
    ASSERT_EQ(w->many.size(), 3u);
    EXPECT_EQ(w->many[0]->name(), "Other");
    EXPECT_TRUE(w->many[1] == nullptr);
    EXPECT_EQ(w->many[2]->name(), "Arm");
    // An "asset" reference gives the template's prototype, not an instance placed in the scene.
    EXPECT_TRUE(w->prefab && w->prefab->isPrototype());
    EXPECT_EQ(w->offset, Vector3(0, 1, 0));
    // The last two hex digits of "#FF000080" are the alpha: 80 hex is 128, so 128 / 255, about
    // 0.502.
    EXPECT_NEAR(w->tint.a, 128 / 255.0f, 1e-3);
    EXPECT_EQ(w->count, 4);
    // The child's world position follows the parent's pose (turned 90 degrees about Y).
    Vector3 arm = GameObject::Find("Hub/Arm")->transform()->position();
    // Arm's local (0, 0, 1) turns to (1, 0, 0), and Hub's position (1, 2, 3) added to it gives (2,
    // 2, 3).
    EXPECT_NEAR(arm.x, 2, 1e-4);
    EXPECT_NEAR(arm.z, 3, 1e-4);
    // Inactive objects are not found, but the hierarchy still has them.
    EXPECT_EQ(GameObject::FindWithTag("Hand"), nullptr);
    EXPECT_NE(hub->transform()->Find("Arm/Hand"), nullptr);
    // The search begins with the object itself, so Hub's own Transform comes before those of its
    // children.
    EXPECT_EQ(hub->GetComponentInChildren<Transform>(false)->name(), "Hub");
}

// The parameter is a path to an object listed after the one that holds the callback, and to a
// child rather than a root. Execute is called after the load has returned, so the path must still
// lead to Seat by then.
TEST_F(Scenes, ACallbackHandsOverAnObjectOfTheSceneByItsPath) {
    SceneManager::RegisterScene("Handing", R"({"objects": [
      {"name": "Site", "components": [{"type": "Wiring", "fields": {"onFire": [
        {"target": {"ref": "Site"}, "method": "Take", "parameters": [{"ref": "Rope/Seat"}]},
        {"target": {"ref": "Other"}, "method": "Poke"}]}}]},
      {"name": "Rope", "children": [{"name": "Seat"}]},
      {"name": "Other", "components": [{"type": "Recorder"}]}]})");
    ASSERT_TRUE(SceneManager::LoadScene("Handing"));
    auto* w = GameObject::Find("Site")->GetComponent<Wiring>();
    w->onFire.Execute();
    ASSERT_NE(w->handed, nullptr) << "the object is found at any later call, not only while the scene loads";
    EXPECT_EQ(w->handed.get(), GameObject::Find("Rope")->transform()->Find("Seat")->gameObject());
    // The second entry also ran, so handing over an object doesn't stop the list.
    EXPECT_EQ(GameObject::Find("Other")->GetComponent<Recorder>()->pokes, 1);
}

// The list holds the two entries from kLevel, TakeFloat with 1.5 and then Poke, and later a
// function added by code. Once Other is destroyed, the first two have no target and the function
// must still run.
TEST_F(Scenes, CallbackListRunsInOrderAndSkipsEntriesWhoseTargetIsGone) {
    SceneManager::LoadScene("Level");
    auto* w = GameObject::Find("Hub")->GetComponent<Wiring>();
    auto* other = GameObject::Find("Other")->GetComponent<Recorder>();
    EXPECT_TRUE(w->onFire.HasValidEntry());
    w->onFire.Execute();
    EXPECT_FLOAT_EQ(other->lastValue, 1.5f);
    EXPECT_EQ(other->pokes, 1);
    std::any v = 9.0f;
    // A value given here replaces the parameter stored in the file for this call: entry 0 passes 9
    // instead of 1.5.
    EXPECT_TRUE(w->onFire.ExecuteEntry(0, &v));
    EXPECT_FLOAT_EQ(other->lastValue, 9.0f);
    int calls = 0;
    w->onFire.Add([&] { ++calls; });
    Destroy(other->gameObject());
    // A frame runs between Destroy and the next Execute. From here on the raw pointer in other
    // must not be used.
    world.Step(0.02);
    w->onFire.Execute();
    EXPECT_EQ(calls, 1);
    // This removes the added function, which is the last entry. The two that remain both point at
    // the destroyed object, so none is valid.
    w->onFire.entries.pop_back();
    EXPECT_FALSE(w->onFire.HasValidEntry());
}

// Level is loaded twice, so its first copy has to be destroyed and replaced by the second, while
// Keeper lives through the change.
TEST_F(Scenes, SingleLoadReplacesScenesButKeepsDontDestroyOnLoad) {
    SceneManager::LoadScene("Level");
    GameObject* keeper = GameObject::Create("Keeper");
    DontDestroyOnLoad(keeper);
    // Without this clear, the OnDestroy looked for below could not be tied to the second load.
    Journal().clear();
    SceneManager::LoadScene("Level");
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "other:OnDestroy"), Journal().end());
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    // Keeper lives on, but what holds it does not count as a scene.
    EXPECT_EQ(SceneManager::sceneCount(), 1);

    SceneManager::RegisterScene("Extra", R"({"objects": [{"name": "Extra"}]})");
    SceneManager::LoadScene("Extra", LoadSceneMode::Additive);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_NE(GameObject::Find("Hub"), nullptr);
    // Outside a frame the unload takes effect at once, so the lookup on the next line already
    // misses the object.
    EXPECT_TRUE(SceneManager::UnloadScene("Extra"));
    EXPECT_EQ(GameObject::Find("Extra"), nullptr);
}

// Two scenes share the name "Extra", so a name can't tell them apart; the handle does. Level is at
// index 0 and the two copies at 1 and 2, and the later one is unloaded.
TEST_F(Scenes, AnAdditiveSceneIsUnloadedByItselfAtTheFramesEndAndNotAnotherOfItsName) {
    SceneManager::LoadScene("Level");
    SceneManager::RegisterScene("Extra", R"({"objects": [{"name": "Extra"}]})");
    SceneManager::LoadScene("Extra", LoadSceneMode::Additive);
    SceneManager::LoadScene("Extra", LoadSceneMode::Additive);
    ASSERT_EQ(SceneManager::sceneCount(), 3);
    Scene* first = SceneManager::GetSceneAt(1);
    Scene* second = SceneManager::GetSceneAt(2);
    // The handles are copied out before the frame runs, since the scene behind one of the pointers
    // is gone afterwards.
    const int firstHandle = first->handle(), secondHandle = second->handle();
    EXPECT_EQ(SceneManager::GetSceneByHandle(secondHandle), second);

    // A handle of 0 means there is nothing to do. Update sets it back to 0 after asking, so the
    // unload is requested once. The lookup straight after the request records that the scene is
    // still there within the frame.
    struct Unloader : Behaviour {
        int handle = 0;
        bool seenAfterAsk = false;
        void Update() override {
            if (!handle) return;
            SceneManager::UnloadSceneAsync(SceneManager::GetSceneByHandle(handle));
            seenAfterAsk = SceneManager::GetSceneByHandle(handle) != nullptr;
            handle = 0;
        }
    };
    auto* u = GameObject::Create("unloader")->AddComponent<Unloader>();
    u->handle = secondHandle;
    world.Step(0.02);
    EXPECT_TRUE(u->seenAfterAsk) << "inside the frame the scene stays";
    EXPECT_EQ(SceneManager::GetSceneByHandle(secondHandle), nullptr);
    EXPECT_NE(SceneManager::GetSceneByHandle(firstHandle), nullptr) << "the other 'Extra' stays";
    EXPECT_EQ(SceneManager::sceneCount(), 2);
}

// Outside a frame LoadScene acts at once, as the tests above rely on. Called from Update it must
// wait, so that objects aren't replaced while the frame is still going through them.
TEST_F(Scenes, LoadInsideAFrameHappensAtItsEnd) {
    struct Loader : Behaviour {
        bool asked = false;
        void Update() override {
            if (asked) return;
            asked = true;
            SceneManager::LoadScene("Level");
            Journal().push_back(GameObject::Find("Hub") ? "hub-now" : "hub-later");
        }
    };
    GameObject* l = GameObject::Create("L");
    l->AddComponent<Loader>();
    // The default mode replaces the loaded scenes, so the object that asks for the load has to be
    // kept apart from them.
    DontDestroyOnLoad(l);
    world.Step(0.02);
    // Update writes its entry before the load happens, so it stands ahead of what Level's Recorder
    // writes on waking.
    EXPECT_EQ(Journal().front(), "hub-later");
    EXPECT_NE(GameObject::Find("Hub"), nullptr);
}

// With activation held back the operation stops at 0.9 however many frames pass, and no object of
// the scene can be found. After activation is allowed, one more frame finishes it.
TEST_F(Scenes, AsyncLoadReportsProgressAndWaitsForActivation) {
    auto op = SceneManager::LoadSceneAsync("Level");
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    EXPECT_FALSE(op->isDone());
    world.StepFrames(3);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_EQ(GameObject::Find("Hub"), nullptr);
    op->allowSceneActivation = true;
    world.Step(0.02);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_NE(GameObject::Find("Hub"), nullptr);

    LogCapture cap;
    // An unknown scene gives no operation at all, so callers must check the result for null before
    // they use it.
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(cap.Contains("Nowhere"));
}

// Each copy must point to its own Core, never to the prototype's or the other copy's.
TEST_F(Scenes, InstantiateATemplateResolvesItsOwnReferencesPerCopy) {
    GameObject* proto = Resources::Load<GameObject>("Prefabs/Ball");
    ASSERT_NE(proto, nullptr);
    EXPECT_TRUE(Journal().empty()) << "a template is never awake";
    GameObject* a = Instantiate(proto);
    GameObject* b = Instantiate(proto, Vector3(9, 0, 0), Quaternion::identity);
    EXPECT_EQ(a->name(), "Ball(Clone)");
    EXPECT_EQ(a->transform()->position(), Vector3(0, 5, 0));
    // The given position replaces the template's and is not added to it: the result is (9, 0, 0),
    // not (9, 5, 0).
    EXPECT_EQ(b->transform()->position(), Vector3(9, 0, 0));
    EXPECT_EQ(a->GetComponent<Wiring>()->target.get(), a->transform()->Find("Core")->gameObject());
    EXPECT_EQ(b->GetComponent<Wiring>()->target.get(), b->transform()->Find("Core")->gameObject());
    // Two copies give two Awakes, so the prototype added none.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "ball:Awake"), 2);
    EXPECT_EQ(GameObject::Find("Ball"), nullptr) << "prototypes are not in any scene";
}

// An entry in the scene changes the component the template already holds instead of adding
// another. Recorder's label thus goes from "ball" to "red" to "second", on one component.
TEST_F(Scenes, ATemplatesInstanceInASceneSetsFieldsOfItsComponentsAndAddsOthers) {
    SceneManager::RegisterScene("Overrides", R"({"objects": [
        {"template": "Prefabs/Ball", "name": "Red", "components": [
            {"type": "Wiring", "fields": {"count": 7, "recorder": {"ref": "Other"}}},
            {"type": "Recorder", "fields": {"label": "red"}},
            {"type": "Recorder", "fields": {"label": "second"}}]},
        {"template": "Prefabs/Ball", "name": "Plain"},
        {"name": "Other", "components": [{"type": "Recorder", "fields": {"label": "other"}}]}]})");
    ASSERT_TRUE(SceneManager::LoadScene("Overrides"));
    GameObject* red = GameObject::Find("Red");
    ASSERT_NE(red, nullptr);
    ASSERT_EQ(red->GetComponents<Wiring>().size(), 1u) << "the held component takes the fields";
    auto* w = red->GetComponent<Wiring>();
    EXPECT_EQ(w->count, 7);
    EXPECT_EQ(w->recorder->label, "other") << "references resolve in the scene";
    EXPECT_EQ(w->target.get(), red->transform()->Find("Core")->gameObject()) << "the template's own stay";
    // Each entry takes the first component of its type: the second entry of a type sets it again.
    ASSERT_EQ(red->GetComponents<Recorder>().size(), 1u);
    EXPECT_EQ(red->GetComponent<Recorder>()->label, "second");
    // The journal entry carries the label held at Awake, so finding "second" there proves that all
    // overrides were applied before the object woke.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "second:Awake"), 1)
        << "awake once, with the fields";
    EXPECT_EQ(GameObject::Find("Plain")->GetComponent<Wiring>()->count, 0)
        << "other instances keep the template's";
}

// Objects wake only after the whole scene is built, template instances included. Otherwise
// Controller, which wakes first, would find an empty list.
TEST_F(Scenes, EveryObjectOfASceneOrTemplateIsFoundBeforeTheFirstWakes) {
    // The collector comes first; its nodes come after it, as roots, as children and inside a
    // template's instance. An inactive node is not found, and the journal shows the usual order.
    Resources::RegisterTemplate("Prefabs/NodeGroup", R"({"prefab": {"name": "NodeGroup",
        "components": [{"type": "NodeCollector"}],
        "children": [{"name": "Inner", "tag": "Node"}]}})");
    SceneManager::RegisterScene("Nodes", R"({"objects": [
        {"name": "Controller", "components": [{"type": "NodeCollector"}, {"type": "Recorder"}]},
        {"name": "A", "tag": "Node", "components": [{"type": "Recorder"}]},
        {"name": "Group", "children": [{"name": "B", "tag": "Node"}, {"name": "Off", "tag": "Node", "active": false}]},
        {"template": "Prefabs/NodeGroup", "name": "FromTemplate"}]})");
    ASSERT_TRUE(SceneManager::LoadScene("Nodes"));
    EXPECT_EQ(GameObject::Find("Controller")->GetComponent<NodeCollector>()->seen,
              (std::vector<std::string>{"A", "B", "Inner"}));
    EXPECT_EQ(GameObject::Find("FromTemplate")->GetComponent<NodeCollector>()->seen,
              (std::vector<std::string>{"A", "B", "Inner"}));
    // Each object gets its Awake and OnEnable together before the next one wakes. NodeCollector
    // writes nothing here, so only the two Recorders appear.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"Controller:Awake", "Controller:OnEnable", "A:Awake", "A:OnEnable"}));
    // A copy made later sees what the scene holds, and its own child before it wakes.
    GameObject* copy = Instantiate(Resources::Load<GameObject>("Prefabs/NodeGroup"));
    ASSERT_NE(copy, nullptr);
    // The first "Inner" belongs to FromTemplate in the scene, the second to the copy itself.
    EXPECT_EQ(copy->GetComponent<NodeCollector>()->seen,
              (std::vector<std::string>{"A", "B", "Inner", "Inner"}));
}

// The source is the live object, not its file: count is 11 as set here, not the 4 in kLevel.
// References to objects under Hub move to the copy's own, and those to objects elsewhere stay as
// they are.
TEST_F(Scenes, InstantiateASceneObjectCopiesItsCurrentStateAndKeepsOutsideReferences) {
    SceneManager::LoadScene("Level");
    GameObject* hub = GameObject::Find("Hub");
    hub->GetComponent<Wiring>()->count = 11;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* copy = Instantiate(hub, parent->transform(), true);
    auto* w = copy->GetComponent<Wiring>();
    EXPECT_EQ(w->count, 11);
    EXPECT_EQ(w->target.get(), copy->transform()->Find("Arm/Hand")->gameObject()) << "inside: remapped";
    EXPECT_EQ(w->recorder.get(), GameObject::Find("Other")->GetComponent<Recorder>()) << "outside: kept";
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    EXPECT_NEAR((copy->transform()->position() - hub->transform()->position()).magnitude(), 0, 1e-4);
}

// One bad part must not cost the rest: the load still succeeds, and both A and B exist. Each log
// check looks for the name of the faulty part, so a message has to say which one it was.
TEST_F(Scenes, BadSceneContentIsLoggedAndSkipped) {
    SceneManager::RegisterScene("Bad", R"({"objects": [
        {"name": "A", "components": [{"type": "NoSuchClass"}, {"type": "Wiring", "fields": {"count": "x", "nope": 1}}]},
        {"name": "B", "layer": "No Such Layer", "position": [1, 2]},
        {"template": "Prefabs/Missing"}, 42]})");
    LogCapture cap;
    ASSERT_TRUE(SceneManager::LoadScene("Bad"));
    EXPECT_TRUE(cap.Contains("NoSuchClass"));
    EXPECT_TRUE(cap.Contains("Wiring.count"));
    EXPECT_TRUE(cap.Contains("nope"));
    EXPECT_TRUE(cap.Contains("No Such Layer"));
    EXPECT_TRUE(cap.Contains("Prefabs/Missing"));
    EXPECT_NE(GameObject::Find("A"), nullptr);
    EXPECT_NE(GameObject::Find("B"), nullptr);

    SceneManager::RegisterScene("NotAScene", "[1, 2");
    // This passes if the load reports failure or if A is still found. It fails only when the load
    // reports success and A is gone.
    EXPECT_FALSE(SceneManager::LoadScene("NotAScene") && GameObject::Find("A") == nullptr);
}

// The loop is caught both directly and through a child nested deeper, and the message lists the
// templates in the order in which they were entered, ending with the one met again.
TEST_F(Scenes, ATemplateThatContainsItselfIsRefusedWithItsChain) {
    Resources::RegisterTemplate(
        "Prefabs/Self", R"({"prefab": {"name": "Self", "children": [{"template": "Prefabs/Self"}]}})");
    Resources::RegisterTemplate("Prefabs/A", R"({"prefab": {"name": "A",
        "children": [{"name": "Arm", "children": [{"template": "Prefabs/B"}]}]}})");
    Resources::RegisterTemplate("Prefabs/B",
                                R"({"prefab": {"name": "B", "children": [{"template": "Prefabs/A"}]}})");
    LogCapture cap;
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Self"), nullptr);
    EXPECT_TRUE(cap.Contains("Prefabs/Self -> Prefabs/Self", LogLevel::Error));
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/A"), nullptr);
    EXPECT_TRUE(cap.Contains("Prefabs/A -> Prefabs/B -> Prefabs/A", LogLevel::Error));
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/B"), nullptr) << "every template of the loop";

    // A scene holding one loads the rest of its objects.
    SceneManager::RegisterScene("Looped", R"({"objects": [{"template": "Prefabs/B"}, {"name": "Fine"}]})");
    ASSERT_TRUE(SceneManager::LoadScene("Looped"));
    EXPECT_NE(GameObject::Find("Fine"), nullptr);
    EXPECT_EQ(GameObject::Find("B"), nullptr);

    // A reference to itself in a field is no loop: the template finds itself.
    Resources::RegisterTemplate("Prefabs/Mirror", R"({"prefab": {"name": "Mirror",
        "components": [{"type": "Wiring", "fields": {"prefab": {"asset": "Prefabs/Mirror"}}}]}})");
    auto* mirror = Resources::Load<Wiring>("Prefabs/Mirror");
    ASSERT_NE(mirror, nullptr);
    // The reference leads to the prototype that is being loaded, so it is one object and not a
    // second one nested inside.
    EXPECT_EQ(mirror->prefab.get(), mirror->gameObject());

    // Once the loop is mended, its templates load.
    Resources::RegisterTemplate("Prefabs/B", R"({"prefab": {"name": "B"}})");
    // Prefabs/A is not registered again, so its earlier refusal must not be remembered.
    GameObject* a = Resources::LoadTemplate("Prefabs/A");
    ASSERT_NE(a, nullptr);
    // The nested instance keeps the name "B" from its template, without the "(Clone)" that
    // Instantiate adds.
    EXPECT_NE(a->transform()->Find("Arm/B"), nullptr);
}

// The type asked for has to match what the path holds: a text is not a GameObject, while a
// template can be asked for one of its components directly.
TEST_F(Scenes, TypedLoadsAndMissingPaths) {
    Resources::RegisterText("Config/Other", R"({"a": 1})");
    ASSERT_NE(Resources::Load<TextAsset>("Config/Other"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("Config/Other")->text(), R"({"a": 1})");
    LogCapture cap;
    EXPECT_EQ(Resources::Load<GameObject>("Config/Other"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("Prefabs/Nothing"), nullptr);
    EXPECT_TRUE(cap.Contains("Prefabs/Nothing"));
    EXPECT_NE(Resources::Load<Recorder>("Prefabs/Ball"), nullptr) << "a component of a template";
}

// Resource paths are relative to the Resources folder under the asset root and leave out the file
// extension, so "Config/Other" reads Resources/Config/Other.json.
TEST(AssetRoot, PathsFromOutsideDataStayInsideTheRoot) {
    namespace fs = std::filesystem;
    const tavik::test::TempFolder dir("tavik-assets");
    const fs::path root = dir.path();
    fs::create_directories(root / "Resources" / "Config");
    std::ofstream(root / "Resources" / "Config" / "Other.json") << R"({"ok": true})";
    // This file really exists, so "../secret" and "Config/../../secret" lead to something near it,
    // and a null result can't be put down to an empty folder.
    std::ofstream(root / "secret.txt") << "outside Resources";
    {
        // The block ends this World while the temporary folder still exists.
        WorldOptions o;
        o.assetRoot = root;
        World world(o);
        EXPECT_NE(Resources::Load<TextAsset>("Config/Other"), nullptr);
        LogCapture cap;
        // Some of these, such as "Config//Other" and "./Config/Other", would reach the existing
        // file through the file system. They are refused all the same: a file is reached by one
        // plain spelling only.
        for (const char* bad : {"../secret", "Config/../../secret", "/etc/passwd", "Config//Other",
                                "./Config/Other", "Config\\Other", "", "C:/x"}) {
            EXPECT_EQ(Resources::Load<TextAsset>(bad), nullptr) << bad;
            EXPECT_FALSE(SceneManager::Exists(bad)) << bad;
        }
        EXPECT_TRUE(cap.Contains("refused"));
    }
}

// With true the child keeps its world pose and its local values change; with false the local
// values stay and the world pose changes.
TEST(Hierarchy, SetParentKeepsOrMovesTheWorldPose) {
    World world;
    GameObject* p = GameObject::Create("p");
    p->transform()->SetPosition({10, 0, 0});
    p->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    p->transform()->SetLocalScale({2, 2, 2});
    GameObject* c = GameObject::Create("c");
    c->transform()->SetPosition({10, 0, 5});
    c->transform()->SetParent(p->transform(), true);
    // To stay at (10, 0, 5) under p, the local position becomes (-2.5, 0, 0): the offset (0, 0, 5)
    // turned back by 90 degrees and halved. The local scale becomes 0.5, so that 2 * 0.5 is still
    // 1.
    EXPECT_NEAR((c->transform()->position() - Vector3(10, 0, 5)).magnitude(), 0, 1e-4);
    EXPECT_NEAR((c->transform()->lossyScale() - Vector3::one).magnitude(), 0, 1e-4);
    GameObject* d = GameObject::Create("d");
    d->transform()->SetLocalPosition({0, 0, 1});
    d->transform()->SetParent(p->transform(), false);
    // Local (0,0,1) under a parent turned to +X and scaled by 2.
    EXPECT_NEAR((d->transform()->position() - Vector3(12, 0, 0)).magnitude(), 0, 1e-4);
    EXPECT_NEAR(
        (p->transform()->InverseTransformPoint(d->transform()->position()) - Vector3(0, 0, 1)).magnitude(), 0,
        1e-4);
    // Children keep their order; a cycle is refused.
    EXPECT_EQ(p->transform()->GetChild(0), c->transform());
    d->transform()->SetAsFirstSibling();
    EXPECT_EQ(p->transform()->GetChild(0), d->transform());
    LogCapture cap;
    // d is a child of p, so this would close a loop. The call is refused and p stays a root.
    p->transform()->SetParent(d->transform());
    EXPECT_EQ(p->transform()->parent(), nullptr);
    EXPECT_TRUE(cap.Contains("descendant"));
}

// Switching off the parent leaves the child's own flag alone, but the child counts as inactive,
// gets OnDisable and drops out of the lookups. Passing true to a lookup includes inactive objects.
TEST(Hierarchy, ActivityFollowsTheParentAndLookupsSeeOnlyActiveObjects) {
    World world;
    // This test doesn't use the Scenes fixture, so it clears the shared journal itself.
    Journal().clear();
    GameObject* p = GameObject::Create("p");
    GameObject* c = GameObject::Create("c");
    auto* r = c->AddComponent<Recorder>();
    r->label = "c";
    c->SetTag("Enemy");
    c->transform()->SetParent(p->transform());
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy").size(), 1u);
    p->SetActive(false);
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_EQ(Journal().back(), "c:OnDisable");
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), nullptr);
    EXPECT_EQ(p->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(p->GetComponentInChildren<Recorder>(true), r);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Recorder>(true), r);
    // Moving the child out of the inactive parent makes it active again.
    c->transform()->SetParent(nullptr);
    EXPECT_TRUE(c->activeInHierarchy());
    EXPECT_EQ(Journal().back(), "c:OnEnable");
    EXPECT_EQ(c->GetComponentInParent<Recorder>(), r);
}

// Starting at +X, a turn of -90 degrees about Y leads back to +Z, and 90 degrees about the world's
// X axis then tips +Z down to -Y.
TEST(Hierarchy, LookAtAndRotate) {
    World world;
    Transform* t = GameObject::Create("t")->transform();
    t->LookAt(Vector3(5, 0, 0));
    EXPECT_NEAR((t->forward() - Vector3::right).magnitude(), 0, 1e-5);
    t->Rotate(Vector3(0, -90, 0));
    EXPECT_NEAR((t->forward() - Vector3::forward).magnitude(), 0, 1e-5);
    t->Rotate(Vector3::right, 90, Space::World);
    EXPECT_NEAR((t->forward() - Vector3::down).magnitude(), 0, 1e-5);
}

TEST_F(Scenes, ARoutineCanAwaitAnAsyncLoad) {
    struct Boot : Behaviour {
        std::vector<std::string> log;
        Routine Run() {
            // An additive load leaves the boot object alone. A replacing load would destroy the
            // object on which this routine runs.
            auto op = SceneManager::LoadSceneAsync("Level", LoadSceneMode::Additive);
            co_await op;
            // This runs only after the awaited load is done, so Hub must be found.
            log.push_back(GameObject::Find("Hub") ? "loaded" : "missing");
        }
    };
    auto* b = GameObject::Create("boot")->AddComponent<Boot>();
    b->StartCoroutine(b->Run());
    EXPECT_TRUE(b->log.empty());
    world.StepFrames(4);
    EXPECT_EQ(b->log, std::vector<std::string>{"loaded"});
}

// The first World ends with its block, and the second must start from the defaults instead of the
// values set before.
TEST(ScreenAndApplication, SettingsAreKeptPerWorld) {
    {
        World world;
        Screen::SetResolution(800, 600, false);
        Application::SetTargetFrameRate(30);
        LogCapture cap;
        // A width of 0 is refused with a message and the earlier width stays at 800.
        Screen::SetResolution(0, 600, true);
        EXPECT_TRUE(cap.Contains("positive"));
        EXPECT_EQ(Screen::width(), 800);
        EXPECT_EQ(Application::targetFrameRate(), 30);
        EXPECT_FALSE(Application::quitRequested());
        // Quit only records the request; the code after it goes on running.
        Application::Quit();
        EXPECT_TRUE(Application::quitRequested());
    }
    World fresh;
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Application::targetFrameRate(), -1);
}
