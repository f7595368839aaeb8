// Canvas drawing: traversal, quads for images, glyphs and particles, batching and clipping.
#include "platform/backends/gl/ui_renderer.h"

#include <algorithm>
#include <cstddef>

#include "platform/backends/gl/frame_stats.h"
#include "platform/backends/gl/shader_sources.h"
#include "platform/log.h"
#include "platform/particles.h"
#include "platform/text_layout.h"
#include "platform/ui_events.h"
#include "platform/ui_graphic.h"
#include "platform/ui_mask.h"
#include "platform/ui_rect.h"

namespace ardeno::gl {

namespace {

// Walks the object trees of the root canvases and turns what they show into textured quads,
// collected on the CPU and drawn in batches. Draw sets the OpenGL state and gathers button tints,
// DrawObject passes the clip down the tree and hands each element to its drawing method, and these
// end in Quad. Quad and SetClip flush the pending vertices before the texture or clip they belong
// to changes, which keeps the painting order. Init must have succeeded before Draw, and Flush
// relies on the program, vertex array and buffer that Draw binds.
constexpr size_t kMaxBatchVertices = 6 * 4096;

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A canvas below another one is reached while its root is traversed; listing it as well would draw
// it twice. It therefore takes the root's scale factor, and its own sortingOrder has no effect
// here.
bool HasCanvasAncestor(const SceneObject& object) {
    for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
        if (t->Object().GetBehaviour<Canvas>()) return true;
    return false;
}

Rect ToPixels(const Rect& r, float scale) {
    return {r.x * scale, r.y * scale, r.width * scale, r.height * scale};
}

}  // namespace

bool UiRenderer::Init(FontAtlas& font, TextureCache& textures) {
    font_ = &font;
    textures_ = &textures;
    if (!program_.Build("ui", kUiVertexShader, kUiFragmentShader)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Allocated once at full batch size, 24576 vertices or 4096 quads. Flush only overwrites its
    // beginning, so a batch must never grow larger.
    glBufferData(GL_ARRAY_BUFFER, kMaxBatchVertices * sizeof(Vertex), nullptr, GL_DYNAMIC_DRAW);
    const auto attribute = [](GLuint index, int size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offset));
    };
    // The locations and sizes here have to match the vertex shader's inputs and the layout of
    // Vertex: lx, ly, hx and hy travel as one four-float attribute, param and kind as a pair.
    attribute(0, 2, offsetof(Vertex, x));
    attribute(1, 2, offsetof(Vertex, u));
    attribute(2, 4, offsetof(Vertex, r));
    attribute(3, 4, offsetof(Vertex, lx));
    attribute(4, 2, offsetof(Vertex, param));
    glBindVertexArray(0);

    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    // The atlas holds one byte per pixel, so a row's length need not divide by four, and the
    // default alignment of 4 could then read the rows skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.Width(), font.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.Pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    vertices_.reserve(kMaxBatchVertices);
    return true;
}

UiRenderer::~UiRenderer() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (fontTexture_) glDeleteTextures(1, &fontTexture_);
}

void UiRenderer::Draw(World& world, int width, int height, FrameStats& stats) {
    stats_ = &stats;
    height_ = height;
    std::vector<Canvas*> canvases;
    for (Canvas* c : world.FindAll<Canvas>())
        if (c->IsActiveAndEnabled() && !HasCanvasAncestor(c->Object())) canvases.push_back(c);
    if (canvases.empty()) return;
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    tints_.clear();
    // A button tints its targetGraphic, or without one the graphic on its own object. The pointers
    // are raw, so the list is rebuilt for each frame drawn.
    for (Button* b : world.FindAll<Button>())
        if (const Graphic* g = b->targetGraphic.Get())
            tints_.push_back({g, b});
        else if (const Graphic* own = b->GetBehaviour<Graphic>())
            tints_.push_back({own, b});

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // The alpha channel adds the source's coverage unscaled, so an opaque target stays opaque: at
    // source alpha 0.5 it becomes 0.5 + 1 × 0.5 = 1, where GL_SRC_ALPHA for both would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, width, height);
    program_.Use();
    program_.Set("uScreen", Vector2{static_cast<float>(width), static_cast<float>(height)});
    program_.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    batchTexture_ = 0;
    batchClip_ = {};
    glDisable(GL_SCISSOR_TEST);
    for (Canvas* canvas : canvases) DrawObject(canvas->Object(), canvas->ScaleFactor(), {});
    Flush();
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    stats_ = nullptr;
}

