// Sprite texture uploads and their release.
#include "platform/backends/gl/texture_cache.h"

#include <cstring>
#include <utility>
#include <vector>

#include "platform/backends/gl/mipmaps.h"

namespace ardeno::gl {

namespace {

// Turns the RGBA pixels of sprites into OpenGL textures and remembers them by sprite address, so a
// repeated request costs one map lookup. A request first looks for a living entry, then checks the
// decoded image, then uploads it with smaller levels made by the driver or on the CPU, where they
// may already wait on the sprite. White stands in when there is nothing usable to upload.
// Creating, uploading and deleting all call OpenGL, so they need its context current.
int LevelCount(int width, int height) {
    int levels = 1;
    for (; width > 1 || height > 1; ++levels) {
        width = NextLevelSide(width);
        height = NextLevelSide(height);
    }
    return levels;
}

// The whole chain allocated at once, then the levels below the top (made here unless given).
void UploadCpuChain(int width, int height, const uint8_t* pixels, std::vector<std::vector<uint8_t>> levels) {
    const int count = LevelCount(width, height);
    glTexStorage2D(GL_TEXTURE_2D, count, GL_RGBA8, width, height);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Given levels count only if their number fits: an 8×2 picture has four levels, so three must
    // be given. A 1×1 picture needs none, so an empty list is already complete.
    if (levels.size() != static_cast<size_t>(count - 1)) levels = MakeLevels(pixels, width, height);
    for (int index = 1; index < count; ++index) {
        width = NextLevelSide(width);
        height = NextLevelSide(height);
        glTexSubImage2D(GL_TEXTURE_2D, index, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE,
                        levels[static_cast<size_t>(index - 1)].data());
    }
}

}  // namespace

Mipmaps MipmapsForDriver() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return renderer && std::strstr(renderer, "llvmpipe") ? Mipmaps::Cpu : Mipmaps::Driver;
}

void MakeReadyLevels(const Sprite& sprite) {
    const ImageData& image = sprite.Image();
    if (image.rgba.size() == static_cast<size_t>(image.width) * image.height * 4)
        sprite.readyLevels = MakeLevels(image.rgba.data(), image.width, image.height);
}

GLuint UploadRgba(int width, int height, const uint8_t* pixels, Mipmaps mipmaps,
                  std::vector<std::vector<uint8_t>> levels) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (mipmaps == Mipmaps::Cpu)
        UploadCpuChain(width, height, pixels, std::move(levels));
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Without smaller levels a mipmapping filter would leave the texture incomplete, so
    // Mipmaps::None has to sample with plain GL_LINEAR.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps == Mipmaps::None ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (mipmaps == Mipmaps::Driver) glGenerateMipmap(GL_TEXTURE_2D);
    return id;
}

TextureCache::TextureCache() : mipmaps_(MipmapsForDriver()) {
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = UploadRgba(1, 1, white, Mipmaps::None);
}

TextureCache::~TextureCache() {
    for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.texture);
    glDeleteTextures(1, &white_);
}

GLuint TextureCache::Get(const std::shared_ptr<Sprite>& sprite) {
    if (!sprite || sprite->Width() <= 0 || sprite->Height() <= 0) return white_;
    auto it = entries_.find(sprite.get());
    if (it != entries_.end()) {
        // The key is a bare address, which a new sprite can reuse once the old one is freed. Only
        // a weak pointer that still locks to this very sprite proves the texture is its own;
        // otherwise the entry is dropped and the sprite uploaded.
        if (it->second.sprite.lock() == sprite) return it->second.texture;
        glDeleteTextures(1, &it->second.texture);
        entries_.erase(it);
    }
    const ImageData& image = sprite->Image();
    // The upload reads width × height × 4 bytes, so the buffer must hold exactly that. White is
    // returned without being cached, and the next call tests again.
    if (image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) return white_;
    const GLuint id =
        UploadRgba(image.width, image.height, image.rgba.data(), mipmaps_, std::move(sprite->readyLevels));
    sprite->readyLevels.clear();
    entries_[sprite.get()] = {sprite, id};
    return id;
}

void TextureCache::Purge() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.sprite.expired()) {
            glDeleteTextures(1, &it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace ardeno::gl
