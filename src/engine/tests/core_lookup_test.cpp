// Lookups by name, tag, class and interface as objects come, go and change; calls by name that
// pick the overload for the argument's type; world poses kept across changes; many objects with
// routines and delayed calls going at once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core_test_support.h"
#include "engine/Events.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Serialize.h"
#include "engine/World.h"

using namespace engine;

namespace looktest {

// The three hit structs all begin with a float amount, so only the type carried by the message can
// tell them apart, not the contents.
struct DamageInfo {
    float amount = 0;
};
struct BulletInfo {
    float amount = 0;
    int bullets = 1;
};
struct ExplosionInfo {
    float amount = 0;
    float radius = 0;
};

// A hit box: one message name, one overload per kind of hit.
class HitBox : public Behaviour {
public:
    // Deliveries in the order they arrived. Each overload writes its own prefix, and the structs
    // add a value that shows they came through whole.
    std::vector<std::string> got;
    void Damage(DamageInfo d) { got.push_back("damage " + std::to_string(static_cast<int>(d.amount))); }
    void Damage(BulletInfo b) { got.push_back("bullet " + std::to_string(b.bullets)); }
    void Damage(ExplosionInfo e) { got.push_back("explosion " + std::to_string(static_cast<int>(e.radius))); }
    void Damage(float f) { got.push_back("float " + std::to_string(static_cast<int>(f))); }
    void Reset() { got.push_back("reset"); }
    void Reset(int level) { got.push_back("reset " + std::to_string(level)); }
};

// The interfaces mission subsystems meet through: plain classes, implemented by behaviours.
class IScore {
public:
    virtual ~IScore() = default;
    virtual int Score() const = 0;
};
class ITarget {
public:
    virtual ~ITarget() = default;
    virtual std::string Label() const = 0;
};

// The interface is not the first base, so its address differs from the component's.
class ScoreKeeper : public Behaviour, public IScore {
public:
    int points = 0;
    int Score() const override { return points; }
};
// Implements two interfaces behind the component base, so a lookup has to return a different
// address for each of them.
class Dummy : public Behaviour, public ITarget, public IScore {
public:
    std::string label = "dummy";
    std::string Label() const override { return label; }
    int Score() const override { return 7; }
};

// Aims at whatever target a designer gave it.
class Aimer : public Behaviour {
public:
    // A handle to an interface and not to a class. The registration below makes it a field that a
    // template can fill by naming an object's path.
    Ref<ITarget> target;
};

}  // namespace looktest

using looktest::Aimer;
using looktest::BulletInfo;
using looktest::DamageInfo;
using looktest::Dummy;
using looktest::ExplosionInfo;
using looktest::HitBox;
using looktest::IScore;
using looktest::ITarget;
using looktest::ScoreKeeper;

// Gives the class the name that "type" uses in the JSON templates and makes label settable from
// "fields".
TAVIK_REGISTER(Dummy, Behaviour) {
    c.Field("label", &Dummy::label);
}
TAVIK_REGISTER(Aimer, Behaviour) {
    c.Field("target", &Aimer::target);
}

TAVIK_REGISTER(HitBox, Behaviour) {
    // Taking the address of an overloaded method is ambiguous by itself, so each cast picks one
    // signature. All four are registered under one name, and the call chooses among them by
    // argument type.
    c.Method("Damage", static_cast<void (HitBox::*)(DamageInfo)>(&HitBox::Damage));
    c.Method("Damage", static_cast<void (HitBox::*)(BulletInfo)>(&HitBox::Damage));
    c.Method("Damage", static_cast<void (HitBox::*)(ExplosionInfo)>(&HitBox::Damage));
    c.Method("Damage", static_cast<void (HitBox::*)(float)>(&HitBox::Damage));
    // The overload with a parameter is registered first, so a plain Reset message finds the right
    // one only if the choice goes by the argument and not by the order of registration.
    c.Method("Reset", static_cast<void (HitBox::*)(int)>(&HitBox::Reset));
    c.Method("Reset", static_cast<void (HitBox::*)()>(&HitBox::Reset));
}

