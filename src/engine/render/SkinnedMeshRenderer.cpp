/*
 * Answers mesh queries from the stored mesh reference alone; the bones play no part in either the
 * baked mesh or the bounds.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/Serialize.h"

namespace engine {

void SkinnedMeshRenderer::BakeMesh(Mesh* out) const {
    if (!out) return;
    if (Mesh* m = mesh_.get()) {
        out->CopyFrom(*m);
    } else {
        // With no mesh, out is emptied so that it doesn't keep an earlier bake.
        out->Clear();
    }
}

Bounds SkinnedMeshRenderer::bounds() const {
    Mesh* m = mesh_.get();
    return m ? WorldBounds(m->bounds()) : Renderer::bounds();
}

TAVIK_REGISTER(SkinnedMeshRenderer, Renderer) {
    c.Property("sharedMesh", &SkinnedMeshRenderer::meshRef, &SkinnedMeshRenderer::SetMeshRef);
    c.Field("bones", &SkinnedMeshRenderer::bones);
    c.Field("rootBone", &SkinnedMeshRenderer::rootBone);
    c.Field("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen);
}

}  // namespace engine
