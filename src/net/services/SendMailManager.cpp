#include "net/services/SendMailManager.h"

#include "engine/Log.h"
#include "engine/Serialize.h"
#include "engine/World.h"
#include "foundation/ConfigManager.h"
#include "foundation/LocalizedText.h"
#include "platform/Device.h"
#include "platform/NumberFormat.h"
#include "platform/Services.h"
#include "platform/UrlEscape.h"

namespace game {

// The form escape writes blanks as "+" and the mail application wants "%20"; the engine's escape
// already writes every byte but letters and digits as %xx (blanks as %20, a "+" of the text as %2b),
// which is the form escape with its "+" replaced.
std::string SendMailManager::MyEscapeURL(const std::string& url) {
    return platform::UrlEscape(url);
}

void SendMailManager::Send(const std::string& message) {
    if (!engine::World::HasCurrent()) return;
    const auto& other = ConfigManager::instance().OtherCfg();
    const std::string address = other ? other->ReportBugEmail : std::string();
    if (address.empty()) engine::Log::Warn("SendMailManager: no bug-report address in the \"Other\" table");
    const std::string subject = MyEscapeURL(LocalizedText::Get("ReportBugSubject"));
    const auto& device = platform::DeviceInfo::Current();
    const std::string body = MyEscapeURL(platform::Format(
        "Device Model: {0} \nOS: {1} \nBugs: {2}", device.deviceModel(), device.operatingSystem(), message));
    if (platform::UrlOpener* opener = platform::Services::Current().urlOpener.get())
        opener->OpenURL("mailto:" + address + "?subject=" + subject + "&body=" + body);
}

}  // namespace game

using engine::Behaviour;
using game::TavikVessikEveryPlay;
TAVIK_REGISTER(TavikVessikEveryPlay, Behaviour) {}
