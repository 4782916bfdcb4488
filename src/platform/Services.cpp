#include "platform/Services.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/Application.h"
#include "engine/Log.h"

namespace platform {

Services::Services(engine::World& world)
    : settings(PlatformSettings::Load(world)),
      gameService(std::make_shared<StandInGameService>()),
      socialLogin(std::make_shared<StandInSocialLogin>()),
      videoAds(std::make_shared<StandInVideoAds>()),
      analytics(std::make_shared<StandInAnalytics>()),
      notifications(std::make_shared<StandInLocalNotifications>()),
      urlOpener(std::make_shared<StandInUrlOpener>()) {}

Services& Services::Current() {
    return engine::World::Current().GetSystem<Services>();
}

void Services::QuitApplication() {
    engine::Application::Quit();
}

bool Services::ScriptVideoReadiness(std::string_view seconds) {
    // strtod needs a terminated string, which a string_view does not promise, hence the copy.
    const std::string text(seconds);
    char* end = nullptr;
    const double value = text.empty() ? -1 : std::strtod(text.c_str(), &end);
    // The end check refuses trailing text such as "5s", and isfinite refuses "inf" and "nan",
    // which strtod accepts. Zero is valid.
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value) || value < 0) {
        engine::Log::Error("service script videoAds.readyAfter: '{}' is not a number of seconds", seconds);
        return false;
    }
    StandInVideoAds* ads = standInVideoAds();
    if (!ads) {
        engine::Log::Error("service script videoAds.readyAfter: that service is not the stand-in");
        return false;
    }
    ads->SetReadyAfter(value);
    return true;
}

bool Services::Script(std::string_view assignment) {
    auto trim = [](std::string_view s) {
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
        return s;
    };
    const auto eq = assignment.find('=');
    if (eq == std::string_view::npos) {
        engine::Log::Error("service script '{}': expected name=outcome", assignment);
        return false;
    }
    const std::string_view name = trim(assignment.substr(0, eq));
    // Taken before ParseOutcome, which would refuse a bare number such as "3".
    if (name == "videoAds.readyAfter") return ScriptVideoReadiness(trim(assignment.substr(eq + 1)));
    auto outcome = ParseOutcome(trim(assignment.substr(eq + 1)));
    // ParseOutcome has already logged the reason. The name is not checked yet, so a bad outcome is
    // reported ahead of an unknown name.
    if (!outcome) return false;

    Outcome* slot = nullptr;
    bool replaced = false;
    auto pick = [&](auto* standIn, Outcome std::remove_pointer_t<decltype(standIn)>::*member) {
        if (standIn) {
            slot = &(standIn->*member);
        } else {
            replaced = true;
        }
    };
    if (name == "gameService.signIn")
        pick(standInGameService(), &StandInGameService::signIn);
    else if (name == "gameService.report")
        pick(standInGameService(), &StandInGameService::report);
    else if (name == "gameService.load")
        pick(standInGameService(), &StandInGameService::load);
    else if (name == "socialLogin.init")
        pick(standInSocialLogin(), &StandInSocialLogin::init);
    else if (name == "socialLogin.login")
        pick(standInSocialLogin(), &StandInSocialLogin::login);
    else if (name == "socialLogin.picture")
        pick(standInSocialLogin(), &StandInSocialLogin::picture);
    else if (name == "videoAds.show")
        pick(standInVideoAds(), &StandInVideoAds::show);

    // Tested before slot, which is null in this case too and would give the wrong message.
    if (replaced) {
        engine::Log::Error("service script '{}': that service is not the stand-in", assignment);
        return false;
    }
    if (!slot) {
        engine::Log::Error("service script '{}': unknown name '{}'", assignment, name);
        return false;
    }
    *slot = *outcome;
    return true;
}

}  // namespace platform
