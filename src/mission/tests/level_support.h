#pragma once
// Small scenes for the level components: a World with the recording mission manager, HUD and
// player (the player carries a capsule and a kinematic body, so level volumes sense it), enemies
// with a recording hit box, and a probe whose methods callback lists call.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/Events.h"
#include "engine/GameObject.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "missionapi/MissionApi.h"
#include "missionapi/testing/MissionFakes.h"

namespace game::leveltest {

// Records the calls that callback lists make on it, with the game time of each.
class Probe : public engine::Behaviour {
public:
    std::vector<std::string> calls;
    std::vector<double> times;
    float lastValue = 0;

    void A() { Note("A"); }
    void B() { Note("B"); }
    void C() { Note("C"); }
    void Value(float v) {
        lastValue = v;
        Note("Value");
    }

    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& c : calls) n += c == name;
        return n;
    }
    int Total() const { return static_cast<int>(calls.size()); }

private:
    void Note(const char* what) {
        calls.emplace_back(what);
        times.push_back(engine::Time::timeAsDouble());
    }
};

inline void DescribeProbe(engine::ClassBuilder<Probe>& c) {
    c.Method("A", &Probe::A);
    c.Method("B", &Probe::B);
    c.Method("C", &Probe::C);
    c.Method("Value", &Probe::Value);
}
inline const bool kProbeRegistered =
    engine::RegisterClass<Probe, engine::Behaviour>("LevelProbe", &DescribeProbe);

// Adds an entry "probe.method" to the list.
inline void Wire(engine::CallbackList& list, Probe* probe, const char* method) {
    list.Add(probe->gameObject(), method);
}

class LevelScene : public ::testing::Test {
protected:
    engine::World world;
    game::testing::FakeGameManager* gm = game::testing::FakeGameManager::Create();
    game::testing::FakeGUIManager* gui = game::testing::FakeGUIManager::Create();
    game::testing::FakeTavikFPSController* player = MakePlayer();
    Probe* probe = engine::GameObject::Create("Probe")->AddComponent<Probe>();

    // The recording player, with a capsule and a kinematic body so that volumes sense it.
    static game::testing::FakeTavikFPSController* MakePlayer(const engine::Vector3& at = {0, 0, -20}) {
        auto* p = game::testing::FakeTavikFPSController::Create();
        p->transform()->SetPosition(at);
        p->gameObject()->AddComponent<engine::CapsuleCollider>();
        p->gameObject()->AddComponent<engine::Rigidbody>()->isKinematic = true;
        return p;
    }

    // An enemy body: a box, a kinematic body and a recording hit box.
    static game::testing::FakeHitBox* MakeEnemy(const char* name, const engine::Vector3& at) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetTag(names::kTagEnemy);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::BoxCollider>();
        go->AddComponent<engine::Rigidbody>()->isKinematic = true;
        return go->AddComponent<game::testing::FakeHitBox>();
    }

    // A box of `size` at `at` with the component T on it.
    template <class T>
    static T* MakeVolume(const char* name, const engine::Vector3& at,
                         const engine::Vector3& size = {2, 2, 2}) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::BoxCollider>()->size = size;
        return go->AddComponent<T>();
    }

    void MovePlayer(const engine::Vector3& to) { player->transform()->SetPosition(to); }
    void Frames(int n) { world.StepFrames(n, 1.0 / 30); }
    void RunFor(double seconds) { world.RunFor(seconds, 1.0 / 30); }
    double Now() const { return engine::Time::timeAsDouble(); }
};

}  // namespace game::leveltest
