// The renderer's frame: 3D pass, UI pass, offscreen targets and read-back.
#include "platform/backends/gl/renderer.h"

#include <cstring>

#include "platform/backends/gl/font_atlas.h"
#include "platform/backends/gl/gl_api.h"
#include "platform/backends/gl/scene_renderer.h"
#include "platform/backends/gl/texture_cache.h"
#include "platform/backends/gl/ui_renderer.h"
#include "platform/resources.h"

namespace ardeno::gl {

namespace {

constexpr int kSamples = 4;

class GlRenderer final : public Renderer {
public:
    bool Init(std::string* error) {
        if (!font_.Load(Resources::ContentRoot() / "fonts", error)) return false;
        textures_ = std::make_unique<TextureCache>();
        if (!scene_.Init() || !ui_.Init(font_, *textures_)) {
            *error = "the renderer's shaders do not build (see the log)";
            return false;
        }
        return true;
    }

    ~GlRenderer() override { ReleaseTargets(); }

    void DrawFrame(World& world, int width, int height) override {
        stats_ = {};
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        if (!scene_.Draw(world, width, height, stats_)) {
            glViewport(0, 0, width, height);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        ui_.Draw(world, width, height, stats_);
        if (++framesSincePurge_ >= 120) {
            framesSincePurge_ = 0;
            textures_->Purge();
            scene_.Meshes().Purge();
        }
    }

    bool RenderToImage(World& world, int width, int height, ImageData* out) override {
        if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return false;
        EnsureTargets(width, height);
        GLint previous = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
        DrawFrame(world, width, height);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        // GL rows run bottom to top; images top to bottom. The frame is opaque.
        out->width = width;
        out->height = height;
        out->rgba.resize(pixels.size());
        const size_t row = static_cast<size_t>(width) * 4;
        for (int y = 0; y < height; ++y)
            std::memcpy(&out->rgba[static_cast<size_t>(y) * row],
                        &pixels[static_cast<size_t>(height - 1 - y) * row], row);
        for (size_t i = 3; i < out->rgba.size(); i += 4) out->rgba[i] = 255;
        return glGetError() == GL_NO_ERROR;
    }

    FrameStats LastStats() const override { return stats_; }

private:
    void EnsureTargets(int width, int height) {
        if (width == targetWidth_ && height == targetHeight_) return;
        ReleaseTargets();
        targetWidth_ = width;
        targetHeight_ = height;
        glGenRenderbuffers(3, renderbuffers_);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[0]);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[1]);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, kSamples, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[2]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glGenFramebuffers(1, &msaaFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers_[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffers_[1]);
        glGenFramebuffers(1, &resolveFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers_[2]);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    void ReleaseTargets() {
        if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
        if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
        if (renderbuffers_[0]) glDeleteRenderbuffers(3, renderbuffers_);
        msaaFbo_ = resolveFbo_ = 0;
        renderbuffers_[0] = renderbuffers_[1] = renderbuffers_[2] = 0;
        targetWidth_ = targetHeight_ = 0;
    }

    FontAtlas font_;
    std::unique_ptr<TextureCache> textures_;
    SceneRenderer scene_;
    UiRenderer ui_;
    FrameStats stats_;
    int framesSincePurge_ = 0;
    GLuint msaaFbo_ = 0, resolveFbo_ = 0, renderbuffers_[3] = {0, 0, 0};
    int targetWidth_ = 0, targetHeight_ = 0;
};

}  // namespace

std::unique_ptr<Renderer> Renderer::Create(std::string* error) {
    auto renderer = std::make_unique<GlRenderer>();
    if (!renderer->Init(error)) return nullptr;
    return renderer;
}

}  // namespace ardeno::gl
