// Sprite atlas descriptions as the toolkit reads them: registered from JSON text, and read on first
// use from the text asset "GUI/Atlases/<name>".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "ui/UIAtlas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    engine::World world;
    const std::string text(fuzz::Text(data, size));
    const bool read = ui::UIAtlas::RegisterJson("Direct", text);
    engine::Resources::RegisterText("GUI/Atlases/OnFirstUse", text);
    // Read from the asset on first use; an atlas that does not read is remembered as empty.
    const bool found = ui::UIAtlas::Exists("OnFirstUse");
    (void)found;
    for (const char* atlas : {"Direct", "OnFirstUse"}) {
        for (const std::string& name : ui::UIAtlas::SpriteNames(atlas)) {
            const auto sprite = ui::UIAtlas::FindSprite(atlas, name);
            if (!sprite) std::abort();
        }
        (void)ui::UIAtlas::FindSprite(atlas, "btn_ok");
    }
    if (read && ui::UIAtlas::SpriteNames("Direct") != ui::UIAtlas::SpriteNames("OnFirstUse")) std::abort();
    return 0;
}
