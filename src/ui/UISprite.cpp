/*
 * Keeps a sprite's size and border in step with its atlas entry. Each lookup goes through
 * UIAtlas::FindSprite when it is needed, and nothing is cached here. Changes of name or height
 * pass through KeepFixedAspect, which recomputes the width.
 */
#include "ui/UISprite.h"

#include "engine/Serialize.h"
#include "ui/UIAtlas.h"

using namespace engine;

namespace ui {

void UISprite::SetSpriteName(std::string name) {
    spriteName_ = std::move(name);
    KeepFixedAspect();
}

void UISprite::SetFillAmount(float f) {
    fillAmount_ = Mathf::Clamp01(f);
}

bool UISprite::isValid() const {
    return !spriteName_.empty() && UIAtlas::FindSprite(atlas, spriteName_).has_value();
}

// The order is left, bottom, right, top. Simple and filled sprites, and names not found in the
// atlas, have a zero border.
Vector4 UISprite::border() const {
    if (type != SpriteType::Sliced && type != SpriteType::Advanced && type != SpriteType::Tiled) return {};
    auto d = UIAtlas::FindSprite(atlas, spriteName_);
    if (!d) return {};
    return {static_cast<float>(d->borderLeft), static_cast<float>(d->borderBottom),
            static_cast<float>(d->borderRight), static_cast<float>(d->borderTop)};
}

void UISprite::KeepFixedAspect() {
    if (!fixedAspect || type != SpriteType::Filled) return;
    auto d = UIAtlas::FindSprite(atlas, spriteName_);
    // An unknown sprite leaves the width alone, and a source height of zero would divide by zero.
    // A 200 x 100 source at height 50 gives a width of 100.
    if (!d || d->height <= 0) return;
    width_ = Mathf::RoundToInt(static_cast<float>(height_) * static_cast<float>(d->width) /
                               static_cast<float>(d->height));
}

void UISprite::SetHeight(int h) {
    // The base class goes first, because the width is worked out from the stored height_.
    UIWidget::SetHeight(h);
    KeepFixedAspect();
}

void UISprite::MakePixelPerfect() {
    UIWidget::MakePixelPerfect();
    if (type == SpriteType::Sliced || type == SpriteType::Tiled || type == SpriteType::Advanced) return;
    auto d = UIAtlas::FindSprite(atlas, spriteName_);
    if (!d) return;
    if (fixedAspect && type == SpriteType::Filled) {
        // The current height stays and only the width changes; taking the source size here would
        // lose the height that was set.
        KeepFixedAspect();
        return;
    }
    width_ = d->width;
    height_ = d->height;
}

}  // namespace ui

using ui::UISprite;
TAVIK_REGISTER(UISprite, ui::UIWidget) {
    c.Field("atlas", &UISprite::atlas);
    c.Field("type", &UISprite::type);
    c.Field("fillDirection", &UISprite::fillDirection);
    c.Field("invert", &UISprite::invert);
    c.Field("fixedAspect", &UISprite::fixedAspect);
    c.Property("spriteName", &UISprite::spriteNameValue, &UISprite::SetSpriteName);
    c.Property("fillAmount", &UISprite::fillAmount, &UISprite::SetFillAmount);
    c.Method("MakePixelPerfect", &UISprite::MakePixelPerfect);
}
