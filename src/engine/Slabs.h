#pragma once
// Memory for the engine's objects (game objects, their components, assets), carved from slabs of
// each size class (engine/SlabPool.h): what one prefab makes at once lies together, so the frame's
// walks over a hierarchy and its parts touch few cache lines. Under the address sanitizer every
// block is the system allocator's own, so that it still checks each one.
#include <cstddef>

namespace engine::slabs {

void* Take(std::size_t size);
void Give(void* p, std::size_t size) noexcept;

}  // namespace engine::slabs
