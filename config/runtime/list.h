#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "config/runtime/arena.h"

namespace cfg {

// A list of a record or bean: its values by index and size, in file order. The values live in
// the arena that read them (texts of a list of strings too), so a list is valid while its
// record is; copying a list copies the view, not the values.
template <class T>
class List {
  public:
    using value_type = T;
    using const_iterator = const T*;
    using iterator = const T*;

    List() = default;
    List(const T* data, size_t size) : data_(data), size_(size) {}

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Element `index` < size().
    const T& operator[](size_t index) const { return data_[index]; }
    // Element `index`; fails with std::out_of_range past the end.
    const T& at(size_t index) const {
        if (index >= size_) {
            throw std::out_of_range("cfg::List::at: index " + std::to_string(index) +
                                    " is past the end (size " + std::to_string(size_) + ")");
        }
        return data_[index];
    }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    const T* data() const { return data_; }
    operator std::span<const T>() const { return {data_, size_}; }

  private:
    const T* data_ = nullptr;
    size_t size_ = 0;
};

// A list of records or beans (every element a cfg::Record) in the arena that holds them. The
// elements read as pointers; Share hands one out as a shared_ptr that keeps the arena alive.
template <class T>
class RecordList : public List<const T*> {
  public:
    RecordList() = default;
    RecordList(const T* const* items, size_t size, const Arena& arena)
        : List<const T*>(items, size), arena_(&arena) {}

    // Element `index` (nullptr for a null element), sharing the arena's ownership; fails with
    // std::out_of_range past the end.
    std::shared_ptr<const T> Share(size_t index) const {
        const T* item = this->at(index);
        if (item == nullptr) {
            return nullptr;
        }
        return std::shared_ptr<const T>(arena_->shared_from_this(), item);
    }

  private:
    const Arena* arena_ = nullptr;
};

// `values` copied into `arena`, texts included.
template <class T>
List<T> CopyList(Arena& arena, std::span<const T> values) {
    T* copy = arena.AllocateArray<T>(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        if constexpr (std::is_same_v<T, std::string_view>) {
            copy[i] = arena.Copy(values[i]);
        } else {
            copy[i] = values[i];
        }
    }
    return List<T>(copy, values.size());
}

// `records`, which must live in `arena`, as a list of that arena.
template <class T>
RecordList<T> CopyRecordList(Arena& arena, std::span<const T* const> records) {
    const T** copy = arena.AllocateArray<const T*>(records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        copy[i] = records[i];
    }
    return RecordList<T>(copy, records.size(), arena);
}

}  // namespace cfg
