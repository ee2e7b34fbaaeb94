#pragma once

#include <jsapi.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Js {

class EnvCore;

// CommonJS modules.
//
// Resolution. A name starting with "./" or "../" is relative to the directory of the module
// that requires it; any other name is relative to the root of the loader's namespace (the
// global `require` resolves from the root). "." and ".." segments are folded; a name that
// climbs above the root does not resolve. A leading "/" is dropped.
//
// Candidates, asked of the loader's FileExists in this order; the first one answered true is
// read, so with a loader that answers true for everything the first candidate is the one
// served:
//   a name ending in ".js", ".mjs", ".cjs" or ".json"   the name itself
//   a name under "jsbuiltin/" without one of those       name + ".mjs"
//   any other name                                       name + ".js", name + ".json",
//                                                        name + "/index.js"
//
// A module the binding provides (ProvideModule) is served under its name before any candidate.
// A module is read and evaluated once per environment; later requires of the same resolved
// path return the cached `module.exports` (a module required again while it is still being
// evaluated returns its exports so far). A ".json" module's exports are the parsed text;
// any other module's text is the body of a function of
// (exports, require, module, __filename, __dirname), called with `this` = exports, whose stack
// frames carry the loader's debug path. Built-in modules (under "jsbuiltin/") receive a sixth
// parameter, `host` (see host.h). A module that fails to compile or throws is dropped from the
// cache and its error reaches the requiring code.

// The resolved path of `name` required from the module at `fromPath` ("" for the root).
std::optional<std::string> ResolveModuleName(std::string_view fromPath, std::string_view name);
// The loader paths tried for a resolved name, in order.
std::vector<std::string> ModuleCandidates(const std::string& resolved);

// Makes `require(name)` give `exports` in this environment, before any loader path is asked:
// for modules the binding provides as objects (`native`). `name` is a resolved name without an
// extension, so it never collides with a module read through the loader. False with a pending
// exception on failure.
bool ProvideModule(EnvCore& core, const std::string& name, JS::HandleObject exports);

// A `require` function resolving from `fromPath`; nullptr with a pending exception on failure.
JSObject* NewRequireFunction(EnvCore& core, std::string_view fromPath);
// Requires `name` from `fromPath` into `exports`; false with a pending exception on failure.
bool RequireModule(EnvCore& core, std::string_view fromPath, std::string_view name,
                   JS::MutableHandleValue exports);

}  // namespace Platform::Js
