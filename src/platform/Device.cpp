/*
 * Answers what the game asks about the device. Most getters prefer a value set by a test or runner
 * and otherwise use the system, a fixed text or, for the language, the locale from the environment
 * turned into a name; the screen values come straight from the World. The identifier is the one
 * answer that is stored: the first call reads it from the data folder or makes a new one, and id_
 * then holds it for later calls.
 */
#include "platform/Device.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstdlib>
#include <random>

#include "engine/Log.h"
#include "platform/DeviceFiles.h"

namespace platform {

namespace {

// One row of the language table. The code is compared exactly with a lower-cased language part, so
// it has to be written in lower case.
struct LanguageName {
    const char* code;
    const char* name;
};

// ISO 639 codes (and the old ones some systems still report) → the engine's language names.
constexpr LanguageName kLanguages[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},        {"be", "Belarusian"},
    {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"zh", "Chinese"},       {"cs", "Czech"},
    {"da", "Danish"},        {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},
    {"fo", "Faroese"},       {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},
    {"el", "Greek"},         {"he", "Hebrew"},        {"iw", "Hebrew"},        {"is", "Icelandic"},
    {"id", "Indonesian"},    {"in", "Indonesian"},    {"it", "Italian"},       {"ja", "Japanese"},
    {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"},    {"nb", "Norwegian"},
    {"nn", "Norwegian"},     {"no", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
    {"ro", "Romanian"},      {"ru", "Russian"},       {"sh", "SerboCroatian"}, {"sr", "SerboCroatian"},
    {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"},        {"sl", "Slovenian"},
    {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},          {"tr", "Turkish"},
    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},    {"hu", "Hungarian"},
};

// Used on the identifier file, which is written with a line end. A text of blanks alone comes out
// empty. The casts are needed because isspace is undefined for negative char values.
std::string Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

}  // namespace

std::string LanguageNameFromLocale(std::string_view locale) {
    // Drops the encoding and the modifier: "de_DE.UTF-8" becomes "de_DE". Without either mark the
    // search gives npos and the whole text stays.
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX") return "English";
    const auto sep = locale.find_first_of("_-");
    std::string language(locale.substr(0, sep));
    for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Everything after the first separator: "zh-Hant-HK" leaves "HANT-HK", which is why the script
    // is matched as a prefix below, and a bare "de" leaves nothing.
    std::string rest = sep == std::string_view::npos ? std::string() : std::string(locale.substr(sep + 1));
    for (char& c : rest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

    if (language == "zh") {
        // Script first ("zh-Hant-HK"), then the region.
        if (rest.starts_with("HANT")) return "ChineseTraditional";
        if (rest.starts_with("HANS")) return "ChineseSimplified";
        if (rest == "TW" || rest == "HK" || rest == "MO") return "ChineseTraditional";
        if (rest == "CN" || rest == "SG") return "ChineseSimplified";
        return "Chinese";
    }
    // The region plays no part here, so "pt_BR" and "pt_PT" both give "Portuguese".
    for (const auto& l : kLanguages)
        if (language == l.code) return l.name;
    return "Unknown";
}

std::string SystemLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        // A variable set to an empty text counts as not set, so an empty LC_ALL still lets LANG
        // decide.
        if (v && *v) return v;
    }
    return {};
}

DeviceInfo::DeviceInfo(engine::World& world) : world_(world) {}

DeviceInfo& DeviceInfo::Current() {
    return engine::World::Current().GetSystem<DeviceInfo>();
}

// Wants 32 lower-case hex digits with dashes at positions 8, 13, 18 and 23. Upper-case digits are
// refused, and the version and variant digits are not checked.
bool DeviceInfo::IsValidIdentifier(std::string_view id) {
    if (id.size() != 36) return false;
    for (size_t i = 0; i < id.size(); ++i) {
        const char c = id[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

std::string DeviceInfo::NewIdentifier() {
    std::random_device device;
    std::uint8_t b[16];
    for (int i = 0; i < 16; i += 4) {
        // One draw fills four bytes, lowest byte first, so four draws make the 16 bytes.
        const std::uint32_t r = device();
        for (int k = 0; k < 4; ++k) b[i + k] = static_cast<std::uint8_t>(r >> (8 * k));
    }
    // Only the upper bits are fixed, the rest stay random: 0xB7 becomes 0x47 here, and 0xFF
    // becomes 0xBF in b[8].
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0f) | 0x40);  // version 4: random
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3f) | 0x80);  // the usual variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        // Two digits per byte put these dashes at positions 8, 13, 18 and 23, where
        // IsValidIdentifier looks for them.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += kHex[b[i] >> 4];
        out += kHex[b[i] & 0x0f];
    }
    return out;
}

std::string DeviceInfo::deviceUniqueIdentifier() {
    if (id_ && !id_->empty()) return *id_;
    if (world_.dataDir().empty()) {
        id_ = NewIdentifier();
        return *id_;
    }
    const auto file = world_.dataDir() / kIdFileName;
    std::error_code ec;
    // Asked before reading, because ReadWholeFile gives nullopt both for a missing file and for an
    // unreadable one, and the log lines tell the two apart.
    const bool existed = std::filesystem::exists(file, ec);
    if (auto text = ReadWholeFile(file)) {
        std::string id = Trim(*text);
        if (IsValidIdentifier(id)) {
            id_ = id;
            return id;
        }
        engine::Log::Warn("device identifier file '{}' was {}; made a new identifier", file.string(),
                          id.empty() ? "empty" : "corrupt");
    } else if (existed) {
        engine::Log::Warn("device identifier file '{}' could not be read; made a new identifier",
                          file.string());
    } else {
        engine::Log::Info("made a new device identifier in '{}'", file.string());
    }
    id_ = NewIdentifier();
    std::string error;
    // A failed write is logged and the call still succeeds: id_ keeps the identifier for this
    // World, but a later World may get another one.
    if (!WriteFileAtomically(file, *id_ + "\n", error))
        engine::Log::Error("cannot keep the device identifier: {}", error);
    return *id_;
}

std::string DeviceInfo::deviceModel() const {
    if (model_ && !model_->empty()) return *model_;
    return "Tavik Headless Device";
}

std::string DeviceInfo::operatingSystem() const {
    if (os_ && !os_->empty()) return *os_;
    utsname u{};
    if (::uname(&u) != 0) return "Unknown OS";
    return std::string(u.sysname) + " " + u.release + " (" + u.machine + ")";
}

std::string DeviceInfo::systemLanguage() const {
    if (language_ && !language_->empty()) return *language_;
    return LanguageNameFromLocale(SystemLocale());
}

std::string DeviceInfo::graphicsDeviceName() const {
    if (graphics_ && !graphics_->empty()) return *graphics_;
    return "Headless Null Renderer";
}

std::vector<std::string> DeviceInfo::installedFontNames() const {
    // Tests only whether a list was set, so an empty list is returned as it is.
    if (fonts_) return *fonts_;
    return {"Roboto",          "Noto Sans",         "Noto Sans CJK JP",
            "Noto Sans Thai",  "Noto Naskh Arabic", "Droid Sans Fallback",
            "Noto Color Emoji"};
}

int DeviceInfo::screenWidth() const {
    return world_.screen().width;
}
int DeviceInfo::screenHeight() const {
    return world_.screen().height;
}
float DeviceInfo::screenDpi() const {
    return world_.screen().dpi;
}

}  // namespace platform