// An object paints before its children, so they cover it. The clip is passed by value: a mask
// narrows it for its own object and subtree, while siblings keep the parent's.
void UiRenderer::DrawObject(SceneObject& object, float scale, Clip clip) {
    if (!object.ActiveInHierarchy()) return;
    const float alpha = GroupAlpha(object);
    if (alpha <= 0.0f) return;  // a faded-out group hides its whole subtree
    if (auto* mask = object.GetBehaviour<RectMask>(); mask && mask->Enabled()) {
        if (auto* rt = object.GetBehaviour<RectTransform>()) {
            const Rect r = ToPixels(rt->CanvasRect(), scale);
            // Rounded outwards so that partly covered edge pixels stay visible: x = 10.4 with
            // width 20.2 ends at 30.6 and gives x0 = 10, x1 = 31.
            int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
            int x1 = static_cast<int>(std::ceil(r.x + r.width)),
                y1 = static_cast<int>(std::ceil(r.y + r.height));
            if (clip.on) {
                x0 = std::max(x0, clip.x), y0 = std::max(y0, clip.y);
                x1 = std::min(x1, clip.x + clip.w), y1 = std::min(y1, clip.y + clip.h);
            }
            // Masks that don't overlap give a negative difference, which becomes 0 and skips the
            // whole subtree.
            clip = {true, x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
            if (clip.w == 0 || clip.h == 0) return;
        }
    }
    // Set again for each object, because a sibling's subtree may have left a different clip
    // behind. It comes before the object's own elements, so a mask clips those too.
    SetClip(clip);
    for (const auto& behaviour : object.Behaviours()) {
        if (behaviour->IsDestroyed() || !behaviour->Enabled()) continue;
        if (auto* image = dynamic_cast<Image*>(behaviour.get()))
            DrawImage(object, *image, scale, alpha);
        else if (auto* text = dynamic_cast<Text*>(behaviour.get()))
            DrawText(*text, scale, alpha);
        else if (auto* emitter = dynamic_cast<ParticleEmitter*>(behaviour.get()))
            DrawParticles(*emitter, scale, alpha);
    }
    for (Transform* child : object.GetTransform().Children()) DrawObject(child->Object(), scale, clip);
}

// The first entry whose graphic matches and whose button isn't destroyed wins. White leaves a
// colour unchanged when multiplied.
Color UiRenderer::TintOf(const Graphic& graphic) const {
    for (const auto& [g, button] : tints_)
        if (g == &graphic && !button->IsDestroyed()) return button->CurrentTint();
    return Color::White();
}

void UiRenderer::DrawImage(SceneObject& object, Image& image, float scale, float alpha) {
    auto* rt = object.GetBehaviour<RectTransform>();
    if (!rt) return;
    Rect r = ToPixels(rt->CanvasRect(), scale);
    if (r.width <= 0 || r.height <= 0) return;
    Color color = Multiply(image.color, TintOf(image));
    color.a *= alpha;
    if (color.a <= 0.0f) return;
    Vector2 uvMin{0, 0}, uvMax{1, 1};
    GLuint texture = textures_->White();
    if (image.sprite) {
        texture = textures_->Get(image.sprite.Shared());
        const float spriteAspect =
            static_cast<float>(image.sprite->Width()) / std::max(1, image.sprite->Height());
        const float rectAspect = r.width / r.height;
        if (image.fit == ImageFit::PreserveAspect) {
            // The sprite is wider in proportion, so the width limits it: 200×100 in a 100×100
            // rectangle gets h = 50 and is offset by 25 to stay centred.
            if (spriteAspect > rectAspect) {
                const float h = r.width / spriteAspect;
                r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
            } else {
                const float w = r.height * spriteAspect;
                r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
            }
        } else if (image.fit == ImageFit::Cover) {
            // Cover keeps the rectangle and crops the texture coordinates: the same 200×100 sprite
            // in a square has visible = 0.5, so u runs from 0.25 to 0.75.
            if (spriteAspect > rectAspect) {
                const float visible = rectAspect / spriteAspect;
                uvMin.x = (1 - visible) * 0.5f, uvMax.x = 1 - uvMin.x;
            } else {
                const float visible = spriteAspect / rectAspect;
                uvMin.y = (1 - visible) * 0.5f, uvMax.y = 1 - uvMin.y;
            }
        }
    }
    // A radius can't exceed half the shorter side: 40 pixels on a 100×60 quad become 30.
    const float radius = std::min(image.cornerRadius * scale, std::min(r.width, r.height) * 0.5f);
    Quad(texture, r, uvMin, uvMax, color, std::max(radius, 0.0f), 0);
}

void UiRenderer::DrawText(Text& text, float scale, float alpha) {
    auto* rt = text.GetBehaviour<RectTransform>();
    if (!rt || text.text.empty()) return;
    Color color = Multiply(text.color, TintOf(text));
    color.a *= alpha;
    if (color.a <= 0.0f) return;
    // Laid out in canvas units, as the layout measured it, and only then scaled to pixels.
    const Rect r = rt->CanvasRect();
    const TextLayout layout =
        LayOutText(font_->Face(text.bold), text.text, text.fontSize, text.wrap, r.width);
    const std::vector<GlyphQuad> quads =
        font_->Quads(layout, text.fontSize, text.bold, text.alignment, r, scale);
    // Must come before the loop below, since a full batch can be flushed in the middle of it and
    // would sample glyphs not yet in the texture.
    UploadNewGlyphs();
    for (const GlyphQuad& g : quads) Quad(fontTexture_, g.rect, g.uvMin, g.uvMax, color, 0, 1);
}

// Glyphs baked for this text fill atlas space that no quad drawn so far samples, so the texture
// can take them before the pending batch is flushed.
void UiRenderer::UploadNewGlyphs() {
    int first = 0, end = 0;
    if (!font_->TakeDirtyRows(&first, &end)) return;
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Only whole changed rows are sent, and end is exclusive: first = 10 and end = 26 update 16
    // rows.
    glTexSubImage2D(
        GL_TEXTURE_2D, 0, 0, first, font_->Width(), end - first, GL_RED, GL_UNSIGNED_BYTE,
        font_->Pixels().data() + static_cast<size_t>(first) * static_cast<size_t>(font_->Width()));
}

void UiRenderer::DrawParticles(ParticleEmitter& emitter, float scale, float alpha) {
    if (emitter.Particles().empty()) return;
    // Particle positions are offsets in canvas units from the rectangle's pivot point, or from the
    // transform's local position when there is no RectTransform.
    Vector2 origin;
    if (auto* rt = emitter.GetBehaviour<RectTransform>()) {
        const Rect r = rt->CanvasRect();
        origin = {r.x + r.width * rt->pivot.x, r.y + r.height * rt->pivot.y};
    } else {
        const Vector3 p = emitter.GetTransform().localPosition;
        origin = {p.x, p.y};
    }
    for (const Particle& p : emitter.Particles()) {
        const float t = Clamp01(p.age / p.lifetime);
        const float size = LerpUnclamped(emitter.startSize, emitter.endSize, t) * scale;
        Color color = Color::LerpUnclamped(emitter.startColor, emitter.endColor, t);
        color.a *= alpha;
        if (size <= 0 || color.a <= 0) continue;
        const Vector2 c = (origin + Vector2{p.position.x, p.position.y}) * scale;
        const Rect r{c.x - size * 0.5f, c.y - size * 0.5f, size, size};
        // For a ring, param is the line width, 8% of the size but at least 1.5 pixels: 100 gives
        // 8, 10 gives 1.5. Otherwise it is a corner radius of half the size, which rounds the
        // square into a disc.
        if (emitter.shape == ParticleShape::Ring)
            Quad(textures_->White(), r, {0, 0}, {1, 1}, color, std::max(1.5f, size * 0.08f), 2);
        else
            Quad(textures_->White(), r, {0, 0}, {1, 1}, color, size * 0.5f, 0);
    }
}

void UiRenderer::Quad(GLuint texture, const Rect& r, Vector2 uvMin, Vector2 uvMax, Color c, float param,
                      float kind) {
    // Room for all six vertices is checked first, so the 4097th quad in a row on one texture
    // flushes the 4096 before it. batchTexture_ may change only after Flush, which still draws
    // with the old one.
    if (texture != batchTexture_ || vertices_.size() + 6 > kMaxBatchVertices) {
        Flush();
        batchTexture_ = texture;
    }
    const float hx = r.width * 0.5f, hy = r.height * 0.5f;
    // Sprite rows run top to bottom, so the top edge samples v = uvMin.y.
    const Vertex corners[4] = {
        {r.x, r.y, uvMin.x, uvMax.y, c.r, c.g, c.b, c.a, -hx, -hy, hx, hy, param, kind},
        {r.x + r.width, r.y, uvMax.x, uvMax.y, c.r, c.g, c.b, c.a, hx, -hy, hx, hy, param, kind},
        {r.x + r.width, r.y + r.height, uvMax.x, uvMin.y, c.r, c.g, c.b, c.a, hx, hy, hx, hy, param, kind},
        {r.x, r.y + r.height, uvMin.x, uvMin.y, c.r, c.g, c.b, c.a, -hx, hy, hx, hy, param, kind},
    };
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(corners[i]);
}

void UiRenderer::SetClip(const Clip& clip) {
    const Clip& b = batchClip_;
    if (clip.on == b.on && (!clip.on || (clip.x == b.x && clip.y == b.y && clip.w == b.w && clip.h == b.h)))
        return;
    // The pending quads belong to the old clip, which Flush reads from batchClip_, so they are
    // drawn before it is replaced.
    Flush();
    batchClip_ = clip;
}

void UiRenderer::Flush() {
    if (vertices_.empty()) return;
    if (batchClip_.on) {
        glEnable(GL_SCISSOR_TEST);
        // The rectangle goes in unflipped, because glScissor counts y upwards from the bottom, as
        // the quads' pixel coordinates do.
        glScissor(batchClip_.x, batchClip_.y, batchClip_.w, batchClip_.h);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    // Bound anew for each batch, since texture uploads and UploadNewGlyphs bind other textures
    // while quads are pending.
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                    vertices_.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    stats_->drawCalls++;
    stats_->uiQuads += static_cast<int>(vertices_.size() / 6);
    vertices_.clear();
}

}  // namespace ardeno::gl