namespace {

// ---------------------------------------------------------------- calls by argument type

TEST(CallsByName, EachOverloadIsReachedWithItsOwnArgumentType) {
    World world;
    GameObject* go = GameObject::Create("hitbox");
    auto* h = go->AddComponent<HitBox>();
    struct Case {
        // std::any remembers the exact type put into it, which is what the choice of overload
        // depends on.
        std::any arg;
        const char* expect;
    };
    const Case cases[] = {
        {DamageInfo{12}, "damage 12"},
        {BulletInfo{5, 3}, "bullet 3"},
        {ExplosionInfo{50, 4}, "explosion 4"},
        {2.0f, "float 2"},
        {9, "float 9"},  // an int fits the float overload only
    };
    for (const Case& c : cases) {
        h->got.clear();
        go->SendMessage("Damage", c.arg);
        EXPECT_EQ(h->got, std::vector<std::string>{c.expect}) << c.expect;
    }
    // The same through a broadcast from above and a message upwards from below.
    GameObject* root = GameObject::Create("root");
    // The hit box now sits between root above and leaf below. Neither of them has a HitBox, so
    // both messages have to travel through the tree to arrive.
    go->transform()->SetParent(root->transform());
    h->got.clear();
    root->BroadcastMessage("Damage", std::any(BulletInfo{1, 2}));
    GameObject* leaf = GameObject::Create("leaf");
    leaf->transform()->SetParent(go->transform());
    leaf->SendMessageUpwards("Damage", std::any(ExplosionInfo{1, 6}));
    EXPECT_EQ(h->got, (std::vector<std::string>{"bullet 2", "explosion 6"}));

    // Nothing fits: logged, nothing delivered.
    h->got.clear();
    LogCapture cap;
    go->SendMessage("Damage", std::string("a text"));
    EXPECT_TRUE(cap.Contains("does not fit"));
    EXPECT_TRUE(h->got.empty());
}

// The same rule is checked for messages, delayed calls and callback lists, and the final list
// shows the order: two messages, the delayed call, two entries run by Execute, then one entry run
// alone.
TEST(CallsByName, WithoutAnArgumentTheOverloadTakingNoneIsPicked) {
    World world;
    GameObject* go = GameObject::Create("hitbox");
    auto* h = go->AddComponent<HitBox>();
    go->SendMessage("Reset");
    go->SendMessage("Reset", std::any(4));
    h->Invoke("Reset", 0.1f);
    // The delayed call must land before the callback list runs, because the expected entries are
    // compared in order.
    world.RunFor(0.2);
    // Designer callback lists: no parameter, a number, and a value given by the caller.
    CallbackList list;
    list.Add(go, "Reset");
    list.Add(go, "Reset", {nlohmann::json(3)});
    list.Execute();
    std::any five = 5;
    // Entry 0 was added without a value of its own. The value handed over here therefore decides,
    // and the overload taking an int is called with 5.
    list.ExecuteEntry(0, &five);
    EXPECT_EQ(h->got, (std::vector<std::string>{"reset", "reset 4", "reset", "reset", "reset 3", "reset 5"}));
}

// ---------------------------------------------------------------- lookups by type

TEST(Lookups, ByTypeFollowObjectsAsTheyComeGoAndChange) {
    World world;
    // Asked before any exists, then kept up to date.
    EXPECT_EQ(FindObjectOfType<coretest::Counter>(), nullptr);
    std::vector<coretest::Counter*> made;
    for (int i = 0; i < 5; ++i)
        made.push_back(GameObject::Create("c" + std::to_string(i))->AddComponent<coretest::Counter>());
    // A second component on an older object keeps creation order of objects first.
    auto* extra = made[1]->gameObject()->AddComponent<coretest::Counter>();
    // Sorted by the creation order of the objects, and within an object by the order of its
    // components. That puts extra right after made[1], although it was added last.
    EXPECT_EQ(FindObjectsOfType<coretest::Counter>(),
              (std::vector<coretest::Counter*>{made[0], made[1], extra, made[2], made[3], made[4]}));
    EXPECT_EQ(FindObjectOfType<coretest::Counter>(), made[0]);
    // Base classes and engine classes are lists of their own.
    EXPECT_EQ(FindObjectsOfType<Behaviour>().size(), 6u);
    EXPECT_EQ(FindObjectsOfType<Transform>().size(), 5u);

    // Three ways to drop out of a lookup: an inactive object, a destroyed component and a
    // destroyed object. The first is still there and comes back when inactive ones are asked for;
    // the other two are gone for good.
    made[0]->gameObject()->SetActive(false);
    Destroy(extra);
    Destroy(made[3]->gameObject());
    // Going at the end of the frame: not found from now on.
    EXPECT_EQ(FindObjectsOfType<coretest::Counter>(),
              (std::vector<coretest::Counter*>{made[1], made[2], made[4]}));
    world.Step(0.02);
    // The argument includes inactive objects, so made[0] is listed again, while the destroyed
    // extra and made[3] are not.
    EXPECT_EQ(FindObjectsOfType<coretest::Counter>(true),
              (std::vector<coretest::Counter*>{made[0], made[1], made[2], made[4]}));
    EXPECT_EQ(FindObjectOfType<coretest::Counter>(), made[1]);

    // Templates are never found; their copies are.
    Resources::RegisterTemplate("Prefabs/C",
                                R"({"prefab": {"name": "T", "components": [{"type": "Counter"}]}})");
    GameObject* proto = Resources::LoadTemplate("Prefabs/C");
    ASSERT_NE(proto, nullptr);
    // Still the four from before: loading a template creates a Counter that no lookup reports,
    // even with inactive ones included.
    EXPECT_EQ(FindObjectsOfType<coretest::Counter>(true).size(), 4u);
    GameObject* copy = Instantiate(proto);
    EXPECT_EQ(FindObjectsOfType<coretest::Counter>().back(), copy->GetComponent<coretest::Counter>());
    DestroyImmediate(copy);
    EXPECT_EQ(FindObjectsOfType<coretest::Counter>().size(), 3u);
}

TEST(Lookups, InterfacesAreFoundAndHeldLikeClasses) {
    World world;
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid");
    GameObject* leaf = GameObject::Create("leaf");
    mid->transform()->SetParent(root->transform());
    leaf->transform()->SetParent(mid->transform());
    auto* keeper = mid->AddComponent<ScoreKeeper>();
    keeper->points = 42;
    auto* dummy = leaf->AddComponent<Dummy>();
    IScore* asScore = keeper;
    // Compares the bare addresses. If they were equal, a lookup that forgot to convert from the
    // component to the interface would pass unnoticed in the checks below.
    ASSERT_NE(static_cast<void*>(asScore), static_cast<void*>(keeper)) << "the fixture needs an offset";

    EXPECT_EQ(mid->GetComponent<IScore>(), asScore);
    EXPECT_EQ(leaf->GetComponents<IScore>().size(), 1u);
    EXPECT_EQ(mid->GetComponent<ITarget>(), nullptr);
    // Root has no such component, so the search goes down and meets the keeper on mid before the
    // dummy on leaf.
    EXPECT_EQ(root->GetComponentInChildren<IScore>(), asScore);
    EXPECT_EQ(root->GetComponentInChildren<ITarget>()->Label(), "dummy");
    // The search upwards begins with the object itself, so leaf's own dummy is found before the
    // keeper on its parent.
    EXPECT_EQ(leaf->GetComponentInParent<IScore>(), static_cast<IScore*>(dummy));
    EXPECT_EQ(keeper->GetComponentInChildren<ITarget>(), static_cast<ITarget*>(dummy));
    EXPECT_EQ(FindObjectOfType<IScore>()->Score(), 42);
    std::vector<int> scores;
    for (IScore* s : FindObjectsOfType<IScore>()) scores.push_back(s->Score());
    EXPECT_EQ(scores, (std::vector<int>{42, 7}));
    EXPECT_EQ(FindObjectOfType<ITarget>(), static_cast<ITarget*>(dummy));

    // A handle to an interface: the same object as a handle to its class, null once it is gone.
    Ref<IScore> held(asScore);
    Ref<ScoreKeeper> byClass(keeper);
    // Handles of different types compare by the object they refer to, even though the two pointers
    // inside have different addresses.
    EXPECT_TRUE(held == byClass);
    EXPECT_FALSE(held == Ref<IScore>(dummy));
    EXPECT_EQ(held->Score(), 42);
    Ref<ITarget> target = RefCast<ITarget>(Ref<Component>(dummy));
    EXPECT_EQ(target->Label(), "dummy");
    // Leaf hangs below mid and goes with it, so both the keeper and the dummy vanish and both
    // handles turn null.
    Destroy(mid);
    world.Step(0.02);
    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(target, nullptr);
    EXPECT_TRUE(FindObjectsOfType<IScore>().empty());
    EXPECT_EQ(FindObjectOfType<ITarget>(), nullptr);

    // A designer field holding an interface: set by path, and each copy points into itself.
    Resources::RegisterTemplate("Prefabs/Turret", R"({"prefab": {"name": "Turret",
        "components": [{"type": "Aimer", "fields": {"target": {"ref": "Turret/Decoy"}}}],
        "children": [{"name": "Decoy", "components": [{"type": "Dummy", "fields": {"label": "decoy"}}]}]}})");
    GameObject* a = Instantiate(Resources::LoadTemplate("Prefabs/Turret"));
    ASSERT_NE(a, nullptr);
    auto* aimer = a->GetComponent<Aimer>();
    ASSERT_TRUE(aimer->target);
    EXPECT_EQ(aimer->target->Label(), "decoy");
    // Copies a live object this time, not the template. The reference inside the copy must point
    // to the copy's own Decoy and not to the one in a.
    GameObject* b = Instantiate(a);
    EXPECT_EQ(b->GetComponent<Aimer>()->target.get(), b->GetComponentInChildren<ITarget>());
    EXPECT_NE(b->GetComponent<Aimer>()->target.get(), aimer->target.get());
}

