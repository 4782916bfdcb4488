#pragma once
// The phone services of one World: the current implementation of each (the in-process stand-ins
// by default) and their settings. Tests and the runner replace or script them.
//
//   auto& s = Services::Current();
//   s.gameService->Authenticate([](bool ok) { ... });
//   s.standInGameService()->signIn = Outcome::Fail();    // scripting the stand-in
//   s.gameService = std::make_shared<MyFake>();           // or replacing it
#include <memory>
#include <string_view>

#include "engine/World.h"
#include "platform/Analytics.h"
#include "platform/GameService.h"
#include "platform/LocalNotifications.h"
#include "platform/PlatformSettings.h"
#include "platform/SocialLogin.h"
#include "platform/UrlOpener.h"
#include "platform/VideoAds.h"

namespace platform {

class Services : public engine::EngineSystem {
public:
    // Stand-ins for every service; the settings from the World's assets.
    explicit Services(engine::World& world);
    static Services& Current();

    PlatformSettings settings;
    std::shared_ptr<GameService> gameService;
    std::shared_ptr<SocialLogin> socialLogin;
    std::shared_ptr<VideoAds> videoAds;
    std::shared_ptr<Analytics> analytics;
    std::shared_ptr<LocalNotifications> notifications;
    std::shared_ptr<UrlOpener> urlOpener;

    // The stand-ins, or null once replaced by another implementation.
    StandInGameService* standInGameService() const {
        return dynamic_cast<StandInGameService*>(gameService.get());
    }
    StandInSocialLogin* standInSocialLogin() const {
        return dynamic_cast<StandInSocialLogin*>(socialLogin.get());
    }
    StandInVideoAds* standInVideoAds() const { return dynamic_cast<StandInVideoAds*>(videoAds.get()); }
    StandInAnalytics* standInAnalytics() const { return dynamic_cast<StandInAnalytics*>(analytics.get()); }
    StandInLocalNotifications* standInNotifications() const {
        return dynamic_cast<StandInLocalNotifications*>(notifications.get());
    }
    StandInUrlOpener* standInUrlOpener() const { return dynamic_cast<StandInUrlOpener*>(urlOpener.get()); }

    // Ends the application (the engine's Application::Quit).
    void QuitApplication();

    // Scripts a stand-in's outcome from "name=outcome" (the outcome as ParseOutcome reads it):
    // gameService.signIn, gameService.report, gameService.load, socialLogin.init, socialLogin.login,
    // socialLogin.picture, videoAds.show; and "videoAds.readyAfter=SECONDS": videos are ready that
    // long from now (from the service's start, before it) and again that long after each one shown. False
    // (with a log line) for an unknown name, a bad outcome or number, or a service that is no longer the
    // stand-in.
    bool Script(std::string_view assignment);

private:
    bool ScriptVideoReadiness(std::string_view seconds);
};

}  // namespace platform
