#pragma once
// Sprite atlases by name: which sprites an atlas holds, with their pixel size and border (the
// insets of sliced sprites). Kept per World. An atlas is registered in code, or read on first use
// from the text asset "GUI/Atlases/<name>" (or, for a name with a '/', the text asset of that
// path) holding
//   {"sprites": [{"name": "btn_ok", "width": 120, "height": 48, "border": [8, 8, 8, 8]}, ...]}
// (border: left, bottom, right, top; optional). An atlas that cannot be found is remembered as
// empty (one log line).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

struct UISpriteData {
    std::string name;
    int width = 0;
    int height = 0;
    int borderLeft = 0;
    int borderBottom = 0;
    int borderRight = 0;
    int borderTop = 0;
};

class UIAtlas {
public:
    static void Register(const std::string& atlas, std::vector<UISpriteData> sprites);
    // False (with a log line) when the text is not an atlas description.
    static bool RegisterJson(const std::string& atlas, std::string_view jsonText);
    static bool Exists(const std::string& atlas);
    static std::optional<UISpriteData> FindSprite(const std::string& atlas, const std::string& sprite);
    static std::vector<std::string> SpriteNames(const std::string& atlas);
};

}  // namespace ui
