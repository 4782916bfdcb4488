#pragma once
// Renderers: what would be drawn and with which materials; nothing is drawn. isVisible is true
// while the renderer is enabled on an active object (no culling).
//
// Materials: sharedMaterial() is the material as assigned (shared with every renderer that uses
// it); material() gives this renderer's own copy, made on the first call and owned by the renderer,
// and from then on sharedMaterial() returns that copy too. SetMaterial(m) makes m this renderer's
// material without copying it.
//
// Scene files: "material": "Materials/Wall" or "materials": ["Materials/A", "Materials/B"], plus
// "lightmapIndex", "lightmapScaleOffset" [x scale, y scale, x offset, y offset], "sortingOrder",
// "sortingLayerName", "shadowCastingMode" (0 off, 1 on, 2 two-sided, 3 shadows only), "receiveShadows".
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Material.h"

namespace engine {

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

class Renderer : public Behaviour {
public:
    Renderer();
    ~Renderer() override;

    bool isVisible() const;

    Material* sharedMaterial() const;
    void SetSharedMaterial(Material* m);
    std::vector<Material*> sharedMaterials() const;
    void SetSharedMaterials(const std::vector<Material*>& materials);
    // This renderer's own copy of the first material (null when it has none).
    Material* material();
    void SetMaterial(Material* m);
    // Own copies of every material.
    std::vector<Material*> materials();
    void SetMaterials(const std::vector<Material*>& materials);
    int materialCount() const { return static_cast<int>(slots_.size()); }

    int lightmapIndex = -1;  // -1: no light map; 0xFFFE / 65534: not lit by light maps
    Vector4 lightmapScaleOffset{1, 1, 0, 0};
    int realtimeLightmapIndex = -1;
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;

    // World-space box of what it draws (a point at the object's position when it draws nothing).
    virtual Bounds bounds() const;

    // For scene files and clones.
    Ref<Material> materialRef() const { return sharedMaterial(); }
    void SetMaterialRef(const Ref<Material>& m) { SetSharedMaterial(m.get()); }
    std::vector<Ref<Material>> materialRefs() const;
    void SetMaterialRefs(const std::vector<Ref<Material>>& m);

protected:
    // A local box moved into world space by this object's transform.
    Bounds WorldBounds(const Bounds& local) const;

private:
    struct Slot {
        Ref<Material> material;
        bool own = false;  // already this renderer's own material
    };
    std::vector<Slot> slots_;
    std::vector<std::unique_ptr<Material>> owned_;
};

}  // namespace engine
