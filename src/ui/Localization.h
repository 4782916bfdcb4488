#pragma once
// The localization table: one table of texts per language, read from text bytes, and the selected
// language whose texts Get() returns. Kept per World.
//
// Text format, one entry per line:
//   KEY=VALUE        the key and the value are trimmed of spaces; a later line with the same key
//                    wins (so texts joined one after the other override earlier ones)
//   # comment        lines starting with '#' or "//" are skipped, and so are blank lines
// Escapes in values: "\n" is a new line, "\t" a tab, "\\" a backslash; any other '\' stays as it
// is. Lines without '=' are skipped with a warning. A UTF-8 byte-order mark is ignored and "\r\n"
// line ends are accepted.
//
// Selecting a language (SetLanguage) asks the installed load function for its bytes; without one,
// or when it gives nothing, a table already set for that language is kept, else the text asset
// "Localization/<name>" is read. Every enabled UILocalize and onLocalize() are told afterwards.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/Events.h"

namespace ui {

class Localization {
public:
    using LoadFunction = std::function<std::optional<std::string>(const std::string& language)>;

    static void SetLoadFunction(LoadFunction f);
    // Sets the table of `language` from text bytes (replacing its previous table). The first
    // table set while no language is selected selects its language. Returns the number of entries.
    static int Load(const std::string& language, std::string_view bytes);
    // Selects a language; false (with a log line, the selection unchanged) when no texts are found.
    static bool SetLanguage(const std::string& language);
    // The selected language ("" when none).
    static std::string language();
    static std::vector<std::string> knownLanguages();

    // The text of `key` in the selected language; the key itself when it has none.
    static std::string Get(std::string_view key);
    static bool Exists(std::string_view key);
    // Sets one entry of the selected language's table.
    static void SetEntry(const std::string& key, const std::string& value);

    // The text of `key` with {0}, {1}, ... replaced by the arguments. A placeholder without an
    // argument stays as it is (with a warning); other braces are plain text.
    template <class... A>
    static std::string Format(std::string_view key, const A&... args) {
        return FormatList(key, {fmt::format("{}", args)...});
    }
    static std::string FormatList(std::string_view key, const std::vector<std::string>& args);
    // The same on a pattern given directly.
    static std::string FormatPattern(std::string_view pattern, const std::vector<std::string>& args,
                                     std::string_view what = {});

    // Told after every language change (and after the selected language's table is set).
    static engine::Event<>& onLocalize();
    // Drops every table, the selection and the load function.
    static void Clear();
};

}  // namespace ui
