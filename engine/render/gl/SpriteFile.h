#pragma once

#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteSource.h"

// Picture assets read from PNG files. Here, beside the renderer, rather than in the engine, so that the
// engine and the SDK that builds on it never link libpng.
class SpriteFile {
public:
    // The picture of one file, named after it without folder and extension; throws std::runtime_error
    // naming the file when it cannot be read.
    static std::shared_ptr<const Sprite> Read(const std::string& path, float pixelsPerUnit);
    // The pictures of a folder: name "icons/dialer" is folder/icons/dialer.png. A file that cannot be read
    // gives null and a line in the engine's log.
    static SpriteSource Folder(std::string folder, float pixelsPerUnit);
};
