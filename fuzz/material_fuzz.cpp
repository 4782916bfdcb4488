// Material assets ({"material": {...}} JSON) as Resources loads them, with the textures they name
// (a texture asset of its own is registered beside it), and copies of a loaded material.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/render/Material.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    World world;
    Resources::RegisterText("Textures/Wall", R"({"texture": {"width": 64, "height": 32}})");
    Resources::RegisterText("Fuzz/Material", std::string(fuzz::Text(data, size)));
    Material* mat = Resources::Load<Material>("Fuzz/Material");
    if (!mat) return 0;
    (void)mat->GetColor("_Color");
    (void)mat->GetFloat("_Glossiness");
    (void)mat->GetTexture("_MainTex");
    (void)mat->GetTextureScale("_MainTex");
    (void)mat->shader();
    Material* copy = Material::Create(*mat);
    (void)copy->GetVector("_Wind");
    return 0;
}
