#pragma once

#include "platform/reflect/type_ref.h"
#include "platform/reflect/value_io.h"

namespace Platform::Reflect {

// Writes to `to` what `from` holds, read as `type`: what Convert<T>::Write would write for the
// T that Convert<T>::Read reads from `from`, without the C++ value in between. Instances pass
// Borrowed where `type` holds them by pointer, reference or handle, and Temporary by value;
// tasks pass Temporary. Lets a binding move a value between two far sides (an argument of a
// far-side callable, a task's result kept for later) knowing only its TypeRef. Throws what the
// Source throws for a shape it does not hold.
void Transfer(const Source& from, const TypeRef& type, Sink& to);

}  // namespace Platform::Reflect
