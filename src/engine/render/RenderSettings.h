#pragma once
// Scene-wide look settings, global shader values and the quality levels. Nothing is drawn: these
// keep what the game sets and reads back. The state belongs to the current World (GraphicsState),
// so nothing leaks from one World (or test) to the next.
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/World.h"
#include "engine/render/Asset.h"

namespace engine {

class Texture;

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
enum class ShadowQuality { Disable, HardOnly, All };

// One entry of the scene's light-map list: the colour and the directional texture.
struct LightmapData {
    Ref<Texture> lightmapColor;
    Ref<Texture> lightmapDir;
};

// A named quality level and the settings it applies.
struct QualityLevel {
    std::string name;
    int pixelLightCount = 2;
    ShadowQuality shadows = ShadowQuality::All;
    float shadowDistance = 40;
    int antiAliasing = 0;  // 0, 2, 4 or 8 samples
    int vSyncCount = 1;
    float lodBias = 1;
    int masterTextureLimit = 0;  // 0 full size, 1 half, 2 quarter...
    int particleRaycastBudget = 256;
    bool softParticles = false;
};

// A shader by name, as materials refer to it. Shader::Find makes one on first use.
class Shader : public Asset {
public:
    explicit Shader(std::string name) { SetName(std::move(name)); }

    // Level of detail of this shader; -1 follows globalMaximumLOD.
    int maximumLOD = -1;
    bool isSupported() const { return true; }

    // Null (with a log line) only for an empty name.
    static Shader* Find(std::string_view name);

    static void SetGlobalFloat(std::string_view name, float v);
    static float GetGlobalFloat(std::string_view name);  // 0 when never set
    static void SetGlobalInt(std::string_view name, int v) { SetGlobalFloat(name, static_cast<float>(v)); }
    static int GetGlobalInt(std::string_view name) { return static_cast<int>(GetGlobalFloat(name)); }
    static void SetGlobalColor(std::string_view name, const Color& c);
    static Color GetGlobalColor(std::string_view name);  // (0, 0, 0, 0) when never set
    static void SetGlobalVector(std::string_view name, const Vector4& v);
    static Vector4 GetGlobalVector(std::string_view name);
    static void SetGlobalTexture(std::string_view name, Texture* t);
    static Texture* GetGlobalTexture(std::string_view name);
    static void EnableKeyword(std::string_view keyword);
    static void DisableKeyword(std::string_view keyword);
    static bool IsKeywordEnabled(std::string_view keyword);
    // Shader level of detail for every shader (the largest int until set).
    static int globalMaximumLOD();
    static void SetGlobalMaximumLOD(int lod);
};

class RenderSettings {
public:
    static Color ambientLight();
    static void SetAmbientLight(const Color& c);
    static float ambientIntensity();
    static void SetAmbientIntensity(float v);
    static bool fog();
    static void SetFog(bool on);
    static Color fogColor();
    static void SetFogColor(const Color& c);
    static FogMode fogMode();
    static void SetFogMode(FogMode m);
    static float fogDensity();
    static void SetFogDensity(float d);
    static float fogStartDistance();
    static void SetFogStartDistance(float d);
    static float fogEndDistance();
    static void SetFogEndDistance(float d);
    static std::string skybox();  // a material name
    static void SetSkybox(std::string material);
};

class LightmapSettings {
public:
    static std::vector<LightmapData> lightmaps();
    static void SetLightmaps(std::vector<LightmapData> maps);
};

// Quality levels: by default "Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic" (index
// 0..5), starting at "Good" (3). Setting a level applies its settings; the single setters change
// the current values until the next level change.
class QualitySettings {
public:
    static std::vector<std::string> names();
    static int GetQualityLevel();
    // Out-of-range levels are refused (log line). applyExpensiveChanges is accepted for the
    // game's calls; every setting applies at once here.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static void IncreaseLevel(bool applyExpensiveChanges = false);
    static void DecreaseLevel(bool applyExpensiveChanges = false);
    // Replaces the table (for example from the project's settings); the level is clamped into it.
    static void SetLevels(std::vector<QualityLevel> levels);

    static int pixelLightCount();
    static void SetPixelLightCount(int n);
    static ShadowQuality shadows();
    static void SetShadows(ShadowQuality q);
    static float shadowDistance();
    static void SetShadowDistance(float d);
    static int antiAliasing();
    static void SetAntiAliasing(int samples);  // rounded down to 0, 2, 4 or 8
    static int vSyncCount();
    static void SetVSyncCount(int n);           // clamped to 0..4
    static float lodBias();
    static void SetLodBias(float b);
    static int masterTextureLimit();
    static void SetMasterTextureLimit(int limit);  // clamped to 0..3
    static int particleRaycastBudget();
    static void SetParticleRaycastBudget(int n);
    static bool softParticles();
    static void SetSoftParticles(bool on);
};

// What the device's graphics can do. Render textures are supported unless a test says otherwise.
class SystemInfo {
public:
    static bool supportsRenderTextures();
    static void SetSupportsRenderTextures(bool on);
};

// The per-World state behind the classes above.
class GraphicsState final : public EngineSystem {
public:
    explicit GraphicsState(World& world);
    static GraphicsState& Current() { return World::Current().GetSystem<GraphicsState>(); }
    static std::vector<QualityLevel> DefaultLevels();

    // Render settings.
    Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
    float ambientIntensity = 1;
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0;
    float fogEndDistance = 300;
    std::string skybox;
    std::vector<LightmapData> lightmaps;

    // Shader globals.
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, Vector4, std::less<>> vectors;
    std::map<std::string, Ref<Texture>, std::less<>> textures;
    std::set<std::string, std::less<>> keywords;
    int globalMaximumLOD = std::numeric_limits<int>::max();
    std::map<std::string, std::unique_ptr<Shader>, std::less<>> shaders;

    // Quality.
    std::vector<QualityLevel> levels;
    int level = 3;
    QualityLevel current;  // the values in force

    bool supportsRenderTextures = true;
};

}  // namespace engine
