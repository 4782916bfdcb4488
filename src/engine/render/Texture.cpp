/*
 * Makes textures in code or from assets, and reads and writes the pixels of those that have them.
 * Pixel access goes through Index, which wraps both coordinates and gives -1 for a texture without
 * pixels. The loader at the end turns a PNG header or a JSON body into a placeholder of the right
 * size, and is registered with the resource cache during static initialisation.
 */
#include "engine/render/Texture.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

Texture2D::Texture2D(int w, int h) : Texture(w, h) {
    // Uses width() and height(), already clamped to 0 by the base, because a negative w or h cast
    // to size_t would ask for a huge buffer.
    pixels_.assign(static_cast<size_t>(width()) * static_cast<size_t>(height()), Color(0, 0, 0, 0));
}

std::unique_ptr<Texture2D> Texture2D::Placeholder(std::string name, int w, int h) {
    // The default constructor is private, out of make_unique's reach, hence the plain new. SetSize
    // changes the size alone, so pixels_ stays empty and hasPixels() is false.
    std::unique_ptr<Texture2D> t(new Texture2D());
    t->SetSize(w, h);
    t->SetName(std::move(name));
    return t;
}

Texture2D* Texture2D::Create(int w, int h, std::string name) {
    auto t = std::make_unique<Texture2D>(w, h);
    t->SetName(std::move(name));
    return RuntimeAssets::Current().Adopt(std::move(t));
}

namespace {
int WrapCoord(int v, int size, TextureWrapMode mode) {
    if (size <= 0) return 0;
    switch (mode) {
        case TextureWrapMode::Repeat: {
            // The remainder takes the sign of v in C++, so negatives are shifted up: with size 4,
            // -1 gives -1, then 3.
            int r = v % size;
            return r < 0 ? r + size : r;
        }
        case TextureWrapMode::Mirror: {
            // One period is the texture followed by its mirror image. With size 4, v = 5 gives 8 -
            // 1 - 5 = 2, and v = -1 becomes 7, then 0.
            int period = size * 2;
            int r = v % period;
            if (r < 0) r += period;
            return r < size ? r : period - 1 - r;
        }
        case TextureWrapMode::MirrorOnce:
            // Reflects once about the low edge, then clamps: with size 4, -2 gives 1 and -6 gives
            // 5, then 3.
            if (v < 0) v = -v - 1;
            return v >= size ? size - 1 : v;
        case TextureWrapMode::Clamp:
        default:
            return v < 0 ? 0 : (v >= size ? size - 1 : v);
    }
}
}  // namespace

int Texture2D::Index(int x, int y) const {
    if (pixels_.empty()) return -1;
    int cx = WrapCoord(x, width(), wrapMode);
    int cy = WrapCoord(y, height(), wrapMode);
    // Rows are stored one after another: in a texture 4 wide, (1, 2) is at 2 * 4 + 1 = 9.
    return cy * width() + cx;
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    int i = Index(x, y);
    if (i >= 0) pixels_[static_cast<size_t>(i)] = c;
}

Color Texture2D::GetPixel(int x, int y) const {
    int i = Index(x, y);
    return i >= 0 ? pixels_[static_cast<size_t>(i)] : Color(0, 0, 0, 0);
}

bool Texture2D::SetPixels(const std::vector<Color>& colors) {
    if (pixels_.empty() || colors.size() != pixels_.size()) {
        Log::Warn("Texture2D '{}': SetPixels needs {} colours, got {}", name(), pixels_.size(), colors.size());
        return false;
    }
    pixels_ = colors;
    return true;
}

bool Texture2D::Resize(int w, int h) {
    // Checked before anything changes, so a refused call keeps the old size and pixels. A
    // successful one gives pixels to a placeholder too.
    if (w < 1 || h < 1) {
        Log::Warn("Texture2D '{}': cannot resize to {} x {}", name(), w, h);
        return false;
    }
    SetSize(w, h);
    pixels_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), Color(0, 0, 0, 0));
    return true;
}

RenderTexture::RenderTexture(int w, int h, int depth) : Texture(w, h), depth_(depth) {}

RenderTexture* RenderTexture::Create(int w, int h, int depth, std::string name) {
    auto t = std::make_unique<RenderTexture>(w, h, depth);
    t->SetName(std::move(name));
    return RuntimeAssets::Current().Adopt(std::move(t));
}

std::optional<ImageSize> ReadPngSize(std::string_view b) {
    static constexpr unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Signature, then the IHDR chunk: length (4), "IHDR", width (4, big-endian), height (4).
    if (b.size() < 24) return std::nullopt;
    for (int i = 0; i < 8; ++i)
        if (static_cast<unsigned char>(b[static_cast<size_t>(i)]) != kSig[i]) return std::nullopt;
    if (b.substr(12, 4) != "IHDR") return std::nullopt;
    // Each byte goes through unsigned char first, as a plain char of 0x80 or more may be negative
    // and would spread its sign over the higher bits. Bytes 00 00 01 00 give 256.
    auto be32 = [&](size_t at) {
        return (static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
               (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
               (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
               static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3]));
    };
    uint32_t w = be32(16), h = be32(20);
    // The upper limit keeps both casts to int in range.
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return std::nullopt;
    return ImageSize{static_cast<int>(w), static_cast<int>(h)};
}

namespace {

std::string LastSegment(std::string_view path) {
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Tries the .png file first; only when that can't be read does it go to the text asset, which may
// hold PNG bytes or the JSON form. A .png with a bad header fails at once, without trying the
// text.
std::unique_ptr<Object> LoadTexture(ResourceCache& cache, std::string_view path) {
    std::unique_ptr<Texture2D> tex;
    if (auto png = cache.ReadAssetFile("Resources/" + std::string(path) + ".png")) {
        auto size = ReadPngSize(*png);
        if (!size) {
            Log::Warn("Texture '{}': not a readable PNG header", path);
            return nullptr;
        }
        tex = Texture2D::Placeholder(LastSegment(path), size->width, size->height);
    } else {
        TextAsset* text = cache.LoadText(path);
        if (!text) return nullptr;
        if (auto size = ReadPngSize(text->text())) {
            tex = Texture2D::Placeholder(LastSegment(path), size->width, size->height);
        } else {
            // With exceptions off, bad JSON gives a discarded value, which is not an object and so
            // ends in the warning below.
            auto j = nlohmann::json::parse(text->text(), nullptr, false);
            const nlohmann::json* body = j.is_object() && j.contains("texture") ? &j["texture"] : nullptr;
            if (!body || !body->is_object()) {
                Log::Warn("Texture '{}': not a {{\"texture\": {{...}}}} file", path);
                return nullptr;
            }
            // A missing or non-integer size reads as 0, so 256.0 gives 0 as well; the texture
            // still loads.
            auto num = [&](const char* key) {
                auto it = body->find(key);
                return it != body->end() && it->is_number_integer() ? it->get<int>() : 0;
            };
            tex = Texture2D::Placeholder(LastSegment(path), num("width"), num("height"));
        }
    }
    tex->SetAssetPath(std::string(path));
    return tex;
}

// The initialiser runs for its side effect. Both types need an entry because a loader is
// registered per type; either way the object made is a Texture2D.
[[maybe_unused]] const bool kTextureLoaders = [] {
    ResourceCache::RegisterLoader(typeid(Texture), &LoadTexture);
    ResourceCache::RegisterLoader(typeid(Texture2D), &LoadTexture);
    return true;
}();

}  // namespace
}  // namespace engine
