/*
 * Keeps a renderer's materials as a list of slots, each a reference plus a flag telling whether
 * the material is already its own. The shared getters read the slots as they are, while material()
 * and materials() swap a shared material for a private copy on the first call and reuse it later.
 * Setters write slots with a new flag: the shared ones clear it, SetMaterial and SetMaterials set
 * it for non-null materials.
 */
#include "engine/render/Renderer.h"

#include "engine/GameObject.h"
#include "engine/Serialize.h"

namespace engine {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

bool Renderer::isVisible() const { return enabled() && gameObject() && gameObject()->activeInHierarchy(); }

Material* Renderer::sharedMaterial() const { return slots_.empty() ? nullptr : slots_.front().material.get(); }

void Renderer::SetSharedMaterial(Material* m) {
    // Touches the first slot alone, so further materials stay. The cleared flag makes the next
    // material() call copy again.
    if (slots_.empty()) slots_.emplace_back();
    slots_.front() = Slot{m, false};
}

std::vector<Material*> Renderer::sharedMaterials() const {
    std::vector<Material*> out;
    for (const auto& s : slots_) out.push_back(s.material.get());
    return out;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
    slots_.clear();
    for (Material* m : materials) slots_.push_back(Slot{m, false});
}

Material* Renderer::material() {
    if (slots_.empty()) return nullptr;
    Slot& s = slots_.front();
    Material* shared = s.material.get();
    if (!shared) return nullptr;
    if (s.own) return shared;
    auto copy = std::make_unique<Material>(*shared);
    copy->SetName(shared->name() + " (Instance)");
    // The slot takes the copy's address before the move into owned_; moving a unique_ptr leaves
    // the object where it is. The copy then lives as long as the renderer, even if the slot is
    // replaced.
    s.material = copy.get();
    s.own = true;
    owned_.push_back(std::move(copy));
    return s.material.get();
}

void Renderer::SetMaterial(Material* m) {
    if (slots_.empty()) slots_.emplace_back();
    slots_.front() = Slot{m, m != nullptr};
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    for (auto& s : slots_) {
        Material* shared = s.material.get();
        if (shared && !s.own) {
            auto copy = std::make_unique<Material>(*shared);
            copy->SetName(shared->name() + " (Instance)");
            s.material = copy.get();
            s.own = true;
            owned_.push_back(std::move(copy));
        }
        out.push_back(s.material.get());
    }
    return out;
}

void Renderer::SetMaterials(const std::vector<Material*>& materials) {
    slots_.clear();
    for (Material* m : materials) slots_.push_back(Slot{m, m != nullptr});
}

std::vector<Ref<Material>> Renderer::materialRefs() const {
    std::vector<Ref<Material>> out;
    for (const auto& s : slots_) out.push_back(s.material);
    return out;
}

void Renderer::SetMaterialRefs(const std::vector<Ref<Material>>& m) {
    slots_.clear();
    for (const auto& r : m) slots_.push_back(Slot{r, false});
}

// Moves all eight corners, since a turn changes which are outermost: a 1 x 1 x 1 box turned 45
// degrees about y comes out about 1.41 wide in x and z. Bits 0, 1 and 2 of i pick max over min for
// x, y and z, so i = 5 is (max, min, max).
Bounds Renderer::WorldBounds(const Bounds& local) const {
    Matrix4x4 m = transform()->localToWorldMatrix();
    Vector3 mn = local.min(), mx = local.max();
    Bounds out(m.MultiplyPoint3x4(mn), Vector3::zero);
    for (int i = 0; i < 8; ++i) {
        Vector3 corner((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
        out.Encapsulate(m.MultiplyPoint3x4(corner));
    }
    return out;
}

Bounds Renderer::bounds() const { return Bounds(transform()->position(), Vector3::zero); }

TAVIK_REGISTER(Renderer, Behaviour) {
    c.Property("material", &Renderer::materialRef, &Renderer::SetMaterialRef);
    c.Property("materials", &Renderer::materialRefs, &Renderer::SetMaterialRefs);
    c.Field("lightmapIndex", &Renderer::lightmapIndex);
    c.Field("lightmapScaleOffset", &Renderer::lightmapScaleOffset);
    c.Field("realtimeLightmapIndex", &Renderer::realtimeLightmapIndex);
    c.Field("sortingOrder", &Renderer::sortingOrder);
    c.Field("sortingLayerName", &Renderer::sortingLayerName);
    c.Field("shadowCastingMode", &Renderer::shadowCastingMode);
    c.Field("receiveShadows", &Renderer::receiveShadows);
}

}  // namespace engine
