/*
 * Collects static helpers that work on engine objects, resources, files, texts and numbers, and
 * lays out the items of a polygon component. The helpers keep no state between calls: a result
 * goes back to the caller or into the engine, as a layer, a HierarchyFlags component or the
 * scene's light-map list. A missing object or asset ends many of them early with a null, empty or
 * false result, in some cases after a log line. UlqGridPolygon does hold state: needReposition
 * stays set until Reposition succeeds, and Start or Update calls it depending on whether the
 * application is playing.
 */
#include "foundation/Utils.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/Application.h"
#include "engine/Layers.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Serialize.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "foundation/LocalizedText.h"
#include "foundation/UlqDebug.h"
#include "platform/NumberFormat.h"

namespace game {

using namespace engine;

const Quaternion Utils::RotateLeft = Quaternion::Euler(0, 0, 90);
const Quaternion Utils::RotateRight = Quaternion::Euler(0, 0, -90);
const Quaternion Utils::RotateUpsideDown = Quaternion::Euler(0, 0, 180);

// ---- layers and hierarchy

void Utils::SetLayerRecursively(GameObject* go, int layerNumber) {
    if (!go) return;
    go->SetLayer(layerNumber);
    for (Transform* child : go->transform()->children()) SetLayerRecursively(child->gameObject(), layerNumber);
}

int Utils::SetLayer(Transform* t, std::string_view layerName, bool recursivelyChildren) {
    const int layer = LayerMask::NameToLayer(layerName);
    if (layer < 0) {
        UlqDebug::LogError(std::string("SetLayer: Sai ten layer: ").append(layerName));
        return layer;
    }
    // The layer is an int by now, so this picks the int overload, which does the walk.
    return SetLayer(t, layer, recursivelyChildren);
}

int Utils::SetLayer(Transform* t, int layer, bool recursivelyChildren) {
    if (!t) return layer;
    t->gameObject()->SetLayer(layer);
    if (recursivelyChildren) {
        for (Transform* child : t->children()) SetLayer(child, layer, true);
    }
    return layer;
}

bool Utils::IsAnimatorHasParameter(std::string_view paramName, const Animator* animator) {
    if (!animator) return false;
    const AnimatorController* controller = animator->runtimeAnimatorController();
    if (!controller) return false;
    for (const auto& p : controller->parameters)
        if (p.name == paramName) return true;
    return false;
}

namespace {

// Marks the direct children only; neither `go` itself nor deeper descendants get the flags.
void SetChildrenHideFlags(GameObject* go, HideFlags flags) {
    if (!go) return;
    for (Transform* child : go->transform()->children()) {
        GameObject* c = child->gameObject();
        auto* f = c->GetComponent<HierarchyFlags>();
        if (!f) {
            // A child without the component already reads as None in GetHideFlags, so clearing
            // adds nothing to it. A child marked earlier keeps its component, with the value set
            // back to None.
            if (flags == HideFlags::None) continue;
            f = c->AddComponent<HierarchyFlags>();
        }
        f->hideFlags = flags;
    }
}

}  // namespace

void Utils::HideChildrenInHierarchy(GameObject* go) { SetChildrenHideFlags(go, HideFlags::HideInHierarchy); }
void Utils::ExpandChildrenInHierarchy(GameObject* go) { SetChildrenHideFlags(go, HideFlags::None); }

HideFlags Utils::GetHideFlags(const GameObject* go) {
    if (!go) return HideFlags::None;
    auto* f = go->GetComponent<HierarchyFlags>();
    return f ? f->hideFlags : HideFlags::None;
}

std::string Utils::GetHierarchyPath(const GameObject* go) {
    if (!go) return {};
    const Transform* t = go->transform();
    // The loop below skips the topmost ancestor, so a top-level object would come out as an empty
    // path without this case.
    if (!t->parent()) return go->name();
    std::vector<const Transform*> chain;
    for (; t->parent(); t = t->parent()) chain.push_back(t);  // stops below the topmost ancestor
    std::string path;
    // The chain was gathered from the object upwards, so it is read backwards. For Root > A > B
    // and go = B it holds B, A and the path is "A=>B".
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) path += "=>";
        path += (*it)->gameObject()->name();
    }
    return path;
}

