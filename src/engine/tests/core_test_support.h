#pragma once
// Small behaviours for the core tests: they record what the engine calls on them.
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "engine/World.h"

namespace coretest {

// Every recorder appends "name:Callback" to one shared journal.
std::vector<std::string>& Journal();

class Recorder : public engine::Behaviour {
public:
    std::string label;  // defaults to the object's name
    int updates = 0;
    int fixedUpdates = 0;
    int lateUpdates = 0;
    float lastValue = 0;
    std::string lastText;
    int pokes = 0;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        ++updates;
        if (logFrames) Note("Update");
    }
    void FixedUpdate() override {
        ++fixedUpdates;
        if (logFrames) Note("FixedUpdate");
    }
    void LateUpdate() override {
        ++lateUpdates;
        if (logFrames) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }

    void Poke() { ++pokes; }
    void TakeFloat(float v) { lastValue = v; }
    void TakeText(std::string s) { lastText = std::move(s); }
    engine::Routine Wave() {
        Note("WaveStart");
        co_await engine::NextFrame{};
        Note("WaveEnd");
    }

    bool logFrames = false;

private:
    void Note(const char* what) { Journal().push_back((label.empty() ? name() : label) + ":" + what); }
};

// Only implements Update: the frame loop must not pay for the callbacks it leaves out.
class Counter : public engine::Behaviour {
public:
    int n = 0;
    void Update() override { ++n; }
};

}  // namespace coretest
