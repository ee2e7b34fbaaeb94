#pragma once

#include <cstdint>

#include "platform/core/ref.h"
#include "platform/core/value.h"
#include "platform/reflect/markers.h"

// Engine and script helpers.
namespace Common::Utils {

QUORVEL_STATIC_CLASS;

// Sets the current world's target frame rate (frames a second; -1: as fast as possible).
// Without a world it logs a warning.
void SetFrameRate(int FPS);

// Whether the game runs in an editor: never.
bool isEditor();

// Whether the handle was set; a destroyed object that it still refers to counts as set.
template <class T>
bool IsValid(const Platform::Ref<T>& obj) {
    return obj.wasAssigned();
}
template <class T>
bool IsNull(const Platform::Ref<T>& obj) {
    return !obj.wasAssigned();
}
// Whether the value is set: not null, or a reference to an engine object, which counts as set
// even once the object is destroyed (as for the Ref forms).
bool IsValid(const Platform::Value& obj);
bool IsNull(const Platform::Value& obj);

// The integer of a value of kind Int. Throws std::invalid_argument for any other kind, a
// Number included even when it is whole.
int32_t ObjectToInt(const Platform::Value& obj);

}  // namespace Common::Utils
