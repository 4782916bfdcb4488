#pragma once
// The JSON object mapper: records read and written by their public member names.
//
//   struct GunConfig {
//       int Damage = 0;
//       float Range = 0;
//       std::vector<int> Levels;
//       TAVIK_RECORD(GunConfig, Damage, Range, Levels)
//   };
//   struct HTTPLoginRequest : HTTPRequestBase {
//       std::string DeviceID;
//       TAVIK_RECORD_DERIVED(HTTPLoginRequest, HTTPRequestBase, DeviceID)
//   };
//
// Rules, the same for every record:
// - keys are the members' names, exact and case-sensitive; every member is written;
// - reading: a key the record lacks keeps the member's default; a key naming no member, or a value
//   of the wrong kind, makes the whole text unreadable (strict);
// - int members take JSON integers (a float with an integral value is accepted), float members take
//   any number and are written as the single-precision value widened to double; enums travel as
//   their integer values; bool as true/false; text as strings (null reads as empty); lists as arrays
//   (null reads as empty); maps as objects; nested records as objects; std::optional<T> as null when
//   unset; 64-bit masks as integers; unsigned 32-bit checksums as non-negative integers;
// - platform::DateTime as the invariant culture's text "MM/dd/yyyy HH:mm:ss".
// A record may add `void JsonAfterWrite(nlohmann::json& j) const` to write extra, write-only members.
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/DateTime.h"

namespace platform {

using Json = nlohmann::json;

// Raised inside the mapper only; the public functions below turn it into a failure value.
struct JsonMapError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace json_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class V, class C, class A>
struct IsMap<std::map<std::string, V, C, A>> : std::true_type {};
template <class V, class H, class E, class A>
struct IsMap<std::unordered_map<std::string, V, H, E, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
concept Record = requires(const T& v, Json& j) { T::JsonWriteMembers(v, j); };

[[noreturn]] inline void Fail(std::string_view member, std::string_view why) {
    throw JsonMapError(std::string(member) + ": " + std::string(why));
}

template <class T>
void Write(Json& j, const T& v);
template <class T>
void Read(const Json& j, T& v, std::string_view name);

template <class T>
void Write(Json& j, const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        j = v;
    } else if constexpr (std::is_enum_v<T>) {
        j = static_cast<int64_t>(v);
    } else if constexpr (std::is_integral_v<T>) {
        j = v;
    } else if constexpr (std::is_floating_point_v<T>) {
        double d = static_cast<double>(v);
        if (std::isfinite(d)) j = d;
        else j = nullptr;  // JSON has no number for NaN or infinity
    } else if constexpr (std::is_same_v<T, std::string>) {
        j = v;
    } else if constexpr (std::is_same_v<T, DateTime>) {
        j = v.ToString();
    } else if constexpr (IsOptional<T>::value) {
        if (v) Write(j, *v);
        else j = nullptr;
    } else if constexpr (IsVector<T>::value) {
        j = Json::array();
        for (const auto& e : v) {
            Json x;
            Write(x, static_cast<const typename T::value_type&>(e));
            j.push_back(std::move(x));
        }
    } else if constexpr (IsMap<T>::value) {
        j = Json::object();
        for (const auto& [k, e] : v) Write(j[k], e);
    } else if constexpr (Record<T>) {
        j = Json::object();
        T::JsonWriteMembers(v, j);
    } else {
        static_assert(sizeof(T) == 0, "this member type has no JSON mapping");
    }
}

template <class I>
I ReadInteger(const Json& j, std::string_view name) {
    if (j.is_number_integer() || j.is_number_unsigned()) {
        if constexpr (std::is_unsigned_v<I>) {
            if (j.is_number_integer() && !j.is_number_unsigned() && j.get<int64_t>() < 0)
                Fail(name, "a negative number for an unsigned member");
            uint64_t u = j.get<uint64_t>();
            if (u > std::numeric_limits<I>::max()) Fail(name, "number out of range");
            return static_cast<I>(u);
        } else {
            if (j.is_number_unsigned()) {
                uint64_t u = j.get<uint64_t>();
                if (u > static_cast<uint64_t>(std::numeric_limits<I>::max())) Fail(name, "number out of range");
                return static_cast<I>(u);
            }
            int64_t s = j.get<int64_t>();
            if (s < std::numeric_limits<I>::min() || s > std::numeric_limits<I>::max())
                Fail(name, "number out of range");
            return static_cast<I>(s);
        }
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (std::trunc(d) != d || d < static_cast<double>(std::numeric_limits<I>::min()) ||
            d > static_cast<double>(std::numeric_limits<I>::max()))
            Fail(name, "a number with a fraction for a whole-number member");
        return static_cast<I>(d);
    }
    Fail(name, "expected a number");
}

