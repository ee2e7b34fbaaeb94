/*
 * Implements `require` for scripts in the CommonJS manner. A name is resolved against the
 * requiring module's path, looked up among the registered modules, then tried as a list of
 * candidate paths with the loader. The text found is parsed as JSON or compiled as the body of a
 * function that receives the module's objects as arguments. Each module gets its own `require`,
 * which remembers that module's path, so nested requests resolve from the right directory. Modules
 * are registered before they run, and a failed one is forgotten again.
 */
#include "platform/js/modules.h"

#include <fmt/format.h>
#include <js/CallAndConstruct.h>
#include <js/CompilationAndEvaluation.h>
#include <js/JSON.h>
#include <js/SourceText.h>
#include <jsfriendapi.h>

#include "platform/js/convert.h"
#include "platform/js/native_errors.h"
#include "platform/js/strings.h"

namespace Platform::Js {
namespace {

constexpr std::string_view kBuiltinPrefix = "jsbuiltin/";
constexpr std::string_view kModuleExtensions[] = {".js", ".mjs", ".cjs", ".json"};
// The order must match the indexes of the argument array in EvaluateScript. `host` comes last so
// that ordinary modules can be given just the first five.
const char* const kModuleParameters[] = {"exports",    "require",   "module",
                                         "__filename", "__dirname", "host"};
constexpr unsigned kScriptParameters = 5;
constexpr unsigned kBuiltinParameters = 6;

bool HasModuleExtension(std::string_view name) {
    for (std::string_view extension : kModuleExtensions) {
        if (name.ends_with(extension)) {
            return true;
        }
    }
    return false;
}

// "a/b.js" gives "a"; a path without a slash gives an empty directory, the root.
std::string_view DirectoryOf(std::string_view path) {
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

// Uses `segments` as a stack, so "a/./b/../c" leaves "a" and "c". A ".." with nothing left to pop
// clears `ok`: a path cannot climb above the root. The segments are views into `path`, whose text
// must outlive them.
void AppendSegments(std::string_view path, std::vector<std::string_view>& segments, bool& ok) {
    while (ok && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (segment.empty() || segment == ".") {
            continue;
        }
        if (segment == "..") {
            ok = !segments.empty();
            if (ok) {
                segments.pop_back();
            }
            continue;
        }
        segments.push_back(segment);
    }
}

bool RequireNative(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    EnvCore& core = EnvCore::From(cx);
    std::string fromPath;
    std::string name;
    // Slot 0 holds the requiring module's path, stored there by NewRequireFunction.
    if (!ToUtf8(cx, js::GetFunctionNativeReserved(&args.callee(), 0).toString(), fromPath)) {
        return false;
    }
    if (!args.get(0).isString()) {
        return ThrowInvalidArguments(cx, "require", "the module name must be a string");
    }
    if (!ToUtf8(cx, args[0].toString(), name)) {
        return false;
    }
    // The loader and other C++ code may throw, and a C++ exception must not unwind through the
    // engine's frames, so it becomes a script exception here.
    try {
        return RequireModule(core, fromPath, name, args.rval());
    } catch (...) {
        return ThrowCurrentException(cx);
    }
}

bool DefineString(EnvCore& core, JS::HandleObject object, std::string_view name,
                  std::string_view text) {
    JS::RootedString value(core.cx(), NewString(core.cx(), text));
    JS::RootedId key(core.cx(), core.Intern(name));
    return value && JS_DefinePropertyById(core.cx(), object, key, value, JSPROP_ENUMERATE);
}

// The parsed value replaces `module.exports`, so a JSON module can export an array or a plain
// number as well as an object.
bool EvaluateJson(EnvCore& core, const std::string& text, JS::HandleObject module) {
    JS::RootedString source(core.cx(), NewString(core.cx(), text));
    JS::RootedValue parsed(core.cx());
    JS::RootedId exports(core.cx(), core.Intern("exports"));
    return source && JS_ParseJSON(core.cx(), source, &parsed) &&
           JS_SetPropertyById(core.cx(), module, exports, parsed);
}

bool EvaluateScript(EnvCore& core, const std::string& path, std::string_view text,
                    const std::string& debugPath, JS::HandleObject module,
                    JS::HandleObject exports) {
    JSContext* cx = core.cx();
    // A UTF-8 byte order mark is dropped so that it does not become part of the source.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    size_t badOffset = 0;
    std::optional<std::u16string> utf16 = SourceToUtf16(text, badOffset);
    if (!utf16) {
        JS_ReportErrorUTF8(cx, "module '%s' is not valid UTF-8 (a malformed sequence at byte %zu)",
                           path.c_str(), badOffset);
        return false;
    }
    JS::CompileOptions options(cx);
    options.setFileAndLine(debugPath.c_str(), 0);
    JS::SourceText<char16_t> source;
    // Borrowed means the engine does not take over the buffer; `utf16` has to stay alive until
    // compilation is done.
    if (!source.init(cx, utf16->data(), utf16->size(), JS::SourceOwnership::Borrowed)) {
        return false;
    }
    // Decided by the path alone: "jsbuiltin/x.mjs" gets six parameters, "x.mjs" gets five and so
    // no `host` parameter.
    bool builtin = path.starts_with(kBuiltinPrefix);
    JS::RootedObjectVector scopeChain(cx);
    JS::RootedFunction body(
        cx, JS::CompileFunction(cx, scopeChain, options, nullptr,
                                builtin ? kBuiltinParameters : kScriptParameters, kModuleParameters,
                                source));
    if (!body) {
        return false;
    }
    // Every value goes straight into the rooted argument array, before the next allocation.
    JS::RootedValueArray<kBuiltinParameters> args(cx);
    args[0].setObject(*exports);
    args[2].setObject(*module);
    JSObject* require = NewRequireFunction(core, path);
    if (!require) {
        return false;
    }
    args[1].setObject(*require);
    JSString* fileName = NewString(cx, path);
    if (!fileName) {
        return false;
    }
    args[3].setString(fileName);
    JSString* directory = NewString(cx, DirectoryOf(path));
    if (!directory) {
        return false;
    }
    args[4].setString(directory);
    if (builtin) {
        args[5].setObject(*core.host());
    }
    // `this` at the top level of a module is its initial exports object, as in CommonJS.
    JS::RootedValue self(cx, JS::ObjectValue(*exports));
    JS::RootedValue ignored(cx);
    JS::RootedValue callee(cx, JS::ObjectValue(*JS_GetFunctionObject(body)));
    // The body's return value is ignored, because a module publishes through `exports` or
    // `module.exports`.
    return JS::Call(
        cx, self, callee,
        JS::HandleValueArray::subarray(args, 0, builtin ? kBuiltinParameters : kScriptParameters),
        &ignored);
}

}  // namespace

// Only names starting with "./" or "../", or equal to "." or "..", are relative; others start at
// the root. From "a/b/c.js", "../d" gives "a/d", "x/y" gives "x/y", and "../../../d" fails because
// it leaves the root. An empty name, or one that reduces to nothing such as "a/..", fails too.
std::optional<std::string> ResolveModuleName(std::string_view fromPath, std::string_view name) {
    std::vector<std::string_view> segments;
    bool ok = !name.empty();
    bool relative =
        name == "." || name == ".." || name.starts_with("./") || name.starts_with("../");
    if (relative) {
        AppendSegments(DirectoryOf(fromPath), segments, ok);
    }
    AppendSegments(name, segments, ok);
    if (!ok || segments.empty()) {
        return std::nullopt;
    }
    std::string resolved;
    for (std::string_view segment : segments) {
        if (!resolved.empty()) {
            resolved += '/';
        }
        resolved += segment;
    }
    return resolved;
}

// The order is the search priority. A known extension is taken literally, while other dots do not
// count: "ui.menu" is tried as "ui.menu.js", "ui.menu.json" and "ui.menu/index.js".
std::vector<std::string> ModuleCandidates(const std::string& resolved) {
    if (HasModuleExtension(resolved)) {
        return {resolved};
    }
    if (resolved.starts_with(kBuiltinPrefix)) {
        return {resolved + ".mjs"};
    }
    return {resolved + ".js", resolved + ".json", resolved + "/index.js"};
}

// Registers exports made by native code as a module that is already loaded. RequireModule finds it
// under the resolved name before asking the loader, but skips that lookup for names with a module
// extension, so `name` should be in resolved form and without one.
bool ProvideModule(EnvCore& core, const std::string& name, JS::HandleObject exports) {
    JSContext* cx = core.cx();
    JS::RootedObject module(cx, JS_NewPlainObject(cx));
    JS::RootedId exportsKey(cx, core.Intern("exports"));
    JS::RootedValue loaded(cx, JS::TrueValue());
    if (!module || !JS_DefinePropertyById(cx, module, exportsKey, exports, JSPROP_ENUMERATE) ||
        !DefineString(core, module, "id", name) ||
        !JS_DefineProperty(cx, module, "loaded", loaded, JSPROP_ENUMERATE)) {
        return false;
    }
    // Registered last, so a failure above leaves no half-built entry behind.
    core.AddModule(name, module);
    return true;
}

JSObject* NewRequireFunction(EnvCore& core, std::string_view fromPath) {
    JSContext* cx = core.cx();
    // Rooted because creating the function allocates and could move or collect the string.
    JS::RootedString from(cx, NewString(cx, fromPath));
    if (!from) {
        return nullptr;
    }
    JSFunction* require = js::NewFunctionWithReserved(cx, &RequireNative, 1, 0, "require");
    if (!require) {
        return nullptr;
    }
    JSObject* object = JS_GetFunctionObject(require);
    js::SetFunctionNativeReserved(object, 0, JS::StringValue(from));
    return object;
}

// Returns false with a script exception pending when resolving, finding or evaluating fails. May
// be entered again for other modules, or the same one, while a module's body runs.
bool RequireModule(EnvCore& core, std::string_view fromPath, std::string_view name,
                   JS::MutableHandleValue exports) {
    JSContext* cx = core.cx();
    std::optional<std::string> resolved = ResolveModuleName(fromPath, name);
    if (!resolved) {
        return ThrowError(cx, fmt::format("cannot resolve module '{}' from '{}'", name,
                                          fromPath.empty() ? "the root" : fromPath));
    }
    JS::RootedId exportsKey(cx, core.Intern("exports"));
    // Provided modules take priority over files, without a call to the loader.
    if (JSObject* provided = HasModuleExtension(*resolved) ? nullptr : core.FindModule(*resolved)) {
        JS::RootedObject module(cx, provided);
        return JS_GetPropertyById(cx, module, exportsKey, exports);
    }
    std::vector<std::string> candidates = ModuleCandidates(*resolved);
    const std::string* path = nullptr;
    for (const std::string& candidate : candidates) {
        if (core.loader().FileExists(candidate)) {
            path = &candidate;
            break;
        }
    }
    if (!path) {
        return ThrowError(cx, fmt::format("cannot find module '{}' (tried {})", name,
                                          fmt::join(candidates, ", ")));
    }
    // Files are registered under the path that was found, so "./m" and "./m.js" share one module
    // when both lead to the same file.
    if (JSObject* cached = core.FindModule(*path)) {
        JS::RootedObject module(cx, cached);
        return JS_GetPropertyById(cx, module, exportsKey, exports);
    }

    std::string debugPath;
    std::string text = core.loader().ReadFile(*path, debugPath);
    // Without a name from the loader, stack traces show the module path.
    if (debugPath.empty()) {
        debugPath = *path;
    }
    JS::RootedObject module(cx, JS_NewPlainObject(cx));
    // Stays null when the first allocation failed, so the check on moduleExports covers both
    // objects.
    JS::RootedObject moduleExports(cx, module ? JS_NewPlainObject(cx) : nullptr);
    JS::RootedValue loaded(cx, JS::FalseValue());
    if (!moduleExports ||
        !JS_DefinePropertyById(cx, module, exportsKey, moduleExports, JSPROP_ENUMERATE) ||
        !DefineString(core, module, "id", *path) ||
        !DefineString(core, module, "filename", *path) ||
        !JS_DefineProperty(cx, module, "loaded", loaded, JSPROP_ENUMERATE)) {
        return false;
    }
    // Must happen before evaluation. If a requires b and b requires a, the inner request finds
    // this entry and gets what a has exported so far, instead of loading a again without end.
    core.AddModule(*path, module);
    bool ok = path->ends_with(".json")
                  ? EvaluateJson(core, text, module)
                  : EvaluateScript(core, *path, text, debugPath, module, moduleExports);
    if (!ok) {
        // Removes the failed entry, so a later require evaluates the module afresh and does not
        // return its partial exports.
        core.ForgetModule(*path);
        return false;
    }
    loaded.setBoolean(true);
    // Exports are read back from the module, since the JSON path or the script itself may have
    // replaced the original object.
    return JS_SetProperty(cx, module, "loaded", loaded) &&
           JS_GetPropertyById(cx, module, exportsKey, exports);
}

}  // namespace Platform::Js
