/*
 * Small helpers over the current world and the platform's dynamic values; a missing world is
 * logged, a value of the wrong kind throws.
 */
#include "common/utils/engine.h"

#include <stdexcept>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace Common::Utils {

void SetFrameRate(int FPS) {
    Platform::World* world = Platform::World::Current();
    if (!world) {
        Platform::Log::Warning("SetFrameRate: there is no world to set the frame rate of");
        return;
    }
    world->time().setTargetFrameRate(FPS);
}

bool isEditor() {
    return false;
}

bool IsValid(const Platform::Value& obj) {
    // The second test keeps a reference to an engine object counted as set even where isNull
    // reports null.
    return !obj.isNull() || obj.refersToObject();
}

bool IsNull(const Platform::Value& obj) {
    return !IsValid(obj);
}

int32_t ObjectToInt(const Platform::Value& obj) {
    // The kind is checked first, so asInt runs just on a value of kind Int.
    if (obj.kind() != Platform::Value::Kind::Int) {
        throw std::invalid_argument("ObjectToInt: the object is not a boxed integer but " +
                                    obj.ToString());
    }
    return obj.asInt();
}

}  // namespace Common::Utils
