// GPU textures of sprites, made on first use and kept while the sprite asset lives: entries whose
// sprite was released are deleted by Purge(), so a reclaimed asset never leaves a stale texture
// behind. Also owns the 1×1 white texture that flat-colour quads sample.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/backends/gl/gl_api.h"
#include "platform/sprite.h"

namespace ardeno::gl {

// How a texture gets its mip levels: none, from the driver, or made on the CPU (under a software
// rasteriser, where the driver's are slow to start; see mipmaps.h).
enum class Mipmaps { None, Driver, Cpu };
// The mode for the current context's driver.
Mipmaps MipmapsForDriver();
// The upload takes the smaller levels as given when they are the whole chain below the top, and
// makes them otherwise.
GLuint UploadRgba(int width, int height, const uint8_t* pixels, Mipmaps mipmaps,
                  std::vector<std::vector<uint8_t>> levels = {});
// Decodes the sprite and makes its smaller levels (Sprite::readyLevels) for an upload under
// Mipmaps::Cpu; on any thread, before the sprite is uploaded.
void MakeReadyLevels(const Sprite& sprite);

class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    GLuint Get(const std::shared_ptr<Sprite>& sprite);
    GLuint White() const { return white_; }
    void Purge();

private:
    struct Entry {
        std::weak_ptr<Sprite> sprite;
        GLuint texture = 0;
    };
    std::unordered_map<const Sprite*, Entry> entries_;
    GLuint white_ = 0;
    Mipmaps mipmaps_ = Mipmaps::Driver;
};

}  // namespace ardeno::gl
