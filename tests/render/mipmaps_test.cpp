// Mip levels made on the CPU are byte for byte the software rasteriser's own (glGenerateMipmap),
// for even, odd and one-pixel-wide sides; a sprite's upload takes the levels made ahead on another
// thread, and makes them itself when there are none or they do not fit the image.
#include "platform/backends/gl/mipmaps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "platform/backends/gl/gl_api.h"
#include "platform/backends/gl/offscreen_context.h"
#include "platform/backends/gl/texture_cache.h"
#include "platform/sprite.h"

namespace ardeno {
namespace {

// Walks down the mip chain of random images, making each level from the one above on the CPU and
// comparing it with the level glGenerateMipmap left in the texture.
TEST(MipmapsTest, CpuLevelsAreTheSoftwareRasterisersOwn) {
    std::string error;
    auto context = gl::OffscreenContext::Create(&error);
    if (!context) GTEST_SKIP() << "no offscreen OpenGL: " << error;
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // OpenGL leaves the filter of glGenerateMipmap to the implementation, so byte equality can
    // only be asked of this one rasteriser; other drivers skip.
    if (!renderer || !std::strstr(renderer, "llvmpipe")) GTEST_SKIP() << "not the software rasteriser";

    // The fixed seed gives the same pixels on every run, so a mismatch can be reproduced.
    std::mt19937 random(7);
    const int sizes[][2] = {{16, 16}, {8, 4}, {5, 3}, {135, 67}, {300, 169}, {7, 1}, {1, 9}, {33, 17}};
    for (const auto& size : sizes) {
        int width = size[0], height = size[1];
        std::vector<uint8_t> level(static_cast<size_t>(width) * height * 4);
        for (uint8_t& byte : level) byte = static_cast<uint8_t>(random());
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        // width and height describe the level above, so the loop ends once that is 1x1: 7x1 goes
        // through 3x1 to 1x1, with the short side held at 1.
        for (int index = 1; width > 1 || height > 1; ++index) {
            const int w = gl::NextLevelSide(width), h = gl::NextLevelSide(height);
            std::vector<uint8_t> cpu(static_cast<size_t>(w) * h * 4), driver(cpu.size());
            gl::DownsampleRgba(level.data(), width, height, cpu.data(), w, h);
            glGetTexImage(GL_TEXTURE_2D, index, GL_RGBA, GL_UNSIGNED_BYTE, driver.data());
            ASSERT_EQ(cpu, driver) << size[0] << "x" << size[1] << " level " << index << " (" << w << "x" << h
                                   << ")";
            // The checked level becomes the next source, and its sides must move on with it, since
            // DownsampleRgba reads the buffer by them.
            level.swap(cpu);
            width = w;
            height = h;
        }
        glDeleteTextures(1, &texture);
    }
}

// Every level of the bound texture below the top, read back.
std::vector<std::vector<uint8_t>> ReadLevels(int width, int height) {
    // Reads whichever texture is bound, so callers bind first. 33x17 gives five levels: 16x8, 8x4,
    // 4x2, 2x1 and 1x1; a 1x1 image gives none.
    std::vector<std::vector<uint8_t>> levels;
    for (int index = 1; width > 1 || height > 1; ++index) {
        width = gl::NextLevelSide(width);
        height = gl::NextLevelSide(height);
        std::vector<uint8_t>& level = levels.emplace_back(static_cast<size_t>(width) * height * 4);
        glGetTexImage(GL_TEXTURE_2D, index, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    }
    return levels;
}

TEST(MipmapsTest, SpriteUploadTakesLevelsMadeAheadOrMakesItsOwn) {
    std::string error;
    auto context = gl::OffscreenContext::Create(&error);
    if (!context) GTEST_SKIP() << "no offscreen OpenGL: " << error;
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer || !std::strstr(renderer, "llvmpipe")) GTEST_SKIP() << "not the software rasteriser";

    const int width = 33, height = 17;
    std::mt19937 random(11);
    ImageData image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    for (uint8_t& byte : image.rgba) byte = static_cast<uint8_t>(random());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    GLuint reference = 0;
    glGenTextures(1, &reference);
    glBindTexture(GL_TEXTURE_2D, reference);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    // The driver's own chain serves as the reference for all three cases.
    const std::vector<std::vector<uint8_t>> expected = ReadLevels(width, height);
    glDeleteTextures(1, &reference);

    enum class Ahead { None, OnAThread, Unfitting };
    // Declared after the context, so it is destroyed while the context still exists.
    gl::TextureCache cache;
    for (Ahead ahead : {Ahead::None, Ahead::OnAThread, Ahead::Unfitting}) {
        auto sprite = std::make_shared<Sprite>("Sprites/Test", image);
        // A GL context is current on one thread at a time, so the levels must be made here without
        // GL; the join finishes them before Get looks at the sprite.
        if (ahead == Ahead::OnAThread) std::thread([&] { gl::MakeReadyLevels(*sprite); }).join();
        // One level of 4 bytes, where the first level of 33x17 needs 16 * 8 * 4 = 512.
        if (ahead == Ahead::Unfitting) sprite->readyLevels = {std::vector<uint8_t>(4, 0)};
        glBindTexture(GL_TEXTURE_2D, cache.Get(sprite));
        EXPECT_EQ(ReadLevels(width, height), expected) << "case " << static_cast<int>(ahead);
        // The upload must leave no levels behind on the sprite, whether it used them or turned
        // them down.
        EXPECT_TRUE(sprite->readyLevels.empty()) << "case " << static_cast<int>(ahead);
    }
}

}  // namespace
}  // namespace ardeno
