#pragma once
// What the in-process stand-ins of the phone services share: a scripted outcome and a per-World
// scheduler that delivers their answers on the main thread, after Update, on a later frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/World.h"

namespace platform {

// How a stand-in answers the next calls of one kind. Scripted by tests and by the runner.
struct Outcome {
    enum class Kind { Success, Failure, Cancelled, NoAnswer };
    Kind kind = Kind::Success;
    double delaySeconds = 0;  // real time before the answer; 0: the next frame
    std::string error = "failed";

    static Outcome Succeed(double delaySeconds = 0) { return {Kind::Success, delaySeconds, {}}; }
    static Outcome Fail(std::string error = "failed", double delaySeconds = 0) {
        return {Kind::Failure, delaySeconds, std::move(error)};
    }
    static Outcome Cancel(double delaySeconds = 0) { return {Kind::Cancelled, delaySeconds, "cancelled"}; }
    static Outcome Never() { return {Kind::NoAnswer, 0, {}}; }
};

// "success", "failure", "cancelled" or "none", with an optional delay in seconds after '@'
// ("success@2.5", "failure@1"). Case-insensitive. None (and a log line) for anything else.
std::optional<Outcome> ParseOutcome(std::string_view text);
std::string ToString(const Outcome& outcome);

// Runs work after a delay of real time (the World's realtimeSinceStartup), always on a frame after
// the one it was asked in, in the order asked. Dropped with the World.
class ServiceScheduler : public engine::EngineSystem {
public:
    explicit ServiceScheduler(engine::World& world) : world_(world) {}
    void After(double realSeconds, std::function<void()> work);
    void AfterUpdate(float dt) override;
    size_t pending() const { return items_.size(); }

private:
    struct Item {
        double due;
        int64_t frame;
        uint64_t order;
        std::function<void()> work;
    };
    engine::World& world_;
    std::vector<Item> items_;
    uint64_t nextOrder_ = 0;
};

// Through the current World's scheduler; with no World the work runs at once.
void RunLater(double realSeconds, std::function<void()> work);

// Schedules the answer an outcome gives: success, failure (with its text) or cancellation (which
// goes to onFailure with "cancelled" when onCancel is empty); nothing for NoAnswer.
void Answer(const Outcome& outcome, std::function<void()> onSuccess,
            std::function<void(const std::string&)> onFailure, std::function<void()> onCancel = nullptr);

// A stand-in's liveness: work scheduled through Guard does nothing once the owner is gone.
class LifeToken {
public:
    template <class F>
    auto Guard(F f) const {
        return [weak = std::weak_ptr<int>(alive_), f = std::move(f)](auto&&... args) mutable {
            if (weak.lock()) f(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace platform
