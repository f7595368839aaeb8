// The renderer's frame: 3D pass, UI pass, offscreen targets and read-back.
#include "platform/backends/gl/renderer.h"

#include <algorithm>
#include <cstring>

#include "platform/backends/gl/font_atlas.h"
#include "platform/backends/gl/gl_api.h"
#include "platform/backends/gl/msaa_resolve.h"
#include "platform/backends/gl/scene_renderer.h"
#include "platform/backends/gl/texture_cache.h"
#include "platform/backends/gl/ui_renderer.h"
#include "platform/camera.h"
#include "platform/fonts.h"
#include "platform/mesh_renderer.h"
#include "platform/resources.h"

namespace ardeno::gl {

namespace {

// Meshes seen by a camera need the depth buffer; a frame of canvases, or of cameras that only
// clear (the menu's) or show the sky or a camera picture, does not.
bool AnyMeshDrawn(World& world) {
    // A cautious test: one active camera and one active mesh renderer are enough, whether or not
    // that mesh is in view. A wrong yes costs only a depth buffer.
    const auto cameras = Camera::AllCameras();
    if (std::none_of(cameras.begin(), cameras.end(), [](const Camera* c) { return c->IsActiveAndEnabled(); }))
        return false;
    for (const MeshRenderer* renderer : world.FindAll<MeshRenderer>())
        if (renderer->IsActiveAndEnabled()) return true;
    return false;
}

// Owns the passes, the caches they draw from and the offscreen targets. RenderToImage goes through
// DrawResolved, which goes through DrawFrame, each drawing into the framebuffer its caller bound.
// The GL context must be current for every call that draws, and for construction through Init and
// destruction.
class GlRenderer final : public Renderer {
public:
    // The order matters: the UI pass is handed the font and the texture cache, so both must exist
    // before it starts. On failure *error holds the reason and the renderer must not be used.
    bool Init(std::string* error) {
        if (!BuildFont(error)) return false;
        textures_ = std::make_unique<TextureCache>();
        // OpenGL ES 3.0 has no multisample textures: there the frame is a multisample renderbuffer
        // that the blit resolves.
        blitResolve_ = CurrentContextIsEs();
        // The resolve program is built only when the blit is not used; the check short-circuits
        // before it on OpenGL ES.
        if (!scene_.Init() || !ui_.Init(font_, *textures_) || (!blitResolve_ && !resolve_.Init())) {
            *error = "the renderer's shaders do not build (see the log)";
            return false;
        }
        return true;
    }

    ~GlRenderer() override { ReleaseTargets(); }

    // The faces are the ones the text layout measures with (read and checked once per content
    // folder); the atlas bakes their glyphs. Faces loaded already are taken as they are, without
    // the resource store's folder, which the start-up's content check may be setting meanwhile.
    bool BuildFont(std::string* error) {
        std::vector<ContentError> errors;
        if (!Fonts::Face(false) && !Fonts::Load(Resources::ContentRoot(), &errors)) {
            *error = errors.front().Text();
            return false;
        }
        // The cast gives null both for a missing face and for one of another type, so the single
        // check below covers the two cases.
        auto regular = std::dynamic_pointer_cast<const TrueTypeFace>(Fonts::Face(false));
        auto bold = std::dynamic_pointer_cast<const TrueTypeFace>(Fonts::Face(true));
        if (!regular || !bold) {
            *error = "the UI font is not a TrueType face";
            return false;
        }
        font_.Build(std::move(regular), std::move(bold));
        return true;
    }

    // Draws into whichever framebuffer is bound, the scene first and the UI over it.
    void DrawFrame(World& world, int width, int height) override {
        stats_ = {};
        // Clearing obeys the scissor test and the depth mask, so state left by earlier drawing
        // could otherwise keep part of the frame from being cleared.
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        // When the scene pass returns false, the frame is cleared to opaque black here, so the UI
        // does not land on old contents.
        if (!scene_.Draw(world, width, height, stats_)) {
            glViewport(0, 0, width, height);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        ui_.Draw(world, width, height, stats_);
        // Looks for released assets once in 120 frames, about every two seconds at 60 frames a
        // second, and only after both passes have finished with the cached objects.
        if (++framesSincePurge_ >= 120) {
            framesSincePurge_ = 0;
            textures_->Purge();
            scene_.Meshes().Purge();
        }
    }

    // Draws a multisampled frame and resolves it into the framebuffer that was bound on entry.
    // That binding is read first because EnsureTargets and AttachDepth leave framebuffer 0 bound.
    void DrawResolved(World& world, int width, int height) override {
        GLint target = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
        EnsureTargets(width, height);
        // Once attached, the depth buffer stays until the size changes, even if later frames draw
        // no meshes.
        if (!depth_ && AnyMeshDrawn(world)) AttachDepth();
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
        DrawFrame(world, width, height);
        if (blitResolve_) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(target));
            // A multisample blit needs source and destination rectangles of the same size, so it
            // cannot scale as well.
            glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
            return;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        resolve_.Draw(msaaColor_, width, height);
    }

