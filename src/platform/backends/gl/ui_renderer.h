// The UI pass: draws every canvas (in sorting order) over the 3D image, its elements in hierarchy
// order — images (sprites, flat colours, rounded panels), text labels, tap particles — with the
// canvas groups' alpha and button tints, clipped by rect masks. Quads are batched and flushed
// only when the texture or the clip rectangle changes. Reads the world; never changes it.
#pragma once

#include <vector>

#include "platform/backends/gl/font_atlas.h"
#include "platform/backends/gl/gl_program.h"
#include "platform/backends/gl/texture_cache.h"
#include "platform/world.h"

namespace ardeno {
class Button;
class Graphic;
class Image;
class ParticleEmitter;
class Text;
}  // namespace ardeno

namespace ardeno::gl {

struct FrameStats;

class UiRenderer {
public:
    bool Init(FontAtlas& font, TextureCache& textures);
    ~UiRenderer();
    void Draw(World& world, int width, int height, FrameStats& stats);

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
        float lx, ly, hx, hy;  // position from the quad's centre and its half size, pixels
        float param, kind;     // corner radius or ring width, pixels; 0 rgba, 1 text, 2 ring
    };
    struct Clip {
        bool on = false;
        int x = 0, y = 0, w = 0, h = 0;
    };

    void DrawObject(SceneObject& object, float scale, Clip clip);
    void DrawImage(SceneObject& object, Image& image, float scale, float alpha);
    void DrawText(Text& text, float scale, float alpha);
    void UploadNewGlyphs();
    void DrawParticles(ParticleEmitter& emitter, float scale, float alpha);
    Color TintOf(const Graphic& graphic) const;
    void Quad(GLuint texture, const Rect& pixels, Vector2 uvMin, Vector2 uvMax, Color color, float param,
              float kind);
    void SetClip(const Clip& clip);
    void Flush();

    FontAtlas* font_ = nullptr;
    TextureCache* textures_ = nullptr;
    Program program_;
    GLuint vao_ = 0, vbo_ = 0, fontTexture_ = 0;
    std::vector<Vertex> vertices_;
    GLuint batchTexture_ = 0;
    Clip batchClip_;
    int height_ = 0;
    FrameStats* stats_ = nullptr;
    std::vector<std::pair<const Graphic*, Button*>> tints_;
};

}  // namespace ardeno::gl
