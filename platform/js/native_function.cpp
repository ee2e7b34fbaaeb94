/*
 * Builds script functions backed by a C++ callable and ties the callable's lifetime to the garbage
 * collector. The function reaches the callable through one reserved slot for calls and keeps a
 * holder object alive through another. When the function dies the holder becomes unreachable too,
 * and its finalizer deletes the callable.
 */
#include "platform/js/native_function.h"

#include <fmt/format.h>
#include <js/Object.h>

#include "platform/core/mismatch.h"
#include "platform/js/found.h"

namespace Platform::Js::detail {
namespace {

// Reserved slots of a native function: the callable, and the holder object that owns it.
constexpr size_t kCallableSlot = 0;
constexpr size_t kHolderSlot = 1;

void FinalizeHolder(JS::GCContext*, JSObject* holder) {
    // The slot is still undefined if the holder is collected before it was filled; that reads as
    // null, and deleting null does nothing.
    delete JS::GetMaybePtrFromReservedSlot<NativeCallable>(holder, 0);
}

const JSClassOps kHolderOps = {
    nullptr, nullptr,         nullptr, nullptr, nullptr,
    nullptr, &FinalizeHolder, nullptr, nullptr, nullptr,
};

// Frees the callable with the function: the function is its only owner, through this object.
const JSClass kHolderClass = {
    "NativeCallable",  JSCLASS_HAS_RESERVED_SLOTS(1) | JSCLASS_FOREGROUND_FINALIZE,
    &kHolderOps,       JS_NULL_CLASS_SPEC,
    JS_NULL_CLASS_EXT, JS_NULL_OBJECT_OPS,
};

}  // namespace

JSFunction* NewNativeFunction(EnvCore& core, JSNative native, unsigned argCount,
                              std::unique_ptr<NativeCallable> callable) {
    JSContext* cx = core.cx();
    JS::RootedObject holder(cx, JS_NewObjectWithGivenProto(cx, &kHolderClass, nullptr));
    if (!holder) {
        return nullptr;
    }
    // Ownership moves to the holder before the function is created, so each later failure leaves
    // exactly one owner. Until here the unique_ptr frees the callable.
    NativeCallable* raw = callable.release();
    JS::SetReservedSlot(holder, 0, JS::PrivateValue(raw));
    JSFunction* function = js::NewFunctionWithReserved(cx, native, argCount, 0, raw->name.c_str());
    if (!function) {
        return nullptr;  // the holder frees the callable when it is collected
    }
    JSObject* object = JS_GetFunctionObject(function);
    js::SetFunctionNativeReserved(object, kCallableSlot, JS::PrivateValue(raw));
    js::SetFunctionNativeReserved(object, kHolderSlot, JS::ObjectValue(*holder));
    return function;
}

NativeCallable* CallableBehind(JSObject* object, JSNative native) {
    // The native must match before the slot is read: a function made another way may have no such
    // slot or keep something else in it.
    if (!JS_ObjectIsFunction(object) || !JS_IsNativeFunction(object, native)) {
        return nullptr;
    }
    return static_cast<NativeCallable*>(
        js::GetFunctionNativeReserved(object, kCallableSlot).toPrivate());
}

bool ThrowArgumentMismatch(JSContext* cx, const NativeCallable& callable, size_t index,
                           std::string_view expected, JS::HandleValue got) {
    // Indexes count from 0 but messages from 1, so index 0 reads "argument 1".
    return ThrowInvalidArguments(
        cx, callable.name,
        fmt::format("argument {}: {}", index + 1, Mismatch(expected, DescribeFound(cx, got))));
}

}  // namespace Platform::Js::detail
