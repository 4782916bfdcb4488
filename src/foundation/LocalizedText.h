#pragma once
// The localized texts the helpers of this folder need (duration formats and the like). The
// localization manager installs itself as the provider; without one a key reads as itself.
#include <string>
#include <string_view>

namespace game {

class ILocalizedTextProvider {
public:
    virtual ~ILocalizedTextProvider() = default;
    // The text of `key` in the current language (the key itself when there is none).
    virtual std::string Get(std::string_view key) const = 0;
};

class LocalizedText {
public:
    LocalizedText() = delete;
    // Not owned; the provider removes itself (SetProvider(nullptr)) before it goes away.
    static void SetProvider(const ILocalizedTextProvider* provider);
    static const ILocalizedTextProvider* Provider();
    static std::string Get(std::string_view key);
};

}  // namespace game
