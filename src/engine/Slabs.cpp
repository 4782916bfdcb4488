#include "engine/Slabs.h"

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
    static auto* p = new Pool;  // never destroyed: objects may outlive static ones
    return *p;
}

bool Pooled(std::size_t size) {
    return size > 0 && size <= Pool::kLargest;
}

}  // namespace

Pool::~Pool() {
    for (void* s : slabs_) ::operator delete(s);
}

void* Pool::Take(std::size_t size) {
    if (!Pooled(size)) return ::operator new(size);
    const std::size_t c = (size + kStep - 1) / kStep - 1, block = (c + 1) * kStep;
    std::lock_guard lock(mutex_);
    if (void* b = free_[c]) {
        free_[c] = *static_cast<void**>(b);
        return b;
    }
    if (!next_[c] || next_[c] + block > end_[c]) {
        const std::size_t bytes = kSlabBytes / block * block;
        if (slabs_.size() == slabs_.capacity()) slabs_.reserve(2 * slabs_.size() + 8);
        next_[c] = static_cast<char*>(::operator new(bytes));
        slabs_.push_back(next_[c]);
        end_[c] = next_[c] + bytes;
    }
    void* b = next_[c];
    next_[c] += block;
    return b;
}

void Pool::Give(void* b, std::size_t size) noexcept {
    if (!b) return;
    if (!Pooled(size)) return ::operator delete(b, size);
    const std::size_t c = (size + kStep - 1) / kStep - 1;
    std::lock_guard lock(mutex_);
    *static_cast<void**>(b) = free_[c];
    free_[c] = b;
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
