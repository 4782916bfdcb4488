#pragma once
// A renderer of a mesh bent by bones. Nothing is skinned: it keeps the mesh, the bones and the
// settings. Scene files: "sharedMesh": "Meshes/Zombie", "bones": [{"ref": "Rig/Hips"}, ...],
// "rootBone", "updateWhenOffscreen".
#include <vector>

#include "engine/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
public:
    Mesh* sharedMesh() const { return mesh_.get(); }
    void SetSharedMesh(Mesh* m) { mesh_ = m; }
    Ref<Mesh> meshRef() const { return mesh_; }
    void SetMeshRef(const Ref<Mesh>& m) { mesh_ = m; }

    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;
    bool updateWhenOffscreen = false;

    // Copies the (unbent) mesh into out.
    void BakeMesh(Mesh* out) const;
    Bounds bounds() const override;

private:
    Ref<Mesh> mesh_;
};

}  // namespace engine
