/*
 * Keeps the text tables, the selected language, the load function and the event in one state
 * object per World, which the static methods fetch through State() and do without when there is no
 * World. Load and SetLanguage fill tables through Parse, then call Notify when the selected
 * language is concerned. Lookups and formatting read the selected table without changing it, while
 * SetEntry and Clear change the state without telling anyone.
 */
#include "ui/Localization.h"

#include <map>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "ui/UILocalize.h"
#include "ui/UISystem.h"

using namespace engine;

namespace ui {

namespace {

struct LocalizationState : EngineSystem {
    explicit LocalizationState(World&) {}
    // Language to key to text. std::less<> lets find() take a string_view without building a
    // string.
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> tables;
    std::string language;
    Localization::LoadFunction load;
    Event<> onLocalize;
};

LocalizationState* State() {
    if (!World::HasCurrent()) return nullptr;
    return &World::Current().GetSystem<LocalizationState>();
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Takes escapes from the left and steps over both characters, so backslash, backslash, n yields a
// backslash and the letter n, not a new line. A lone backslash at the end is kept.
std::string Unescape(std::string_view v) {
    std::string out;
    out.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '\\' && i + 1 < v.size()) {
            char n = v[i + 1];
            if (n == 'n') {
                out.push_back('\n');
                ++i;
                continue;
            }
            if (n == 't') {
                out.push_back('\t');
                ++i;
                continue;
            }
            if (n == '\\') {
                out.push_back('\\');
                ++i;
                continue;
            }
        }
        out.push_back(v[i]);
    }
    return out;
}

void Notify(LocalizationState& s) {
    if (UISystem* sys = UISystem::Find())
        for (UILocalize* l : sys->localizers.Items()) l->OnLocalize();
    s.onLocalize();
}

}  // namespace

void Localization::SetLoadFunction(LoadFunction f) {
    if (auto* s = State()) s->load = std::move(f);
}

namespace {
// Sets the table of `language` (no notification).
int Parse(LocalizationState* s, const std::string& language, std::string_view bytes) {
    // Left in place, the mark would become part of the first line's key or hide its comment sign.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    std::map<std::string, std::string, std::less<>> table;
    int lineNo = 0;
    while (!bytes.empty()) {
        ++lineNo;
        size_t nl = bytes.find('\n');
        std::string_view line = Trim(bytes.substr(0, nl));
        // The last line may lack a newline: find gives npos, substr takes the rest, and bytes
        // becomes empty, which ends the loop.
        bytes.remove_prefix(nl == std::string_view::npos ? bytes.size() : nl + 1);
        if (line.empty() || line.front() == '#' || line.starts_with("//")) continue;
        // Only the first '=' splits, so A=B=C has the key A and the text B=C.
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            Log::Warn("Localization {}: line {} has no '=' and is skipped", language, lineNo);
            continue;
        }
        std::string_view key = Trim(line.substr(0, eq));
        if (key.empty()) {
            Log::Warn("Localization {}: line {} has no key and is skipped", language, lineNo);
            continue;
        }
        // Trimmed before unescaping, so a \n or \t escape at the end of a value survives.
        table[std::string(key)] = Unescape(Trim(line.substr(eq + 1)));
    }
    int n = static_cast<int>(table.size());
    // Swaps in the whole table, so entries that SetEntry added to this language are gone after a
    // reload.
    s->tables[language] = std::move(table);
    return n;
}
}  // namespace

int Localization::Load(const std::string& language, std::string_view bytes) {
    LocalizationState* s = State();
    if (!s) return 0;
    int n = Parse(s, language, bytes);
    // Must come before the comparison below, so that the first table loaded also notifies.
    if (s->language.empty()) s->language = language;
    if (s->language == language) Notify(*s);
    return n;
}

bool Localization::SetLanguage(const std::string& language) {
    LocalizationState* s = State();
    if (!s || language.empty()) return false;
    std::string previous = s->language;
    s->language = language;  // the load function may ask which language is being selected
    std::optional<std::string> bytes;
    if (s->load) bytes = s->load(language);
    if (bytes && !bytes->empty()) {
        Parse(s, language, *bytes);
    } else if (!s->tables.contains(language)) {
        if (TextAsset* t = Resources::Load<TextAsset>("Localization/" + language))
            Parse(s, language, t->text());
    }
    if (!s->tables.contains(language)) {
        Log::Warn("Localization: no texts for the language '{}'", language);
        // Undoes the early selection. Notify has not run yet, so nobody was told of the failed
        // switch.
        s->language = previous;
        return false;
    }
    Notify(*s);
    return true;
}

std::string Localization::language() {
    LocalizationState* s = State();
    return s ? s->language : std::string();
}

std::vector<std::string> Localization::knownLanguages() {
    std::vector<std::string> out;
    if (LocalizationState* s = State())
        for (auto& [name, t] : s->tables) out.push_back(name);
    return out;
}

std::string Localization::Get(std::string_view key) {
    LocalizationState* s = State();
    if (s) {
        auto t = s->tables.find(s->language);
        if (t != s->tables.end())
            if (auto it = t->second.find(key); it != t->second.end()) return it->second;
    }
    return std::string(key);
}

bool Localization::Exists(std::string_view key) {
    LocalizationState* s = State();
    if (!s) return false;
    auto t = s->tables.find(s->language);
    return t != s->tables.end() && t->second.find(key) != t->second.end();
}

// Creates the table if the selected language has none yet, and overwrites an existing text. It
// does not call Notify, so labels already showing the key are not told.
void Localization::SetEntry(const std::string& key, const std::string& value) {
    LocalizationState* s = State();
    if (!s) return;
    s->tables[s->language][key] = value;
}

std::string Localization::FormatList(std::string_view key, const std::vector<std::string>& args) {
    return FormatPattern(Get(key), args, key);
}

std::string Localization::FormatPattern(std::string_view pattern, const std::vector<std::string>& args,
                                        std::string_view what) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            // Scans at most 9 digits after the brace, which keeps std::stoul in range; a longer
            // number stays plain text. With the arguments 3 and 5, {0}/{1} becomes 3/5. Inserted
            // arguments are not scanned again, so braces inside them stay.
            size_t j = i + 1;
            while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && j - i <= 9) ++j;
            if (j > i + 1 && j < pattern.size() && pattern[j] == '}') {
                size_t index = std::stoul(std::string(pattern.substr(i + 1, j - i - 1)));
                if (index < args.size()) {
                    out += args[index];
                } else {
                    Log::Warn("Localization: '{}' has no argument for {{{}}}", what.empty() ? pattern : what,
                              index);
                    out.append(pattern.substr(i, j - i + 1));
                }
                i = j;
                continue;
            }
        }
        out.push_back(pattern[i]);
    }
    return out;
}

Event<>& Localization::onLocalize() {
    // Gives callers a valid reference when there is no World; Notify does not raise this one.
    static Event<> none;
    LocalizationState* s = State();
    return s ? s->onLocalize : none;
}

// Subscribers of onLocalize stay attached and are not told. With the selection empty, the next
// Load selects its language.
void Localization::Clear() {
    if (LocalizationState* s = State()) {
        s->tables.clear();
        s->language.clear();
        s->load = nullptr;
    }
}

}  // namespace ui
