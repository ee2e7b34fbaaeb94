#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/reflect/markers.h"
#include "platform/render/material.h"

namespace Common::Effect {

// Gives the UI image on its object a material of its own, so that changing it changes no
// other object that shares the template's material.
class MatInstantiate : public Platform::Component {
  public:
    // The copy, made by the first read of mat.
    QUORVEL_HIDDEN std::shared_ptr<Platform::Material> _mat;

    // On first read: copies the image's material and gives the copy to the image; this and
    // later reads return the copy. Nothing without an image or when it has no material.
    // Owned by the image and this component.
    QUORVEL_PROPERTY Platform::Material* mat();
};

}  // namespace Common::Effect
