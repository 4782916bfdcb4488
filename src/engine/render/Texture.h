#pragma once
// Textures as the game reads them: a name and a size. Nothing is sampled or uploaded.
//   * Texture2D made in code keeps its pixels in memory (SetPixel / GetPixel);
//   * textures loaded from assets keep only their size: assets/Resources/PATH.png (the size is read
//     from the PNG header) or a placeholder assets/Resources/PATH.json {"texture": {"width": 256,
//     "height": 128}}; Resources::Load<Texture>(path) or Load<Texture2D>(path);
//   * RenderTexture is a texture cameras render into (see Camera::targetTexture).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Asset.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror, MirrorOnce };

class Texture : public Asset {
public:
    int width() const { return width_; }
    int height() const { return height_; }

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    int anisoLevel = 1;

protected:
    Texture() = default;
    Texture(int w, int h) : width_(w < 0 ? 0 : w), height_(h < 0 ? 0 : h) {}
    void SetSize(int w, int h) {
        width_ = w < 0 ? 0 : w;
        height_ = h < 0 ? 0 : h;
    }

private:
    int width_ = 0;
    int height_ = 0;
};

class Texture2D : public Texture {
public:
    // A texture of w x h pixels kept in memory, all (0, 0, 0, 0) at first; sizes below 0 read as 0.
    Texture2D(int w, int h);
    // A loaded texture: its size only, no pixels.
    static std::unique_ptr<Texture2D> Placeholder(std::string name, int w, int h);
    // A texture owned by the current World.
    static Texture2D* Create(int w, int h, std::string name = {});

    bool hasPixels() const { return !pixels_.empty(); }
    // Coordinates outside the texture wrap (Repeat, Mirror) or clamp (Clamp, MirrorOnce) by
    // wrapMode. Textures without pixels (loaded ones) read (0, 0, 0, 0) and ignore writes.
    void SetPixel(int x, int y, const Color& c);
    Color GetPixel(int x, int y) const;
    // Row by row from the bottom-left corner; SetPixels needs exactly width x height colours.
    std::vector<Color> GetPixels() const { return pixels_; }
    bool SetPixels(const std::vector<Color>& colors);
    // New size; keeps no old pixels. False for sizes below 1.
    bool Resize(int w, int h);
    // Sends the pixels to the graphics card: nothing to do here; counted for tests.
    void Apply() { ++applyCount_; }
    int applyCount() const { return applyCount_; }

private:
    Texture2D() = default;
    int Index(int x, int y) const;
    std::vector<Color> pixels_;
    int applyCount_ = 0;
};

class RenderTexture : public Texture {
public:
    RenderTexture(int w, int h, int depth = 24);
    static RenderTexture* Create(int w, int h, int depth = 24, std::string name = {});

    int depth() const { return depth_; }
    // "Allocates" the texture; true once created.
    bool Create() {
        created_ = width() > 0 && height() > 0;
        return created_;
    }
    void Release() { created_ = false; }
    bool IsCreated() const { return created_; }

private:
    int depth_ = 24;
    bool created_ = false;
};

// Width and height from a PNG file's header; none for anything else (or a cut-off header).
struct ImageSize {
    int width = 0;
    int height = 0;
};
std::optional<ImageSize> ReadPngSize(std::string_view bytes);

}  // namespace engine
