/*
 * Turns the tutorial text into step lists, and the number strings inside the steps into vectors.
 * Load fetches the text and hands it to Parse, which fills each step through Member. Size and
 * position stay strings in a step and are converted by ParseSize and ParsePosition when the step
 * is shown. Bad input is logged or gives no value; parsing does not throw on malformed JSON.
 */
#include "hud/TutorialConfig.h"

#include <nlohmann/json.hpp>

#include <charconv>

#include "engine/Log.h"
#include "engine/Resources.h"

using namespace engine;
using nlohmann::json;

namespace game::tutorial {

namespace {

// The pieces of a text cut at every single blank.
std::vector<std::string_view> Pieces(std::string_view text) {
    // The loop runs one past the end to flush the last piece. Two blanks in a row give an empty
    // piece: "60  80" becomes "60", "" and "80", which Integers then refuses. The views point into
    // the text, which must outlive them.
    std::vector<std::string_view> out;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ' ') {
            out.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

std::optional<int> Integer(std::string_view piece) {
    // std::from_chars does not accept a leading plus, so it is cut off first.
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    int v = 0;
    const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
    // The whole piece must be used up: "12px" and "1.5" give none, and so does a number too large
    // for int.
    if (ec != std::errc() || end != piece.data() + piece.size() || piece.empty()) return std::nullopt;
    return v;
}

std::optional<std::vector<int>> Integers(std::string_view text, size_t count) {
    const auto pieces = Pieces(text);
    // Pieces beyond count are ignored, so "120 80 5" read with count 2 gives 120 and 80.
    if (pieces.size() < count) return std::nullopt;
    std::vector<int> out;
    for (size_t i = 0; i < count; ++i) {
        auto v = Integer(pieces[i]);
        if (!v) return std::nullopt;
        out.push_back(*v);
    }
    return out;
}

template <class T>
void Member(const json& step, const char* name, T& out, const std::string& where) {
    auto it = step.find(name);
    // Absent and null are both normal and stay silent; an optional then remains empty, which is
    // how a step tells "no anchor" from an anchor.
    if (it == step.end() || it->is_null()) return;
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>>) {
        if (it->is_string()) {
            out = it->get<std::string>();
            return;
        }
    } else if constexpr (std::is_same_v<T, bool>) {
        // Only true and false count here; a 1 is a wrong type.
        if (it->is_boolean()) {
            out = it->get<bool>();
            return;
        }
    } else {
        if (it->is_number()) {
            out = it->get<T>();
            return;
        }
    }
    Log::Warn("tutorial definitions: {} member '{}' has the wrong type; it keeps its default", where, name);
}

}  // namespace

std::optional<Vector3> ParseSize(std::string_view text) {
    auto v = Integers(text, 2);
    if (!v) return std::nullopt;
    return Vector3(static_cast<float>((*v)[0]), static_cast<float>((*v)[1]), -1);
}

std::optional<Vector3> ParsePosition(std::string_view text) {
    auto v = Integers(text, 3);
    if (!v) return std::nullopt;
    return Vector3(static_cast<float>((*v)[0]), static_cast<float>((*v)[1]), static_cast<float>((*v)[2]));
}

TutorialDefinitions Parse(std::string_view text) {
    TutorialDefinitions out;
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // tested below.
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("tutorial definitions: the text is not a JSON object; no tutorial can show");
        return out;
    }
    for (auto& [name, steps] : j.items()) {
        if (!steps.is_array()) {
            Log::Warn("tutorial definitions: '{}' is not a list of steps; it is left out", name);
            continue;
        }
        std::vector<TutorialCfgItem> list;
        for (size_t i = 0; i < steps.size(); ++i) {
            const json& s = steps[i];
            const std::string where = name + "[" + std::to_string(i) + "]";
            TutorialCfgItem item;
            if (!s.is_object()) {
                Log::Warn("tutorial definitions: {} is not an object; it is an empty step", where);
                // The empty step keeps its place because steps are called by index; dropping it
                // would shift those after it.
                list.push_back(item);
                continue;
            }
            Member(s, "text", item.text, where);
            Member(s, "path", item.path, where);
            Member(s, "size", item.size, where);
            Member(s, "anchor", item.anchor, where);
            Member(s, "pos", item.pos, where);
            Member(s, "NhanVatVisible", item.NhanVatVisible, where);
            Member(s, "posArrow", item.posArrow, where);
            Member(s, "audioName", item.audioName, where);
            Member(s, "delay", item.delay, where);
            Member(s, "secondSprite", item.secondSprite, where);
            Member(s, "isShowHorizontal", item.isShowHorizontal, where);
            list.push_back(std::move(item));
        }
        out.emplace(name, std::move(list));
    }
    return out;
}

TutorialDefinitions Load() {
    TextAsset* text = Resources::Load<TextAsset>(kDefinitionsPath);
    if (!text) {
        Log::Error("tutorial definitions: {} is missing; no tutorial can show", kDefinitionsPath);
        // With no definitions, TutorialPopup finds zero steps and closes at the first one asked
        // for.
        return {};
    }
    return Parse(text->text());
}

}  // namespace game::tutorial
