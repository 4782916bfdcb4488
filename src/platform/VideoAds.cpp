/*
 * Imitates an ad service with timers and a scripted answer instead of real videos. Initialize and
 * SetReadyAfter schedule the moment when placements become ready, IsReady combines that with the
 * overrides and the running reloads, and Show asks IsReady first and then delivers one result
 * through the callback. Readiness needs Initialize to have run.
 */
#include "platform/VideoAds.h"

#include "engine/Log.h"

namespace platform {

const char* ToString(ShowResult result) {
    switch (result) {
        case ShowResult::Finished:
            return "Finished";
        case ShowResult::Skipped:
            return "Skipped";
        case ShowResult::Failed:
            return "Failed";
    }
    return "?";
}

void StandInVideoAds::Initialize(const std::string& gameId, bool testMode) {
    gameId_ = gameId;
    testMode_ = testMode;
    initialized_ = true;
    engine::Log::Debug("video ads: initialised (test mode {})", testMode);
    RunLater(readyDelaySeconds, life_.Guard([this] { allReady_ = true; }));
}

void StandInVideoAds::SetReadyAfter(double seconds) {
    readyDelaySeconds = seconds;
    reloadSeconds = seconds;
    if (!initialized_) return;
    allReady_ = false;
    RunLater(seconds, life_.Guard([this] { allReady_ = true; }));
}

bool StandInVideoAds::IsReady(std::string_view placement) const {
    // The order sets the priority: an entry in `ready` beats a running reload, and a reload beats
    // the general state.
    if (!initialized_) return false;
    if (auto it = ready.find(placement); it != ready.end()) return it->second;
    if (loading_.count(placement)) return false;
    return allReady_;
}

void StandInVideoAds::Show(const std::string& placement, std::function<void(ShowResult)> done) {
    // `done` may be empty, so each way out goes through this check.
    auto give = [done](ShowResult r) {
        if (done) done(r);
    };
    if (!IsReady(placement)) {
        engine::Log::Info("video ads: '{}' is not ready", placement);
        // The refusal is handed to RunLater too, so `done` is not called from inside Show.
        RunLater(0, life_.Guard([give] { give(ShowResult::Failed); }));
        return;
    }
    shown_.push_back(placement);
    if (reloadSeconds >= 0) {
        // A count, because `ready` can force a placement open while it reloads. After two such
        // shows the count is 2, and the placement stays in `loading_` until the second timer
        // brings it to 0.
        ++loading_[placement];
        RunLater(reloadSeconds, life_.Guard([this, placement] {
            if (auto it = loading_.find(placement); it != loading_.end() && --it->second <= 0)
                loading_.erase(it);
        }));
    }
    Answer(show, life_.Guard([give] { give(ShowResult::Finished); }),
           life_.Guard([give](const std::string&) { give(ShowResult::Failed); }),
           life_.Guard([give] { give(ShowResult::Skipped); }));
}

}  // namespace platform
