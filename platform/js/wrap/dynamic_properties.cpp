/*
 * Fills in the per-instance properties of wrappers on demand. Both hooks take the record from
 * DynamicRecord, and DefineFrom reads the value through `readDynamic` and defines it on the
 * wrapper. After that the property is the wrapper's own, so the engine finds it without asking the
 * resolve hook again.
 */
#include "platform/js/wrap/dynamic_properties.h"

#include <js/PropertyAndElement.h>

#include <string>

#include "platform/js/env_core.h"
#include "platform/js/strings.h"
#include "platform/js/wrap/binding.h"
#include "platform/js/wrap/errors.h"
#include "platform/js/wrap/instances.h"
#include "platform/js/wrap/script_sink.h"

namespace Platform::Js::Wrap {
namespace {

// The wrapped instance and its type when the type has per-instance properties.
InstanceRecord* DynamicRecord(JSObject* wrapper) {
    InstanceRecord* record = RecordOf(wrapper);
    // A destroyed instance counts as having no such properties, so the hooks do nothing for it
    // instead of throwing.
    if (!record || !record->info || !record->info->readDynamic || !record->alive()) {
        return nullptr;
    }
    return record;
}

// Defines `name` on `wrapper` when the instance has it; `found` tells whether it had.
bool DefineFrom(JSContext* cx, JS::HandleObject wrapper, InstanceRecord& record,
                const std::string& name, JS::HandleId id, bool& found) {
    EnvCore& core = EnvCore::From(cx);
    JS::RootedValue value(cx);
    {
        ScriptSink sink(core, Binding::Of(core), &value);
        found = record.info->readDynamic(record.instance, name, sink);
    }
    // An absent name is a success with nothing defined; false is kept for a pending exception.
    return !found || JS_DefinePropertyById(cx, wrapper, id, value,
                                           JSPROP_ENUMERATE | JSPROP_READONLY | JSPROP_PERMANENT);
}

}  // namespace

bool ResolveDynamicProperty(JSContext* cx, JS::HandleObject wrapper, JS::HandleId id,
                            bool* resolved) {
    *resolved = false;
    InstanceRecord* record = DynamicRecord(wrapper);
    // Symbols and integer keys such as wrapper[0] are left unresolved, and the lookup goes on to
    // the prototype.
    if (!record || !id.isString()) {
        return true;
    }
    try {
        std::string name;
        if (!ToUtf8(cx, id.toString(), name)) {
            return false;
        }
        return DefineFrom(cx, wrapper, *record, name, id, *resolved);
    } catch (...) {
        return ThrowCaught(cx);
    }
}

bool EnumerateDynamicProperties(JSContext* cx, JS::HandleObject wrapper) {
    InstanceRecord* record = DynamicRecord(wrapper);
    if (!record || !record->info->dynamicNames) {
        return true;
    }
    try {
        for (const std::string& name : record->info->dynamicNames(record->instance)) {
            JS::RootedId id(cx);
            bool has = false;
            bool found = false;
            if (!KeyOf(EnvCore::From(cx), name, &id) ||
                !JS_HasOwnPropertyById(cx, wrapper, id, &has)) {
                return false;
            }
            // The own-property check can itself run the resolve hook, so only names still missing
            // are defined here. Defining one again could clash with its read-only value.
            if (!has && !DefineFrom(cx, wrapper, *record, name, id, found)) {
                return false;
            }
        }
        return true;
    } catch (...) {
        return ThrowCaught(cx);
    }
}

}  // namespace Platform::Js::Wrap
