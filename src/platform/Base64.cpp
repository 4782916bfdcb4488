/*
 * Converts bytes to Base64 text and back through two compile-time tables, one the reverse of the
 * other. Both directions run whole groups (3 bytes, 4 characters) in a loop and treat a short last
 * group apart. Each sizes its output exactly before the loop, so the writes go through a bare
 * pointer and rely on that arithmetic. Decoding reports bad input as nullopt with a debug line and
 * returns no partial result.
 */
#include "platform/Base64.h"

#include "engine/Log.h"

#include <array>

namespace platform {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kInvalid = 0xFF;

// Built at compile time. Every entry starts as kInvalid, so a character outside the alphabet, '='
// included, is told apart from 'A', whose value is 0.
constexpr std::array<std::uint8_t, 256> MakeReverse() {
    std::array<std::uint8_t, 256> table{};
    for (auto& v : table) v = kInvalid;
    for (std::uint8_t i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
    return table;
}
constexpr auto kReverse = MakeReverse();

}  // namespace

std::string Base64Encode(ByteView bytes) {
    // Rounds up to whole groups: 5 bytes give (5 + 2) / 3 * 4 = 8 characters. Filling with '='
    // first means the tail code below writes just the real characters.
    std::string out((bytes.size() + 2) / 3 * 4, '=');
    char* o = out.data();
    const std::uint8_t* p = bytes.data();
    const std::size_t whole = bytes.size() / 3 * 3;
    for (std::size_t i = 0; i < whole; i += 3, o += 4) {
        const std::uint32_t v = (std::uint32_t{p[i]} << 16) | (std::uint32_t{p[i + 1]} << 8) | p[i + 2];
        o[0] = kAlphabet[(v >> 18) & 63];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = kAlphabet[(v >> 6) & 63];
        o[3] = kAlphabet[v & 63];
    }
    // The last one or two bytes: two or three characters, the rest of the quantum stays '='.
    if (const std::size_t rest = bytes.size() - whole; rest != 0) {
        // The missing bytes count as zero bits. The single byte 0x4D gives v = 0x4D0000, so
        // indices 19 and 16, and the text "TQ==".
        const std::uint32_t v =
            (std::uint32_t{p[whole]} << 16) | (rest == 2 ? std::uint32_t{p[whole + 1]} << 8 : 0);
        o[0] = kAlphabet[(v >> 18) & 63];
        o[1] = kAlphabet[(v >> 12) & 63];
        if (rest == 2) o[2] = kAlphabet[(v >> 6) & 63];
    }
    return out;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) {
        engine::Log::Debug("Base64: length {} is not a multiple of 4", text.size());
        return std::nullopt;
    }
    // Must come before the padding test, since back() and size() - 2 need characters to look at.
    if (text.empty()) return Bytes{};
    const std::size_t pad = text.back() != '=' ? 0 : text[text.size() - 2] == '=' ? 2 : 1;

    // Each padding character stands for one byte less: "TQ==" gives 4 / 4 * 3 - 2 = 1 byte.
    Bytes out(text.size() / 4 * 3 - pad);
    std::uint8_t* o = out.data();
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const auto bad = [&](const unsigned char* at) {
        engine::Log::Debug("Base64: invalid character at offset {}", at - s);
        return std::nullopt;
    };
    // Whole quanta; the last one is handled apart when it is padded.
    const std::size_t full = pad == 0 ? text.size() : text.size() - 4;
    for (std::size_t i = 0; i < full; i += 4, o += 3) {
        const std::uint8_t a = kReverse[s[i]], b = kReverse[s[i + 1]], c = kReverse[s[i + 2]],
                           d = kReverse[s[i + 3]];
        // One test covers all four characters; the search for the offending one runs only after it
        // fails. A '=' inside a whole group is caught here too.
        if (((a | b | c | d) & 0xC0) != 0) {  // kInvalid has the top bits set, valid values do not
            for (std::size_t k = i; k < i + 4; ++k)
                if (kReverse[s[k]] == kInvalid) return bad(s + k);
        }
        const std::uint32_t v =
            (std::uint32_t{a} << 18) | (std::uint32_t{b} << 12) | (std::uint32_t{c} << 6) | d;
        o[0] = static_cast<std::uint8_t>(v >> 16);
        o[1] = static_cast<std::uint8_t>(v >> 8);
        o[2] = static_cast<std::uint8_t>(v);
    }
    if (pad != 0) {
        // 2 characters give one byte, 3 give two (the unused low bits are ignored).
        const std::size_t i = full;
        // Padding of 1 leaves 3 characters to read, padding of 2 leaves 2. For "TQ==" the values
        // 19 and 16 land at bits 18 and 12, giving 0x4D0000 and the byte 0x4D.
        const std::size_t used = 4 - pad;
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < used; ++k) {
            const std::uint8_t x = kReverse[s[i + k]];
            if (x == kInvalid) return bad(s + i + k);
            v |= std::uint32_t{x} << (18 - 6 * k);
        }
        o[0] = static_cast<std::uint8_t>(v >> 16);
        if (pad == 1) o[1] = static_cast<std::uint8_t>(v >> 8);
    }
    return out;
}

}  // namespace platform
