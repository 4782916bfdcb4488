#pragma once
// For tests only: the call log of the recording doubles of this folder. Each call is kept as its
// name and its arguments written out ("AddBattlePoint(GIET_LINH, 1, 0, )").
//
//   EXPECT_EQ(gm->log.Count("OnEnemyDie"), 1);
//   EXPECT_EQ(gm->log.Last("AddBattlePoint"), "AddBattlePoint(HEAD_SHOT, 1.5, 0, )");
#include <fmt/core.h>

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Math.h"
#include "foundation/GameEnums.h"

namespace game::testing {

template <class T>
std::string ArgText(const T& v) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, bool>) {
        return v ? "true" : "false";
    } else if constexpr (std::is_enum_v<D>) {
        if constexpr (requires { EnumNames<D>::count; }) {
            std::string_view n = EnumName(v);
            if (!n.empty()) return std::string(n);
        }
        return std::to_string(static_cast<long long>(v));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(v));
    } else if constexpr (std::is_null_pointer_v<D>) {
        return "null";
    } else if constexpr (std::is_pointer_v<D>) {
        return v ? "ptr" : "null";
    } else {
        return fmt::format("{}", v);
    }
}

struct CallRecorder {
    struct Call {
        std::string name;
        std::string text;  // name(arg, arg, ...)
    };
    std::vector<Call> calls;

    template <class... A>
    void Record(std::string_view name, const A&... args) {
        std::string text(name);
        text += '(';
        bool first = true;
        ((text += (first ? "" : ", "), text += ArgText(args), first = false), ...);
        (void)first;
        text += ')';
        calls.push_back({std::string(name), std::move(text)});
    }

    int Count(std::string_view name) const {
        int n = 0;
        for (const Call& c : calls)
            if (c.name == name) ++n;
        return n;
    }
    bool Called(std::string_view name) const { return Count(name) > 0; }
    // The text of the latest call of that name; empty when there was none.
    std::string Last(std::string_view name) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->name == name) return it->text;
        return {};
    }
    // The names of every call, in order.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Call& c : calls) out.push_back(c.name);
        return out;
    }
    void Clear() { calls.clear(); }
};

}  // namespace game::testing
