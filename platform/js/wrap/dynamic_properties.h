#pragma once

#include <jsapi.h>

namespace Platform::Js::Wrap {

// Class hooks of instance wrappers whose type has per-instance properties
// (Reflect::TypeInfo::readDynamic): the first read of such a property defines it on the
// wrapper as a read-only value, so later reads give the very same script value. Other
// wrappers resolve and enumerate nothing here.
bool ResolveDynamicProperty(JSContext* cx, JS::HandleObject wrapper, JS::HandleId id,
                            bool* resolved);
// Defines every per-instance property at once (Object.keys, for...in, JSON.stringify).
bool EnumerateDynamicProperties(JSContext* cx, JS::HandleObject wrapper);

}  // namespace Platform::Js::Wrap
