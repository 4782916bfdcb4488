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
//
// Records are written either through a JSON tree (ToJsonValue, ToJsonText) or straight into text
// (WriteJsonText, JsonWriter): the two give the same bytes (members in name order, the same number,
// date and string formatting), so a reader cannot tell them apart; the direct writer builds no tree.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/DateTime.h"

namespace platform {

using Json = nlohmann::json;

// Raised inside the mapper only; the public functions below turn it into a failure value.
struct JsonMapError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Appends JSON text to a string, formatted as the tree's dump() formats it. Records, lists and
// values go through WriteJsonText; these are its pieces.
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    std::string& out() { return out_; }
    void Raw(std::string_view json) { out_ += json; }
    void Char(char c) { out_ += c; }
    void Null() { out_ += "null"; }
    void Bool(bool v) { out_ += v ? "true" : "false"; }
    void Int(std::int64_t v) {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, r.ptr);
    }
    void Uint(std::uint64_t v) {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, r.ptr);
    }
    // The shortest text that reads back as `v` (an integral value with ".0"); null for NaN and infinity.
    void Double(double v) {
        if (!std::isfinite(v)) return Null();
        char buf[64];
        char* end = nlohmann::detail::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, end);
    }
    // "MM/dd/yyyy HH:mm:ss", as DateTime::ToString writes it.
    void Date(DateTime v) {
        if (v.ticks < 0 || v.ticks > DateTime::kMaxTicks) return String(v.ToString());
        char text[] = "\"MM/dd/yyyy HH:mm:ss\"";
        auto digits = [&](std::size_t at, int value, int count) {
            for (int i = count - 1; i >= 0; --i, value /= 10)
                text[at + static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
        };
        digits(1, v.Month(), 2);
        digits(4, v.Day(), 2);
        digits(7, v.Year(), 4);
        digits(12, v.Hour(), 2);
        digits(15, v.Minute(), 2);
        digits(18, v.Second(), 2);
        out_.append(text, sizeof text - 1);
    }
    // A quoted string: quote, backslash and control characters escaped as the tree escapes them,
    // other bytes as they are. Text that is not UTF-8 cannot be written (std::runtime_error).
    void String(std::string_view s) {
        if (!IsUtf8(s)) throw std::runtime_error("a text to write is not UTF-8");
        out_ += '"';
        std::size_t from = 0;  // the start of the bytes not written yet, which need no escape
        for (std::size_t i = 0; i < s.size(); ++i) {
            const auto c = static_cast<unsigned char>(s[i]);
            if (c >= 0x20 && c != '"' && c != '\\') continue;
            out_.append(s.data() + from, i - from);
            from = i + 1;
            Escape(c);
        }
        out_.append(s.data() + from, s.size() - from);
        out_ += '"';
    }
    // `"key":`
    void Key(std::string_view key) {
        String(key);
        out_ += ':';
    }

    // Called for every record the writer meets, when set: true when it wrote the record itself
    // (a text kept from an earlier write, say).
    using RecordHook = bool (*)(void* context, JsonWriter& w, const void* record, const std::type_info& type);
    void SetRecordHook(RecordHook hook, void* context) {
        hook_ = hook;
        hookContext_ = context;
    }
    bool Hooked(const void* record, const std::type_info& type) {
        return hook_ && hook_(hookContext_, *this, record, type);
    }

    static bool IsUtf8(std::string_view s) {
        std::size_t i = 0;
        while (i < s.size()) {
            const auto c = static_cast<unsigned char>(s[i]);
            if (c < 0x80) {
                ++i;
                continue;
            }
            std::size_t n = 0;
            std::uint32_t cp = 0;
            if ((c & 0xe0) == 0xc0) {
                n = 1;
                cp = c & 0x1f;
            } else if ((c & 0xf0) == 0xe0) {
                n = 2;
                cp = c & 0x0f;
            } else if ((c & 0xf8) == 0xf0) {
                n = 3;
                cp = c & 0x07;
            } else {
                return false;
            }
            if (i + n >= s.size()) return false;
            for (std::size_t k = 1; k <= n; ++k) {
                const auto d = static_cast<unsigned char>(s[i + k]);
                if ((d & 0xc0) != 0x80) return false;
                cp = (cp << 6) | (d & 0x3f);
            }
            static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
            if (cp < kMin[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
            i += n + 1;
        }
        return true;
    }

private:
    void Escape(unsigned char c) {
        static constexpr char kHex[] = "0123456789abcdef";
        out_ += '\\';
        switch (c) {
            case '"':
            case '\\':
                out_ += static_cast<char>(c);
                return;
            case '\b':
                out_ += 'b';
                return;
            case '\t':
                out_ += 't';
                return;
            case '\n':
                out_ += 'n';
                return;
            case '\f':
                out_ += 'f';
                return;
            case '\r':
                out_ += 'r';
                return;
            default:
                out_ += "u00";
                out_ += kHex[c >> 4];
                out_ += kHex[c & 0xf];
        }
    }

    std::string& out_;
    RecordHook hook_ = nullptr;
    void* hookContext_ = nullptr;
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


// ---- the direct writer and the comparison of records, member by member

// One member of a record: its name, how to write it and how to compare it, given the record's
// address moved by `offset` (a base's members sit in the base's part of the record).
struct MemberEntry {
    std::string_view name;
    void (*write)(JsonWriter& w, const void* record);
    bool (*same)(const void* a, const void* b);
    std::ptrdiff_t offset = 0;
};

// A record's members in the order the tree writes them (by name; a derived record's member hides
// a base's of the same name).
struct MemberTable {
    std::vector<MemberEntry> members;
};

inline MemberTable MakeTable(std::vector<MemberEntry> own, const MemberTable* base, std::ptrdiff_t baseOffset) {
    MemberTable t;
    if (base)
        for (MemberEntry e : base->members) {
            e.offset += baseOffset;
            t.members.push_back(e);
        }
    t.members.insert(t.members.end(), own.begin(), own.end());
    std::stable_sort(t.members.begin(), t.members.end(),
                     [](const MemberEntry& a, const MemberEntry& b) { return a.name < b.name; });
    // Of equal names the last one (the derived record's) stays.
    std::vector<MemberEntry> unique;
    for (const auto& e : t.members) {
        if (!unique.empty() && unique.back().name == e.name) unique.back() = e;
        else unique.push_back(e);
    }
    t.members = std::move(unique);
    return t;
}

template <class T>
concept DirectRecord = requires { T::JsonMemberTable(); };

template <class T>
void WriteText(JsonWriter& w, const T& v);

inline void WriteTreeText(JsonWriter& w, const Json& j) {
    if (j.is_null()) w.Null();
    else w.Raw(j.dump());
}

template <class T>
void WriteRecordText(JsonWriter& w, const T& v) {
    if (w.Hooked(&v, typeid(T))) return;
    const auto& members = T::JsonMemberTable().members;
    const char* base = reinterpret_cast<const char*>(&v);
    w.Char('{');
    bool first = true;
    auto separate = [&] {
        if (!first) w.Char(',');
        first = false;
    };
    if constexpr (requires(Json& j) { v.JsonAfterWrite(j); }) {
        // What the record writes after its members (a member as null, an extra member), merged in
        // by name as the tree merges it.
        Json extra = Json::object();
        T::JsonAfterWriteAll(v, extra);
        auto e = extra.begin();
        for (const auto& m : members) {
            for (; e != extra.end() && e.key() < m.name; ++e) {
                separate();
                w.Key(e.key());
                WriteTreeText(w, e.value());
            }
            separate();
            w.Key(m.name);
            if (e != extra.end() && e.key() == m.name) {
                WriteTreeText(w, e.value());
                ++e;
            } else {
                m.write(w, base + m.offset);
            }
        }
        for (; e != extra.end(); ++e) {
            separate();
            w.Key(e.key());
            WriteTreeText(w, e.value());
        }
    } else {
        for (const auto& m : members) {
            separate();
            w.Key(m.name);
            m.write(w, base + m.offset);
        }
    }
    w.Char('}');
}

template <class T>
void WriteText(JsonWriter& w, const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        w.Bool(v);
    } else if constexpr (std::is_enum_v<T>) {
        w.Int(static_cast<int64_t>(v));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        w.Int(v);
    } else if constexpr (std::is_integral_v<T>) {
        w.Uint(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        w.Double(static_cast<double>(v));
    } else if constexpr (std::is_same_v<T, std::string>) {
        w.String(v);
    } else if constexpr (std::is_same_v<T, DateTime>) {
        w.Date(v);
    } else if constexpr (IsOptional<T>::value) {
        if (v) WriteText(w, *v);
        else w.Null();
    } else if constexpr (IsVector<T>::value) {
        w.Char('[');
        bool first = true;
        for (const auto& e : v) {
            if (!first) w.Char(',');
            first = false;
            WriteText(w, static_cast<const typename T::value_type&>(e));
        }
        w.Char(']');
    } else if constexpr (IsMap<T>::value) {
        // The tree keeps an object's members sorted by name.
        std::vector<const typename T::value_type*> sorted;
        sorted.reserve(v.size());
        for (const auto& kv : v) sorted.push_back(&kv);
        if constexpr (!std::is_same_v<T, std::map<std::string, typename T::mapped_type>>)
            std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });
        w.Char('{');
        bool first = true;
        for (const auto* kv : sorted) {
            if (!first) w.Char(',');
            first = false;
            w.Key(kv->first);
            WriteText(w, kv->second);
        }
        w.Char('}');
    } else if constexpr (DirectRecord<T>) {
        WriteRecordText(w, v);
    } else if constexpr (Record<T>) {
        // A record that maps its members by hand: through the tree.
        Json j;
        Write(j, v);
        w.Raw(j.dump());
    } else {
        static_assert(sizeof(T) == 0, "this member type has no JSON mapping");
    }
}

// Whether two values write the same text (floats by their bits: 0 and -0 differ in text).
template <class T>
bool Same(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
                         std::is_same_v<T, DateTime>) {
        return a == b;
    } else if constexpr (IsOptional<T>::value) {
        return a.has_value() == b.has_value() && (!a || Same(*a, *b));
    } else if constexpr (IsVector<T>::value) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!Same(static_cast<const typename T::value_type&>(a[i]),
                      static_cast<const typename T::value_type&>(b[i])))
                return false;
        return true;
    } else if constexpr (IsMap<T>::value) {
        if (a.size() != b.size()) return false;
        for (const auto& [k, x] : a) {
            const auto it = b.find(k);
            if (it == b.end() || !Same(x, it->second)) return false;
        }
        return true;
    } else if constexpr (DirectRecord<T>) {
        const char* pa = reinterpret_cast<const char*>(&a);
        const char* pb = reinterpret_cast<const char*>(&b);
        for (const auto& m : T::JsonMemberTable().members)
            if (!m.same(pa + m.offset, pb + m.offset)) return false;
        return true;
    } else if constexpr (Record<T>) {
        Json ja, jb;
        Write(ja, a);
        Write(jb, b);
        return ja == jb;
    } else {
        static_assert(sizeof(T) == 0, "this member type has no JSON mapping");
    }
}