    // Returns false for a size out of range before touching *out or any GL state. Otherwise it
    // draws into its own single-sample target and copies that back.
    bool RenderToImage(World& world, int width, int height, ImageData* out) override {
        if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return false;
        GLint previous = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
        // Sizes the targets before the read target is made and bound. DrawResolved then finds the
        // size unchanged; a change there would delete resolveFbo_ while it is the frame's
        // destination.
        EnsureTargets(width, height);
        EnsureReadTarget();
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        DrawResolved(world, width, height);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
        // Rows must be packed without padding, as the vector is sized for exactly width x height x
        // 4 bytes.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        // GL rows run bottom to top; images top to bottom. The frame is opaque.
        out->width = width;
        out->height = height;
        out->rgba.resize(pixels.size());
        const size_t row = static_cast<size_t>(width) * 4;
        // With a height of 3, image row 0 comes from GL row 2, row 1 from row 1 and row 2 from row
        // 0.
        for (int y = 0; y < height; ++y)
            std::memcpy(&out->rgba[static_cast<size_t>(y) * row],
                        &pixels[static_cast<size_t>(height - 1 - y) * row], row);
        for (size_t i = 3; i < out->rgba.size(); i += 4) out->rgba[i] = 255;
        // GL keeps an error until it is read, so one raised earlier also gives false here. *out is
        // already filled by then.
        return glGetError() == GL_NO_ERROR;
    }

    FrameStats LastStats() const override { return stats_; }

private:
    // The multisampled colour target; the resolved one comes with the first read-back (a window
    // resolves into its own frame), the depth buffer with the first frame that draws meshes.
    void EnsureTargets(int width, int height) {
        // A new size drops every target, so the read target and the depth buffer are made again at
        // that size when next needed.
        if (width == targetWidth_ && height == targetHeight_) return;
        ReleaseTargets();
        targetWidth_ = width;
        targetHeight_ = height;
        glGenFramebuffers(1, &msaaFbo_);
        if (blitResolve_) {
            glGenRenderbuffers(1, &msaaColor_);
            glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, MsaaResolve::kSamples, GL_RGBA8, width, height);
            glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
        } else {
            glGenTextures(1, &msaaColor_);
            glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, msaaColor_);
            // Fixed sample locations are required because the depth attachment is a renderbuffer,
            // and a framebuffer mixing the two kinds is incomplete without them.
            glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, MsaaResolve::kSamples, GL_RGBA8, width, height,
                                    GL_TRUE);
            glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
            glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE,
                                   msaaColor_, 0);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // Call after EnsureTargets, whose size it uses. It has one sample per pixel, since
    // glReadPixels cannot read a multisampled framebuffer.
    void EnsureReadTarget() {
        if (resolved_) return;
        glGenRenderbuffers(1, &resolved_);
        glBindRenderbuffer(GL_RENDERBUFFER, resolved_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, targetWidth_, targetHeight_);
        glGenFramebuffers(1, &resolveFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolved_);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // The sample count must equal the colour target's, or the framebuffer is incomplete.
    void AttachDepth() {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, MsaaResolve::kSamples, GL_DEPTH_COMPONENT24,
                                         targetWidth_, targetHeight_);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // msaaColor_ may name a texture or a renderbuffer, so blitResolve_ must not change while
    // targets exist. Zeroing the names and the size makes a second call harmless and forces the
    // next EnsureTargets to build.
    void ReleaseTargets() {
        if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
        if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
        if (msaaColor_ && blitResolve_) glDeleteRenderbuffers(1, &msaaColor_);
        if (msaaColor_ && !blitResolve_) glDeleteTextures(1, &msaaColor_);
        if (resolved_) glDeleteRenderbuffers(1, &resolved_);
        if (depth_) glDeleteRenderbuffers(1, &depth_);
        msaaFbo_ = resolveFbo_ = msaaColor_ = resolved_ = depth_ = 0;
        targetWidth_ = targetHeight_ = 0;
    }

    // Members are destroyed in reverse order, so the UI pass goes before the font and texture
    // cache it was given.
    FontAtlas font_;
    std::unique_ptr<TextureCache> textures_;
    SceneRenderer scene_;
    UiRenderer ui_;
    MsaaResolve resolve_;
    FrameStats stats_;
    int framesSincePurge_ = 0;
    bool blitResolve_ = false;
    // msaaColor_ is a multisample texture, or a multisample renderbuffer when blitResolve_.
    GLuint msaaFbo_ = 0, resolveFbo_ = 0, msaaColor_ = 0, resolved_ = 0, depth_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0;
};

}  // namespace

// Needs a current GL context. Returns null with the reason in *error, which must not be null, when
// Init fails.
std::unique_ptr<Renderer> Renderer::Create(std::string* error) {
    auto renderer = std::make_unique<GlRenderer>();
    if (!renderer->Init(error)) return nullptr;
    return renderer;
}

}  // namespace ardeno::gl
