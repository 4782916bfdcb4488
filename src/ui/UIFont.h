#pragma once
// A font of the toolkit, kept on an object (usually a template under Resources, referenced from
// labels with {"asset": "GUI/Fonts/Name"}). A reference font names a `replacement`; labels draw
// with the end of the replacement chain, so swapping one replacement re-fonts every label that
// uses the reference font. A font made from a device font names it in `dynamicFont`.
//
// TavikFontScale multiplies the font size of labels drawn with the font; TavikMinSpacingX/Y are
// the least character and line spacing they get (-100 for bitmap fonts: no floor).
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace ui {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

class UIFont : public engine::Component {
public:
    engine::Ref<UIFont> replacement;
    int defaultSize = 16;
    std::string dynamicFont;
    int dynamicFontSize = 16;
    FontStyle dynamicFontStyle = FontStyle::Normal;
    float TavikFontScale = 1;
    int TavikMinSpacingX = -100;
    int TavikMinSpacingY = -100;

    bool isDynamic() const { return !dynamicFont.empty(); }
    // The font labels draw with: the end of the replacement chain (this one when it has none; the
    // last font before a loop when the chain loops).
    UIFont* finalFont();
    // True when one font is (or leads to) the other through replacements.
    static bool CheckIfRelated(UIFont* a, UIFont* b);
};

}  // namespace ui
