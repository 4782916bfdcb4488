#pragma once
// MeshFilter holds the mesh of an object; MeshRenderer "draws" it with the renderer's materials.
//
// sharedMesh() is the mesh as assigned (shared); mesh() gives this filter's own copy, made on the
// first call and owned by the filter (an empty mesh when none was assigned), after which
// sharedMesh() returns that copy too. SetMesh(m) makes m this filter's mesh without copying it.
// Scene files: MeshFilter {"mesh": "Meshes/Crate"} (or "sharedMesh").
#include <memory>

#include "engine/Component.h"
#include "engine/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter : public Component {
public:
    MeshFilter();
    ~MeshFilter() override;

    Mesh* sharedMesh() const { return mesh_.get(); }
    void SetSharedMesh(Mesh* m);
    Mesh* mesh();
    void SetMesh(Mesh* m);

    Ref<Mesh> meshRef() const { return mesh_; }
    void SetMeshRef(const Ref<Mesh>& m) { SetSharedMesh(m.get()); }

private:
    Ref<Mesh> mesh_;
    bool own_ = false;
    std::vector<std::unique_ptr<Mesh>> owned_;
};

class MeshRenderer : public Renderer {
public:
    // The mesh filter's mesh bounds in world space.
    Bounds bounds() const override;
};

}  // namespace engine
