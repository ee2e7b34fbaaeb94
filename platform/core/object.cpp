#include "platform/core/object.h"

#include <vector>

#include "platform/core/ref.h"
#include "platform/core/type_name.h"

namespace Platform {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct SlotTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is the null slot, never handed out
    std::vector<uint32_t> freeList;
    int64_t nextInstanceId = 1;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

}  // namespace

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
    ++slot.generation;
    table.freeList.push_back(slot_);
    slot_ = 0;
}

Object* Object::Resolve(uint32_t slot, uint32_t generation) {
    if (slot == 0) {
        return nullptr;
    }
    const SlotTable& table = Table();
    if (slot >= table.slots.size()) {
        return nullptr;
    }
    const Slot& entry = table.slots[slot];
    return entry.generation == generation ? entry.object : nullptr;
}

MissingObjectError::MissingObjectError(const std::type_info& type, bool wasAssigned)
    : std::logic_error("Ref<" + ReadableTypeName(type) + ">: " +
                       (wasAssigned ? "the object has been destroyed" : "the handle is empty")) {}

}  // namespace Platform
