#pragma once
// A reward pair of the server protocol: battle points and gems. The boss table's reward ranks
// carry it, and the server's end-of-boss reply does too.
#include <cstdint>
#include <limits>

#include "platform/JsonRecord.h"

namespace game {

struct HTTPPhanThuong {
    int BP = 0;
    int Gem = 0;

    // Adds the other pair's two amounts to this one (a sum beyond the int range stops at its end).
    void Add(const HTTPPhanThuong& other) {
        BP = Sum(BP, other.BP);
        Gem = Sum(Gem, other.Gem);
    }

    TAVIK_RECORD(HTTPPhanThuong, BP, Gem)

private:
    static int Sum(int a, int b) {
        const std::int64_t s = static_cast<std::int64_t>(a) + b;
        if (s > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
        if (s < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
        return static_cast<int>(s);
    }
};

}  // namespace game
