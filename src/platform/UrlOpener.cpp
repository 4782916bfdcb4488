#include "platform/UrlOpener.h"

#include "engine/Log.h"

namespace platform {

void StandInUrlOpener::OpenURL(const std::string& url) {
    opened_.push_back(url);
    // Only the scheme: a mail URL carries the user's text.
    engine::Log::Info("open URL ({}:...)", url.substr(0, url.find(':')));
}

}  // namespace platform
