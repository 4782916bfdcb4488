/*
 * Keeps render, shader, light-map and quality settings as plain values that the game sets and
 * reads back. Each static accessor fetches the current World's state through G(), so the same call
 * can answer differently once another World is current. Quality has two layers: a table of levels
 * and a working copy of the chosen entry. The single getters and setters touch only that copy,
 * while changing the level or the table overwrites it.
 */
#include "engine/render/RenderSettings.h"

#include "engine/Log.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
// Looked up again on each call. A reference taken from it belongs to the World that was current
// then, so it should not be held across a change of World.
GraphicsState& G() { return GraphicsState::Current(); }
}  // namespace

// The table is filled first because the body indexes it with level, which starts at 3. The default
// table therefore needs at least four entries.
GraphicsState::GraphicsState(World&) : levels(DefaultLevels()) { current = levels[static_cast<size_t>(level)]; }

// The rows fill QualityLevel by position, so reordering its fields changes their meaning. Row
// order matters too: a row's index is its level number, and the starting level 3 picks "Good".
std::vector<QualityLevel> GraphicsState::DefaultLevels() {
    // name, pixel lights, shadows, distance, AA, vsync, LOD bias, texture limit, raycasts, soft
    return {
        {"Fastest", 0, ShadowQuality::Disable, 15, 0, 0, 0.3f, 1, 4, false},
        {"Fast", 0, ShadowQuality::Disable, 20, 0, 0, 0.4f, 0, 16, false},
        {"Simple", 1, ShadowQuality::HardOnly, 20, 0, 1, 0.7f, 0, 64, false},
        {"Good", 2, ShadowQuality::All, 40, 0, 1, 1.0f, 0, 256, true},
        {"Beautiful", 3, ShadowQuality::All, 70, 2, 1, 1.5f, 0, 1024, true},
        {"Fantastic", 4, ShadowQuality::All, 150, 2, 1, 2.0f, 0, 4096, true},
    };
}

// ---------------------------------------------------------------- Shader

Shader* Shader::Find(std::string_view name) {
    if (name.empty()) {
        Log::Warn("Shader::Find: empty name");
        return nullptr;
    }
    auto& shaders = G().shaders;
    // A repeated name gives the same Shader, so callers can compare pointers and share changes to
    // maximumLOD.
    if (auto it = shaders.find(name); it != shaders.end()) return it->second.get();
    auto s = std::make_unique<Shader>(std::string(name));
    // The raw pointer is taken before the move, which leaves s null. The map owns the object
    // through a unique_ptr, so later insertions don't move it.
    Shader* raw = s.get();
    shaders.emplace(std::string(name), std::move(s));
    return raw;
}

// Integers come through here as floats too, so they are exact only up to 16777216 in size.
void Shader::SetGlobalFloat(std::string_view name, float v) { G().floats[std::string(name)] = v; }
float Shader::GetGlobalFloat(std::string_view name) {
    auto& m = G().floats;
    // find, unlike operator[], adds no entry for a name that was never set. The map's std::less<>
    // also lets it search by string_view without building a string.
    auto it = m.find(name);
    return it == m.end() ? 0.0f : it->second;
}
void Shader::SetGlobalColor(std::string_view name, const Color& c) { G().colors[std::string(name)] = c; }
Color Shader::GetGlobalColor(std::string_view name) {
    auto& m = G().colors;
    auto it = m.find(name);
    return it == m.end() ? Color(0, 0, 0, 0) : it->second;
}
void Shader::SetGlobalVector(std::string_view name, const Vector4& v) { G().vectors[std::string(name)] = v; }
Vector4 Shader::GetGlobalVector(std::string_view name) {
    auto& m = G().vectors;
    auto it = m.find(name);
    return it == m.end() ? Vector4::zero : it->second;
}
void Shader::SetGlobalTexture(std::string_view name, Texture* t) { G().textures[std::string(name)] = t; }
Texture* Shader::GetGlobalTexture(std::string_view name) {
    auto& m = G().textures;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second.get();
}
// Keywords form a set, not a count: enabling one twice still takes a single disable to turn it
// off.
void Shader::EnableKeyword(std::string_view k) { G().keywords.emplace(k); }
void Shader::DisableKeyword(std::string_view k) {
    auto& s = G().keywords;
    // Erases through the iterator because find accepts a string_view where erase by key may need a
    // std::string. A keyword that isn't enabled is ignored.
    if (auto it = s.find(k); it != s.end()) s.erase(it);
}
bool Shader::IsKeywordEnabled(std::string_view k) { return G().keywords.count(k) > 0; }
int Shader::globalMaximumLOD() { return G().globalMaximumLOD; }
void Shader::SetGlobalMaximumLOD(int lod) { G().globalMaximumLOD = lod; }

// ---------------------------------------------------------------- RenderSettings