// The offset of a record's base part.
template <class T, class Base>
std::ptrdiff_t BaseOffset() {
    static const T sample{};
    return reinterpret_cast<const char*>(static_cast<const Base*>(&sample)) -
           reinterpret_cast<const char*>(&sample);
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

// Record to text, straight (no tree): the same text as ToJsonText, appended to `out`.
template <class T>
void WriteJsonText(JsonWriter& w, const T& v) {
    json_detail::WriteText(w, v);
}
template <class T>
void AppendJsonText(std::string& out, const T& v) {
    JsonWriter w(out);
    json_detail::WriteText(w, v);
}
// Whether two records write the same text.
template <class T>
bool SameJsonText(const T& a, const T& b) {
    return json_detail::Same(a, b);
}
// The same but for one member of the record's own (a clock, say).
template <class T>
bool SameJsonTextBut(const T& a, const T& b, std::string_view member) {
    const char* pa = reinterpret_cast<const char*>(&a);
    const char* pb = reinterpret_cast<const char*>(&b);
    for (const auto& m : T::JsonMemberTable().members)
        if (m.name != member && !m.same(pa + m.offset, pb + m.offset)) return false;
    return true;
}

}  // namespace platform

#define TAVIK_JSON_WRITE_ONE(m) ::platform::json_detail::Write(j[#m], v.m);
#define TAVIK_JSON_MEMBER_ONE(m)                                                                 \
    ::platform::json_detail::MemberEntry{                                                        \
        #m,                                                                                      \
        +[](::platform::JsonWriter& w, const void* p) {                                          \
            ::platform::json_detail::WriteText(w, static_cast<const JsonSelf*>(p)->m);           \
        },                                                                                       \
        +[](const void* a, const void* b) {                                                      \
            return ::platform::json_detail::Same(static_cast<const JsonSelf*>(a)->m,             \
                                                 static_cast<const JsonSelf*>(b)->m);            \
        }},