// ---------------------------------------------------------------- lookups by name and tag

TEST(Lookups, ByNameAndTagFollowRenamesRetagsAndActivity) {
    World world;
    GameObject* a = GameObject::Create("Enemy");
    GameObject* b = GameObject::Create("Enemy");
    GameObject* c = GameObject::Create("Boss");
    GameObject* arm = GameObject::Create("Arm");
    arm->transform()->SetParent(c->transform());
    for (GameObject* g : {a, b, c}) g->SetTag("Enemy");
    // Two objects share this name, and the one created first is returned. Once it is renamed, the
    // same search gives b.
    EXPECT_EQ(GameObject::Find("Enemy"), a);
    // A path names parent and child. A leading slash, as in the next check, restricts the first
    // name to objects without a parent.
    EXPECT_EQ(GameObject::Find("Boss/Arm"), arm);
    EXPECT_EQ(GameObject::Find("/Arm"), nullptr) << "not at the top";
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{a, b, c}));

    a->SetName("Corpse");
    a->SetTag("Untagged");
    EXPECT_EQ(GameObject::Find("Enemy"), b);
    EXPECT_EQ(GameObject::Find("Corpse"), a);
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), b);
    // An inactive object is left out of searches by name and by tag, although it keeps both.
    b->SetActive(false);
    EXPECT_EQ(GameObject::Find("Enemy"), nullptr);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{c}));
    // A renamed older object takes its place in creation order again.
    a->SetTag("Enemy");
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{a, c}));
    // Setting the name through a component renames its object, and the path search follows at
    // once.
    arm->GetComponent<Transform>()->SetName("Claw");
    EXPECT_EQ(GameObject::Find("Boss/Claw"), arm);
    Destroy(c);
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), a) << "a destroyed object is not found in its last frame";
    world.Step(0.02);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Enemy"), (std::vector<GameObject*>{a}));
    EXPECT_EQ(GameObject::Find("Claw"), nullptr);
}

