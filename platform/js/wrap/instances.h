#pragma once

#include <js/Object.h>
#include <jsapi.h>

#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/value.h"
#include "platform/reflect/type_info.h"

namespace Platform::Js::Wrap {

// The C++ side of one instance wrapper: what it wraps and how long that lives.
struct InstanceRecord {
    void* instance = nullptr;
    // The registered type `instance` points at; nullptr for an opaque wrapper (a type the
    // registry does not know or does not wrap), which has no members.
    const Reflect::TypeInfo* info = nullptr;
    // The instance's type by value (copy, destroy, Object casts).
    const Reflect::TypeRef* type = nullptr;
    // The engine object whose life bounds the instance's: the object itself, or the engine
    // object a borrowed part was reached through. Unset when nothing bounds it.
    Ref<Object> bound;
    // Shares ownership of an instance the wrapper owns (created by a script, a copy of a value
    // type, a temporary) or of a shared object; empty for a borrowed one.
    std::shared_ptr<void> keep;
    // Where the finalizer of the wrapper leaves `keep`: the instance is released later, outside
    // the collection, since its destructor may run any game code.
    std::vector<std::shared_ptr<void>>* released = nullptr;
    // The boxed object the wrapper stands for, given back as itself.
    std::shared_ptr<BoxedObject> box;

    bool alive() const { return !bound.wasAssigned() || bound.get() != nullptr; }
    // The engine object wrapped, when the instance is one (nullptr once destroyed).
    Object* object() const { return type && type->toObject ? bound.get() : nullptr; }
    std::string_view typeName() const;
};

// Where a borrowed part of a wrapped object was reached from: its wrapper (kept alive by the
// part's wrapper, so a script-owned owner outlives the part) and record (whose life bound the
// part shares).
struct Anchor {
    JS::HandleObject wrapper;
    const InstanceRecord* record;
};

// The class of instance wrappers, and the reserved slot holding their record.
extern const JSClass kInstanceClass;
inline constexpr size_t kInstanceRecordSlot = 0;

// The record of an instance wrapper, or nullptr for any other object.
inline InstanceRecord* RecordOf(JSObject* object) {
    if (JS::GetClass(object) != &kInstanceClass) {
        return nullptr;
    }
    return JS::GetMaybePtrFromReservedSlot<InstanceRecord>(object, kInstanceRecordSlot);
}

// A new wrapper over `record` with prototype `prototype`. `anchor`, when not null, is kept
// alive as long as the wrapper (the wrapper a borrowed part was reached through). nullptr with
// a pending exception on failure (the record is freed then).
JSObject* NewInstanceWrapper(JSContext* cx, JS::HandleObject prototype,
                             std::unique_ptr<InstanceRecord> record, JS::HandleObject anchor);

}  // namespace Platform::Js::Wrap
