// Small behaviours for the sample scene: they show the frame loop, calls by name and routines.
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace engine {

// Turns its object about Y and reports its heading every `reportEvery` seconds.
class SampleSpinner : public Behaviour {
public:
    float degreesPerSecond = 90;
    float reportEvery = 1;

    void Start() override { InvokeRepeating("Report", reportEvery, reportEvery); }
    void Update() override { transform()->Rotate(Vector3(0, degreesPerSecond * Time::deltaTime(), 0)); }
    void Report() {
        Log::Info("{}: heading {:.0f} degrees at t={:.2f}", name(), transform()->eulerAngles().y,
                  Time::time());
    }
};

TAVIK_REGISTER(SampleSpinner, Behaviour) {
    c.Field("degreesPerSecond", &SampleSpinner::degreesPerSecond);
    c.Field("reportEvery", &SampleSpinner::reportEvery);
    c.Method("Report", &SampleSpinner::Report);
}

// Counts down in a routine, then tells its listeners.
class SampleCountdown : public Behaviour {
public:
    int from = 3;
    CallbackList onFinished;

    void Start() override { StartCoroutine(Run()); }
    Routine Run() {
        for (int i = from; i > 0; --i) {
            Log::Info("{}: {}", name(), i);
            co_await WaitForSeconds{0.5f};
        }
        Log::Info("{}: countdown finished", name());
        onFinished.Execute();
    }
};

TAVIK_REGISTER(SampleCountdown, Behaviour) {
    c.Field("from", &SampleCountdown::from);
    c.Field("onFinished", &SampleCountdown::onFinished);
}

// Receives the countdown's call by name.
class SampleListener : public Behaviour {
public:
    void OnCountdown(std::string what) { Log::Info("{}: heard '{}'", name(), what); }
};

TAVIK_REGISTER(SampleListener, Behaviour) {
    c.Method("OnCountdown", &SampleListener::OnCountdown);
}

// Rolls a die from the World's random generator when it starts: one seed, one roll.
class SampleDice : public Behaviour {
public:
    int sides = 6;
    void Start() override { Log::Info("{}: rolled {}", name(), Random::Range(1, sides + 1)); }
};

TAVIK_REGISTER(SampleDice, Behaviour) {
    c.Field("sides", &SampleDice::sides);
}

}  // namespace engine
