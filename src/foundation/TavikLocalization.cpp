/*
 * Chooses the game's language when the manager wakes, points the reference fonts at fonts that
 * suit it, and supplies the widget toolkit with the language's texts. ChooseLanguage finds the
 * language record, sets the fonts, stores a first choice, installs the load callback and only then
 * selects the language, so the callback is in place for the new selection. The callback ends in
 * LoadLocalizationFiles, which takes the folder from the toolkit's current language and the file
 * prefix from the stored preference. Font changes are undone from a single backup of the
 * references' first replacements.
 */
#include "foundation/TavikLocalization.h"

#include <algorithm>
#include <vector>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/World.h"
#include "foundation/ConfigManager.h"
#include "foundation/KeptAlive.h"
#include "foundation/OtherConfig.h"
#include "platform/Device.h"
#include "ui/Localization.h"

using namespace engine;

namespace game {

namespace {
// Parallel to kTextNames: index 2 is the error for "GUI". Both arrays must keep the same order and
// length.
constexpr const char* kMissingText[4] = {"Can't Load Weapon Localization", "Can't Load Other Localization",
                                         "Can't Load GUI Localization",
                                         "Can't Load Message In Game Localization"};

// "English" with prefix "en-" gives "Config/Localization/English/en-"; the caller appends a text
// name such as "GUI".
std::string BasePath(const std::string& language, const std::string& prefix) {
    return "Config/Localization/" + language + "/" + prefix;
}
}  // namespace

Ref<TavikLocalization>& TavikLocalization::Instance() { return World::Current().Singleton<TavikLocalization>(); }

// "a=1" followed by "b=2\n" becomes "a=1\nb=2\n".
std::string JoinLocalizationParts(const std::vector<LocalizationPart>& parts) {
    std::string bytes;
    for (const LocalizationPart& part : parts) {
        if (!part.text) {
            Log::Error("{}", part.missingError);
            continue;
        }
        bytes += *part.text;
        // The empty check keeps back() valid when the first part is present but has no text. It
        // also leaves the result empty when no part has content, which LoadLocalizationFiles
        // reports as nothing loaded.
        if (!bytes.empty() && bytes.back() != '\n') bytes += '\n';
    }
    return bytes;
}

const LanguageCfg* TavikLocalization::FindLanguage(std::string_view languageName) {
    const auto& other = ConfigManager::instance().OtherCfg();
    return other ? other->GetLanguageCfg(languageName) : nullptr;
}

void TavikLocalization::SelectFontsFor(const LanguageCfg& cfg) {
    if (cfg.UseSysFont) ApplyDeviceFonts(cfg);
    else RestoreFontToBitmap();
}

void TavikLocalization::Awake() {
    if (!KeepAlive(this)) return;  // a later manager removes itself; the first stays
    // Set only on the manager that stays, so that OnDestroy of a removed copy does not clear the
    // provider and load function still in use.
    active_ = true;
    LocalizedText::SetProvider(this);
    ChooseLanguage();
}

void TavikLocalization::OnDestroy() {
    if (!active_) return;
    // The provider is cleared only while it is still this object, so one set since then is left in
    // place.
    if (LocalizedText::Provider() == this) LocalizedText::SetProvider(nullptr);
    ui::Localization::SetLoadFunction(nullptr);
}

std::string TavikLocalization::Get(std::string_view key) const { return ui::Localization::Get(key); }

void TavikLocalization::ChooseLanguage() {
    const bool chosen = PlayerPrefs::GetInt(kFirstTimeChooseLanguage, 0) != 0;
    const std::string name = chosen ? PlayerPrefs::GetString("ChoosingLanguage", "English")
                                    : platform::DeviceInfo::Current().systemLanguage();
    // FindLanguage yields null without the "Other" table, so the built-in tables are read first if
    // none is loaded yet. A failed read only logs a warning; with no record found, the code goes
    // on to select English.
    if (!ConfigManager::instance().OtherCfg()) {
        const ConfigReadResult r = ConfigManager::ReadBuiltInConfigs();
        if (!r.ok) Log::Warn("TavikLocalization: built-in tables unreadable: {}", r.error);
    }
    // The toolkit holds the callback beyond this call, so it captures a Ref it can test rather
    // than a bare this; without a live manager it reports no text.
    Ref<TavikLocalization> self(this);
    auto install = [self] {
        ui::Localization::SetLoadFunction([self](const std::string& path) -> std::optional<std::string> {
            if (!self) return std::nullopt;
            return self->LoadLocalizationFiles(path);
        });
    };
    if (const LanguageCfg* cfg = FindLanguage(name)) {
        SelectFontsFor(*cfg);
        // The GUI text serves as a probe: a language that has a record but no GUI file is not
        // selected, and control falls through to English.
        if (Resources::Load<TextAsset>(BasePath(cfg->LanguageName, cfg->Prefix) + "GUI")) {
            // Stored only after the probe succeeds, so a first start that ends in English below
            // leaves the flag at 0 and the next start asks the device again. It must come before
            // SetLanguage because the load function takes its prefix from this preference.
            if (PlayerPrefs::GetInt(kFirstTimeChooseLanguage, 0) == 0) {
                PlayerPrefs::SetString("ChoosingLanguage", cfg->LanguageName);
                PlayerPrefs::SetInt(kFirstTimeChooseLanguage, 1);
            }
            install();
            ui::Localization::SetLanguage(cfg->LanguageName);
            return;
        }
    }
    install();
    ui::Localization::SetLanguage("English");
}

// A null replacement is assigned as it is, which lets RestoreFontToBitmap put back a reference
// that had none.
void TavikLocalization::SetFont(ui::UIFont* ref, ui::UIFont* replacement, float scale, int spacingX, int spacingY) {
    if (!ref) return;
    ref->replacement = replacement;
    ref->TavikFontScale = scale;
    ref->TavikMinSpacingX = spacingX;
    ref->TavikMinSpacingY = spacingY;
}

void TavikLocalization::ApplyDeviceFonts(const LanguageCfg& cfg) {
    // Must run before any SetFont, which overwrites the replacements being saved.
    BackupFont();
    const std::vector<std::string> installed = platform::DeviceInfo::Current().installedFontNames();
    auto isInstalled = [&](const std::string& n) { return std::find(installed.begin(), installed.end(), n) != installed.end(); };
    // One device font drives two references: the small one serves small and popup text, the big
    // one serves big and glow text. If the record names no font, the device lacks it or the
    // carrier font is unset, both references stay as they are.
    auto apply = [&](const std::optional<SysFontCfg>& f, ui::UIFont* other, ui::UIFont* refA, ui::UIFont* refB) {
        if (!f || !isInstalled(f->Name) || !other) return;
        other->dynamicFont = f->Name;
        other->dynamicFontSize = f->Size;
        other->dynamicFontStyle = f->IsBold ? ui::FontStyle::Bold : ui::FontStyle::Normal;
        SetFont(refA, other, f->FontScale, f->MinSpacingX, f->MinSpacingY);
        SetFont(refB, other, f->FontScale, f->MinSpacingX, f->MinSpacingY);
    };
    apply(cfg.androidSmallFont, OtherSmallFont.get(), RefSmallFont.get(), RefPopupFont.get());
    apply(cfg.androidBigFont, OtherBigFont.get(), RefBigFont.get(), RefBigGlowFont.get());
}

void TavikLocalization::BackupFont() {
    // Taken once and kept even after a restore; a second pass while device fonts are active would
    // save those as the originals.
    if (IsHaveBackup) return;
    IsHaveBackup = true;
    BackupReplacementBigFont = RefBigFont ? RefBigFont->replacement : Ref<ui::UIFont>();
    BackupReplacementBigGlowFont = RefBigGlowFont ? RefBigGlowFont->replacement : Ref<ui::UIFont>();
    BackupReplacementSmallFont = RefSmallFont ? RefSmallFont->replacement : Ref<ui::UIFont>();
    BackupReplacementPopupFont = RefPopupFont ? RefPopupFont->replacement : Ref<ui::UIFont>();
}

void TavikLocalization::RestoreFontToBitmap() {
    // Without a backup no device font has been applied here, so there is nothing to undo. Only the
    // replacements come from the backup; scale and spacings are set to fixed values.
    if (!IsHaveBackup) return;
    SetFont(RefBigFont.get(), BackupReplacementBigFont.get(), 1, -100, -100);
    SetFont(RefBigGlowFont.get(), BackupReplacementBigGlowFont.get(), 1, -100, -100);
    SetFont(RefSmallFont.get(), BackupReplacementSmallFont.get(), 1, -100, -100);
    SetFont(RefPopupFont.get(), BackupReplacementPopupFont.get(), 1, -100, -100);
}

std::optional<std::string> TavikLocalization::LoadLocalizationFiles(const std::string& /*path*/) {
    std::string prefix = "en-";
    if (const LanguageCfg* cfg = FindLanguage(PlayerPrefs::GetString("ChoosingLanguage", "English")))
        prefix = cfg->Prefix;
    const std::string language = ui::Localization::language();
    Log::Info("Loading Languages : {}", language);
    std::vector<LocalizationPart> parts;
    for (int i = 0; i < 4; ++i) {
        TextAsset* t = Resources::Load<TextAsset>(BasePath(language, prefix) + kTextNames[i]);
        parts.push_back({t ? std::optional<std::string>(t->text()) : std::nullopt, kMissingText[i]});
    }
    std::string bytes = JoinLocalizationParts(parts);
    // With all four texts missing or empty, LocalizationData keeps its earlier content.
    if (bytes.empty()) return std::nullopt;
    LocallizationData = bytes;
    return bytes;
}

}  // namespace game

using game::TavikLocalization;
// Registers the six fonts that ApplyDeviceFonts works on. The backup references are left out
// because BackupFont fills them at run time.
TAVIK_REGISTER(TavikLocalization, Behaviour) {
    c.Field("RefBigFont", &TavikLocalization::RefBigFont);
    c.Field("RefBigGlowFont", &TavikLocalization::RefBigGlowFont);
    c.Field("RefSmallFont", &TavikLocalization::RefSmallFont);
    c.Field("RefPopupFont", &TavikLocalization::RefPopupFont);
    c.Field("OtherBigFont", &TavikLocalization::OtherBigFont);
    c.Field("OtherSmallFont", &TavikLocalization::OtherSmallFont);
}
