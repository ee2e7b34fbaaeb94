/*
 * Words a script value for a type mismatch message, testing the primitive kinds first so that only
 * objects reach the function and array checks.
 */
#include "platform/js/found.h"

#include <fmt/format.h>
#include <js/Array.h>

#include "platform/core/mismatch.h"
#include "platform/js/strings.h"

namespace Platform::Js {

std::string DescribeFound(JSContext* cx, JS::HandleValue value) {
    if (value.isNull()) {
        return "null";
    }
    if (value.isUndefined()) {
        return "undefined";
    }
    if (value.isBoolean()) {
        return value.toBoolean() ? "true" : "false";
    }
    if (value.isNumber()) {
        return fmt::format("{}", value.toNumber());
    }
    if (value.isString()) {
        std::string text;
        if (ToUtf8(cx, value.toString(), text)) {
            return FoundText(text);
        }
        // The conversion failure is swallowed, since the caller wants a description and not a
        // second error.
        JS_ClearPendingException(cx);
        return "a string";
    }
    if (value.isSymbol()) {
        return "a symbol";
    }
    if (value.isBigInt()) {
        return "a bigint";
    }
    JS::RootedObject object(cx, &value.toObject());
    if (JS_ObjectIsFunction(object)) {
        return "a function";
    }
    bool isArray = false;
    // The check itself can fail, for example on a revoked proxy; that case falls through to "an
    // object" with its exception cleared.
    if (JS::IsArrayObject(cx, object, &isArray) && isArray) {
        return "an array";
    }
    JS_ClearPendingException(cx);
    return "an object";
}

}  // namespace Platform::Js
