#pragma once
// A text widget. The text may carry inline markup (see UIText.h) when supportEncoding is on;
// processedText() is the text as shown, without the markup.
//
// Nothing is drawn, so sizes are estimates: each character advances finalFontSize() / 2 +
// spacingX, each line is finalFontSize() + spacingY high, lines wrap at the widget's width (except
// with ResizeFreely) and stop at maxLineCount (0: no limit). ResizeFreely makes the widget take the
// printed size, ResizeHeight its height; ShrinkContent lowers finalFontSize() until the text fits.
#include <string>
#include <vector>

#include "engine/Object.h"
#include "ui/UIFont.h"
#include "ui/UIText.h"
#include "ui/UIWidget.h"

namespace ui {

enum class Overflow { ShrinkContent = 0, ClampContent = 1, ResizeFreely = 2, ResizeHeight = 3 };
enum class TextAlignment { Automatic = 0, Left = 1, Center = 2, Right = 3, Justified = 4 };
enum class LabelEffect { None = 0, Shadow = 1, Outline = 2, Outline8 = 3 };

class UILabel : public UIWidget {
public:
    engine::Ref<UIFont> bitmapFont;  // designer name "bitmapFont" (also "font")
    std::string trueTypeFont;        // a device font by name, when no bitmap font is set
    int fontSize = 16;
    FontStyle fontStyle = FontStyle::Normal;
    Overflow overflowMethod = Overflow::ShrinkContent;
    TextAlignment alignment = TextAlignment::Automatic;
    LabelEffect effectStyle = LabelEffect::None;
    engine::Color effectColor = engine::Color::black;
    engine::Vector2 effectDistance{1, 1};
    int maxLineCount = 0;
    int spacingX = 0;
    int spacingY = 0;
    bool supportEncoding = true;
    bool multiLine = true;

    std::string text() const { return text_; }
    void SetText(std::string t);
    // Shows `t` as it stands, its brackets as text and never as markup (another player's name):
    // the label's markup is switched off.
    void SetPlainText(std::string t) {
        supportEncoding = false;
        SetText(std::move(t));
    }
    // The text without markup (and on one line when multiLine is off).
    std::string processedText() const;
    // Runs of one colour, from the widget colour and the markup.
    std::vector<UIText::Span> coloredSpans() const;

    // The font drawn with (the end of bitmapFont's replacement chain); null for none.
    UIFont* font() const;
    void SetFont(UIFont* f) {
        bitmapFont = f;
        Refit();
    }
    // fontSize x the font's TavikFontScale, shrunk to fit with ShrinkContent.
    int finalFontSize() const;
    int effectiveSpacingX() const;
    int effectiveSpacingY() const;
    // Estimated size of the shown text, and its lines after wrapping and the line limit.
    engine::Vector2 printedSize() const;
    std::vector<std::string> printedLines() const;

    // Older names of width and height.
    int lineWidth() const { return width(); }
    void SetLineWidth(int w) { SetWidth(w); }
    int lineHeight() const { return height(); }
    void SetLineHeight(int h) { SetHeight(h); }

    void SetWidth(int w) override;
    // Width and height become the printed size.
    void AssumeNaturalSize();
    void MakePixelPerfect() override;

private:
    int ScaledSize() const;
    std::vector<std::string> Wrap(int size, bool limitWidth) const;
    engine::Vector2 Measure(int size, bool limitWidth) const;
    void Refit();

    std::string text_;
};

}  // namespace ui
