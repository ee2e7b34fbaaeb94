#include "common/func/random_rot.h"

#include "platform/core/random.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace Common::Func {

void RandomRot::OnCreate() {
    // A script may keep a copy of an action: once the component is destroyed it does nothing.
    const Platform::Ref<RandomRot> self(this);
    for (int axis = 0; axis < 3; ++axis) {
        asixFuncs[static_cast<ENUM_ASIX>(axis)] = EnumFuncs<ENUM_ASIX>::Action([self, axis] {
            RandomRot* rotator = self.get();
            if (!rotator) {
                return;
            }
            glm::vec3 euler = rotator->transform().localEulerAngles();
            euler[axis] = Platform::Random::Instance().Range(0.0f, 360.0f);
            rotator->transform().setLocalEulerAngles(euler);
        });
    }
}

void RandomRot::OnEnable() {
    asixFuncs.Invoke();
}

}  // namespace Common::Func
