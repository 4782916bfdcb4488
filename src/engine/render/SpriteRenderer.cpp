/*
 * Gives sprites their bounds and registers their fields.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/Serialize.h"

namespace engine {

// Centred on the object and flat in z: size (2, 1) spans x -1..1, y -0.5..0.5 before the
// transform.
Bounds SpriteRenderer::bounds() const { return WorldBounds(Bounds(Vector3::zero, Vector3(size.x, size.y, 0))); }

TAVIK_REGISTER(SpriteRenderer, Renderer) {
    c.Field("sprite", &SpriteRenderer::sprite);
    c.Field("color", &SpriteRenderer::color);
    c.Field("flipX", &SpriteRenderer::flipX);
    c.Field("flipY", &SpriteRenderer::flipY);
    c.Field("size", &SpriteRenderer::size);
}

}  // namespace engine