// ---------------------------------------------------------------- world poses

TEST(Transforms, WorldPosesFollowEveryChangeUpTheChain) {
    World world;
    std::vector<Transform*> chain;
    for (int i = 0; i < 6; ++i) {
        Transform* t = GameObject::Create("t" + std::to_string(i))->transform();
        // Passing false keeps the local values and not the world pose. Each link therefore sits 1
        // unit along its parent's x axis and turns a further 30 degrees about y.
        if (!chain.empty()) t->SetParent(chain.back(), false);
        t->SetLocalPosition({1, 0, 0});
        t->SetLocalRotation(Quaternion::Euler(0, 30, 0));
        chain.push_back(t);
    }
    // The pose as the chain gives it, recomputed from the local values each time.
    auto expected = [&](int depth) {
        // Multiplies from the root down, parent on the left, using local values only. Nothing
        // computed earlier is reused, so a world pose that was not brought up to date shows as a
        // difference.
        Matrix4x4 m = Matrix4x4::identity;
        for (int i = 0; i <= depth; ++i)
            m = m *
                Matrix4x4::TRS(chain[i]->localPosition(), chain[i]->localRotation(), chain[i]->localScale());
        return m.MultiplyPoint3x4(Vector3::zero);
    };
    auto check = [&](const char* after) {
        // Checks the whole chain after every change, since a change high up must reach each
        // transform below it and leave those above it alone.
        for (int d = 0; d < 6; ++d)
            EXPECT_NEAR((chain[d]->position() - expected(d)).magnitude(), 0, 1e-4) << after << " depth " << d;
    };
    check("building");
    chain[0]->SetPosition({5, 1, 0});
    check("moving the root");
    chain[2]->SetLocalScale({2, 1, 1});
    chain[2]->Rotate(Vector3(0, 45, 0));
    check("scaling and turning the middle");
    // The scale of the middle link is the only one that is not 1, so the last link reports (2, 1,
    // 1) as its overall scale.
    EXPECT_NEAR((chain[5]->lossyScale() - Vector3(2, 1, 1)).magnitude(), 0, 1e-4);
    // Another parent, keeping the world pose; then the new parent moves.
    Vector3 before = chain[4]->position();
    GameObject* other = GameObject::Create("other");
    // Passing true keeps the world pose, so the local values are worked out anew for the new
    // parent. chain[5] comes along as a child with its local position unchanged, which the checks
    // after the move rely on.
    chain[4]->SetParent(other->transform(), true);
    EXPECT_NEAR((chain[4]->position() - before).magnitude(), 0, 1e-4);
    other->transform()->Translate(Vector3(0, 3, 0));
    EXPECT_NEAR((chain[5]->position() - chain[4]->TransformPoint(Vector3(1, 0, 0))).magnitude(), 0, 1e-4);
    EXPECT_NEAR((chain[4]->InverseTransformPoint(chain[5]->position()) - Vector3(1, 0, 0)).magnitude(), 0,
                1e-4);
}