Color RenderSettings::ambientLight() { return G().ambientLight; }
void RenderSettings::SetAmbientLight(const Color& c) { G().ambientLight = c; }
float RenderSettings::ambientIntensity() { return G().ambientIntensity; }
void RenderSettings::SetAmbientIntensity(float v) { G().ambientIntensity = v; }
bool RenderSettings::fog() { return G().fog; }
void RenderSettings::SetFog(bool on) { G().fog = on; }
Color RenderSettings::fogColor() { return G().fogColor; }
void RenderSettings::SetFogColor(const Color& c) { G().fogColor = c; }
FogMode RenderSettings::fogMode() { return G().fogMode; }
void RenderSettings::SetFogMode(FogMode m) { G().fogMode = m; }
float RenderSettings::fogDensity() { return G().fogDensity; }
void RenderSettings::SetFogDensity(float d) { G().fogDensity = d; }
float RenderSettings::fogStartDistance() { return G().fogStartDistance; }
void RenderSettings::SetFogStartDistance(float d) { G().fogStartDistance = d; }
float RenderSettings::fogEndDistance() { return G().fogEndDistance; }
void RenderSettings::SetFogEndDistance(float d) { G().fogEndDistance = d; }
std::string RenderSettings::skybox() { return G().skybox; }
void RenderSettings::SetSkybox(std::string material) { G().skybox = std::move(material); }

// Returns a copy, so editing the result changes nothing until it goes back through SetLightmaps.
std::vector<LightmapData> LightmapSettings::lightmaps() { return G().lightmaps; }
void LightmapSettings::SetLightmaps(std::vector<LightmapData> maps) { G().lightmaps = std::move(maps); }

// ---------------------------------------------------------------- QualitySettings

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    // Table order is kept, so a name's position is the number SetQualityLevel takes.
    for (auto& l : G().levels) out.push_back(l.name);
    return out;
}

int QualitySettings::GetQualityLevel() { return G().level; }

void QualitySettings::SetQualityLevel(int level, bool /*applyExpensiveChanges*/) {
    auto& g = G();
    // A refused level returns before anything is written, leaving both the level and the values in
    // force as they were.
    if (level < 0 || level >= static_cast<int>(g.levels.size())) {
        Log::Warn("QualitySettings: no quality level {} (there are {})", level, g.levels.size());
        return;
    }
    g.level = level;
    // Copies the whole entry, dropping whatever the single setters changed. The table itself stays
    // untouched, so setting the same level again restores its values.
    g.current = g.levels[static_cast<size_t>(level)];
}

void QualitySettings::IncreaseLevel(bool applyExpensiveChanges) {
    auto& g = G();
    // At the top level this does nothing and logs nothing: with six levels, 5 + 1 < 6 is false.
    if (g.level + 1 < static_cast<int>(g.levels.size())) SetQualityLevel(g.level + 1, applyExpensiveChanges);
}

void QualitySettings::DecreaseLevel(bool applyExpensiveChanges) {
    auto& g = G();
    if (g.level > 0) SetQualityLevel(g.level - 1, applyExpensiveChanges);
}

void QualitySettings::SetLevels(std::vector<QualityLevel> levels) {
    // An empty table would clamp the level below to -1 and index out of range.
    if (levels.empty()) {
        Log::Warn("QualitySettings: an empty table of levels is refused");
        return;
    }
    auto& g = G();
    g.levels = std::move(levels);
    // The index is kept where it fits, whatever the new entry there is called. Level 5 with a new
    // table of three entries becomes 2.
    g.level = std::min(g.level, static_cast<int>(g.levels.size()) - 1);
    // Refreshed even when the index hasn't changed, since the entry behind it may have.
    g.current = g.levels[static_cast<size_t>(g.level)];
}

int QualitySettings::pixelLightCount() { return G().current.pixelLightCount; }
void QualitySettings::SetPixelLightCount(int n) { G().current.pixelLightCount = std::max(0, n); }
ShadowQuality QualitySettings::shadows() { return G().current.shadows; }
void QualitySettings::SetShadows(ShadowQuality q) { G().current.shadows = q; }
float QualitySettings::shadowDistance() { return G().current.shadowDistance; }
void QualitySettings::SetShadowDistance(float d) { G().current.shadowDistance = std::max(0.0f, d); }
int QualitySettings::antiAliasing() { return G().current.antiAliasing; }
void QualitySettings::SetAntiAliasing(int samples) {
    // Tested from the largest down, so 16 gives 8, 6 gives 4, and 1 or a negative number gives 0.
    G().current.antiAliasing = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
}
int QualitySettings::vSyncCount() { return G().current.vSyncCount; }
void QualitySettings::SetVSyncCount(int n) { G().current.vSyncCount = std::clamp(n, 0, 4); }
float QualitySettings::lodBias() { return G().current.lodBias; }
void QualitySettings::SetLodBias(float b) { G().current.lodBias = b; }
int QualitySettings::masterTextureLimit() { return G().current.masterTextureLimit; }
void QualitySettings::SetMasterTextureLimit(int limit) { G().current.masterTextureLimit = std::clamp(limit, 0, 3); }
int QualitySettings::particleRaycastBudget() { return G().current.particleRaycastBudget; }
// A negative budget is stored as 0.
void QualitySettings::SetParticleRaycastBudget(int n) { G().current.particleRaycastBudget = std::max(0, n); }
bool QualitySettings::softParticles() { return G().current.softParticles; }
void QualitySettings::SetSoftParticles(bool on) { G().current.softParticles = on; }

// ---------------------------------------------------------------- SystemInfo

bool SystemInfo::supportsRenderTextures() { return G().supportsRenderTextures; }
void SystemInfo::SetSupportsRenderTextures(bool on) { G().supportsRenderTextures = on; }

}  // namespace engine