GameObject* Utils::instantiatePrefab(std::string_view prefabPath, Transform* parent, bool resetRotation,
                                     bool resetPosition) {
    GameObject* prefab = Resources::Load<GameObject>(prefabPath);
    if (!prefab) {
        UlqDebug::LogError(std::string("instantiatePrefab: no template at ").append(prefabPath));
        return nullptr;
    }
    GameObject* go = Instantiate(prefab);
    // Without a parent the instance is returned as created: neither the scale nor the two reset
    // flags are applied.
    if (!go || !parent) return go;
    Transform* t = go->transform();
    // Attaching comes first because keeping the world placement recomputes the local values; a
    // scale, position or rotation set before it would be overwritten.
    t->SetParent(parent, true);
    t->SetLocalScale(Vector3(1, 1, 1));
    if (resetPosition) t->SetLocalPosition(Vector3(0, 0, 0));
    if (resetRotation) t->SetLocalRotation(Quaternion::identity);
    return go;
}

// ---- sound

void Utils::PlayAudioClip(std::string_view path, AudioSource* source) {
    if (!source) return;
    if (AudioClip* clip = Resources::Load<AudioClip>(path)) source->PlayOneShot(clip);
}

// ---- light maps

void Utils::SetLightMaps(std::string_view path, int num) {
    std::vector<LightmapData> maps = LightmapSettings::lightmaps();
    // The list only grows: a `num` below the present length still refills every entry. Testing num
    // > 0 first keeps a negative number from turning into a huge unsigned size.
    if (num > 0 && maps.size() < static_cast<std::size_t>(num)) maps.resize(static_cast<std::size_t>(num));
    for (std::size_t i = 0; i < maps.size(); ++i) {
        const std::string index = std::to_string(i);
        LightmapData d;
        // The path is joined without a separator, so a folder must bring its own slash: "Maps/A/"
        // gives "Maps/A/LightmapFar-0" for the first entry.
        d.lightmapColor = Resources::Load<Texture>(std::string(path) + "LightmapFar-" + index);
        d.lightmapDir = Resources::Load<Texture>(std::string(path) + "LightmapNear-" + index);
        maps[i] = d;
    }
    // `maps` is a local copy, so the new entries take effect only when the list is handed back
    // here.
    LightmapSettings::SetLightmaps(std::move(maps));
}

void Utils::SetGrayLightMaps(std::string_view name) {
    std::vector<LightmapData> maps = LightmapSettings::lightmaps();
    Texture* gray = Resources::Load<Texture>(std::string("Lightmap/Gray/").append(name));
    for (auto& m : maps) {
        // Starting from a fresh entry drops the old directional texture; only the colour is then
        // filled in. The list keeps its length, so an empty list stays empty.
        m = LightmapData{};
        m.lightmapColor = gray;
    }
    LightmapSettings::SetLightmaps(std::move(maps));
}

// ---- time

Routine Utils::WaitForRealSeconds(float time) {
    // The clock is checked once per frame, so the wait ends on the first frame at or after the
    // deadline. A time of 0 or less ends it without waiting for a frame.
    const float start = Time::realtimeSinceStartup();
    while (Time::realtimeSinceStartup() < start + time) co_await NextFrame{};
}

// ---- files

std::optional<std::string> Utils::readFile(std::string_view url, bool isResource) {
    if (isResource) {
        TextAsset* text = Resources::Load<TextAsset>(url);
        if (!text) return std::nullopt;
        return text->text();
    }
    if (!World::HasCurrent()) return std::nullopt;
    auto content = World::Current().resources().ReadAssetFile(url);
    if (!content) UlqDebug::LogError(std::string("readFile: cannot read ").append(url));
    return content;
}

bool Utils::LogBattle(std::string_view txt, std::string_view fileName) {
    // The World test must come first, since the data folder is asked of the current World.
    if (!World::HasCurrent() || World::Current().dataDir().empty()) {
        UlqDebug::LogError("LogBattle: no data folder");
        return false;
    }
    auto rel = Resources::SafeRelativePath(fileName);
    // A name with a folder part, such as "a/b.txt", is refused too, so the file always lies
    // directly in the log folder.
    if (!rel || rel->has_parent_path()) {
        UlqDebug::LogError(std::string("LogBattle: refused file name ").append(fileName));
        return false;
    }
    const std::filesystem::path dir = World::Current().dataDir() / "log";
    std::error_code ec;
    // The error_code form reports failure through `ec` instead of throwing; a folder that already
    // exists is no error.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        UlqDebug::LogError("LogBattle: cannot create " + dir.string() + ": " + ec.message());
        return false;
    }
    std::ofstream out(dir / *rel, std::ios::binary | std::ios::trunc);
    out.write(txt.data(), static_cast<std::streamsize>(txt.size()));
    // Closing before the test flushes the buffered text, so a late write error still shows. A
    // failed open also leaves the stream in a failed state, so this one test covers opening,
    // writing and closing.
    out.close();
    if (!out) {
        UlqDebug::LogError("LogBattle: cannot write " + (dir / *rel).string());
        return false;
    }
    return true;
}

