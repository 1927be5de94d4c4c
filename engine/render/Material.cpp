/*
 * Reads and writes a material's properties by name; floats and colours sit in separate lists, so
 * one name can hold a value in each.
 */
#include "engine/render/Material.h"

Material::Material(std::string name) : _name(std::move(name)) {
    SetColor(Color::white());
}

float Material::GetFloat(std::string_view property) const {
    // Points into the list, which a later Set may reallocate, so the value is copied out at once.
    const float* value = _floats.Find(property);
    return value ? *value : 0.0f;
}

void Material::SetFloat(std::string_view property, float value) {
    _floats.Set(property, value);
}

Color Material::GetColor(std::string_view property) const {
    const Color* value = _colors.Find(property);
    return value ? *value : Color();
}

void Material::SetColor(std::string_view property, Color value) {
    _colors.Set(property, value);
}
