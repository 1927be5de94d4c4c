#pragma once

#include <string>
#include <utility>

#include "engine/core/Cloneable.h"
#include "engine/render/Color.h"

// A text label: the string it shows and its colour (state only, nothing is drawn).
class Text : public Cloneable<Text> {
public:
    const std::string& Content() const { return _content; }
    void SetContent(std::string content) { _content = std::move(content); }

    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }

private:
    std::string _content;
    Color _color = Color::white();
};
