// Sprite texture uploads and their release.
#include "platform/backends/gl/texture_cache.h"

namespace ardeno::gl {

GLuint UploadRgba(int width, int height, const uint8_t* pixels, bool mipmaps) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return id;
}

TextureCache::TextureCache() {
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = UploadRgba(1, 1, white, false);
}

TextureCache::~TextureCache() {
    for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.texture);
    glDeleteTextures(1, &white_);
}

GLuint TextureCache::Get(const std::shared_ptr<Sprite>& sprite) {
    if (!sprite || sprite->Width() <= 0 || sprite->Height() <= 0) return white_;
    auto it = entries_.find(sprite.get());
    if (it != entries_.end()) {
        if (it->second.sprite.lock() == sprite) return it->second.texture;
        glDeleteTextures(1, &it->second.texture);
        entries_.erase(it);
    }
    const ImageData& image = sprite->Image();
    if (image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) return white_;
    const GLuint id = UploadRgba(image.width, image.height, image.rgba.data(), true);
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
