/*
 * Wraps one script environment for C++ callers: it creates the core, loads the built-in modules
 * into it, evaluates source text and hands out handles to script objects. Evaluation and handle
 * creation go through core(), which throws once the environment is disposed. Eval and LoadBuiltins
 * also open a CallScope, so a dispose requested by the script waits until the call has ended.
 * Engine failures stay pending on the context until TakeError turns them into a ScriptError to
 * throw. A per-thread table by generation lets FindLive get back to the object.
 */
#include "platform/js/env.h"

#include <fmt/format.h>
#include <js/CompilationAndEvaluation.h>
#include <js/SourceText.h>

#include <stdexcept>
#include <unordered_map>

#include "platform/js/host.h"
#include "platform/js/modules.h"
#include "platform/js/strings.h"

namespace Platform::Js {
namespace {

// The environment objects of this thread by generation, for lookups that must not trust a
// pointer kept from earlier.
std::unordered_map<uint64_t, Env*>& EnvsOfThisThread() {
    thread_local std::unordered_map<uint64_t, Env*> envs;
    return envs;
}

}  // namespace

Env* Env::FindLive(uint64_t generation) {
    auto found = EnvsOfThisThread().find(generation);
    return found == EnvsOfThisThread().end() ? nullptr : found->second;
}

Env::Env(std::unique_ptr<Loader> loader, int debuggerPort) {
    if (debuggerPort != -1) {
        throw std::invalid_argument(fmt::format(
            "script debugger port {} requested, but no script debugger is built; pass -1",
            debuggerPort));
    }
    core_ = new EnvCore(std::move(loader));
    generation_ = core_->generation();
    try {
        LoadBuiltins();
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the core is released here.
        // The CallScope in LoadBuiltins has already unwound, so the core is destroyed at once.
        core_->Release();
        core_ = nullptr;
        throw;
    }
    // Registered last, so a failed construction leaves no dangling entry.
    EnvsOfThisThread()[generation_] = this;
}

Env::~Env() {
    EnvsOfThisThread().erase(generation_);
    if (core_) {
        core_->Release();
    }
}

EnvCore& Env::core() {
    if (!core_ || core_->disposed()) {
        ThrowDisposed();
    }
    return *core_;
}

void Env::LoadBuiltins() {
    EnvCore& inner = core();
    EnvCore::CallScope scope(inner);
    JSContext* cx = inner.cx();
    JS::RootedObject host(cx, NewHostObject(inner));
    if (!host) {
        throw inner.TakeError();
    }
    // Has to be in place before jsbuiltin/init is required below, since the built-in modules
    // receive this object.
    inner.SetHost(host);
    JS::RootedObject global(cx, inner.global());
    JS::RootedObject require(cx, NewRequireFunction(inner, ""));
    if (!require || !JS_DefineProperty(cx, global, "require", require, 0)) {
        throw inner.TakeError();
    }
    JS::RootedValue init(cx);
    if (!RequireModule(inner, "", "jsbuiltin/init", &init)) {
        throw inner.TakeError();
    }
    JS::RootedValue runner(cx);
    if (init.isObject()) {
        JS::RootedObject exports(cx, &init.toObject());
        if (!JS_GetProperty(cx, exports, "runTimers", &runner)) {
            throw inner.TakeError();
        }
    }
    if (!runner.isObject() || !JS::IsCallable(&runner.toObject())) {
        throw ScriptError(
            "the built-in module jsbuiltin/init.mjs was not served (the loader must serve "
            "jsbuiltin/ paths from BuiltinModuleText)");
    }
    inner.SetTimerRunner(&runner.toObject());
}

Value Env::Eval(std::string_view text, std::string_view chunkName) {
    EnvCore& inner = core();
    // Declared before the rooted values and so destroyed after them: if the script disposed the
    // environment, this scope's destructor destroys the context, and by then the result has been
    // converted.
    EnvCore::CallScope scope(inner);
    JSContext* cx = inner.cx();
    std::string fileName(chunkName);
    size_t badOffset = 0;
    std::optional<std::u16string> utf16 = SourceToUtf16(text, badOffset);
    if (!utf16) {
        JS_ReportErrorUTF8(cx, "'%s' is not valid UTF-8 (a malformed sequence at byte %zu)",
                           fileName.c_str(), badOffset);
        throw inner.TakeError();
    }
    JS::CompileOptions options(cx);
    options.setFileAndLine(fileName.c_str(), 1);
    JS::SourceText<char16_t> source;
    JS::RootedValue result(cx);
    // The engine does not take over a borrowed buffer, so utf16 must stay alive until Evaluate
    // returns.
    if (!source.init(cx, utf16->data(), utf16->size(), JS::SourceOwnership::Borrowed) ||
        !JS::Evaluate(cx, options, source, &result)) {
        throw inner.TakeError();
    }
    Value out;
    if (!FromScriptValue(inner, result, out)) {
        throw inner.TakeError();
    }
    return out;
}

void Env::Tick(double deltaSeconds) {
    core().Tick(deltaSeconds);
}

void Env::Dispose() {
    if (core_) {
        core_->Dispose();
    }
}

ScriptObject Env::Global() {
    EnvCore& inner = core();
    JS::RootedObject global(inner.cx(), inner.global());
    std::shared_ptr<ScriptObjectBox> box = inner.Box(global);
    if (!box) {
        throw inner.TakeError();
    }
    return ScriptObject(std::move(box));
}

ScriptObject Env::NewObject() {
    EnvCore& inner = core();
    JS::RootedObject object(inner.cx(), JS_NewPlainObject(inner.cx()));
    // A failed allocation also ends in a null box, so both failures meet in the check below.
    std::shared_ptr<ScriptObjectBox> box = object ? inner.Box(object) : nullptr;
    if (!box) {
        throw inner.TakeError();
    }
    return ScriptObject(std::move(box));
}

ScriptFunction Env::Wrap(JSFunction* function) {
    EnvCore& inner = core();
    if (!function) {
        throw inner.TakeError();
    }
    JS::RootedObject object(inner.cx(), JS_GetFunctionObject(function));
    std::shared_ptr<ScriptObjectBox> box = inner.Box(object);
    if (!box) {
        throw inner.TakeError();
    }
    return ScriptFunction(std::move(box));
}

}  // namespace Platform::Js
