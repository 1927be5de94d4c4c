#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/Color.h"

// A material instance: a name and the named shader properties that a renderer draws with
// ("_BaseColor", "_FadeValue", ...). A value: every renderer owns its own instance, so changing one
// object's material touches no other. Setting a property that exists already allocates nothing.
class Material {
public:
    static constexpr std::string_view kBaseColor = "_BaseColor";

    // The main colour starts white.
    explicit Material(std::string name = "Default");

    const std::string& Name() const { return _name; }

    // 0 for a property never set.
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    // Clear black (all zero) for a property never set.
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, Color value);
    // The main colour, "_BaseColor".
    Color GetColor() const { return GetColor(kBaseColor); }
    void SetColor(Color value) { SetColor(kBaseColor, value); }

private:
    template <class Value>
    class Properties {
    public:
        const Value* Find(std::string_view name) const {
            for (const auto& [key, value] : _entries)
                if (key == name) return &value;
            return nullptr;
        }
        void Set(std::string_view name, Value value) {
            for (auto& [key, stored] : _entries)
                if (key == name) {
                    stored = value;
                    return;
                }
            _entries.emplace_back(std::string(name), value);
        }

    private:
        std::vector<std::pair<std::string, Value>> _entries;
    };

    std::string _name;
    Properties<float> _floats;
    Properties<Color> _colors;
};