template <class T>
void Read(const Json& j, T& v, std::string_view name) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) Fail(name, "expected true or false");
        v = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        v = static_cast<T>(ReadInteger<std::underlying_type_t<T>>(j, name));
    } else if constexpr (std::is_integral_v<T>) {
        v = ReadInteger<T>(j, name);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) Fail(name, "expected a number");
        v = static_cast<T>(j.get<double>());
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_null()) v.clear();
        else if (!j.is_string()) Fail(name, "expected text");
        else v = j.get<std::string>();
    } else if constexpr (std::is_same_v<T, DateTime>) {
        if (!j.is_string()) Fail(name, "expected a date text");
        auto d = DateTime::Parse(j.get_ref<const std::string&>());
        if (!d) Fail(name, "not a date: " + j.get<std::string>());
        v = *d;
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            v.reset();
        } else {
            typename T::value_type x{};
            Read(j, x, name);
            v = std::move(x);
        }
    } else if constexpr (IsVector<T>::value) {
        v.clear();
        if (j.is_null()) return;
        if (!j.is_array()) Fail(name, "expected a list");
        v.reserve(j.size());
        for (const auto& e : j) {
            typename T::value_type x{};
            Read(e, x, name);
            v.push_back(std::move(x));
        }
    } else if constexpr (IsMap<T>::value) {
        v.clear();
        if (j.is_null()) return;
        if (!j.is_object()) Fail(name, "expected an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            typename T::mapped_type x{};
            Read(it.value(), x, it.key());
            v.emplace(it.key(), std::move(x));
        }
    } else if constexpr (Record<T>) {
        if (!j.is_object()) Fail(name, "expected an object");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!T::JsonReadMember(v, it.key(), it.value())) Fail(it.key(), "no such member");
    } else {
        static_assert(sizeof(T) == 0, "this member type has no JSON mapping");
    }
}

template <class T>
void AfterWrite(const T& v, Json& j) {
    if constexpr (requires { v.JsonAfterWrite(j); }) v.JsonAfterWrite(j);
}

}  // namespace json_detail

// Text to record. None (and the reason in `error`) for text that is not JSON or does not map.
template <class T>
std::optional<T> FromJsonText(std::string_view text, std::string* error = nullptr) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        if (error) *error = "not valid JSON";
        return std::nullopt;
    }
    try {
        T v{};
        json_detail::Read(j, v, "(root)");
        return v;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

// A parsed value to record (the same rules).
template <class T>
bool FromJsonValue(const Json& j, T& out, std::string* error = nullptr) {
    try {
        T v{};
        json_detail::Read(j, v, "(root)");
        out = std::move(v);
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

template <class T>
Json ToJsonValue(const T& v) {
    Json j;
    json_detail::Write(j, v);
    return j;
}

template <class T>
std::string ToJsonText(const T& v) {
    return ToJsonValue(v).dump();
}

}  // namespace platform

#define TAVIK_JSON_WRITE_ONE(m) ::platform::json_detail::Write(j[#m], v.m);
#define TAVIK_JSON_READ_ONE(m)                                  \
    if (key == #m) {                                            \
        ::platform::json_detail::Read(value, v.m, #m);          \
        return true;                                            \
    }

// Declares the record's members for the mapper (inside the record's body).
#define TAVIK_RECORD(Type, ...)                                                                  \
    static void JsonWriteMembers(const Type& v, ::platform::Json& j) {                           \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TAVIK_JSON_WRITE_ONE, __VA_ARGS__))             \
        ::platform::json_detail::AfterWrite(v, j);                                               \
    }                                                                                            \
    static bool JsonReadMember(Type& v, const std::string& key, const ::platform::Json& value) { \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TAVIK_JSON_READ_ONE, __VA_ARGS__))              \
        return false;                                                                            \
    }

// The same for a record that extends another record (the base's members travel too).
#define TAVIK_RECORD_DERIVED(Type, Base, ...)                                                    \
    static void JsonWriteMembers(const Type& v, ::platform::Json& j) {                           \
        Base::JsonWriteMembers(v, j);                                                            \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TAVIK_JSON_WRITE_ONE, __VA_ARGS__))             \
        ::platform::json_detail::AfterWrite(v, j);                                               \
    }                                                                                            \
    static bool JsonReadMember(Type& v, const std::string& key, const ::platform::Json& value) { \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TAVIK_JSON_READ_ONE, __VA_ARGS__))              \
        return Base::JsonReadMember(v, key, value);                                              \
    }

// A record with no members of its own beyond its base's.
#define TAVIK_RECORD_EMPTY_DERIVED(Type, Base)                                                   \
    static void JsonWriteMembers(const Type& v, ::platform::Json& j) {                           \
        Base::JsonWriteMembers(v, j);                                                            \
        ::platform::json_detail::AfterWrite(v, j);                                               \
    }                                                                                            \
    static bool JsonReadMember(Type& v, const std::string& key, const ::platform::Json& value) { \
        return Base::JsonReadMember(v, key, value);                                              \
    }
