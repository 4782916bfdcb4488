// A full mission frame: a generated mission scene (the challenge pit, Scenes/Challenge1: the
// mission manager, the player from its template with the HUD and its touch controls, the level's
// floors, walls and cover built into the navigation mesh) with 30 soldiers from their template
// engaging the player, 200 enemy bullets in flight (topped up each frame as they hit the walls),
// the player walking (so time runs at its full rate), physics, navigation, animators and the HUD.
//
//   BM_MissionFrame             one whole frame (World::Step at 30 frames per second)
//   BM_MissionFrameBySubsystem  the same frame's work split by who does it: after each frame, one
//                               more pass of the frame callbacks (FixedUpdate, Update, LateUpdate)
//                               of each library's behaviours (player, weapons, ai, mission, hud,
//                               ui, engine components, ...) and one more step of each engine
//                               system (physics, navigation, animation, audio), each timed alone
//                               on the running scene. The parts are an estimate: a pass repeats
//                               work the frame did once, and the frame's fixed steps run as often
//                               as scaled time asks, so they need not add up to the frame.
//
// Counters: frame_ns is the whole frame; budget_pct its share of the 33.3 ms frame of 30 fps (the
// aim: under 3 % on one core); <part>_ns the part's time per frame and <part>_pct its share of the
// frame. Run from anywhere with TAVIK_ASSETS=<the asset root> (else the source tree's assets/).
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "ai/damage/BulletScript.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "hud/GUIManager.h"
#include "mission/GameManager.h"
#include "missionapi/MissionApi.h"
#include "player/TavikFPSController.h"
#include "weapons/BulletManager.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 30;
constexpr double kBudgetNs = 1e9 / 30;
constexpr int kAgents = 30;
constexpr int kBullets = 200;

std::filesystem::path AssetRoot() {
    if (const char* env = std::getenv("TAVIK_ASSETS")) return env;
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
}

// The libraries whose classes the scene names register them when loaded; a function naming a
// class of each (never called) keeps the linker from dropping them.
void NameTheLibraries(GameObject* go) {
    go->AddComponent<game::GameManager>();
    go->AddComponent<game::GUIManager>();
    go->AddComponent<game::TavikFPSController>();
    go->AddComponent<game::BulletManager>();
    go->AddComponent<game::BulletScript>();
}
void (*volatile kNamed)(GameObject*) = &NameTheLibraries;

struct Mission {
    std::unique_ptr<World> world;
    Ref<GameObject> shooter;  // the owner the extra bullets are fired for
    GameObject* bulletTemplate = nullptr;
    int frame = 0;

    Mission() {
        Log::SetLevel(LogLevel::Error);
        WorldOptions o;
        o.assetRoot = AssetRoot();
        world = std::make_unique<World>(o);
        if (!SceneManager::LoadScene("Challenge1")) {
            why = "the scene Challenge1 could not be loaded";
            return;
        }
        world->Step(kFrame);
        world->Step(kFrame);
        game::ITavikFPSController* player = game::FindMainPlayer();
        if (!player) {
            why = "the scene has no player";
            return;
        }
        player->SetGodModeCheat(true);  // it takes the hits and goes on
        GameObject* soldier = Resources::LoadTemplate("Prefabs/AI/Soldier");
        bulletTemplate = Resources::LoadTemplate("Prefabs/AIBullet");
        if (!soldier || !bulletTemplate) {
            why = "no soldier or bullet template";
            return;
        }
        for (int i = 0; i < kAgents; ++i) {
            const float a = static_cast<float>(i) * 6.2831853f / kAgents;
            const Vector3 at(std::cos(a) * (10.0f + static_cast<float>(i % 3) * 2), 0, std::sin(a) * 12.0f);
            GameObject* enemy = Instantiate(soldier, at, Quaternion::identity);
            if (auto* nav = enemy->GetComponent<NavMeshAgent>()) nav->Warp(at);
        }
        shooter = GameObject::Create("Shooter");
        shooter->transform()->SetPosition({0, 1.5f, 14});
        for (int i = 0; i < 90; ++i) Step();  // three seconds: awake, engaged, in motion
    }

    std::string why;  // empty once the mission stands

    // The frame's inputs: the player walks to and fro (time runs at its full rate) and the bullets
    // in flight are topped up to 200.
    void Inputs() {
        ++frame;
        if (Input::AxisExists("Horizontal")) Input::SetAxis("Horizontal", (frame / 45) % 2 ? 1.0f : -1.0f);
        int flying = 0;
        for (GameObject* b : GameObject::FindGameObjectsWithTag("Bullet"))
            if (b->activeInHierarchy()) ++flying;
        for (; flying < kBullets; ++flying) {
            const Vector3 from(Random::Range(-14.0f, 14.0f), Random::Range(1.0f, 2.5f),
                               Random::Range(-14.0f, 14.0f));
            const Quaternion heading = Quaternion::Euler(0, Random::Range(0.0f, 360.0f), 0);
            GameObject* b = Instantiate(bulletTemplate, from, heading);
            if (auto* script = b->GetComponent<game::BulletScript>())
                script->InitBulletInfo(1, 1, 40, 0, 0, shooter->transform());
        }
    }

