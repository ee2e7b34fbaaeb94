#pragma once

#include <cstdint>
#include <string>

namespace Platform {

class Object;

namespace detail {

// An entry of the liveness table, and the table's storage.
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct ObjectSlots {
    ObjectSlot* data = nullptr;
    uint32_t count = 0;
};

}  // namespace detail

// Base of everything that can be destroyed while others still refer to it (entities,
// components, assets). Each live object owns a slot in a process-wide table; a `Ref<T>`
// remembers the slot and its generation, so a destroyed object reads as missing.
class Object {
  public:
    Object();
    // A copy is a new object: it gets its own slot and instance id.
    Object(const Object& other);
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    // Unique for the life of the process, never reused.
    int64_t instanceId() const { return instanceId_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // Slot index and generation used by Ref; internal to the liveness table.
    uint32_t slotIndex() const { return slot_; }
    uint32_t slotGeneration() const { return generation_; }

    // Resolves a slot to its live object, or nullptr when the slot's object is gone.
    static Object* Resolve(uint32_t slot, uint32_t generation) {
        // Slot 0, the slot of empty handles, holds no object.
        return slot < slots_.count && slots_.data[slot].generation == generation
                   ? slots_.data[slot].object
                   : nullptr;
    }

  protected:
    // Makes every Ref to this object read as missing before the object is freed.
    void ReleaseSlot();

  private:
    using Slot = detail::ObjectSlot;
    // The liveness table as Resolve reads it: constant-initialized, so that it reads as empty
    // before the first object exists; the table itself is never freed.
    static constinit inline detail::ObjectSlots slots_{};
    struct SlotTable;
    static SlotTable& Table();

    void AcquireSlot();

    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    int64_t instanceId_ = 0;
    std::string name_;
};

}  // namespace Platform
