#pragma once
// Static helpers of the game: layers, the object hierarchy, templates, light maps, real-time
// waits, text formats, weighted random choice, rounding, byte arrays, maps and geometry.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "foundation/GameEnums.h"
#include "platform/Bytes.h"
#include "platform/TimeSpan.h"

namespace engine {
class Animator;
class AudioSource;
}

namespace game {

// Editor-only visibility of an object in the hierarchy view. Kept in a small component on the
// object, since scene objects carry no such flags of their own here.
enum class HideFlags { None = 0, HideInHierarchy = 1 };

class HierarchyFlags : public engine::Component {
public:
    HideFlags hideFlags = HideFlags::None;
};

class Utils {
public:
    Utils() = delete;

    static const engine::Quaternion RotateLeft;        // Euler (0, 0, 90)
    static const engine::Quaternion RotateRight;       // Euler (0, 0, -90)
    static const engine::Quaternion RotateUpsideDown;  // Euler (0, 0, 180)

    // ---- layers and hierarchy
    // The layer of `go` and of every descendant, inactive ones included.
    static void SetLayerRecursively(engine::GameObject* go, int layerNumber);
    // By name: an unknown name logs "SetLayer: Sai ten layer: NAME", changes nothing and returns
    // the negative number; otherwise as the int form, returning the layer.
    static int SetLayer(engine::Transform* t, std::string_view layerName, bool recursivelyChildren);
    static int SetLayer(engine::Transform* t, int layer, bool recursivelyChildren);
    // One of the animator controller's parameters is named exactly `paramName` (false without an
    // animator or a controller).
    static bool IsAnimatorHasParameter(std::string_view paramName, const engine::Animator* animator);
    static void HideChildrenInHierarchy(engine::GameObject* go);
    static void ExpandChildrenInHierarchy(engine::GameObject* go);
    // The hide flags of an object (None unless HideChildrenInHierarchy marked it).
    static HideFlags GetHideFlags(const engine::GameObject* go);
    // Names from below the topmost ancestor down to the object, joined by "=>"; a top-level
    // object gives its own name, no object the empty text.
    static std::string GetHierarchyPath(const engine::GameObject* go);
    // A new instance of the template at `prefabPath` at the top of the scene; with a parent it
    // becomes its child (world placement kept), local scale 1, and optionally local position 0 and
    // local rotation none. A path that names no template gives none (and a log line).
    static engine::GameObject* instantiatePrefab(std::string_view prefabPath, engine::Transform* parent,
                                                 bool resetRotation, bool resetPosition);

    // ---- sound
    // Plays the built-in clip at `path` once on the source, over whatever it plays; a missing
    // clip (or source) does nothing.
    static void PlayAudioClip(std::string_view path, engine::AudioSource* source);

    // ---- light maps
    // Lengthens the scene's light-map list to at least `num` entries, then gives every entry i a
    // new light map of the textures PATH+"LightmapFar-"+i (colour) and PATH+"LightmapNear-"+i
    // (directional); a missing texture leaves its slot empty.
    static void SetLightMaps(std::string_view path, int num);
    // Every entry becomes the grey texture "Lightmap/Gray/"+NAME, without directional texture.
    static void SetGrayLightMaps(std::string_view name);

    // ---- time
    // Waits `time` seconds of real time (runs the same at every time scale, paused included).
    static engine::Routine WaitForRealSeconds(float time);

    // ---- files
    // With isResource the built-in text resource at `url`; otherwise the file `url` under the
    // asset root. None (and a log line) when missing.
    static std::optional<std::string> readFile(std::string_view url, bool isResource);
    // Writes `txt` to DATA/log/FILENAME (replacing it), DATA being the device's data folder.
    // False (and a log line) when the folder or the file cannot be written, or the name is unsafe.
    static bool LogBattle(std::string_view txt, std::string_view fileName);

