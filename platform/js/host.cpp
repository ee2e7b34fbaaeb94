/*
 * Implements the native functions on the `host` object. Each one unpacks its call arguments, does
 * its work in C++ and sets an undefined result; returning false tells the engine that the call
 * failed.
 */
#include "platform/js/host.h"

#include <jsfriendapi.h>

#include <string>

#include "platform/core/log.h"
#include "platform/js/convert.h"
#include "platform/js/native_errors.h"

namespace Platform::Js {
namespace {

bool Log(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    EnvCore& core = EnvCore::From(cx);
    int level = 0;
    std::string text;
    if (!Convert<int>::FromScript(core, args.get(0), level) ||
        !Convert<std::string>::FromScript(core, args.get(1), text)) {
        // A conversion can fail without raising anything. Returning false with nothing pending
        // would end the script uncatchably, so an argument error is raised in that case.
        return JS_IsExceptionPending(cx) ? false
                                         : ThrowInvalidArguments(cx, "host.log", "(level, text)");
    }
    // Out of range levels are clamped: 5 logs as an error, -1 as info. The qualifier is needed
    // because the native function above is also called Log.
    Platform::Log::Write(level >= 2   ? LogLevel::Error
                         : level == 1 ? LogLevel::Warning
                                      : LogLevel::Info,
                         text);
    args.rval().setUndefined();
    return true;
}

bool ReportError(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    EnvCore& core = EnvCore::From(cx);
    std::string where = "script error";
    // `where` is optional: a missing or non-string argument keeps the default text.
    if (args.get(1).isString() && !ToUtf8(cx, args[1].toString(), where)) {
        return false;
    }
    // No throw stack is available here, so only an Error's own stack can be shown. Describe leaves
    // no exception pending, which allows returning true.
    EnvCore::Report(where, core.Describe(args.get(0), nullptr));
    args.rval().setUndefined();
    return true;
}

bool RunJobs(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    js::RunJobs(cx);
    args.rval().setUndefined();
    return true;
}

const JSFunctionSpec kHostFunctions[] = {
    JS_FN("log", Log, 2, 0),
    JS_FN("reportError", ReportError, 2, 0),
    JS_FN("runJobs", RunJobs, 0, 0),
    JS_FS_END,
};

}  // namespace

// The result is a bare pointer, so the caller must root it before anything that can collect.
JSObject* NewHostObject(EnvCore& core) {
    JS::RootedObject host(core.cx(), JS_NewPlainObject(core.cx()));
    if (!host || !JS_DefineFunctions(core.cx(), host, kHostFunctions)) {
        return nullptr;
    }
    return host;
}

}  // namespace Platform::Js
