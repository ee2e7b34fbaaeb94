#pragma once

#include <string_view>

#include "platform/js/env.h"
#include "platform/reflect/registry.h"

namespace Platform::Js {

// Installs the wrappers of `registry`'s types in `env` (the binding's ObjectBridge), so that
// engine objects, instances and values of the registered types cross into scripts and back:
//   - one lazy class registration per wrapped type (classes and structs; enums are plain
//     numbers and "cfg." types are not wrapped): a type's class object is built the first time
//     a script touches the type or one of its instances crosses, never before;
//   - the global `native`, also `require('native')`, whose namespaces hold the types under
//     their script names (native.Common.Event.GlobalEvent, native.Common.Func.Counter$int,
//     nested types on their enclosing class: native.Fixture.Hero.Stats), and the vector classes
//     native.Platform.Vector2 / Vector3 / Vector4.
// What crosses how is described in docs/scripting.md ("The namespace tree"). `registry` must
// outlive `env`; call once, right after creating the environment. Throws std::logic_error
// when `env` already has an object bridge, ScriptError when the engine fails.
void BindRegistry(Env& env, const Reflect::Registry& registry);

// True once the class object of the wrapped type `scriptName` has been built in `env`. False
// for names of no wrapped type, and in an environment without BindRegistry.
bool IsWrapperBuilt(Env& env, std::string_view scriptName);

}  // namespace Platform::Js
