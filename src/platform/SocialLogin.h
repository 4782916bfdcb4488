#pragma once
// The social login: initialise, activate the app, log in with read permissions, the user's
// profile picture. Answers come on the main thread on a later frame.
#include <functional>
#include <string>
#include <vector>

#include "platform/Bytes.h"
#include "platform/ServicesCommon.h"

namespace platform {

struct SocialLoginResult {
    enum class Status { LoggedIn, Cancelled, Error };
    Status status = Status::Error;
    std::string userId;  // LoggedIn only
    std::string error;   // Error only
    std::vector<std::string> grantedPermissions;
};

struct SocialPicture {
    bool ok = false;
    std::string url;  // where the picture lives (may be empty when the bytes are given)
    Bytes bytes;      // the picture itself, when the service hands it over
    std::string error;
};

class SocialLogin {
public:
    virtual ~SocialLogin() = default;
    virtual void Init(std::function<void(bool initialized)> done) = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ActivateApp() = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          std::function<void(const SocialLoginResult&)> done) = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual std::string userId() const = 0;
    virtual void LogOut() = 0;
    // The logged-in user's square picture of about that size.
    virtual void RequestProfilePicture(int width, int height,
                                       std::function<void(const SocialPicture&)> done) = 0;
};

class StandInSocialLogin : public SocialLogin {
public:
    Outcome init = Outcome::Succeed();
    Outcome login = Outcome::Succeed();  // Cancelled gives Status::Cancelled
    Outcome picture = Outcome::Succeed();
    std::string scriptedUserId = "s-100000000000001";
    std::string scriptedPictureUrl = "https://example.invalid/picture/s-100000000000001.jpg";
    Bytes scriptedPicture = Bytes{0xFF, 0xD8, 0xFF};

    void Init(std::function<void(bool)> done) override;
    bool IsInitialized() const override { return initialized_; }
    void ActivateApp() override;
    void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                  std::function<void(const SocialLoginResult&)> done) override;
    bool IsLoggedIn() const override { return loggedIn_; }
    std::string userId() const override { return loggedIn_ ? scriptedUserId : std::string(); }
    void LogOut() override { loggedIn_ = false; }
    void RequestProfilePicture(int width, int height,
                               std::function<void(const SocialPicture&)> done) override;

    int activations() const { return activations_; }
    const std::vector<std::string>& requestedPermissions() const { return requestedPermissions_; }

private:
    bool initialized_ = false;
    bool loggedIn_ = false;
    int activations_ = 0;
    std::vector<std::string> requestedPermissions_;
    LifeToken life_;
};

}  // namespace platform
