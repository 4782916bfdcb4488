#pragma once
// Video ads: initialise with the ad service's game id, readiness per placement, show with a result.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ServicesCommon.h"

namespace platform {

enum class ShowResult { Finished, Skipped, Failed };
const char* ToString(ShowResult result);

class VideoAds {
public:
    virtual ~VideoAds() = default;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isInitialized() const = 0;
    virtual bool IsReady(std::string_view placement) const = 0;
    // The result comes on a later frame; a placement that is not ready fails.
    virtual void Show(const std::string& placement, std::function<void(ShowResult)> done) = 0;
};

// Stand-in: after Initialize every placement is ready `readyDelaySeconds` of real time later,
// unless `ready` says otherwise for it. With `reloadSeconds` at 0 or more, a video that was shown
// uses its placement up: the next one is ready that long after the show (as a real service loads
// the next video). `show` scripts the result: success → Finished, cancelled → Skipped, failure →
// Failed, none → no answer.
class StandInVideoAds : public VideoAds {
public:
    Outcome show = Outcome::Succeed();
    double readyDelaySeconds = 0;
    double reloadSeconds = -1;                       // below 0: a shown video leaves its placement ready
    std::map<std::string, bool, std::less<>> ready;  // per placement, over the default

    // Videos are ready `seconds` from now (from Initialize, when it has not run yet) and again that
    // long after each one shown.
    void SetReadyAfter(double seconds);

    void Initialize(const std::string& gameId, bool testMode) override;
    bool isInitialized() const override { return initialized_; }
    bool IsReady(std::string_view placement) const override;
    void Show(const std::string& placement, std::function<void(ShowResult)> done) override;

    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    // Placements shown, in order.
    const std::vector<std::string>& shown() const { return shown_; }

private:
    bool initialized_ = false;
    bool allReady_ = false;
    std::string gameId_;
    bool testMode_ = false;
    std::vector<std::string> shown_;
    std::map<std::string, int, std::less<>> loading_;  // placements reloading after a show (count)
    LifeToken life_;
};

}  // namespace platform
