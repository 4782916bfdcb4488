#pragma once
// A shipped mission scene played with the real parts of every library the test program links: a
// World on the game's asset root (device preferences in memory, a fixed seed), the scene loaded by
// name and frames of 1/30 s, each after the requests in flight have ended. While
// `keepTimeRunning`, the move axis swings the player a step left and right, as a player keeps the
// game's time running by moving (time nearly stops while the player stands still).
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "platform/Http.h"

namespace game::testing {

class ShippedScene {
public:
    explicit ShippedScene(const std::string& assetRoot, uint32_t seed = 7)
        : world(Options(assetRoot, seed)) {}

    // Loads the scene and steps its first frame (every object's Start).
    bool Load(const std::string& scene) {
        if (!engine::SceneManager::LoadScene(scene)) return false;
        Step();
        return true;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) Frame();
    }
    // Steps until `done` holds (checked before each frame); false when `maxFrames` ran out.
    bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    // The components of a class (or interface) on the scene's objects, inactive ones left out.
    template <class T>
    std::vector<T*> All() const {
        return world.FindObjectsOfType<T>();
    }

    bool keepTimeRunning = true;
    engine::World world;

private:
    static engine::WorldOptions Options(const std::string& assetRoot, uint32_t seed) {
        engine::WorldOptions o;
        o.assetRoot = assetRoot;
        o.seed = seed;
        return o;
    }
    void Frame() {
        if (keepTimeRunning && engine::Input::AxisExists("Horizontal"))
            engine::Input::SetAxis("Horizontal", (frame_ / 15) % 2 ? 0.35f : -0.35f);
        ++frame_;
        platform::HttpClient::WaitIdle(60);
        world.Step(1.0 / 30);
    }
    int frame_ = 0;
};

}  // namespace game::testing
