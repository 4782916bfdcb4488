#pragma once
// The bug report, sent by opening a "mailto:" address with a prepared subject and body; and the
// empty TavikVessikEveryPlay behaviour of the scenes.
#include <string>

#include "engine/Component.h"

namespace game {

class SendMailManager {
public:
    // Opens "mailto:<ReportBugEmail>?subject=...&body=..." with the device model, the operating
    // system and `message` in the body.
    static void Send(const std::string& message);
    // Form-escapes the text (UTF-8, reserved bytes as %XX), with every blank as "%20", never "+".
    static std::string MyEscapeURL(const std::string& url);
};

class TavikVessikEveryPlay : public engine::Behaviour {};

}  // namespace game
