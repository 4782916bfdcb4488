/*
 * Follows replacement links between fonts to find the one to draw with, and compares fonts by
 * where their links end.
 */
#include "ui/UIFont.h"

#include <vector>

#include "engine/Log.h"
#include "engine/Serialize.h"

using namespace engine;

namespace ui {

UIFont* UIFont::finalFont() {
    std::vector<UIFont*> seen{this};
    UIFont* f = this;
    while (UIFont* next = f->replacement.get()) {
        // For A to B to C to A, starting at A, the next link after C is already in seen, so C is
        // returned.
        if (std::find(seen.begin(), seen.end(), next) != seen.end()) {
            Log::Warn("UIFont '{}': the replacement chain loops", name());
            break;
        }
        seen.push_back(next);
        f = next;
    }
    return f;
}

bool UIFont::CheckIfRelated(UIFont* a, UIFont* b) {
    if (!a || !b) return false;
    // Two fonts that share only the end of their chains count as related too.
    return a == b || a->finalFont() == b || b->finalFont() == a || a->finalFont() == b->finalFont();
}

}  // namespace ui

using ui::UIFont;
TAVIK_REGISTER(UIFont, Component) {
    c.Field("replacement", &UIFont::replacement);
    c.Field("defaultSize", &UIFont::defaultSize);
    c.Field("dynamicFont", &UIFont::dynamicFont);
    c.Field("dynamicFontSize", &UIFont::dynamicFontSize);
    c.Field("dynamicFontStyle", &UIFont::dynamicFontStyle);
    c.Field("TavikFontScale", &UIFont::TavikFontScale);
    c.Field("TavikMinSpacingX", &UIFont::TavikMinSpacingX);
    c.Field("TavikMinSpacingY", &UIFont::TavikMinSpacingY);
}
