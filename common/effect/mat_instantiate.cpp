/*
 * Makes the image's material private on first read and caches the copy; a read that finds no image
 * or material caches nothing, so the next tries again.
 */
#include "common/effect/mat_instantiate.h"

#include "platform/core/entity.h"
#include "platform/ui/image.h"

namespace Common::Effect {

Platform::Material* MatInstantiate::mat() {
    if (!_mat) {
        auto* image = entity().GetComponent<Platform::UI::Image>();
        if (!image || !image->material) {
            return nullptr;
        }
        _mat = std::make_shared<Platform::Material>(*image->material);
        image->material = _mat;
    }
    return _mat.get();
}

}  // namespace Common::Effect
