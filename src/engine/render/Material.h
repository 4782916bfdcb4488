#pragma once
// Materials: a shader name and named properties (colours, floats, vectors, textures with offset and
// scale), kept as plain values. Renderers share materials; Renderer::material() hands out a copy
// owned by that renderer the first time it is asked (see Renderer.h).
//
// Material assets: assets/Resources/PATH.json
//   {"material": {"shader": "Mobile/Diffuse", "renderQueue": 2000,
//                 "colors": {"_Color": [1, 1, 1, 1]}, "floats": {"_Glossiness": 0.5},
//                 "vectors": {"_Wind": [0, 1, 0, 0]},
//                 "textures": {"_MainTex": "Textures/Wall" | {"texture": "Textures/Wall",
//                              "offset": [0, 0], "scale": [1, 1]}},
//                 "keywords": ["_EMISSION"], "tags": {"WATERMODE": "Refractive"}}}
// loaded by Resources::Load<Material>(path).
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Asset.h"

namespace engine {

class Texture;
class Shader;

class Material : public Asset {
public:
    explicit Material(std::string shaderName = "Standard");
    // A copy of every property; a new object with its own identity and the same name.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    // Materials owned by the current World.
    static Material* Create(std::string shaderName = "Standard");
    static Material* Create(const Material& source);

    const std::string& shaderName() const { return shader_; }
    void SetShader(std::string shaderName) { shader_ = std::move(shaderName); }
    Shader* shader() const;

    // Missing properties read as (0, 0, 0, 0), 0, zero, null; offset (0, 0), scale (1, 1).
    void SetColor(std::string_view name, const Color& c);
    Color GetColor(std::string_view name) const;
    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name) const;
    void SetInt(std::string_view name, int v) { SetFloat(name, static_cast<float>(v)); }
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    void SetVector(std::string_view name, const Vector4& v);
    Vector4 GetVector(std::string_view name) const;
    void SetTexture(std::string_view name, Texture* t);
    Texture* GetTexture(std::string_view name) const;
    void SetTextureOffset(std::string_view name, const Vector2& offset);
    Vector2 GetTextureOffset(std::string_view name) const;
    void SetTextureScale(std::string_view name, const Vector2& scale);
    Vector2 GetTextureScale(std::string_view name) const;
    // True when a property of that name was set (a new material has "_Color" white).
    bool HasProperty(std::string_view name) const;

    // Shortcuts for "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    Texture* mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture* t) { SetTexture("_MainTex", t); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(const Vector2& o) { SetTextureOffset("_MainTex", o); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(const Vector2& s) { SetTextureScale("_MainTex", s); }

    // -1 until set: the shader's own queue (2000, the geometry queue).
    int renderQueue() const { return renderQueue_ < 0 ? 2000 : renderQueue_; }
    void SetRenderQueue(int q) { renderQueue_ = q; }

    void EnableKeyword(std::string_view k) { keywords_.emplace(k); }
    void DisableKeyword(std::string_view k);
    bool IsKeywordEnabled(std::string_view k) const { return keywords_.count(k) > 0; }

    // The material's tags (what its shader would declare, such as "RenderType"): the value of
    // `tag`, or defaultValue when it has none. There are no shader fallbacks here, so
    // searchFallbacks changes nothing. SetOverrideTag sets one (an empty value removes it).
    std::string GetTag(std::string_view tag, bool searchFallbacks, std::string_view defaultValue = {}) const;
    void SetOverrideTag(std::string_view tag, std::string_view value);

    // Takes every property (not the shader) of another material.
    void CopyPropertiesFromMaterial(const Material& other);

private:
    struct TextureSlot {
        Ref<Texture> texture;
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
    };
    std::string shader_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
    std::set<std::string, std::less<>> keywords_;
    std::map<std::string, std::string, std::less<>> tags_;
    int renderQueue_ = -1;
};

}  // namespace engine
