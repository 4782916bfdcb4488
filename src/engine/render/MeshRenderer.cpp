/*
 * Tracks whether a filter's mesh is shared or its own, and derives renderer bounds from it.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/GameObject.h"
#include "engine/Serialize.h"

namespace engine {

MeshFilter::MeshFilter() = default;
MeshFilter::~MeshFilter() = default;

void MeshFilter::SetSharedMesh(Mesh* m) {
    mesh_ = m;
    own_ = false;
}

void MeshFilter::SetMesh(Mesh* m) {
    mesh_ = m;
    own_ = m != nullptr;
}

// Copies stay in owned_ for the filter's lifetime, so pointers handed out earlier survive a later
// SetSharedMesh.
Mesh* MeshFilter::mesh() {
    if (own_ && mesh_) return mesh_.get();
    auto copy = std::make_unique<Mesh>();
    if (Mesh* shared = mesh_.get()) {
        copy->CopyFrom(*shared);
        copy->SetName(shared->name() + " Instance");
    }
    // Must precede the move into owned_, which empties copy.
    mesh_ = copy.get();
    own_ = true;
    owned_.push_back(std::move(copy));
    return mesh_.get();
}

Bounds MeshRenderer::bounds() const {
    auto* filter = GetComponent<MeshFilter>();
    Mesh* m = filter ? filter->sharedMesh() : nullptr;
    if (!m) return Renderer::bounds();
    return WorldBounds(m->bounds());
}

// Both keys go through SetSharedMesh, so a loaded mesh counts as shared.
TAVIK_REGISTER(MeshFilter, Component) {
    c.Property("mesh", &MeshFilter::meshRef, &MeshFilter::SetMeshRef);
    c.Property("sharedMesh", &MeshFilter::meshRef, &MeshFilter::SetMeshRef);
}

TAVIK_REGISTER(MeshRenderer, Renderer) {}

}  // namespace engine
