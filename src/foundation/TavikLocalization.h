#pragma once
// Fills the widget toolkit's localization table. At creation it chooses the language (the stored
// choice, or on a first start the device's system language), switches the reference fonts to a
// device font for languages that need one (or back to the bitmap fonts) and installs the load
// function through which the toolkit reads a language's four texts
// "Config/Localization/<language>/<prefix>{Weapon,Other,GUI,MessageInGame}", joined in that order.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "foundation/LocalizedText.h"
#include "ui/UIFont.h"

namespace game {

struct LanguageCfg;
struct SysFontCfg;

// One of a language's texts on its way into the toolkit's table, and the error line logged when
// it could not be had.
struct LocalizationPart {
    std::optional<std::string> text;
    const char* missingError;
};
// The parts in the order given, as the bytes the toolkit reads; a missing part is skipped with its
// error line, and a part whose last line has no line break gets one, so that two entries never run
// together across files.
std::string JoinLocalizationParts(const std::vector<LocalizationPart>& parts);

class TavikLocalization : public engine::Behaviour, public ILocalizedTextProvider {
public:
    static constexpr const char* kFirstTimeChooseLanguage = "FirstTimeChooseLanguage";
    static constexpr const char* kTextNames[4] = {"Weapon", "Other", "GUI", "MessageInGame"};

    static engine::Ref<TavikLocalization>& Instance();
    // The "Other" table's language record of that name (null without one or without the table).
    static const LanguageCfg* FindLanguage(std::string_view languageName);

    std::string LocallizationData;
    engine::Ref<ui::UIFont> RefBigFont, RefBigGlowFont, RefSmallFont, RefPopupFont;
    engine::Ref<ui::UIFont> OtherBigFont, OtherSmallFont;
    engine::Ref<ui::UIFont> BackupReplacementBigFont, BackupReplacementBigGlowFont, BackupReplacementSmallFont,
        BackupReplacementPopupFont;
    bool IsHaveBackup = false;

    void BackupFont();
    void RestoreFontToBitmap();
    // The toolkit's load function; the argument is not used.
    std::optional<std::string> LoadLocalizationFiles(const std::string& path);
    // Chooses and selects the language (run at creation by the first manager only).
    void ChooseLanguage();

    // ILocalizedTextProvider
    std::string Get(std::string_view key) const override;

    // The fonts a language asks for: the device fonts it names (those installed), or the bitmap
    // fonts back.
    void SelectFontsFor(const LanguageCfg& cfg);

    void Awake() override;
    void OnDestroy() override;

private:
    void ApplyDeviceFonts(const LanguageCfg& cfg);
    static void SetFont(ui::UIFont* ref, ui::UIFont* replacement, float scale, int spacingX, int spacingY);
    bool active_ = false;  // the one manager (a later copy removes itself)
};

}  // namespace game
