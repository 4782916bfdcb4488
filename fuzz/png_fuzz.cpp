// PNG headers: the size reader on any bytes, and texture assets as Resources loads them (PNG bytes
// or {"texture": {...}} JSON).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/render/Texture.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string bytes(fuzz::Text(data, size));
    if (const auto png = ReadPngSize(bytes))
        if (png->width <= 0 || png->height <= 0) std::abort();
    World world;
    Resources::RegisterText("Fuzz/Texture", bytes);
    if (Texture2D* tex = Resources::Load<Texture2D>("Fuzz/Texture")) {
        (void)tex->width();
        (void)tex->height();
    }
    return 0;
}
