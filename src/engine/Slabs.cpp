/*
 * Hands out small blocks from 64 KB slabs and finds a block's slab again by masking its address.
 * Take picks a slab of the right size class, starting at the class's cursor, and the slab's bit
 * map yields the block; Give sets the bit again. One mutex guards the maps, counts and cursors. A
 * block must come back with the size it was taken with, since the size decides between pool and
 * system allocator.
 */
#include "engine/Slabs.h"

#include <bit>
#include <new>

#include "engine/SlabPool.h"

namespace engine::slabs {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOn = false;
#else
constexpr bool kOn = true;
#endif

Pool& pool() {
    // Built on first use, so static initializers in other files can already allocate.
    static auto* p = new Pool;  // never destroyed: objects may outlive static ones
    return *p;
}

bool Pooled(std::size_t size) {
    return size > 0 && size <= Pool::kLargest;
}

// Sizes 1 to 16 give 0, 17 gives 1 and 1024 gives 63. Size 0 would wrap around, so Pooled must be
// asked first.
std::size_t ClassOf(std::size_t size) {
    return (size + Pool::kStep - 1) / Pool::kStep - 1;
}

}  // namespace

// The head of a slab; its blocks follow.
struct Pool::Slab {
    static constexpr std::size_t kWords = kSlabBytes / kStep / 64;
    std::uint32_t block = 0, count = 0, free = 0;
    std::uint32_t word = 0;           // where the last block was taken
    std::uint64_t bits[kWords] = {};  // a set bit: a free block
    static constexpr std::size_t kHead =
        (sizeof(std::uint32_t) * 4 + sizeof(std::uint64_t) * kWords + 15) / 16 * 16;

    char* First() { return reinterpret_cast<char*>(this) + kHead; }
    // Starts at the word last used and wraps around. With 48-byte blocks, word 1 and bit 3 mean
    // block 67, which lies 3216 bytes after First().
    void* TakeOne() {
        const std::uint32_t words = (count + 63) / 64;
        for (std::uint32_t n = 0; n < words; ++n) {
            const std::uint32_t w = (word + n) % words;
            if (!bits[w]) continue;
            const int b = std::countr_zero(bits[w]);
            bits[w] &= bits[w] - 1;
            --free;
            word = w;
            return First() + (static_cast<std::size_t>(w) * 64 + static_cast<std::size_t>(b)) * block;
        }
        return nullptr;
    }
};

Pool::Slab* Pool::NewSlab(std::size_t block) {
    // Aligned to its own size, which Give's address mask depends on.
    void* mem = ::operator new (kSlabBytes, std::align_val_t{kSlabBytes});
    auto* s = new (mem) Slab;
    s->block = static_cast<std::uint32_t>(block);
    s->count = static_cast<std::uint32_t>((kSlabBytes - Slab::kHead) / block);
    s->free = s->count;
    for (std::uint32_t i = 0; i < s->count; ++i) s->bits[i / 64] |= std::uint64_t{1} << (i % 64);
    return s;
}

Pool::~Pool() {
    for (Class& k : classes_)
        for (Slab* s : k.slabs) ::operator delete (s, std::align_val_t{kSlabBytes});
}

void* Pool::Take(std::size_t size) {
    if (!Pooled(size)) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    Class& k = classes_[c];
    std::lock_guard lock(mutex_);
    const std::size_t n = k.slabs.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = (k.cursor + i) % n;
        if (k.slabs[at]->free == 0) continue;
        k.cursor = at;
        return k.slabs[at]->TakeOne();
    }
    // Room is made before the slab exists, so push_back cannot throw and lose it.
    k.slabs.reserve(n + n / 2 + 4);
    k.slabs.push_back(NewSlab((c + 1) * kStep));
    k.cursor = n;
    return k.slabs[n]->TakeOne();
}

void Pool::Give(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!Pooled(size)) return ::operator delete(p, size);
    const auto addr = reinterpret_cast<std::uintptr_t>(p);
    // Clearing the low 16 bits of any block's address gives its slab.
    auto* s = reinterpret_cast<Slab*>(addr & ~(std::uintptr_t{kSlabBytes} - 1));
    const std::size_t i = (addr - reinterpret_cast<std::uintptr_t>(s->First())) / s->block;
    std::lock_guard lock(mutex_);
    s->bits[i / 64] |= std::uint64_t{1} << (i % 64);
    ++s->free;
}

void* Take(std::size_t size) {
    return kOn ? pool().Take(size) : ::operator new(size);
}

void Give(void* p, std::size_t size) noexcept {
    if (kOn)
        pool().Give(p, size);
    else
        ::operator delete(p, size);
}

}  // namespace engine::slabs
