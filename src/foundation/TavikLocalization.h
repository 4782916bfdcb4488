#pragma once
// Fills the widget toolkit's localization table. At creation it chooses the language (the stored
// choice, or on a first start the device's system language), switches the reference fonts to a
// device font for languages that need one (or back to the bitmap fonts) and installs the load
// function through which the toolkit reads a language's four texts
// "Config/Localization/<language>/<prefix>{Weapon,Other,GUI,MessageInGame}", joined in that order.
#include <optional>
#include <string>

#include "engine/Object.h"
#include "foundation/LocalizedText.h"
#include "ui/UIFont.h"

namespace game {

struct LanguageCfg;
struct SysFontCfg;

class TavikLocalization : public engine::Behaviour, public ILocalizedTextProvider {
public:
    static constexpr const char* kFirstTimeChooseLanguage = "FirstTimeChooseLanguage";
    static constexpr const char* kTextNames[4] = {"Weapon", "Other", "GUI", "MessageInGame"};

    static engine::Ref<TavikLocalization>& Instance();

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

    // Switches the reference fonts to the device fonts the language names (those installed).
    void ApplyDeviceFonts(const LanguageCfg& cfg);

    void Awake() override;
    void OnDestroy() override;

private:
    static void SetFont(ui::UIFont* ref, ui::UIFont* replacement, float scale, int spacingX, int spacingY);
    bool active_ = false;  // the one manager (a later one stays inert)
};

}  // namespace game
