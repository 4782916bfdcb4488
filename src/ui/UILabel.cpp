/*
 * Estimates how a text breaks into lines and how large it is, without glyph metrics. Wrap is the
 * core: it splits the processed text into lines for a given font size, Measure turns those lines
 * into a size, and finalFontSize, Refit and the printed getters build on the two. The resizing
 * overflow modes write the result back into width_ and height_ through Refit, while ShrinkContent
 * leaves the rectangle alone and searches for a smaller font size on each call.
 */
#include "ui/UILabel.h"

#include <cmath>

#include "engine/Serialize.h"

using namespace engine;

namespace ui {

// An equal text returns before Refit, so setting the same text again does not pick up a changed
// font size or spacing.
void UILabel::SetText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    Refit();
}

std::string UILabel::processedText() const {
    std::string s = supportEncoding ? UIText::StripSymbols(text_) : text_;
    if (!multiLine)
        for (char& ch : s)
            if (ch == '\n') ch = ' ';
    return s;
}

std::vector<UIText::Span> UILabel::coloredSpans() const {
    if (!supportEncoding) return {{text_, color}};
    return UIText::ParseColors(text_, color);
}

UIFont* UILabel::font() const {
    UIFont* f = bitmapFont.get();
    return f ? f->finalFont() : nullptr;
}

int UILabel::ScaledSize() const {
    UIFont* f = font();
    float scale = f ? f->TavikFontScale : 1.0f;
    return std::max(1, Mathf::RoundToInt(static_cast<float>(fontSize) * scale));
}

// The font's value is a lower bound: a label asking for 1 with a font minimum of 3 gets 3, one
// asking for 5 keeps 5. Without a font the label's own spacing stands.
int UILabel::effectiveSpacingX() const {
    UIFont* f = font();
    return f ? std::max(spacingX, f->TavikMinSpacingX) : spacingX;
}

int UILabel::effectiveSpacingY() const {
    UIFont* f = font();
    return f ? std::max(spacingY, f->TavikMinSpacingY) : spacingY;
}

// Fills lines greedily, paragraph by paragraph. At size 16 without spacing a character advances 8,
// so a width of 40 holds five: "hello worlds" becomes "hello", then "worlds" is too long by itself
// and is cut into "world" and "s". An empty paragraph still gives one empty line, so blank lines
// keep their height. With limitWidth off only newlines break lines.
std::vector<std::string> UILabel::Wrap(int size, bool limitWidth) const {
    std::string shown = processedText();
    float advance = static_cast<float>(size) * 0.5f + static_cast<float>(effectiveSpacingX());
    float maxWidth = static_cast<float>(width_);
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = shown.find('\n', start);
        std::string para = shown.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        // Word wrap: a word that does not fit on a line of its own is cut.
        std::string line;
        size_t i = 0;
        while (i <= para.size()) {
            size_t sp = para.find(' ', i);
            std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
            std::string candidate = line.empty() ? word : line + " " + word;
            if (!limitWidth || advance <= 0 || static_cast<float>(candidate.size()) * advance <= maxWidth) {
                line = candidate;
            } else {
                if (!line.empty()) lines.push_back(line);
                line = word;
                while (advance > 0 && static_cast<float>(line.size()) * advance > maxWidth &&
                       line.size() > 1) {
                    // At least one character is taken each time, and a single character is left
                    // whole however narrow the label is; without both rules a width below one
                    // advance would loop forever.
                    size_t fit = std::max<size_t>(1, static_cast<size_t>(maxWidth / advance));
                    lines.push_back(line.substr(0, fit));
                    line = line.substr(fit);
                }
            }
            if (sp == std::string::npos) break;
            i = sp + 1;
        }
        lines.push_back(line);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    if (maxLineCount > 0 && static_cast<int>(lines.size()) > maxLineCount) lines.resize(maxLineCount);
    return lines;
}

