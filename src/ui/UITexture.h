#pragma once
// A widget showing a texture by resource name, through the part `uvRect` of it (x, y, width,
// height as shares of the texture).
#include <string>

#include "ui/UIWidget.h"

namespace ui {

class UITexture : public UIWidget {
public:
    std::string mainTexture;  // resource path of the texture
    engine::Rect uvRect{0, 0, 1, 1};

    // The texture's pixel size when it is known: set by the code that loads the texture (the
    // headless build keeps no pixels). MakePixelPerfect takes it times the uvRect's size.
    int textureWidth = 0;
    int textureHeight = 0;

    void MakePixelPerfect() override;

    // uvRect as x, y, width, height (its designer form).
    engine::Vector4 uvRectValue() const { return {uvRect.x, uvRect.y, uvRect.width, uvRect.height}; }
    void SetUvRectValue(engine::Vector4 v) { uvRect = engine::Rect(v.x, v.y, v.z, v.w); }
};

}  // namespace ui
