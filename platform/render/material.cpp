/*
 * Looks properties up in two separate maps, so one name can hold a float and a colour at once, and
 * reading a missing name does not insert it.
 */
#include "platform/render/material.h"

namespace Platform {

bool Material::HasProperty(const std::string& name) const {
    return floats.contains(name) || colors.contains(name);
}

float Material::GetFloat(const std::string& name) const {
    auto found = floats.find(name);
    return found == floats.end() ? 0.0f : found->second;
}

void Material::SetFloat(const std::string& name, float value) {
    // Adds the name on first use and overwrites it afterwards.
    floats[name] = value;
}

Color Material::GetColor(const std::string& name) const {
    auto found = colors.find(name);
    return found == colors.end() ? Color(0) : found->second;
}

void Material::SetColor(const std::string& name, const Color& value) {
    colors[name] = value;
}

}  // namespace Platform