// Spacing counts between lines but not after the last: three lines at size 16 with spacing 4 are 3
// * 20 - 4 = 56 high. An empty text still measures one line high.
Vector2 UILabel::Measure(int size, bool limitWidth) const {
    auto lines = Wrap(size, limitWidth);
    float advance = static_cast<float>(size) * 0.5f + static_cast<float>(effectiveSpacingX());
    size_t longest = 0;
    for (auto& l : lines) longest = std::max(longest, l.size());
    float lineH = static_cast<float>(size + effectiveSpacingY());
    float h = lines.empty()
                  ? 0.0f
                  : static_cast<float>(lines.size()) * lineH - static_cast<float>(effectiveSpacingY());
    return {std::max(0.0f, static_cast<float>(longest) * advance), std::max(0.0f, h)};
}

// Tries sizes downwards one by one, wrapping again at each, since a smaller size also fits more
// characters on a line. Each step lays out the whole text, so the cost grows with text length and
// font size.
int UILabel::finalFontSize() const {
    int size = ScaledSize();
    if (overflowMethod != Overflow::ShrinkContent) return size;
    // Shrink until the text fits the rectangle (at least size 1).
    for (; size > 1; --size) {
        Vector2 s = Measure(size, true);
        bool cut = maxLineCount > 0 && static_cast<int>(Wrap(size, false).size()) > maxLineCount;
        if (s.y <= static_cast<float>(height_) && !cut) break;
    }
    return size;
}

std::vector<std::string> UILabel::printedLines() const {
    return Wrap(finalFontSize(), overflowMethod != Overflow::ResizeFreely);
}

Vector2 UILabel::printedSize() const {
    return Measure(finalFontSize(), overflowMethod != Overflow::ResizeFreely);
}

void UILabel::SetWidth(int w) {
    UIWidget::SetWidth(w);
    // With ResizeHeight the width is the input and the height follows from the wrapping, so a new
    // width needs a new height.
    if (overflowMethod == Overflow::ResizeHeight) Refit();
}

// Measures at ScaledSize, as neither resizing mode shrinks the font. ResizeFreely measures
// unwrapped, because its width is a result and must not limit the lines. Sizes are rounded up so
// the text is not larger than the widget.
void UILabel::Refit() {
    if (overflowMethod == Overflow::ResizeFreely) {
        Vector2 s = Measure(ScaledSize(), false);
        width_ = Mathf::CeilToInt(s.x);
        height_ = Mathf::CeilToInt(s.y);
    } else if (overflowMethod == Overflow::ResizeHeight) {
        height_ = Mathf::CeilToInt(Measure(ScaledSize(), true).y);
    }
}

void UILabel::AssumeNaturalSize() {
    Vector2 s = Measure(ScaledSize(), false);
    width_ = Mathf::CeilToInt(s.x);
    height_ = Mathf::CeilToInt(s.y);
}

void UILabel::MakePixelPerfect() {
    UIWidget::MakePixelPerfect();
    Refit();
}

}  // namespace ui

using ui::UILabel;
TAVIK_REGISTER(UILabel, ui::UIWidget) {
    c.Field("bitmapFont", &UILabel::bitmapFont);
    c.Field("font", &UILabel::bitmapFont);
    c.Field("trueTypeFont", &UILabel::trueTypeFont);
    c.Field("fontSize", &UILabel::fontSize);
    c.Field("fontStyle", &UILabel::fontStyle);
    c.Field("overflowMethod", &UILabel::overflowMethod);
    c.Field("alignment", &UILabel::alignment);
    c.Field("effectStyle", &UILabel::effectStyle);
    c.Field("effectColor", &UILabel::effectColor);
    c.Field("effectDistance", &UILabel::effectDistance);
    c.Field("maxLineCount", &UILabel::maxLineCount);
    c.Field("spacingX", &UILabel::spacingX);
    c.Field("spacingY", &UILabel::spacingY);
    c.Field("supportEncoding", &UILabel::supportEncoding);
    c.Field("multiLine", &UILabel::multiLine);
    c.Property("text", &UILabel::text, &UILabel::SetText);
    c.Property("lineWidth", &UILabel::lineWidth, &UILabel::SetLineWidth);
    c.Method("SetText", &UILabel::SetText);
    c.Method("MakePixelPerfect", &UILabel::MakePixelPerfect);
    c.Method("AssumeNaturalSize", &UILabel::AssumeNaturalSize);
}
