#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>

#include "platform/core/object.h"

namespace Platform {

// A Ref was dereferenced (`->`, `*`) while it read as missing. The message names the type the
// handle refers to and whether the object was destroyed or the handle never held one.
class MissingObjectError : public std::logic_error {
  public:
    MissingObjectError(const std::type_info& type, bool wasAssigned);
};

// A weak, generation-checked handle to an Object. Once its object is destroyed the handle
// reads as missing (`!ref`, `get() == nullptr`); it never dangles. Copy it freely; hold it
// wherever a reference outlives the current call.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) {
        if (object) {
            const Object* base = object;
            slot_ = base->slotIndex();
            generation_ = base->slotGeneration();
            object_ = object;
        }
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    // The object, or nullptr when it was destroyed or the handle is empty.
    T* get() const { return Object::Resolve(slot_, generation_) ? object_ : nullptr; }
    // The object; throws MissingObjectError when the handle reads as missing.
    T* operator->() const { return &Live(); }
    T& operator*() const { return Live(); }
    explicit operator bool() const { return get() != nullptr; }

    // Handles are equal when they were made from the same object, alive or not.
    bool operator==(const Ref& other) const {
        return slot_ == other.slot_ && generation_ == other.generation_;
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    // True when the handle was made from an object at all, destroyed or not.
    bool wasAssigned() const { return slot_ != 0; }

    uint64_t identity() const { return (uint64_t{generation_} << 32) | slot_; }

    template <class U>
    Ref<U> Cast() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

  private:
    T& Live() const {
        T* object = get();
        if (!object) {
            throw MissingObjectError(typeid(T), wasAssigned());
        }
        return *object;
    }

    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    T* object_ = nullptr;
};

}  // namespace Platform

template <class T>
struct std::hash<Platform::Ref<T>> {
    size_t operator()(const Platform::Ref<T>& ref) const noexcept {
        return std::hash<uint64_t>{}(ref.identity());
    }
};
