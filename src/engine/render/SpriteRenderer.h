#pragma once
// A renderer of a sprite by name (from an atlas or a texture); nothing is drawn.
#include <string>

#include "engine/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    std::string sprite;
    Color color = Color::white;
    bool flipX = false;
    bool flipY = false;
    Vector2 size{1, 1};  // world units before the object's scale

    Bounds bounds() const override;
};

}  // namespace engine
