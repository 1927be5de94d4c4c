/*
 * Decodes PNG files into sprites, one by path or, through a returned function, by name within a
 * folder, where exceptions become null.
 */
#include "engine/render/gl/SpriteFile.h"

#include <exception>
#include <filesystem>
#include <utility>

#include "engine/core/EngineLog.h"
#include "engine/render/gl/PngFile.h"

std::shared_ptr<const Sprite> SpriteFile::Read(const std::string& path, float pixelsPerUnit) {
    Image image = PngFile::Read(path);
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::filesystem::path(path).stem().string();
    sprite->width = image.Width();
    sprite->height = image.Height();
    sprite->pixelsPerUnit = pixelsPerUnit;
    // Four bytes a pixel, multiplied as size_t to avoid int overflow: 512 by 256 gives 524288.
    sprite->pixels.assign(image.Data(), image.Data() + static_cast<std::size_t>(image.Width()) *
                                                           static_cast<std::size_t>(image.Height()) * 4);
    return sprite;
}

SpriteSource SpriteFile::Folder(std::string folder, float pixelsPerUnit) {
    // Nothing is cached: each call makes a new sprite, which SpriteTextures, matching by pointer,
    // uploads separately.
    return [folder = std::move(folder),
            pixelsPerUnit](const std::string& name) -> std::shared_ptr<const Sprite> {
        try {
            return Read(folder + "/" + name + ".png", pixelsPerUnit);
        } catch (const std::exception& error) {
            EngineLog::Error(error.what());
            return nullptr;
        }
    };
}