#define TAVIK_JSON_READ_ONE(m)                                  \
    if (key == #m) {                                            \
        ::platform::json_detail::Read(value, v.m, #m);          \
        return true;                                            \
    }

// Declares the record's members for the mapper (inside the record's body).
#define TAVIK_RECORD(Type, ...)                                                                  \
    using JsonSelf = Type;                                                                       \
    static const ::platform::json_detail::MemberTable& JsonMemberTable() {                       \
        static const ::platform::json_detail::MemberTable table = ::platform::json_detail::MakeTable( \
            {NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TAVIK_JSON_MEMBER_ONE, __VA_ARGS__))}, nullptr, 0); \
        return table;                                                                            \
    }                                                                                            \
    static void JsonAfterWriteAll(const Type& v, ::platform::Json& j) {                          \
        ::platform::json_detail::AfterWrite(v, j);                                               \
    }                                                                                            \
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
    using JsonSelf = Type;                                                                       \
    static const ::platform::json_detail::MemberTable& JsonMemberTable() {                       \
        static const ::platform::json_detail::MemberTable table = ::platform::json_detail::MakeTable( \
            {NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(TAVIK_JSON_MEMBER_ONE, __VA_ARGS__))},      \
            &Base::JsonMemberTable(), ::platform::json_detail::BaseOffset<Type, Base>());        \
        return table;                                                                            \
    }                                                                                            \
    static void JsonAfterWriteAll(const Type& v, ::platform::Json& j) {                          \
        Base::JsonAfterWriteAll(v, j);                                                           \
        ::platform::json_detail::AfterWrite(v, j);                                               \
    }                                                                                            \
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
    using JsonSelf = Type;                                                                       \
    static const ::platform::json_detail::MemberTable& JsonMemberTable() {                       \
        static const ::platform::json_detail::MemberTable table = ::platform::json_detail::MakeTable( \
            {}, &Base::JsonMemberTable(), ::platform::json_detail::BaseOffset<Type, Base>());    \
        return table;                                                                            \
    }                                                                                            \
    static void JsonAfterWriteAll(const Type& v, ::platform::Json& j) {                          \
        Base::JsonAfterWriteAll(v, j);                                                           \
        ::platform::json_detail::AfterWrite(v, j);                                               \
    }                                                                                            \
    static void JsonWriteMembers(const Type& v, ::platform::Json& j) {                           \
        Base::JsonWriteMembers(v, j);                                                            \
        ::platform::json_detail::AfterWrite(v, j);                                               \
    }                                                                                            \
    static bool JsonReadMember(Type& v, const std::string& key, const ::platform::Json& value) { \
        return Base::JsonReadMember(v, key, value);                                              \
    }
