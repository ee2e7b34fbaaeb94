/*
 * Copies a changed number into the material once per frame, with cur as the record of the last
 * write.
 */
#include "common/effect/shader_property.h"

#include "common/effect/mat_instantiate.h"
#include "platform/core/entity.h"

namespace Common::Effect {

void ShaderProperty::OnCreate() {
    auto* own = entity().GetComponent<MatInstantiate>();
    mat = Platform::Ref<Platform::Material>(own ? own->mat() : nullptr);
    if (Platform::Material* material = mat.get()) {
        // Starting from the material's own value means a differing val is written at the first
        // late update: 0.3 here and val 0 writes 0.
        cur = material->GetFloat(propertyName);
    }
}

void ShaderProperty::OnLateUpdate(float) {
    Platform::Material* material = mat.get();
    if (!material || val == cur || propertyName.empty()) {
        return;
    }
    material->SetFloat(propertyName, val);
    if (Platform::UI::Mask* clip = mask.get()) {
        clip->RecalculateMasking();
    }
    cur = val;
}

}  // namespace Common::Effect
