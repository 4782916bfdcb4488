#pragma once
// A small forward scanner for the fixed text forms the codecs parse (dates, time spans).
#include <cstdint>
#include <string_view>

namespace platform {

inline std::string_view TrimBlanks(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

class TextScan {
public:
    explicit TextScan(std::string_view text) : s_(text) {}

    bool AtEnd() const { return pos_ >= s_.size(); }
    char Peek() const { return AtEnd() ? '\0' : s_[pos_]; }

    // Consumes `c` when it is next.
    bool Take(char c) {
        if (AtEnd() || s_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    // A run of decimal digits whose length is within [minDigits, maxDigits] (maxDigits <= 18).
    bool Number(std::uint64_t& out, int minDigits, int maxDigits) {
        out = 0;
        int n = 0;
        while (!AtEnd() && s_[pos_] >= '0' && s_[pos_] <= '9') {
            if (++n > maxDigits) return false;
            out = out * 10 + static_cast<std::uint64_t>(s_[pos_++] - '0');
        }
        return n >= minDigits;
    }

    // 1 to 7 fraction digits of a second, as ticks of 100 ns (".5" → 5000000).
    bool Fraction7(std::uint64_t& ticks) {
        const std::size_t start = pos_;
        if (!Number(ticks, 1, 7)) return false;
        for (std::size_t n = pos_ - start; n < 7; ++n) ticks *= 10;
        return true;
    }

private:
    std::string_view s_;
    std::size_t pos_ = 0;
};

}  // namespace platform
