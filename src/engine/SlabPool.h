#pragma once
// Size classes 16 bytes apart, each carved from slabs of its own; a freed block is reused by its
// class. The program's one pool (engine/Slabs.h) keeps its slabs to the end of the program.
// Thread-safe.
#include <array>
#include <cstddef>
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
    static constexpr std::size_t kClasses = kLargest / kStep;
    std::mutex mutex_;
    std::array<void*, kClasses> free_{};  // freed blocks of each class, linked through their first bytes
    std::array<char*, kClasses> next_{}, end_{};
    std::vector<void*> slabs_;
};

}  // namespace engine::slabs
