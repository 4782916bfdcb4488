#pragma once
// A sprite of an atlas (see UIAtlas.h), drawn Simple, Sliced (border kept, middle stretched), Tiled
// or Filled (only fillAmount of it is shown, growing in fillDirection; invert grows it the other
// way). With fixedAspect a filled sprite keeps its source's aspect ratio: its width follows its
// height.
#include <string>

#include "ui/UIWidget.h"

namespace ui {

enum class SpriteType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3, Advanced = 4 };
enum class FillDirection { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class UISprite : public UIWidget {
public:
    std::string atlas;
    SpriteType type = SpriteType::Simple;
    FillDirection fillDirection = FillDirection::Radial360;
    bool invert = false;
    bool fixedAspect = false;

    const std::string& spriteName() const { return spriteName_; }
    std::string spriteNameValue() const { return spriteName_; }
    void SetSpriteName(std::string name);
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f);

    // The atlas holds the sprite.
    bool isValid() const;
    engine::Vector4 border() const override;
    // Simple and filled sprites take their source size (fixedAspect: the source's aspect at the
    // current height); sliced and tiled ones keep their size. Position rounds to whole pixels.
    void MakePixelPerfect() override;

    void SetHeight(int h) override;

private:
    void KeepFixedAspect();

    std::string spriteName_;
    float fillAmount_ = 1;
};

}  // namespace ui
