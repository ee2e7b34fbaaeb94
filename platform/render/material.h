#pragma once

#include <map>
#include <string>

#include "platform/core/object.h"
#include "platform/render/color.h"

namespace Platform {

// A material as data: the named float and colour properties its shader would read. Nothing is
// drawn. Graphics hold their material through a shared pointer, so objects copied from one
// template share one material until one of them takes a copy of its own.
class Material : public Object {
  public:
    Material() = default;
    // A new material (its own identity) with the same name and properties.
    Material(const Material& other) = default;

    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;

    // Whether a float or colour property of that name exists.
    bool HasProperty(const std::string& name) const;
    // The float property, 0 when there is none.
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    // The colour property, transparent black when there is none.
    Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, const Color& value);
};

}  // namespace Platform
