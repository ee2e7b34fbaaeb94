#include "config/runtime/arena.h"

#include <algorithm>

namespace cfg {

namespace {

// Large enough that a big registry (tens of megabytes) takes about a hundred chunks, small
// enough that a registry of a few records wastes little.
constexpr size_t kChunkBytes = size_t{256} * 1024;

}  // namespace

std::shared_ptr<Arena> Arena::Create() {
    return std::shared_ptr<Arena>(new Arena());
}

void* Arena::AllocateInNewChunk(size_t bytes, size_t alignment) {
    if (bytes > SIZE_MAX - alignment) {
        throw std::bad_alloc();
    }
    size_t size = std::max(kChunkBytes, bytes + alignment);
    chunks_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
    next_ = reinterpret_cast<uintptr_t>(chunks_.back().get());
    end_ = next_ + size;
    uintptr_t start = (next_ + alignment - 1) & ~(alignment - 1);
    next_ = start + bytes;
    return reinterpret_cast<void*>(start);
}

}  // namespace cfg
