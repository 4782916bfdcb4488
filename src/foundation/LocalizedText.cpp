/*
 * Holds a single program-wide provider pointer that each lookup reads afresh, so a provider
 * installed late serves the next Get at once.
 */
#include "foundation/LocalizedText.h"

namespace game {

namespace {
const ILocalizedTextProvider* g_provider = nullptr;
}

void LocalizedText::SetProvider(const ILocalizedTextProvider* provider) { g_provider = provider; }
const ILocalizedTextProvider* LocalizedText::Provider() { return g_provider; }
std::string LocalizedText::Get(std::string_view key) {
    return g_provider ? g_provider->Get(key) : std::string(key);
}

}  // namespace game
