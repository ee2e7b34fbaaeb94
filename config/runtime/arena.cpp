#include "config/runtime/arena.h"

#include <algorithm>
#include <cstdint>

namespace cfg {

namespace {

// Only this file touches the thread's current arena, so no other unit needs its TLS wrapper.
thread_local const std::shared_ptr<Arena>* current = nullptr;

constexpr size_t kChunkBytes = 256 * 1024;

size_t PaddingFor(const std::byte* place, size_t alignment) {
    return (alignment - reinterpret_cast<uintptr_t>(place) % alignment) % alignment;
}

}  // namespace

const std::shared_ptr<Arena>* Arena::Current() {
    return current;
}

Arena::Scope::Scope(const std::shared_ptr<Arena>& arena) : previous_(current) {
    current = &arena;
}

Arena::Scope::~Scope() {
    current = previous_;
}

void* Arena::Allocate(size_t bytes, size_t alignment) {
    size_t padding = PaddingFor(next_, alignment);
    if (next_ == nullptr || padding + bytes > left_) {
        size_t size = std::max(kChunkBytes, bytes + alignment);
        chunks_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
        next_ = chunks_.back().get();
        left_ = size;
        padding = PaddingFor(next_, alignment);
    }
    std::byte* result = next_ + padding;
    next_ = result + bytes;
    left_ -= padding + bytes;
    return result;
}

}  // namespace cfg
