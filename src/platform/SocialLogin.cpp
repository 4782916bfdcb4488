#include "platform/SocialLogin.h"

#include "engine/Log.h"

namespace platform {

void StandInSocialLogin::Init(std::function<void(bool)> done) {
    // No cancel handler is passed, so a scripted cancellation arrives as a failure with the text
    // "cancelled".
    Answer(init, life_.Guard([this, done] {
        initialized_ = true;
        if (done) done(true);
    }),
           life_.Guard([done](const std::string& error) {
               engine::Log::Info("social login: initialisation failed ({})", error);
               if (done) done(false);
           }));
}

void StandInSocialLogin::ActivateApp() {
    if (!initialized_) {
        engine::Log::Warn("social login: app activation before initialisation");
        return;
    }
    ++activations_;
}

void StandInSocialLogin::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                  std::function<void(const SocialLoginResult&)> done) {
    // Recorded before the check below, so requestedPermissions() also shows a login that was
    // refused.
    requestedPermissions_ = permissions;
    auto give = [done](SocialLoginResult r) {
        if (done) done(r);
    };
    if (!initialized_) {
        // The status keeps its default, Error. The refusal still goes through RunLater, like a
        // scripted answer.
        SocialLoginResult r;
        r.error = "not initialised";
        RunLater(0, life_.Guard([give, r] { give(r); }));
        return;
    }
    Answer(login, life_.Guard([this, give, permissions] {
        loggedIn_ = true;
        SocialLoginResult r;
        r.status = SocialLoginResult::Status::LoggedIn;
        r.userId = scriptedUserId;
        r.grantedPermissions = permissions;
        give(r);
    }),
           life_.Guard([this, give](const std::string& error) {
               // A failed or cancelled attempt also ends an earlier login.
               loggedIn_ = false;
               SocialLoginResult r;
               r.error = error;
               give(r);
           }),
           life_.Guard([this, give] {
               loggedIn_ = false;
               SocialLoginResult r;
               r.status = SocialLoginResult::Status::Cancelled;
               give(r);
           }));
}

void StandInSocialLogin::RequestProfilePicture(int width, int height,
                                               std::function<void(const SocialPicture&)> done) {
    if (!done) return;
    if (!loggedIn_) {
        SocialPicture p;
        p.error = "not logged in";
        RunLater(0, life_.Guard([done, p] { done(p); }));
        return;
    }
    Answer(picture, life_.Guard([this, done, width, height] {
        SocialPicture p;
        p.ok = true;
        // The requested size goes only into the query, as in "?width=128&height=128"; the bytes
        // are the same for every size.
        p.url = scriptedPictureUrl + "?width=" + std::to_string(width) + "&height=" + std::to_string(height);
        p.bytes = scriptedPicture;
        done(p);
    }),
           life_.Guard([done](const std::string& error) {
               SocialPicture p;
               p.error = error;
               done(p);
           }));
}

}  // namespace platform