// ---- texts

std::string Utils::GetStringFromTimeSpan(platform::TimeSpan ts) {
    const struct {
        int value;
        const char* key;
    } parts[] = {{ts.Days(), "TimeFormat_Ngay"},
                 {ts.Hours(), "TimeFormat_Gio"},
                 {ts.Minutes(), "TimeFormat_Phut"},
                 {ts.Seconds(), "TimeFormat_Giay"}};
    std::string text;
    for (const auto& p : parts) {
        // Parts of 0 or less are left out, so 1 day and 5 seconds gives two parts with one space
        // between them. With no positive part the text is empty.
        if (p.value <= 0) continue;
        if (!text.empty()) text += ' ';
        text += platform::Format(LocalizedText::Get(p.key), p.value);
    }
    return text;
}

std::string Utils::getStringNameByKhiThe(int diemKhiThe) {
    if (diemKhiThe < 0) return {};
    // Bands: below 300, 300 to 599, then 200 wide from 600 up to the last band at 2600.
    int band = diemKhiThe < 300 ? 1 : diemKhiThe < 600 ? 2 : 3 + (diemKhiThe - 600) / 200;
    // Scores from 2800 up would give band 14 or more and are held at 13. By the formula 600 gives
    // 3, 1000 gives 3 + 400 / 200 = 5, and 2600 gives 13.
    if (band > 13) band = 13;
    return "##khithe" + std::to_string(band) + "#";
}

std::vector<std::map<std::string, std::string>> Utils::createLabelListData(std::string_view prefix, int numItems) {
    std::vector<std::map<std::string, std::string>> list;
    // Labels count from 0: prefix "Item" with 3 items gives Item0, Item1 and Item2. A count of 0
    // or less gives an empty list.
    for (int i = 0; i < numItems; ++i) list.push_back({{"label", std::string(prefix) + std::to_string(i)}});
    return list;
}

// Maps channels from 0-255 to 0-1 without clamping here, so 510 is passed on as 2.0.
Color Utils::MakeColor(int r, int g, int b, int a) {
    return Color(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
                 static_cast<float>(a) / 255.0f);
}

// Scales by 10^digits, rounds to a whole number and scales back. For 0.125 and 2 digits, v is
// 12.5, w is 12 and even, and the result is 0.12; 3.5 with 0 digits has the odd w = 3 and goes to
// 4.
float Utils::Round(float value, int digits) {
    const float s = std::pow(10.0f, static_cast<float>(digits));
    const float v = value * s;
    // The fraction carries the sign of v, which is why the negative branch compares with -0.5.
    // There -2.5 gives -2 and -3.5 gives -4, mirroring the positive side.
    const double f = static_cast<double>(v) - std::trunc(static_cast<double>(v));
    const float w = static_cast<float>(static_cast<double>(v) - f);
    const bool wEven = std::fmod(w, 2.0f) == 0.0f;
    float r;
    if (v >= 0) {
        r = f == 0.5 ? (wEven ? w : w + 1.0f) : std::floor(v + 0.5f);
    } else {
        r = f == -0.5 ? (wEven ? w : w - 1.0f) : std::ceil(v - 0.5f);
    }
    return r / s;
}

platform::Bytes Utils::Combine(platform::ByteView first, platform::ByteView second) {
    platform::Bytes out;
    out.reserve(first.size() + second.size());
    out.insert(out.end(), first.begin(), first.end());
    out.insert(out.end(), second.begin(), second.end());
    return out;
}

// ---- random

int Utils::GetRandomByProbability(const std::vector<int>& probabilities) {
    // The same pick as drawing from the list in which index i appears probabilities[i] times, in
    // index order, without building that list.
    std::int64_t total = 0;
    // Negative weights count as zero, here and in the loop below; both places must agree or the
    // position could run past the end. The 64-bit sum keeps large weights from overflowing.
    for (int w : probabilities) total += w > 0 ? w : 0;
    if (total <= 0) {
        UlqDebug::LogWarning("GetRandomByProbability: no positive weight");
        return -1;
    }
    // Folds the draw into [0, total). With weights {20, -5, 30, 50} the total is 100 and a draw of
    // 4735 gives 35: index 0 takes off 20, index 1 is skipped, and 15 < 30 picks index 2.
    std::int64_t pos = Random::Range(0, 10000) % total;
    for (std::size_t i = 0; i < probabilities.size(); ++i) {
        const int w = probabilities[i];
        if (w <= 0) continue;
        if (pos < w) return static_cast<int>(i);
        pos -= w;
    }
    return -1;  // not reached
}

