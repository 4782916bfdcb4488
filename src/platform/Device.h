#pragma once
// What the game asks about the device. Per World; every value can be set for a test.
//
// The unique identifier is made once per installation (random, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx"
// in lower-case hex) and kept in <data dir>/device_id; a missing, empty or corrupt file gets a new
// one (with a log line). Without a data dir it lives as long as the World.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/World.h"

namespace platform {

class DeviceInfo : public engine::EngineSystem {
public:
    explicit DeviceInfo(engine::World& world);
    static DeviceInfo& Current();

    std::string deviceUniqueIdentifier();
    std::string deviceModel() const;
    std::string operatingSystem() const;
    // The system language as an English name ("English", "German", "ChineseSimplified", ...; "Unknown").
    std::string systemLanguage() const;
    std::string graphicsDeviceName() const;
    std::vector<std::string> installedFontNames() const;
    int screenWidth() const;
    int screenHeight() const;
    float screenDpi() const;

    // Test and runner overrides (an empty override falls back to the device's own value).
    void SetUniqueIdentifier(std::string id) { id_ = std::move(id); }
    void SetModel(std::string model) { model_ = std::move(model); }
    void SetOperatingSystem(std::string os) { os_ = std::move(os); }
    void SetSystemLanguage(std::string language) { language_ = std::move(language); }
    void SetGraphicsDeviceName(std::string name) { graphics_ = std::move(name); }
    void SetInstalledFontNames(std::vector<std::string> fonts) { fonts_ = std::move(fonts); }

    static constexpr std::string_view kIdFileName = "device_id";
    static bool IsValidIdentifier(std::string_view id);
    static std::string NewIdentifier();

private:
    engine::World& world_;
    std::optional<std::string> id_;
    std::optional<std::string> model_;
    std::optional<std::string> os_;
    std::optional<std::string> language_;
    std::optional<std::string> graphics_;
    std::optional<std::vector<std::string>> fonts_;
};

// "de_DE.UTF-8" → "German", "zh_TW" → "ChineseTraditional", "C" / "POSIX" / "" → "English",
// an unknown language → "Unknown".
std::string LanguageNameFromLocale(std::string_view locale);
// From the environment: LC_ALL, then LC_MESSAGES, then LANG (the first one set and not empty).
std::string SystemLocale();

}  // namespace platform
