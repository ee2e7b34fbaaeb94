#pragma once

#include <optional>
#include <string_view>

namespace Platform::Js {

// The text of a built-in module of the binding, by its path without the ".mjs" the binding
// asks the loader for ("jsbuiltin/console" for "jsbuiltin/console.mjs"); nullopt for any
// other path. The texts are compiled into the binary (from platform/js/builtin/*.js) and live
// for the whole process. A game's loader serves "jsbuiltin/..." requests from here.
std::optional<std::string_view> BuiltinModuleText(std::string_view path);

}  // namespace Platform::Js
