#pragma once
// Size classes 16 bytes apart, each carved from slabs of its own (64 KB, aligned to their size,
// each with a map of its free blocks). A block is taken from the first free one at or after where
// its class took the last, so what is made at once lies together, also after a scene freed its
// blocks in any order. The program's one pool (engine/Slabs.h) keeps its slabs to the end of the
// program. Thread-safe.
#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace engine::slabs {

class Pool {
public:
    static constexpr std::size_t kStep = 16, kLargest = 1024, kSlabBytes = 64 * 1024;
    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    ~Pool();
    // A block of at least `size` bytes, 16-byte aligned; sizes above kLargest (and 0) are the
    // system allocator's.
    void* Take(std::size_t size);
    // Gives back a block taken with the same size.
    void Give(void* p, std::size_t size) noexcept;

private:
    struct Slab;
    struct Class {
        std::vector<Slab*> slabs;
        std::size_t cursor = 0;  // the slab it takes from
    };
    static constexpr std::size_t kClasses = kLargest / kStep;
    Slab* NewSlab(std::size_t block);
    std::mutex mutex_;
    std::array<Class, kClasses> classes_{};
};

}  // namespace engine::slabs