// Picks a point in a square of side `diameter` centred on the origin and aligned with x and z; the
// height stays. With diameter 8, a draw of 0.25 shifts that axis by -2.
Vector3 Utils::FindDestinationWithinRadius(const Vector3& originPos, float diameter) {
    const float u1 = Random::value();
    const float u2 = Random::value();
    return Vector3(originPos.x + (u1 - 0.5f) * diameter, originPos.y, originPos.z + (u2 - 0.5f) * diameter);
}

void Utils::WarnUnknownEnumName(std::string_view value) {
    UlqDebug::LogWarning(std::string("ParseEnum: no member named ").append(value));
}

// ---- geometry

Vector3 Utils::PointOnCircle3D(float radius, float angleInDegrees, const Vector3& origin) {
    // Angle 0 points along +x and 90 along +z, at the origin's height: radius 2 at 90 degrees lies
    // 2 further along z.
    const float a = angleInDegrees * 3.1415927f / 180.0f;
    return Vector3(origin.x + std::cos(a) * radius, origin.y, origin.z + std::sin(a) * radius);
}

float Utils::AngleBetween2Vector(const Vector3& vec1, const Vector3& vec2) {
    const float angle = Vector3::Angle(vec1, vec2);
    // The sign tells the turning direction about the y axis: from (1, 0, 0) to (0, 0, 1) the cross
    // product has y = -1, giving -90, and swapping the vectors gives 90.
    return Vector3::Cross(vec1, vec2).y < 0 ? -angle : angle;
}

// ---- hierarchy search

Transform* Extensions::Search(Transform* target, std::string_view name) {
    if (!target) return nullptr;
    if (target->gameObject()->name() == name) return target;
    for (Transform* child : target->children()) {
        // The first hit ends the search, so a match deep under the first child wins over a direct
        // second child of the same name.
        if (Transform* hit = Search(child, name)) return hit;
    }
    return nullptr;
}

// ---- polygon layout

void to_json(nlohmann::json& j, const SHAPE_POSTITION& s) {
    j = nlohmann::json{{"type", static_cast<int>(s.type)}, {"soLuongDinh", s.soLuongDinh}};
}

void from_json(const nlohmann::json& j, SHAPE_POSTITION& s) {
    // An absent key falls back to 0, that is BON with no corners; a key holding a value of the
    // wrong type throws instead.
    s.type = static_cast<Ulq_TYPE_POLYGON>(j.value("type", 0));
    s.soLuongDinh = j.value("soLuongDinh", 0);
}

void UlqGridPolygon::Start() {
    // Covers play mode, while Update covers the time outside it. The flag is cleared only on
    // success, so a component without a shape stays marked.
    if (Application::isPlaying() && needReposition && Reposition()) needReposition = false;
}

void UlqGridPolygon::Update() {
    if (!Application::isPlaying() && needReposition && Reposition()) needReposition = false;
}

bool UlqGridPolygon::Reposition() {
    if (!typeShape) return false;
    if (typeShape->type != Ulq_TYPE_POLYGON::SAU) return true;
    // A negative corner count becomes 0. Then no item passes the k < corners test, so the division
    // by `corners` is never reached with 0.
    const int corners = typeShape->soLuongDinh > 0 ? typeShape->soLuongDinh : 0;
    for (std::size_t k = 0; k < items.size(); ++k) {
        GameObject* item = items[k].get();
        // An empty entry still uses up its index, so its corner stays vacant and the others keep
        // theirs.
        if (!item) continue;
        Vector3 p(0, 0, 0);
        if (k < static_cast<std::size_t>(corners)) {
            // Corners run counter-clockwise from +x. With 6 corners and distance 2, item 1 sits at
            // 60 degrees, about (1, 1.73, 0); item 6 and later ones go to the centre.
            const float a = static_cast<float>(k) * (6.2831855f / static_cast<float>(corners));
            p = Vector3(std::cos(a) * distance, std::sin(a) * distance, 0);
        }
        item->transform()->SetLocalPosition(p);
    }
    return true;
}

TAVIK_REGISTER(UlqGridPolygon, Behaviour) {
    c.Field("typeShape", &UlqGridPolygon::typeShape);
    c.Field("items", &UlqGridPolygon::items);
    c.Field("distance", &UlqGridPolygon::distance);
    c.Field("needReposition", &UlqGridPolygon::needReposition);
}

TAVIK_REGISTER(Ulq, Behaviour) {}

}  // namespace game
