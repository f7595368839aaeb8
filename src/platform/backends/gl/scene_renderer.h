// The 3D pass: every active camera in order of depth clears as it says (the environment as sky,
// solid colour, the camera picture, or nothing) and draws the active mesh renderers with their
// materials' looks, all lit by one environment light (turned by the camera's environment yaw,
// over a camera picture scaled by the picture's light) — opaque first, then glass far to near.
// Studio floors get soft contact shadows under the shadow casters.
// Reads the world; never changes it.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/backends/gl/environment_textures.h"
#include "platform/backends/gl/gl_program.h"
#include "platform/backends/gl/mesh_cache.h"
#include "platform/camera.h"
#include "platform/camera_image.h"
#include "platform/world.h"

namespace ardeno {
class Camera;
class Material;
class MeshRenderer;
}  // namespace ardeno

namespace ardeno::gl {

struct FrameStats;

class SceneRenderer {
public:
    bool Init();
    // Draws the cameras; false when there was none (the caller then clears the frame).
    bool Draw(World& world, int width, int height, FrameStats& stats);
    MeshCache& Meshes() { return meshes_; }

    // The looks a material can name (the "program" of its shader).
    static const std::vector<std::string>& ProgramNames();

private:
    struct DrawItem {
        Program* program;
        size_t look;  // index of the look in ProgramNames()
        const GpuPrimitive* mesh;
        Matrix4x4 model;
        const Material* material;
        Color baseColor;
        // The model's surface: glTF's metalness and roughness and the clear coat over them.
        float metallic, roughness, clearcoat, clearcoatRoughness;
        float distance;
        bool cull;
    };
    struct Caster {
        float cx, cz, hx, hz, cosine, sine, bottom;
    };
    // The shadow casting parts under one holder object, bounded in the holder's frame.
    struct ShadowGroup {
        const Transform* holder;
        Matrix4x4 holderToWorld;
        Bounds bounds;
    };
    static constexpr size_t kMaxCasters = 4;  // the floor look's caster slots

    // Gathers the renderer's draws at the camera's level of detail.
    void Collect(MeshRenderer& renderer, Vector3 eye, ModelDetail detail);
    // Turns the gathered shadow groups into the floor's casters.
    void GatherCasters();
    Program* ProgramFor(const Material* material);
    // The program of a look, built on first use; nullptr for an unknown or broken look.
    Program* Look(const std::string& name);
    void DrawItemNow(const DrawItem& item, const Matrix4x4& viewProjection, Vector3 eye, FrameStats& stats);
    // The environment light of a camera's view: its turn and, over a camera picture, the
    // picture's light.
    void ChooseEnvironment(const Camera& camera);
    // Sets a program's environment uniforms; the environment textures are read, uploaded and bound
    // by the first program of a view that samples them, so a view without meshes or sky (the
    // menu's) costs none of that.
    void SetEnvironment(Program& program);

    std::map<std::string, std::unique_ptr<Program>> programs_;
    // Draws the camera device's latest picture over the viewport, uploading it when it changed;
    // false when there is no picture.
    bool DrawCameraPicture(int width, int height, FrameStats& stats);
    // Uploads a picture of bytes into the bound feed texture, refilling its storage or making it.
    void UploadFeedBytes(const OwnedImage& picture, bool refill);

    Program sky_;
    GLuint skyVao_ = 0;
    Program feed_;
    GLuint feedTexture_ = 0;
    uint64_t feedVersion_ = 0;
    int feedWidth_ = 0, feedHeight_ = 0;
    std::vector<uint8_t> feedRgba_;  // a BGR or grey picture turned into RGBA, kept between uploads
    EnvironmentTextures environment_;
    bool environmentBound_ = false;
    Vector2 environmentTurn_{1, 0};
    Vector3 environmentLight_{1, 1, 1};
    MeshCache meshes_;
    std::vector<DrawItem> opaque_, transparent_;
    std::vector<ShadowGroup> shadowGroups_;
    std::vector<Caster> casters_;
    std::set<std::string> reported_;
};

}  // namespace ardeno::gl
