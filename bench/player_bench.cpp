// The player's frame: all sixteen stages of TavikFPSController::Update with a gun in hand (or bare
// hands, whose melee choice probes every enemy), two enemies in view on a floor with a wall, the
// stick held forward and a look delta each frame. The mission manager, HUD and popups are the
// recording doubles. Reported as ns per player frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Serialize.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "foundation/ConfigManager.h"
#include "missionapi/testing/MissionFakes.h"
#include "player/TavikFPSController.h"

namespace {

using namespace engine;
using namespace game;
using namespace game::testing;

// Runs during static initialisation, so the type name is known before a Mission registers the
// prefab templates that mention it.
const bool kGunRegistered = [] {
    RegisterClass<FakeFirstBaseGun, Behaviour>("BenchGun", nullptr);
    return true;
}();

// The environment variable wins even when the source tree has assets; otherwise two parent_path
// calls climb from this file to bench/ and then to the folder above, where assets/ is expected.
std::filesystem::path AssetRoot() {
    if (const char* env = std::getenv("TAVIK_ASSETS")) return env;
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
}

// The order matters: templates, doubles and input are registered before the player prefab is
// instantiated, and the warm-up frames run last, still inside the constructor and so outside the
// measured time.
struct Mission {
    World world;
    TavikFPSController* player = nullptr;

    explicit Mission(WeaponMode mode) : world(WorldOptions{AssetRoot(), {}, nullptr, 7}) {
        ConfigManager::ReadBuiltInConfigs();
        world.SetActiveScene(world.CreateScene("C1L2", 2));
        const char* gun = R"({"prefab": {"name": "Gun", "components": [{"type": "BenchGun"}]}})";
        // Both weapon paths give the same one-component gun, so the two benchmarks do not differ
        // by the gun's prefab.
        world.resources().RegisterTemplate("Prefabs/FirstWeapon/MLE_FREE", gun);
        world.resources().RegisterTemplate("Prefabs/FirstWeapon/AR_AK47", gun);
        FakeGameManager::Create();
        FakeGUIManager* gui = FakeGUIManager::Create();
        gui->gunCrossHair = gui->gameObject()->AddComponent<FakeTavikGunCrossHair>();
        FakeMissionPopups::Install();

        GameObject* floor = GameObject::Create("Floor");
        floor->SetLayer(LayerMask::NameToLayer("Level Parts"));
        floor->transform()->SetPosition(Vector3(0, -0.5f, 0));
        floor->AddComponent<BoxCollider>()->size = Vector3(200, 1, 200);
        GameObject* wall = GameObject::Create("Wall");
        wall->SetLayer(LayerMask::NameToLayer("Level Parts"));
        // Covers x from -5 to -1 at z = 12. The line from the spawn point to the farther enemy
        // passes there at x = 4 * 12 / 14, about 3.4, so the wall does not hide it.
        wall->transform()->SetPosition(Vector3(-3, 2, 12));
        wall->AddComponent<BoxCollider>()->size = Vector3(4, 5, 0.5f);
        // One in melee reach, one farther off to the right; both in view.
        for (Vector3 at : {Vector3(-0.4f, 0, 1.9f), Vector3(4, 0, 14)}) {
            GameObject* e = GameObject::Create("Enemy");
            e->SetTag("Enemy");
            e->transform()->SetPosition(at);
            e->AddComponent<BoxCollider>()->size = Vector3(0.6f, 1.8f, 0.6f);
            GameObject* aim = GameObject::Create("Aim");
            aim->transform()->SetParent(e->transform(), false);
            aim->transform()->SetLocalPosition(Vector3(0, 1.2f, 0));
            auto* brain = e->AddComponent<FakeBaseScript>();
            auto* record = e->AddComponent<FakeTargetScript>();
            record->aimPoint = aim->transform();
            e->AddComponent<FakeHealthScript>();
            brain->targetScript = record;
        }

        Input::RegisterVirtualAxis("Horizontal");
        Input::RegisterVirtualAxis("Vertical");
        Input::RegisterVirtualAxis("Mouse X");
        Input::RegisterVirtualAxis("Mouse Y");
        for (const char* b : {"Jump", "Submit", "Fire1", "Fire2"}) Input::RegisterVirtualButton(b);

        GameObject* go = Instantiate(Resources::Load<GameObject>("Prefabs/Player/MainPlayer"), Vector3(0, 0.96f, 0),
                                     Quaternion::identity);
        player = go->GetComponent<TavikFPSController>();
        player->SetTargetScriptManually(go->AddComponent<FakeTargetScript>());
        player->CurrentWeaponMode_ = mode;
        // Ten frames, a third of a second, pass with no input before the stick goes forward.
        // Nothing here resets the axis later, so it is still held in the timed loop.
        world.StepFrames(10, 1.0 / 30);
        Input::SetAxis("Vertical", 1);
        player->SetForceStopSlowMotion(true);
        world.StepFrames(5, 1.0 / 30);
    }
};

// Calls Update directly instead of stepping the world, so the world's physics steps and the other
// objects' own updates stay out of the time.
void Frame(benchmark::State& state, WeaponMode mode) {
    Mission m(mode);
    TavikFPSController* p = m.player;
    const Vector3 start = p->transform()->position();
    int frame = 0;
    for (auto _ : state) {
        // Even frames give -0.5 and odd ones 0.5, so the look deltas cancel in pairs instead of
        // turning the view steadily one way.
        Input::SetAxis("Mouse X", (frame & 1) ? 0.5f : -0.5f);
        p->Update();
        if (++frame % 4 == 0) p->transform()->SetPosition(start);  // keep both enemies in view
    }
    // The rate flag divides the iterations by the elapsed seconds and the invert flag turns that
    // over: 1,000,000 frames in 2 s give 0.000002, a time per frame in seconds.
    state.counters["ns_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["melee_target"] = p->GetMeleeTarget() ? 1 : 0;
}

void PlayerFrameWithGun(benchmark::State& state) { Frame(state, WeaponMode::ASSAULT_RIFLE); }
void PlayerFrameBareHands(benchmark::State& state) { Frame(state, WeaponMode::HAND); }

}  // namespace

BENCHMARK(PlayerFrameWithGun)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlayerFrameBareHands)->Unit(benchmark::kMicrosecond);
