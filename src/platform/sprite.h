// Sprites: decoded images (RGBA8) shared as assets, addressed by resource path ("Sprites/Logo").
// The renderer uploads them as textures on first use; headless runs keep the pixels only.
#pragma once

#include <memory>
#include <string>

#include "platform/image_data.h"

namespace ardeno {

class Sprite {
public:
    Sprite(std::string name, ImageData image) : name_(std::move(name)), image_(std::move(image)) {}
    const std::string& Name() const { return name_; }
    const ImageData& Image() const { return image_; }
    int Width() const { return image_.width; }
    int Height() const { return image_.height; }
    // Renderer-owned texture id; 0 until uploaded.
    mutable unsigned textureId = 0;

private:
    std::string name_;
    ImageData image_;
};

}  // namespace ardeno
