#include "common/func/random_rot.h"

#include "platform/core/random.h"
#include "platform/core/transform.h"

namespace Common::Func {

void RandomRot::OnCreate() {
    for (int axis = 0; axis < 3; ++axis) {
        asixFuncs[static_cast<ENUM_ASIX>(axis)] = EnumFuncs<ENUM_ASIX>::Action([this, axis] {
            glm::vec3 euler = transform().localEulerAngles();
            euler[axis] = Platform::Random::Instance().Range(0.0f, 360.0f);
            transform().setLocalEulerAngles(euler);
        });
    }
}

void RandomRot::OnEnable() {
    asixFuncs.Invoke();
}

}  // namespace Common::Func
