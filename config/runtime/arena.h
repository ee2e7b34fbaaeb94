#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace cfg {

// Memory for the beans of one table, taken in large chunks and freed all at once. A table
// reader makes it current while it reads, so that the beans of its records (hundreds of
// thousands in a big load) cost no allocator call each. Every bean's control block holds
// the arena, so the arena lives exactly as long as its last bean.
class Arena {
  public:
    Arena() = default;
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    void* Allocate(size_t bytes, size_t alignment);

    // The arena of the table the current thread is reading, or nullptr.
    static const std::shared_ptr<Arena>* Current();

    // Makes `arena` current while the scope lives.
    class Scope {
      public:
        explicit Scope(const std::shared_ptr<Arena>& arena);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        const std::shared_ptr<Arena>* previous_;
    };

  private:
    std::vector<std::unique_ptr<std::byte[]>> chunks_;
    std::byte* next_ = nullptr;
    size_t left_ = 0;
};

// An allocator that owns a share of its arena; freeing is a no-op.
template <class T>
class ArenaAllocator {
  public:
    using value_type = T;

    explicit ArenaAllocator(std::shared_ptr<Arena> arena) : arena_(std::move(arena)) {}
    template <class U>
    ArenaAllocator(const ArenaAllocator<U>& other) : arena_(other.arena()) {}

    T* allocate(size_t count) {
        return static_cast<T*>(arena_->Allocate(count * sizeof(T), alignof(T)));
    }
    void deallocate(T*, size_t) {}

    const std::shared_ptr<Arena>& arena() const { return arena_; }
    template <class U>
    bool operator==(const ArenaAllocator<U>& other) const {
        return arena_ == other.arena();
    }

  private:
    std::shared_ptr<Arena> arena_;
};

// Builds a bean in the current table's arena, or on its own outside a table read.
template <class T, class... Args>
std::shared_ptr<const T> MakeBean(Args&&... args) {
    if (const std::shared_ptr<Arena>* arena = Arena::Current()) {
        return std::allocate_shared<T>(ArenaAllocator<T>(*arena), std::forward<Args>(args)...);
    }
    return std::make_shared<const T>(std::forward<Args>(args)...);
}

}  // namespace cfg
