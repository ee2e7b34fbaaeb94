/*
 * Turns C++ failures into pending script exceptions. The simple throwers pass one finished text to
 * a shared reporter. The catch-side entry rethrows the exception in flight and sorts it: a script
 * error goes back as the value it carries where this environment can take it, anything else
 * becomes a new Error tagged with its C++ type name.
 */
#include "platform/js/native_errors.h"

#include <cxxabi.h>
#include <fmt/format.h>
#include <js/ErrorReport.h>
#include <js/Exception.h>

#include <exception>
#include <string>
#include <typeinfo>

#include "platform/core/type_name.h"
#include "platform/js/convert.h"
#include "platform/js/script_error.h"

namespace Platform::Js {
namespace {

// One message format per script error type, each taking the whole text as its argument.
const JSErrorFormatString kFormats[] = {
    {"NativeError", "{0}", 1, JSEXN_ERR},
    {"NativeTypeError", "{0}", 1, JSEXN_TYPEERR},
};

const JSErrorFormatString* Format(void*, const unsigned number) {
    return number < std::size(kFormats) ? &kFormats[number] : nullptr;
}

bool Throw(JSContext* cx, unsigned number, std::string_view message) {
    // The copy supplies the terminating null that a string_view may lack, so a message with a null
    // inside is cut there. The text goes in as the argument of "{0}", which keeps braces in it
    // literal.
    std::string text(message);
    JS_ReportErrorNumberUTF8(cx, Format, nullptr, number, text.c_str());
    return false;
}

std::string CurrentExceptionType() {
    // Has a type to report only while an exception is being handled, so callers read it inside
    // their catch block.
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type) {
        return "unknown";
    }
    return ReadableTypeName(*type);
}

// Adds `nativeType` to the pending Error, keeping the exception's captured stack.
void TagPendingError(JSContext* cx, const std::string& type) {
    JS::ExceptionStack pending(cx);
    // Stealing clears the pending state, so the property is defined with no exception pending, and
    // the saved stack can be put back with the error afterwards.
    if (!JS::StealPendingExceptionStack(cx, &pending)) {
        return;
    }
    if (pending.exception().isObject()) {
        JS::RootedObject error(cx, &pending.exception().toObject());
        JS::RootedString name(cx, NewString(cx, type));
        if (!name || !JS_DefineProperty(cx, error, "nativeType", name, JSPROP_ENUMERATE)) {
            // A failed tag is dropped, and the original error is restored without it.
            JS_ClearPendingException(cx);
        }
    }
    JS::SetPendingExceptionStack(cx, pending);
}

bool RethrowScriptError(JSContext* cx, const ScriptError& error) {
    EnvCore& core = EnvCore::From(cx);
    JS::RootedValue thrown(cx);
    const Value& carried = error.exception();
    auto box = std::dynamic_pointer_cast<ScriptObjectBox>(carried.asBoxed());
    // A script object can only return to the live environment it came from. A value with no such
    // box passes this test.
    bool sameEnvironment = !box || (box->alive() && &box->core() == &core);
    if (sameEnvironment && !carried.isNull() && ToScriptValue(core, carried, &thrown)) {
        JS_SetPendingException(cx, thrown);
        return false;
    }
    // A failed conversion may have left its own exception; it is cleared so the error's text is
    // what the script sees.
    JS_ClearPendingException(cx);
    return ThrowError(cx, error.what());
}

}  // namespace

bool ThrowError(JSContext* cx, std::string_view message) {
    return Throw(cx, 0, message);
}

bool ThrowTypeError(JSContext* cx, std::string_view message) {
    return Throw(cx, 1, message);
}

bool ThrowInvalidArguments(JSContext* cx, std::string_view function, std::string_view detail) {
    return ThrowTypeError(cx, fmt::format("invalid arguments to {}: {}", function, detail));
}

bool ThrowCurrentException(JSContext* cx) {
    try {
        // Needs an exception in flight: a bare throw without one terminates the process.
        // ScriptError is caught first because it is itself a std::exception.
        throw;
    } catch (const ScriptError& error) {
        return RethrowScriptError(cx, error);
    } catch (const std::exception& error) {
        std::string type = CurrentExceptionType();
        ThrowError(cx, error.what());
        TagPendingError(cx, type);
    } catch (...) {
        std::string type = CurrentExceptionType();
        ThrowError(cx, "a native function failed with a non-standard exception");
        TagPendingError(cx, type);
    }
    return false;
}

}  // namespace Platform::Js