// A child at its parent's origin (a bullet's trail) stands where its parent's matrix puts the
// origin, to the bit, through random chains, coordinates of zero and of either sign included.
TEST(Transforms, AChildAtItsParentsOriginStandsWhereTheParentsMatrixPutsIt) {
    World world;
    // A fixed seed gives the same sequence on every run, so the trial and move in a failure
    // message can be reproduced.
    uint32_t seed = 7;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        // Keeps the upper 24 bits and divides by 2^24. A float holds such a value exactly, so the
        // result lies from 0 up to but not including 1.
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    auto coordinate = [&] {
        const float k = next();
        // About one coordinate in ten is 0, one in twenty is negative zero, and the rest spread
        // from -100 to 100.
        return k < 0.1f ? 0.0f : k < 0.15f ? -0.0f : (next() - 0.5f) * 200;
    };
    int checked = 0;
    for (int trial = 0; trial < 300; ++trial) {
        Transform* parent = nullptr;
        const int depth = 1 + trial % 3;
        for (int d = 0; d < depth; ++d) {
            Transform* t = GameObject::Create("p")->transform();
            if (parent) t->SetParent(parent, false);
            t->SetLocalPosition({coordinate(), coordinate(), coordinate()});
            t->SetLocalRotation(Quaternion::Euler(next() * 360, next() * 360, next() * 360));
            // Between 0.1 and 3.1 on each axis, so no scale is zero or negative.
            t->SetLocalScale({0.1f + next() * 3, 0.1f + next() * 3, 0.1f + next() * 3});
            parent = t;
        }
        Transform* child = GameObject::Create("trail")->transform();
        child->SetParent(parent, false);
        // Negative zero equals zero in a comparison but has a different sign bit, so both forms of
        // the origin are tried.
        child->SetLocalPosition(next() < 0.5f ? Vector3(0, 0, 0) : Vector3(-0.0f, 0, -0.0f));
        for (int move = 0; move < 3; ++move) {
            const Vector3 at = child->position();
            const Vector3 want = parent->localToWorldMatrix().MultiplyPoint3x4(child->localPosition());
            // Compares the bytes, because == takes 0 and -0 for equal and would hide a difference
            // in sign. This holds as Vector3 is compared as plain memory.
            ASSERT_EQ(std::memcmp(&at, &want, sizeof at), 0) << "trial " << trial << " move " << move;
            ++checked;
            // Moves the parent after its pose has been read, so the next round shows whether the
            // child follows the change.
            parent->SetLocalPosition({coordinate(), coordinate(), coordinate()});
        }
    }
    EXPECT_EQ(checked, 900);
}

