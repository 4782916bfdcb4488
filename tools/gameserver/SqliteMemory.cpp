#include "SqliteMemory.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/Log.h"

namespace gameserver {

namespace {

// Each block starts with a header of 16 bytes (the size asked for, and the block's class: 0 for
// a block of the system's allocator), so that the bytes handed out keep its 16-byte alignment.
constexpr std::size_t kHeader = 16;
// Page-cache lines: a page of 4 KB and the page cache's few hundred bytes about it. Such blocks
// are kept in classes 64 bytes apart, carved from slabs of their own and reused by their class.
constexpr std::size_t kLineMin = 4096, kLineMax = 4096 + 1024, kClassStep = 64;
constexpr std::size_t kClasses = (kLineMax - kLineMin) / kClassStep;
constexpr std::size_t kSlabBlocks = 128;

struct Header {
    std::uint64_t size;
    std::uint64_t cls;  // 1 + the class index; 0: the system's allocator
};

struct Pools {
    std::mutex mutex;
    std::array<void*, kClasses> free{};  // freed blocks of each class, linked through their first bytes
    std::array<char*, kClasses> next{}, end{};
    std::vector<void*> slabs;
};

Pools& pools() {
    static Pools* p = new Pools();  // lives as long as the process (SQLite may free at exit)
    return *p;
}

std::size_t ClassOf(std::size_t n) {
    return n > kLineMin && n <= kLineMax ? (n - kLineMin - 1) / kClassStep + 1 : 0;
}
std::size_t BlockBytes(std::size_t cls) {
    return kHeader + kLineMin + cls * kClassStep;
}

void* Take(std::size_t cls) {
    auto& p = pools();
    std::lock_guard lock(p.mutex);
    const std::size_t i = cls - 1;
    if (void* b = p.free[i]) {
        std::memcpy(&p.free[i], b, sizeof(void*));
        return b;
    }
    if (p.next[i] == p.end[i]) {
        const std::size_t bytes = BlockBytes(cls) * kSlabBlocks;
        auto* slab = static_cast<char*>(std::malloc(bytes));
        if (!slab) return nullptr;
        p.slabs.push_back(slab);
        p.next[i] = slab;
        p.end[i] = slab + bytes;
    }
    void* b = p.next[i];
    p.next[i] += BlockBytes(cls);
    return b;
}

void Give(void* b, std::size_t cls) {
    auto& p = pools();
    std::lock_guard lock(p.mutex);
    const std::size_t i = cls - 1;
    std::memcpy(b, &p.free[i], sizeof(void*));
    p.free[i] = b;
}

Header* HeaderOf(void* p) {
    return reinterpret_cast<Header*>(static_cast<char*>(p) - kHeader);
}

void* Malloc(int n) {
    if (n <= 0) return nullptr;
    const auto size = static_cast<std::size_t>(n);
    const std::size_t cls = ClassOf(size);
    void* b = cls ? Take(cls) : std::malloc(size + kHeader);
    if (!b) return nullptr;
    auto* h = static_cast<Header*>(b);
    h->size = size;
    h->cls = cls;
    return static_cast<char*>(b) + kHeader;
}

void Free(void* p) {
    if (!p) return;
    Header* h = HeaderOf(p);
    if (h->cls)
        Give(h, h->cls);
    else
        std::free(h);
}

int Size(void* p) {
    return p ? static_cast<int>(HeaderOf(p)->size) : 0;
}

void* Realloc(void* p, int n) {
    if (!p) return Malloc(n);
    if (n <= 0) return nullptr;
    Header* h = HeaderOf(p);
    const auto size = static_cast<std::size_t>(n);
    const std::size_t cls = ClassOf(size);
    if (cls && cls == h->cls) {
        h->size = size;
        return p;
    }
    if (!cls && !h->cls) {
        auto* b = static_cast<Header*>(std::realloc(h, size + kHeader));
        if (!b) return nullptr;
        b->size = size;
        return reinterpret_cast<char*>(b) + kHeader;
    }
    void* q = Malloc(n);
    if (!q) return nullptr;
    std::memcpy(q, p, std::min<std::size_t>(h->size, size));
    Free(p);
    return q;
}

int Roundup(int n) {
    return (n + 7) & ~7;
}

int Init(void*) {
    return SQLITE_OK;
}

void Shutdown(void*) {}

}  // namespace

bool UseSqliteMemory() {
    static const bool used = [] {
        static const sqlite3_mem_methods methods{Malloc,  Free, Realloc,  Size,
                                                 Roundup, Init, Shutdown, nullptr};
        if (sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) != SQLITE_OK) {
            engine::Log::Info(
                "gameserver store: SQLite was set up before the store: its memory stays with "
                "the system's allocator");
            return false;
        }
        return true;
    }();
    return used;
}

}  // namespace gameserver
