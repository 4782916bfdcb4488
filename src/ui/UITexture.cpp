/*
 * Sizes a texture widget to the pixels of the part it shows.
 */
#include "ui/UITexture.h"

#include "engine/Serialize.h"

using namespace engine;

namespace ui {

void UITexture::MakePixelPerfect() {
    UIWidget::MakePixelPerfect();
    // The base call has already rounded the position, so an unknown source size leaves just width
    // and height alone. 256 pixels with a uvRect width of 0.5 give 128.
    if (textureWidth <= 0 || textureHeight <= 0) return;
    width_ = Mathf::RoundToInt(static_cast<float>(textureWidth) * uvRect.width);
    height_ = Mathf::RoundToInt(static_cast<float>(textureHeight) * uvRect.height);
}

}  // namespace ui

using ui::UITexture;
TAVIK_REGISTER(UITexture, ui::UIWidget) {
    c.Field("mainTexture", &UITexture::mainTexture);
    c.Property("uvRect", &UITexture::uvRectValue, &UITexture::SetUvRectValue);
    c.Field("textureWidth", &UITexture::textureWidth);
    c.Field("textureHeight", &UITexture::textureHeight);
    c.Method("MakePixelPerfect", &UITexture::MakePixelPerfect);
}
