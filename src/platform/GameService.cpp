/*
 * Plays the phone's game service from scripted outcomes. Each request hands Answer its outcome
 * with one closure for success and one for failure, and the state changes inside those closures,
 * not in the call itself. Reports and increments are noted in calls_ before the sign-in check, so
 * refused ones show up there too.
 */
#include "platform/GameService.h"

#include <algorithm>

#include "engine/Log.h"

namespace platform {

void StandInGameService::Configure(const GameServiceConfig& config) {
    config_ = config;
    engine::Log::Debug("game service: configured (email {}, debug log {})", config.requestEmail,
                       config.debugLog);
}

void StandInGameService::Authenticate(Done done) {
    ++authenticateCalls_;
    // Numbers this attempt. A picture timer counts only while its number is the latest: after
    // sign-in 1, a sign-out (2) and sign-in 3, the timer of attempt 1 changes nothing.
    const int generation = ++signInGeneration_;
    Answer(signIn, life_.Guard([this, done, generation] {
        signedIn_ = true;
        avatarArrived_ = false;
        if (avatarDelaySeconds >= 0) {
            RunLater(avatarDelaySeconds, life_.Guard([this, generation] {
                if (signedIn_ && generation == signInGeneration_) avatarArrived_ = true;
            }));
        }
        if (done) done(true);
    }),
           life_.Guard([this, done](const std::string& error) {
               engine::Log::Info("game service: sign-in failed ({})", error);
               signedIn_ = false;
               if (done) done(false);
           }));
}

std::optional<Bytes> StandInGameService::avatar() const {
    if (!signedIn_ || !avatarArrived_) return std::nullopt;
    return scriptedAvatar;
}

void StandInGameService::LoadAchievements(std::function<void(const std::vector<AchievementState>&)> done) {
    if (!done) return;
    if (!signedIn_) {
        // Even this refusal goes through RunLater, so that done does not run inside the call.
        RunLater(0, life_.Guard([done] { done({}); }));
        return;
    }
    Answer(load, life_.Guard([this, done] {
        // The list is built when the answer runs, so it includes progress made since the call, in
        // order of id.
        std::vector<AchievementState> list;
        for (const auto& [id, a] : achievements_) list.push_back(a);
        done(list);
    }),
           life_.Guard([done](const std::string&) { done({}); }));
}

void StandInGameService::ReportProgress(const std::string& id, double percent, Done done) {
    calls_.push_back("report " + id + " " + fmt::format("{}", percent));
    if (!signedIn_) {
        if (done) RunLater(0, life_.Guard([done] { done(false); }));
        return;
    }
    Answer(report, life_.Guard([this, id, percent, done] {
        auto& a = achievements_[id];
        a.id = id;
        // Progress does not go down and stays within 0 to 100: 40 after 60 leaves 60, and 150
        // gives 100.
        a.percent = std::clamp(std::max(a.percent, percent), 0.0, 100.0);
        if (done) done(true);
    }),
           life_.Guard([done](const std::string&) {
               if (done) done(false);
           }));
}

void StandInGameService::IncrementAchievement(const std::string& id, int steps, Done done) {
    calls_.push_back("increment " + id + " " + std::to_string(steps));
    if (!signedIn_) {
        if (done) RunLater(0, life_.Guard([done] { done(false); }));
        return;
    }
    Answer(report, life_.Guard([this, id, steps, done] {
        auto& a = achievements_[id];
        a.id = id;
        // A negative increment can lower the steps, but not below 0.
        a.steps = std::max(0, a.steps + steps);
        auto it = totalSteps.find(id);
        const int total = it == totalSteps.end() || it->second <= 0 ? 100 : it->second;
        // With a total of 20, 5 steps give 25 percent. Taking 3 back leaves 2 steps, yet the
        // percent stays at 25.
        a.percent = std::min(100.0, std::max(a.percent, 100.0 * a.steps / total));
        if (done) done(true);
    }),
           life_.Guard([done](const std::string&) {
               if (done) done(false);
           }));
}

void StandInGameService::ShowAchievementsUI() {
    ++uiShown_;
    engine::Log::Debug("game service: achievements screen shown");
}

void StandInGameService::SignOut() {
    signedIn_ = false;
    avatarArrived_ = false;
    // Makes a picture timer that is still running out of date. The achievements are kept over a
    // sign-out.
    ++signInGeneration_;
}

}  // namespace platform
