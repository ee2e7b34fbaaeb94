/*
 * Defines the script class of instance wrappers and the life of their records. NewInstanceWrapper
 * hands an InstanceRecord to the new object, FinalizeInstance deletes it when that object is
 * collected, and the class hooks serve per-instance properties in between.
 */
#include "platform/js/wrap/instances.h"

#include <js/Object.h>

#include "platform/js/wrap/dynamic_properties.h"

namespace Platform::Js::Wrap {
namespace {

// The wrapper a borrowed part was reached through, kept alive with it.
constexpr size_t kAnchorSlot = 1;

void FinalizeInstance(JS::GCContext*, JSObject* wrapper) {
    auto* record = JS::GetMaybePtrFromReservedSlot<InstanceRecord>(wrapper, kInstanceRecordSlot);
    // With a `released` list, what `keep` holds is moved there and outlives this finalizer;
    // otherwise it goes with the record, in the middle of a collection.
    if (record->keep && record->released) {
        record->released->push_back(std::move(record->keep));
    }
    delete record;
}

const JSClassOps kInstanceOps = {
    nullptr,
    nullptr,
    &EnumerateDynamicProperties,
    nullptr,
    &ResolveDynamicProperty,
    nullptr,
    &FinalizeInstance,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

const JSClass kInstanceClass = {
    "NativeObject",    JSCLASS_HAS_RESERVED_SLOTS(2) | JSCLASS_FOREGROUND_FINALIZE,
    &kInstanceOps,     JS_NULL_CLASS_SPEC,
    JS_NULL_CLASS_EXT, JS_NULL_OBJECT_OPS,
};

std::string_view InstanceRecord::typeName() const {
    if (info) {
        return info->scriptName;
    }
    return box ? std::string_view("boxed object") : std::string_view("native object");
}

JSObject* NewInstanceWrapper(JSContext* cx, JS::HandleObject prototype,
                             std::unique_ptr<InstanceRecord> record, JS::HandleObject anchor) {
    // Nothing below can collect, so the new object needs no root.
    JSObject* wrapper = JS_NewObjectWithGivenProto(cx, &kInstanceClass, prototype);
    // On failure the unique_ptr still owns the record and frees it.
    if (!wrapper) {
        return nullptr;
    }
    // Ownership passes to the wrapper here, to end in FinalizeInstance.
    JS::SetReservedSlot(wrapper, kInstanceRecordSlot, JS::PrivateValue(record.release()));
    if (anchor) {
        JS::SetReservedSlot(wrapper, kAnchorSlot, JS::ObjectValue(*anchor));
    }
    return wrapper;
}

}  // namespace Platform::Js::Wrap
