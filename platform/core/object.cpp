/*
 * Keeps the slot table through which a Ref learns whether its object still lives. Construction
 * takes a slot and copies its generation into the object; destruction empties the slot, raises its
 * generation and queues it for reuse. Resolve compares the generations, so a handle to the old
 * object does not match the slot's next one.
 */
#include "platform/core/object.h"

#include <vector>

#include "platform/core/ref.h"
#include "platform/core/type_name.h"

namespace Platform {

struct Object::SlotTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is the null slot, never handed out
    std::vector<uint32_t> freeList;
    int64_t nextInstanceId = 1;
};

// Never destroyed: objects that outlive static destruction still release their slots.
Object::SlotTable& Object::Table() {
    static SlotTable* table = new SlotTable();
    return *table;
}

Object::Object() {
    AcquireSlot();
}

Object::Object(const Object& other) : name_(other.name_) {
    AcquireSlot();
}

Object::~Object() {
    ReleaseSlot();
}

void Object::AcquireSlot() {
    SlotTable& table = Table();
    if (table.freeList.empty()) {
        table.slots.push_back(Slot{});
        slot_ = static_cast<uint32_t>(table.slots.size() - 1);
        // push_back may move the storage, so the view that Resolve reads is refreshed here.
        slots_ = {table.slots.data(), static_cast<uint32_t>(table.slots.size())};
    } else {
        slot_ = table.freeList.back();
        table.freeList.pop_back();
    }
    Slot& slot = table.slots[slot_];
    slot.object = this;
    generation_ = slot.generation;
    instanceId_ = table.nextInstanceId++;
}

void Object::ReleaseSlot() {
    if (slot_ == 0) {
        return;
    }
    SlotTable& table = Table();
    Slot& slot = table.slots[slot_];
    slot.object = nullptr;
    // A Ref holding slot 5, generation 1 stops resolving once this reads 2.
    ++slot.generation;
    table.freeList.push_back(slot_);
    slot_ = 0;
}

MissingObjectError::MissingObjectError(const std::type_info& type, bool wasAssigned)
    : std::logic_error("Ref<" + ReadableTypeName(type) + ">: " +
                       (wasAssigned ? "the object has been destroyed" : "the handle is empty")) {}

}  // namespace Platform