// ---------------------------------------------------------------- many going at once

class Looper : public Behaviour {
public:
    // Shared by all loopers, so the test sets it to 0 before the one frame that it measures.
    static inline int ticks = 0;
    Routine Loop() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
};

// Every second object of 200 is destroyed in one frame. The 100 left each tick once in the next
// frame, keep their creation order among the roots and close up their sibling indices: o1 becomes
// 0, o3 becomes 1.
TEST(ManyObjects, DestroyedTogetherTheyTakeTheirRoutinesAndLeaveTheRestInOrder) {
    World world;
    std::vector<GameObject*> all;
    std::vector<Coroutine> routines;
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("o" + std::to_string(i));
        auto* l = go->AddComponent<Looper>();
        routines.push_back(l->StartCoroutine(l->Loop()));
        all.push_back(go);
    }
    world.Step(0.02);
    for (int i = 0; i < 200; i += 2) Destroy(all[i]);
    // Destroy takes effect at the end of this frame, so ticks are counted only from the following
    // one.
    world.Step(0.02);
    Looper::ticks = 0;
    world.Step(0.02);
    EXPECT_EQ(Looper::ticks, 100);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(routines[i].running(), i % 2 == 1) << i;
    auto roots = SceneManager::GetActiveScene()->GetRootGameObjects();
    ASSERT_EQ(roots.size(), 100u);
    for (size_t i = 0; i < roots.size(); ++i) {
        EXPECT_EQ(roots[i], all[2 * i + 1]);
        EXPECT_EQ(roots[i]->transform()->GetSiblingIndex(), static_cast<int>(i));
    }
}

TEST(ManyObjects, CancellingEveryCallOfABehaviourLeavesItFreeToInvokeAgain) {
    World world;
    auto* l = GameObject::Create("l")->AddComponent<coretest::Recorder>();
    l->InvokeRepeating("Poke", 0.1f, 0.1f);
    l->Invoke("Poke", 0.05f);
    EXPECT_TRUE(l->IsInvoking());
    // Without a name this cancels both the repeating and the single call. Had the repeating one
    // survived, the 0.5 s run below would bring several pokes instead of the one from the new
    // Invoke.
    l->CancelInvoke();
    EXPECT_FALSE(l->IsInvoking());
    EXPECT_FALSE(l->IsInvoking("Poke"));
    l->Invoke("Poke", 0.1f);
    EXPECT_TRUE(l->IsInvoking("Poke"));
    world.RunFor(0.5);
    EXPECT_EQ(l->pokes, 1);
}

// ---------------------------------------------------------------- text assets

TEST(TextAssets, OnlyATopLevelPrefabKeyMakesATemplate) {
    // Pairs a file's content with whether it should load as text. The key counts only at the top
    // level of an object; deeper down, inside a string, in an array or in text that is not JSON,
    // the word changes nothing.
    struct Case {
        const char* text;
        bool isText;
    };
    const Case cases[] = {
        {R"({"rows": [{"prefab": 1}], "note": "\"prefab\": here"})", true},
        {R"({"name": "x", "inner": {"prefab": {}}})", true},
        {R"(["prefab"])", true},
        {"not json at all, \"prefab\"", true},
        {R"(  {"name": "x", "prefab": {"name": "Door"}})", false},
    };
    // The process id keeps test runs going on at the same time out of each other's folder. The
    // removal that follows clears whatever an earlier process with the same id left behind.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("tavik_text_assets_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Resources");
    int i = 0;
    for (const Case& c : cases) {
        std::ofstream(root / "Resources" / ("t" + std::to_string(i++) + ".json")) << c.text;
    }
    {
        // The inner block ends the world before the folder it reads from is removed.
        World w(WorldOptions{root, {}, nullptr, 1});
        // Starts again from 0, so that each name matches the file written for the same case in the
        // loop above.
        i = 0;
        LogCapture cap;
        for (const Case& c : cases) {
            TextAsset* t = Resources::Load<TextAsset>("t" + std::to_string(i++));
            EXPECT_EQ(t != nullptr, c.isText) << c.text;
            if (t) {
                EXPECT_EQ(t->text(), c.text);
            }
        }
        EXPECT_TRUE(cap.Contains("is a template"));
    }
    std::filesystem::remove_all(root);
}

}  // namespace
