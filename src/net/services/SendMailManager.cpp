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

std::string SendMailManager::MyEscapeURL(const std::string& url) {
    // The form escape: blanks as "+", every other byte but letters and digits as %xx (so a "+" of
    // the text itself is already %2b) ...
    std::string form;
    std::size_t start = 0;
    while (start <= url.size()) {
        const std::size_t blank = url.find(' ', start);
        const std::size_t end = blank == std::string::npos ? url.size() : blank;
        form += platform::UrlEscape(std::string_view(url).substr(start, end - start));
        if (blank == std::string::npos) break;
        form += '+';
        start = blank + 1;
    }
    // ... then the mail application's reading of blanks.
    std::string out;
    out.reserve(form.size());
    for (char c : form) {
        if (c == '+')
            out += "%20";
        else
            out += c;
    }
    return out;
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
