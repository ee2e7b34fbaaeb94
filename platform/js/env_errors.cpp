/*
 * Turns failed script operations into ScriptError values and logs the failures that no caller can
 * receive. TakeError takes the pending exception off the context and hands it to Describe, which
 * extracts message, location, stack and value; ReportPending follows that path and ends in Report.
 * OnRejection keeps a list of rejected promises without a handler, and ReportUnhandledRejections
 * drains it through Describe as well.
 */
#include <fmt/format.h>
#include <js/ErrorReport.h>
#include <js/Exception.h>
#include <js/Promise.h>
#include <js/Stack.h>

#include "platform/core/log.h"
#include "platform/js/convert.h"
#include "platform/js/env_core.h"

namespace Platform::Js {

ScriptError EnvCore::TakeError() {
    if (!JS_IsExceptionPending(cx_)) {
        if (endedByWatchdog_) {
            return ScriptError(
                fmt::format("script call ended by the watchdog: it ran longer than {} s",
                            watchdog_ ? watchdog_->budgetSeconds() : 0.0));
        }
        return ScriptError("script stopped without an exception (out of memory or terminated)");
    }
    JS::ExceptionStack pending(cx_);
    // Stealing also clears the exception, so Describe starts with a clean context and can call
    // back into the engine.
    if (!JS::StealPendingExceptionStack(cx_, &pending)) {
        JS_ClearPendingException(cx_);
        return ScriptError("the script exception could not be read");
    }
    return Describe(pending.exception(), pending.stack());
}

ScriptError EnvCore::Describe(JS::HandleValue thrown, JS::HandleObject stack) {
    std::string message = "script error";
    ScriptError::Location location;
    JS::ErrorReportBuilder report(cx_);
    // WithSideEffects lets the builder run script, such as a thrown object's toString, to get the
    // message. If that fails, the default text and empty location stay.
    if (report.init(cx_, JS::ExceptionStack(cx_, thrown, stack),
                    JS::ErrorReportBuilder::WithSideEffects)) {
        if (report.toStringResult()) {
            message = report.toStringResult().c_str();
        }
        if (const JSErrorReport* details = report.report(); details && details->filename) {
            location.fileName = details->filename;
            location.line = details->lineno;
            location.column = details->column;
        }
    }
    // A failed init can leave a new exception pending, which must not leak into the calls below.
    JS_ClearPendingException(cx_);

    // An Error's own stack is where it was made; otherwise the stack captured at the throw.
    JS::RootedObject frames(cx_, stack);
    if (thrown.isObject()) {
        JS::RootedObject error(cx_, &thrown.toObject());
        // Null for a thrown object that is not an Error, which then keeps the stack passed in.
        if (JSObject* own = JS::ExceptionStackOrNull(error)) {
            frames = own;
        }
    }
    std::string stackText;
    JS::RootedString text(cx_);
    // On failure the stack text stays empty, and Report then logs a single line.
    if (frames && JS::BuildStackString(cx_, nullptr, frames, &text)) {
        ToUtf8(cx_, text, stackText);
    }
    while (!stackText.empty() && stackText.back() == '\n') {
        stackText.pop_back();
    }
    Value value;
    if (!FromScriptValue(*this, thrown, value)) {
        value = Value();
    }
    // Drops whatever the stack or value conversion raised: describing an error must not raise
    // another.
    JS_ClearPendingException(cx_);
    return ScriptError(std::move(message), std::move(stackText), std::move(location),
                       std::move(value));
}

void EnvCore::Report(std::string_view where, const ScriptError& error) {
    if (error.stack().empty()) {
        Log::ErrorF("{}: {}", where, error.what());
    } else {
        Log::ErrorF("{}: {}\n{}", where, error.what(), error.stack());
    }
}

// A pending exception is reported even after the watchdog has fired; only the case with nothing
// pending is skipped.
void EnvCore::ReportPending(std::string_view where) {
    if (endedByWatchdog_ && !JS_IsExceptionPending(cx_)) {
        return;  // the watchdog logged it, with the stack
    }
    Report(where, TakeError());
}

void EnvCore::Preparer::invoke(JS::HandleObject global, Closure& closure) {
    JSAutoRealm realm(core->cx_, global);
    if (!closure(core->cx_)) {
        core->ReportPending("script job failed");
    }
}

// The engine calls this again with another state when a handler is attached later, so a promise
// handled before the list is drained is not logged.
void EnvCore::OnRejection(JSContext*, bool, JS::HandleObject promise,
                          JS::PromiseRejectionHandlingState state, void* data) {
    auto* core = static_cast<EnvCore*>(data);
    if (state == JS::PromiseRejectionHandlingState::Unhandled) {
        core->unhandledRejections_.emplace_back(promise);
        return;
    }
    core->unhandledRejections_.remove_if(
        [&](const JS::Heap<JSObject*>& entry) { return entry.unbarrieredGet() == promise; });
}

void EnvCore::ReportUnhandledRejections() {
    // Describe can run script, which may add rejections or dispose the environment, so both
    // conditions are tested on every pass.
    while (!unhandledRejections_.empty() && !disposed_) {
        // Rooted before its entry is popped, so the promise stays reachable while Describe
        // allocates.
        JS::RootedObject promise(cx_, unhandledRejections_.front());
        unhandledRejections_.pop_front();
        JS::RootedValue reason(cx_, JS::GetPromiseResult(promise));
        JS::RootedObject site(cx_, JS::GetPromiseResolutionSite(promise));
        Report("unhandled promise rejection", Describe(reason, site));
    }
}

}  // namespace Platform::Js