    void Step() {
        Inputs();
        world->Step(kFrame);
    }
};

template <class F>
double TimeNs(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return static_cast<double>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count());
}

void BM_MissionFrame(benchmark::State& state) {
    Mission m;
    if (!m.why.empty()) {
        state.SkipWithError(m.why.c_str());
        return;
    }
    double frameNs = 0;
    for (auto _ : state) frameNs += TimeNs([&] { m.Step(); });
    const double perFrame = frameNs / static_cast<double>(state.iterations());
    int engaged = 0, flying = 0;
    for (game::IBaseScript* brain : FindObjectsOfType<game::IBaseScript>()) engaged += brain->IsEnaging();
    for (GameObject* b : GameObject::FindGameObjectsWithTag("Bullet")) flying += b->activeInHierarchy();
    state.counters["agents_engaged"] = engaged;
    state.counters["bullets"] = flying;
    state.counters["frame_ns"] = perFrame;
    state.counters["budget_pct"] = perFrame / kBudgetNs * 100;
}
BENCHMARK(BM_MissionFrame)->Unit(benchmark::kMicrosecond);

// Which library a behaviour's class comes from: the shared object holding the code of its first
// virtual function (its destructor, made with the class; the table itself may be copied into the
// program that names the class).
std::string LibraryOf(const Behaviour* b) {
    Dl_info info{};
    const void* const* vtable = *reinterpret_cast<const void* const* const*>(b);
    if (!dladdr(vtable[0], &info) || !info.dli_fname) return "other";
    const std::string file = std::filesystem::path(info.dli_fname).filename().string();
    const std::string prefix = "libtavik_";
    if (file.rfind(prefix, 0) != 0) return "other";
    return file.substr(prefix.size(), file.find('.') - prefix.size());
}

void BM_MissionFrameBySubsystem(benchmark::State& state) {
    Mission m;
    if (!m.why.empty()) {
        state.SkipWithError(m.why.c_str());
        return;
    }
    std::map<std::string, double> parts;
    std::map<std::type_index, std::string> libraryOfClass;
    double frames = 0, frameNs = 0;
    for (auto _ : state) {
        m.Inputs();
        frameNs += TimeNs([&] { m.world->Step(kFrame); });
        frames += 1;
        // One more pass of each library's frame callbacks on the same scene.
        std::map<std::string, std::vector<Ref<Behaviour>>> byLibrary;
        for (Behaviour* b : FindObjectsOfType<Behaviour>())
            if (b->isActiveAndEnabled()) {
                auto [it, fresh] = libraryOfClass.try_emplace(std::type_index(typeid(*b)));
                if (fresh) it->second = LibraryOf(b);
                byLibrary[it->second].emplace_back(b);
            }
        for (auto& [library, list] : byLibrary)
            parts[library] += TimeNs([&] {
                for (auto& r : list)
                    if (Behaviour* b = r.get()) {
                        b->FixedUpdate();
                        b->Update();
                        b->LateUpdate();
                    }
            });
        const float dt = Time::deltaTime();
        if (EngineSystem* s = m.world->FindSystem<PhysicsWorld>())
            parts["sys_physics"] += TimeNs([&] { s->FixedStep(Time::fixedDeltaTime()); });
        if (EngineSystem* s = m.world->FindSystem<NavigationWorld>())
            parts["sys_navigation"] += TimeNs([&] {
                s->AfterUpdate(dt);
                s->AfterLateUpdate(dt);
            });
        if (EngineSystem* s = m.world->FindSystem<AnimationSystem>())
            parts["sys_animation"] += TimeNs([&] {
                s->AfterUpdate(dt);
                s->AfterLateUpdate(dt);
            });
        if (EngineSystem* s = m.world->FindSystem<AudioSystem>())
            parts["sys_audio"] += TimeNs([&] {
                s->AfterUpdate(dt);
                s->AfterLateUpdate(dt);
            });
    }
    state.counters["frame_ns"] = frameNs / frames;
    state.counters["budget_pct"] = frameNs / frames / kBudgetNs * 100;
    for (const auto& [part, ns] : parts) {
        state.counters[part + "_ns"] = ns / frames;
        state.counters[part + "_pct"] = ns / frameNs * 100;
    }
}
BENCHMARK(BM_MissionFrameBySubsystem)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
