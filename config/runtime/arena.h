#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace cfg {

// The memory of one registry: its records, beans, lists and texts, taken in large chunks and
// freed at once when the last owner lets go (the registry's tables each hold a share, and so
// does every record or bean handed out as a shared_ptr). Nothing built here is destroyed one
// by one, so what lives here owns nothing outside it (no std::string, std::vector or
// shared_ptr members), and nothing here owns the arena. One thread builds into an arena;
// afterwards it is only read.
class Arena : public std::enable_shared_from_this<Arena> {
  public:
    static std::shared_ptr<Arena> Create();
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    // `bytes` of uninitialised memory aligned to `alignment`, a power of two.
    void* Allocate(size_t bytes, size_t alignment) {
        uintptr_t start = (next_ + alignment - 1) & ~(alignment - 1);
        if (start > end_ || bytes > end_ - start) {
            return AllocateInNewChunk(bytes, alignment);
        }
        next_ = start + bytes;
        return reinterpret_cast<void*>(start);
    }

    // Builds a T here; it is never destroyed (see above).
    template <class T, class... Args>
    T* New(Args&&... args) {
        return ::new (Allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
    }

    // Room for `count` values of an implicit-lifetime type, uninitialised.
    template <class T>
    T* AllocateArray(size_t count) {
        static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
        if (count > SIZE_MAX / sizeof(T)) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(Allocate(count * sizeof(T), alignof(T)));
    }

    // A copy of `text` that lives as long as the arena.
    std::string_view Copy(std::string_view text) {
        if (text.empty()) {
            return {};
        }
        char* copy = AllocateArray<char>(text.size());
        std::memcpy(copy, text.data(), text.size());
        return {copy, text.size()};
    }

  private:
    Arena() = default;
    void* AllocateInNewChunk(size_t bytes, size_t alignment);

    std::vector<std::unique_ptr<std::byte[]>> chunks_;
    uintptr_t next_ = 0;
    uintptr_t end_ = 0;
};

}  // namespace cfg
