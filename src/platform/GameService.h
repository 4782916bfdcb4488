#pragma once
// The phone's game service: sign-in of the local user, the user's id, name and picture, and
// achievements. Answers come on the main thread on a later frame (never inside the call).
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bytes.h"
#include "platform/ServicesCommon.h"

namespace platform {

struct GameServiceConfig {
    bool requestEmail = false;
    bool debugLog = false;
};

struct AchievementState {
    std::string id;
    double percent = 0;  // 0 to 100
    int steps = 0;       // steps reported by increments
    bool completed() const { return percent >= 100; }
};

class GameService {
public:
    using Done = std::function<void(bool success)>;
    virtual ~GameService() = default;

    virtual void Configure(const GameServiceConfig& config) = 0;
    virtual void Authenticate(Done done) = 0;
    virtual bool IsSignedIn() const = 0;
    virtual std::string userId() const = 0;
    virtual std::string userName() const = 0;
    // The local user's picture: none until it has arrived (some time after the sign-in).
    virtual std::optional<Bytes> avatar() const = 0;
    virtual std::string avatarUrl() const = 0;
    virtual void LoadAchievements(std::function<void(const std::vector<AchievementState>&)> done) = 0;
    virtual void ReportProgress(const std::string& id, double percent, Done done) = 0;
    virtual void IncrementAchievement(const std::string& id, int steps, Done done) = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void SignOut() = 0;
};

// In-process stand-in: the outcome of each kind of call is scripted; it keeps the achievements it
// was told about. Calls made while signed out fail (LoadAchievements then gives an empty list).
class StandInGameService : public GameService {
public:
    Outcome signIn = Outcome::Succeed();
    Outcome report = Outcome::Succeed();
    Outcome load = Outcome::Succeed();
    std::string scriptedUserId = "g-0000000001";
    std::string scriptedUserName = "Player One";
    std::string scriptedAvatarUrl = "https://example.invalid/avatar/g-0000000001.png";
    Bytes scriptedAvatar = Bytes{0x89, 'P', 'N', 'G'};
    // Real seconds after a successful sign-in until the picture arrives; negative: it never does.
    double avatarDelaySeconds = 1.0;
    // Steps an incremental achievement needs to complete (per id; 100 when not listed).
    std::map<std::string, int> totalSteps;

    void Configure(const GameServiceConfig& config) override;
    void Authenticate(Done done) override;
    bool IsSignedIn() const override { return signedIn_; }
    std::string userId() const override { return signedIn_ ? scriptedUserId : std::string(); }
    std::string userName() const override { return signedIn_ ? scriptedUserName : std::string(); }
    std::optional<Bytes> avatar() const override;
    std::string avatarUrl() const override { return signedIn_ ? scriptedAvatarUrl : std::string(); }
    void LoadAchievements(std::function<void(const std::vector<AchievementState>&)> done) override;
    void ReportProgress(const std::string& id, double percent, Done done) override;
    void IncrementAchievement(const std::string& id, int steps, Done done) override;
    void ShowAchievementsUI() override;
    void SignOut() override;

    // What the stand-in saw.
    const GameServiceConfig& config() const { return config_; }
    const std::map<std::string, AchievementState>& achievements() const { return achievements_; }
    void SetAchievement(AchievementState state) { achievements_[state.id] = std::move(state); }
    int achievementsUiShown() const { return uiShown_; }
    int authenticateCalls() const { return authenticateCalls_; }
    // Every report and increment, as "report id percent" / "increment id steps", in call order.
    const std::vector<std::string>& calls() const { return calls_; }

private:
    GameServiceConfig config_;
    bool signedIn_ = false;
    bool avatarArrived_ = false;
    int signInGeneration_ = 0;
    int uiShown_ = 0;
    int authenticateCalls_ = 0;
    std::map<std::string, AchievementState> achievements_;
    std::vector<std::string> calls_;
    LifeToken life_;
};

}  // namespace platform
