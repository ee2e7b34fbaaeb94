#pragma once

#include <jsapi.h>

#include "platform/reflect/type_info.h"

namespace Platform::Js::Wrap {

class Binding;

// Builds the class object of the wrapped type `type`, the ClassTable's builder:
//   a constructor named after the type: `new` runs the type's constructors (its overload
//     choice applies; the script owns what it makes), and its prototype chain reaches the base
//     class's constructor, so static members inherit;
//   on the constructor: static fields and properties as accessors, static operations, and the
//     nested types (built when first read);
//   on the prototype, whose prototype is the base class's: fields and properties as accessors
//     (read-only ones without a setter), operations as methods, and the extension operations
//     declared for the type.
// The base class is built first. nullptr with a pending exception on failure.
JSObject* BuildClass(Binding& binding, const Reflect::TypeInfo& type);

}  // namespace Platform::Js::Wrap
