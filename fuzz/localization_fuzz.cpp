// The localization texts as the game reads them: a language's parts (split here at form feeds)
// joined the way the localization manager joins them, read into the toolkit's table, selected,
// and every key's text asked for and formatted with arguments.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "engine/World.h"
#include "foundation/TavikLocalization.h"
#include "ui/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static engine::World world;  // the table lives in a World; cleared for every input
    ui::Localization::Clear();
    const std::string_view input = fuzz::Text(data, size);

    std::vector<game::LocalizationPart> parts;
    for (std::size_t from = 0; from <= input.size() && parts.size() < 4;) {
        const std::size_t end = parts.size() == 3 ? input.npos : input.find('\f', from);
        const std::size_t stop = end == input.npos ? input.size() : end;
        std::string_view piece = input.substr(from, stop - from);
        // An empty piece stands for a part that could not be had.
        parts.push_back({piece.empty() ? std::nullopt : std::optional<std::string>(piece), "part missing"});
        from = stop + 1;
    }
    const std::string bytes = game::JoinLocalizationParts(parts);
    (void)ui::Localization::Load("Fuzzish", bytes);
    (void)ui::Localization::SetLanguage("Fuzzish");
    (void)ui::Localization::knownLanguages();

    // Every key the text names (up to a bound), asked for as the widgets ask.
    std::size_t asked = 0;
    for (std::size_t from = 0; from < bytes.size() && asked < 64;) {
        std::size_t end = bytes.find('\n', from);
        if (end == std::string::npos) end = bytes.size();
        const std::string_view line(bytes.data() + from, end - from);
        from = end + 1;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, eq);
        (void)ui::Localization::Exists(key);
        (void)ui::Localization::Get(key);
        (void)ui::Localization::FormatList(key, {"1", "two", "{0}"});
        (void)ui::Localization::Format(key, 3, 4.5);
        ++asked;
    }
    (void)ui::Localization::FormatPattern(input, {"a", "b"}, "fuzz");
    return 0;
}