    // ---- texts
    // The localized duration ("TimeFormat_Ngay", "TimeFormat_Gio", "TimeFormat_Phut",
    // "TimeFormat_Giay", each with {0}) of the positive components, joined by single spaces.
    static std::string GetStringFromTimeSpan(platform::TimeSpan ts);
    static std::string getStringNameByKhiThe(int diemKhiThe);
    static std::vector<std::map<std::string, std::string>> createLabelListData(std::string_view prefix,
                                                                               int numItems);
    static engine::Color MakeColor(int r, int g, int b, int a);
    // Rounded to `digits` decimals, halves to the even neighbour.
    static float Round(float value, int digits);
    static platform::Bytes Combine(platform::ByteView first, platform::ByteView second);

    // ---- random
    // An index drawn by weight from a draw in [0, 10000). With no positive weight no index can be
    // chosen: -1 and a warning.
    static int GetRandomByProbability(const std::vector<int>& probabilities);
    static engine::Vector3 FindDestinationWithinRadius(const engine::Vector3& originPos, float diameter);
    // Uniform over every member E declares, its zero member included (E is an enumeration of
    // GameEnums.h: members numbered 0, 1, 2 ... without gaps).
    template <class E>
    static E getRandomEnumValue() {
        return static_cast<E>(engine::Random::Range(0, EnumCount<E>()));
    }

    // ---- enums
    // The member of E named `value`, ignoring case; none (and a warning) for a name E lacks.
    template <class E>
    static std::optional<E> ParseEnum(std::string_view value) {
        auto e = game::ParseEnum<E>(value, true);
        if (!e) WarnUnknownEnumName(value);
        return e;
    }

    // ---- geometry
    static engine::Vector3 PointOnCircle3D(float radius, float angleInDegrees, const engine::Vector3& origin);
    // The unsigned angle in degrees, negated when the y of vec1 x vec2 is negative.
    static float AngleBetween2Vector(const engine::Vector3& vec1, const engine::Vector3& vec2);

    // ---- maps
    template <class M>
    static M cloneDictionary(const M& map) {
        return M(map.begin(), map.end());
    }
    template <class M, class K, class V>
    static void addOrSetDictionary(M& map, const K& key, const V& val) {
        map.insert_or_assign(key, val);
    }

private:
    static void WarnUnknownEnumName(std::string_view value);
};

class Extensions {
public:
    Extensions() = delete;
    // Depth first, each object before its children: the first object named `name` (exact).
    static engine::Transform* Search(engine::Transform* target, std::string_view name);
};

// ---- polygon layout

enum class Ulq_TYPE_POLYGON { BON = 0, SAU = 1, BAY = 2 };

struct SHAPE_POSTITION {
    Ulq_TYPE_POLYGON type = Ulq_TYPE_POLYGON::BON;
    int soLuongDinh = 0;
};
void to_json(nlohmann::json& j, const SHAPE_POSTITION& s);
void from_json(const nlohmann::json& j, SHAPE_POSTITION& s);

// Places its items on the corners of a regular polygon in the local x-y plane.
class UlqGridPolygon : public engine::Behaviour {
public:
    std::optional<SHAPE_POSTITION> typeShape;
    std::vector<engine::Ref<engine::GameObject>> items;
    float distance = 0;
    bool needReposition = true;

    void Start() override;
    void Update() override;
    // False without a shape; true (and nothing moves) for a shape other than SAU.
    bool Reposition();
};

// An in-house marker component without behaviour.
class Ulq : public engine::Behaviour {};

}  // namespace game

namespace nlohmann {
template <>
struct adl_serializer<std::optional<game::SHAPE_POSTITION>> {
    static void to_json(json& j, const std::optional<game::SHAPE_POSTITION>& v) {
        if (v) game::to_json(j, *v);
        else j = nullptr;
    }
    static void from_json(const json& j, std::optional<game::SHAPE_POSTITION>& v) {
        if (j.is_null()) {
            v.reset();
        } else {
            game::SHAPE_POSTITION s;
            game::from_json(j, s);
            v = s;
        }
    }
};
}  // namespace nlohmann
