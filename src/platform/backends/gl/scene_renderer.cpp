// Cameras, mesh renderers and the showroom looks.
#include "platform/backends/gl/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/backends/gl/frame_stats.h"
#include "platform/backends/gl/shader_sources.h"
#include "platform/camera.h"
#include "platform/camera_feed.h"
#include "platform/log.h"
#include "platform/material.h"
#include "platform/mesh_renderer.h"

namespace ardeno::gl {

namespace {

// The texture units of the environment's radiance and irradiance (unit 0 is the 2D textures').
constexpr int kEnvironmentUnit = 1;

// The inverse transpose keeps normals perpendicular to the surface under uneven scale. With a
// scale of 2 along x, the tangent (1,-1,0) becomes (2,-1,0) and the normal (1,1,0) becomes
// (0.5,1,0), whose dot product is still 0; the model matrix itself would give (2,1,0), which
// leans. The mesh vertex shader reads only the upper 3x3 part, so what the transpose leaves in the
// last row does no harm.
Matrix4x4 NormalMatrix(const Matrix4x4& model) {
    const Matrix4x4 inverse = model.Inverse();
    Matrix4x4 n;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) n.At(r, c) = inverse.At(c, r);
    return n;
}

// A null material and a colour the material does not set both end in the fallback, so callers need
// no null check of their own.
Color ColorOr(const Material* m, const char* name, Color fallback) {
    return m && m->HasColor(name) ? m->GetColor(name) : fallback;
}

// Decides which of the two lists Collect fills. Glass blends whatever its alpha; unlit blends only
// when the product of its two alphas, the same product the shader writes, is below 0.999. The
// other looks count as opaque even if their colour has a lower alpha.
bool IsTransparent(const std::string& program, const Material* m, Color base) {
    if (program == "glass") return true;
    if (program == "unlit") return ColorOr(m, "_Color", Color::White()).a * base.a < 0.999f;
    return false;
}

}  // namespace

// The order matters: an item's index here is its sort key in Draw, so the floor and the backdrop
// come after the other opaque looks. Each name in upper case is also the PROGRAM_ switch that
// picks a branch in the mesh fragment shader, so a new look needs both an entry here and a branch
// there.
const std::vector<std::string>& SceneRenderer::ProgramNames() {
    static const std::vector<std::string> names = {"carpaint", "lit",   "chrome", "glass",
                                                   "emissive", "unlit", "floor",  "backdrop"};
    return names;
}

bool SceneRenderer::Init() {
    // The looks compile on first use (software rasterisers take a while per program); the sky
    // and the everyday lit look are built now, so a broken shader source fails at start.
    if (!sky_.Build("sky", kSkyVertexShader, kSkyFragmentShader)) return false;
    if (!feed_.Build("camera picture", kFeedVertexShader, kFeedFragmentShader)) return false;
    // This vertex array stays without attributes. The sky and the camera picture make their
    // triangle from gl_VertexID, but a core context still needs a vertex array bound to draw.
    glGenVertexArrays(1, &skyVao_);
    return Look("lit") != nullptr;
}

// All looks share one pair of sources and differ by a define put in front: "carpaint" compiles
// with "#define PROGRAM_CARPAINT". A name outside ProgramNames() gives nullptr before anything is
// stored. A failed build is stored as a null entry, so later calls find it and do not compile
// again.
Program* SceneRenderer::Look(const std::string& name) {
    auto it = programs_.find(name);
    if (it != programs_.end()) return it->second.get();
    if (std::find(ProgramNames().begin(), ProgramNames().end(), name) == ProgramNames().end()) return nullptr;
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto program = std::make_unique<Program>();
    if (!program->Build(name, kMeshVertexShader, kMeshFragmentShader, "#define PROGRAM_" + upper + "\n"))
        program.reset();  // logged once; the look falls back to lit
    return (programs_[name] = std::move(program)).get();
}

// Falls back to lit for a missing material, a missing shader and a look that is unknown or did not
// build. Init fails unless lit builds, so after a successful Init the result is not null.
Program* SceneRenderer::ProgramFor(const Material* material) {
    Program* lit = Look("lit");
    if (!material || !material->GetShader()) return lit;
    const std::string& name = material->GetShader()->Program();
    if (Program* program = Look(name)) return program;
    // insert() reports whether the name is new, so a look is logged once rather than for each item
    // in each frame.
    if (reported_.insert(name).second)
        Log::Error("the renderer has no look \"" + name + "\" (material " + material->Name() +
                   "); it is drawn lit");
    return lit;
}

// Appends to opaque_, transparent_ and shadowGroups_, which Draw empties for each camera. The
// items hold plain pointers to meshes, materials and programs, so these must stay in place until
// the view has been drawn.
void SceneRenderer::Collect(MeshRenderer& renderer, Vector3 eye, ModelDetail detail) {
    const Matrix4x4 objectToWorld = renderer.GetTransform().LocalToWorld();
    const auto addItem = [&](const GpuPrimitive* mesh, const Matrix4x4& m, const Material* material,
                             const MeshPrimitive& surface) {
        Program* program = ProgramFor(material);
        // The look's name comes from the material even when ProgramFor fell back to lit. Sorting,
        // blending and culling therefore follow the name asked for; an unknown name gets the index
        // one past the list and sorts after the known looks.
        const std::string& name =
            material && material->GetShader() ? material->GetShader()->Program() : "lit";
        // The distance is measured from the node's origin, not from the middle of its geometry.
        // Primitives of one node therefore tie, and the stable sort keeps them in model order.
        const Vector3 centre = m.MultiplyPoint({0, 0, 0});
        const auto& names = ProgramNames();
        const size_t look = static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
        DrawItem item{program,
                      look,
                      mesh,
                      m,
                      material,
                      surface.baseColor,
                      surface.metallic,
                      surface.roughness,
                      surface.clearcoat,
                      surface.clearcoatRoughness,
                      Vector3::Distance(centre, eye),
                      name != "glass" && name != "floor" && name != "backdrop"};
        (IsTransparent(name, material, surface.baseColor) ? transparent_ : opaque_).push_back(item);
    };
    if (!renderer.model) {
        // Studio pieces without a model: the floor plane and the backdrop sphere of the renderer.
        const Material* material = renderer.MaterialFor(0);
        // A missing material or shader gives an empty name, which matches neither piece, so a
        // renderer without a model then draws nothing. These pieces return before the shadow code
        // and cast none.
        const std::string name = material && material->GetShader() ? material->GetShader()->Program() : "";
        static const MeshPrimitive kPlain;
        if (name == "floor") addItem(&meshes_.Plane(), objectToWorld, material, kPlain);
        if (name == "backdrop") addItem(&meshes_.Sphere(), objectToWorld, material, kPlain);
        return;
    }
    // The light model stands in only when the camera asks for it and the renderer has one;
    // otherwise the full model is drawn.
    const AssetRef<Model>& source =
        detail == ModelDetail::Light && renderer.lightModel ? renderer.lightModel : renderer.model;
    const Model& model = *source;
    const GpuModel& gpu = meshes_.Get(source.Shared());
    // Counts primitives over the nodes that pass the name filter, including those with no indices.
    // Material slots thus stay tied to the model's primitives: if the first of three is empty, the
    // other two still use slots 1 and 2.
    size_t primitiveIndex = 0;
    Bounds drawn;
    for (size_t n = 0; n < model.Nodes().size(); ++n) {
        const ModelNode& node = model.Nodes()[n];
        if (!renderer.node.empty() && node.name != renderer.node) continue;
        const Matrix4x4 m = objectToWorld * model.NodeToModel(static_cast<int>(n));
        for (size_t p = 0; p < node.primitives.size(); ++p, ++primitiveIndex)
            if (gpu.nodes[n][p].indexCount > 0)
                addItem(&gpu.nodes[n][p], m, renderer.MaterialFor(primitiveIndex), node.primitives[p]);
        // These bounds are added without NodeToModel, so they are taken to be in the model's space
        // already; below, only objectToWorld is applied to them.
        if (gpu.nodeBounds[n].Valid()) {
            drawn.Add(gpu.nodeBounds[n].min);
            drawn.Add(gpu.nodeBounds[n].max);
        }
    }
    if (!renderer.castShadows || !drawn.Valid()) return;
    // The parts of one object (a car's body, trim, glass...) share one shadow: their bounds are
    // gathered in the frame of the object that holds them.
    Transform& self = renderer.GetTransform();
    // An object without a parent is its own holder, so it gets a shadow group to itself.
    Transform* holder = self.Parent() ? self.Parent() : &self;
    auto group = std::find_if(shadowGroups_.begin(), shadowGroups_.end(),
                              [&](const ShadowGroup& g) { return g.holder == holder; });
    if (group == shadowGroups_.end()) {
        // The floor shader has four slots. Once they are taken, a part with a new holder casts no
        // shadow, while parts of the four known holders still widen their groups.
        if (shadowGroups_.size() == kMaxCasters) return;
        group = shadowGroups_.insert(shadowGroups_.end(), {holder, holder->LocalToWorld(), {}});
    }
    const Matrix4x4 toHolder = group->holderToWorld.Inverse() * objectToWorld;
    // The bits of the corner number choose min or max for each axis: corner 5 (binary 101) is max
    // x, min y, max z. All eight are needed because a part may be rotated against its holder, and
    // two opposite corners would not bound it then.
    for (int corner = 0; corner < 8; ++corner)
        group->bounds.Add(toHolder.MultiplyPoint({corner & 1 ? drawn.max.x : drawn.min.x,
                                                  corner & 2 ? drawn.max.y : drawn.min.y,
                                                  corner & 4 ? drawn.max.z : drawn.min.z}));
}

// Runs after all renderers are collected, since any later part could still widen a group. Each box
// becomes a rectangle on the ground: centre, half extents scaled by the holder's axes, the ground
// direction of its x axis as cosine and sine, and the height of its underside.
void SceneRenderer::GatherCasters() {
    casters_.clear();
    for (const ShadowGroup& g : shadowGroups_) {
        const Matrix4x4& m = g.holderToWorld;
        const Vector3 centre = m.MultiplyPoint(g.bounds.Center());
        const Vector3 ax = m.MultiplyVector({1, 0, 0});
        const Vector3 az = m.MultiplyVector({0, 0, 1});
        const Vector3 ay = m.MultiplyVector({0, 1, 0});
        // The lower limit avoids a division by zero when the holder's x axis points straight up or
        // down and has no length on the ground.
        const float axLength = std::max(std::sqrt(ax.x * ax.x + ax.z * ax.z), 1e-6f);
        const Vector3 size = g.bounds.Size();
        casters_.push_back({centre.x, centre.z, ax.Length() * size.x * 0.5f, az.Length() * size.z * 0.5f,
                            ax.x / axLength, ax.z / axLength, centre.y - ay.Length() * size.y * 0.5f});
    }
}

// The caller must have bound the feed texture. With refill set, its storage must already have the
// picture's size, because glTexSubImage2D cannot resize it.
void SceneRenderer::UploadFeedBytes(const OwnedImage& picture, bool refill) {
    // GLES 3 has no BGR upload: other pictures are turned into RGBA on the way.
    const bool grey = picture.format == PixelFormat::Grey8;
    if (picture.format != PixelFormat::Rgba8) {
        feedRgba_.resize(static_cast<size_t>(picture.width) * picture.height * 4);
        for (int y = 0; y < picture.height; ++y) {
            // Rows are read as tightly packed, with no padding between them.
            const uint8_t* row = picture.pixels.data() +
                                 static_cast<size_t>(y) * picture.width * BytesPerPixel(picture.format);
            uint8_t* out = feedRgba_.data() + static_cast<size_t>(y) * picture.width * 4;
            for (int x = 0; x < picture.width; ++x, out += 4) {
                if (grey) {
                    out[0] = out[1] = out[2] = row[x];
                } else {
                    // A picture that is neither RGBA nor grey is read as three bytes per pixel in
                    // the order blue, green, red, so the outer two change places.
                    out[0] = row[x * 3 + 2], out[1] = row[x * 3 + 1], out[2] = row[x * 3];
                }
                out[3] = 255;
            }
        }
    }
    const uint8_t* upload = picture.format == PixelFormat::Rgba8 ? picture.pixels.data() : feedRgba_.data();
    if (refill) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        upload);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     upload);
    }
}

bool SceneRenderer::DrawCameraPicture(int width, int height, FrameStats& stats) {
    if (!CameraFeed::HasPicture()) return false;
    // The version check limits uploads to one per new picture, however many cameras or frames show
    // it.
    if (!feedTexture_ || feedVersion_ != CameraFeed::Version()) {
        const bool made = !feedTexture_;
        if (made) glGenTextures(1, &feedTexture_);
        glBindTexture(GL_TEXTURE_2D, feedTexture_);
        // A held upload fills the bound texture itself; only without one are the bytes in memory
        // converted and sent.
        if (CameraFeed::HeldUpload upload = CameraFeed::Held()) {
            upload();
        } else {
            // A picture of the texture's size refills its storage rather than making it anew.
            UploadFeedBytes(CameraFeed::Picture(), !made && feedWidth_ == CameraFeed::Width() &&
                                                       feedHeight_ == CameraFeed::Height());
        }
        // Filter and wrap belong to the texture object, so setting them once is enough. They have
        // to be set: GL's default minifying filter expects mipmaps, and this texture has none.
        if (made) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        feedVersion_ = CameraFeed::Version();
        feedWidth_ = CameraFeed::Width();
        feedHeight_ = CameraFeed::Height();
    }
    // Cover the viewport: the axis on which the picture is relatively larger is cropped.
    const float viewAspect = static_cast<float>(width) / static_cast<float>(height);
    const float pictureAspect = static_cast<float>(feedWidth_) / static_cast<float>(feedHeight_);
    // In a view of aspect 2.0, a 4:3 picture gets the scale (1, 0.667): full width and the middle
    // two thirds of its height. In a view of aspect 0.5 it gets (0.375, 1) and loses its sides
    // instead.
    const Vector2 scale = viewAspect > pictureAspect ? Vector2{1.0f, pictureAspect / viewAspect}
                                                     : Vector2{viewAspect / pictureAspect, 1.0f};
    // With the depth test off GL writes no depth either, so the meshes drawn afterwards meet the
    // cleared depth buffer.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    feed_.Use();
    feed_.Set("uScale", scale);
    feed_.Set("uPicture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, feedTexture_);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    stats.drawCalls++;
    return true;
}

// With no active camera it returns before touching any GL state. Otherwise each camera goes
// through the same steps over the full viewport: choose the light, clear, collect, sort, draw
// opaque, draw transparent.
bool SceneRenderer::Draw(World& world, int width, int height, FrameStats& stats) {
    std::vector<Camera*> cameras;
    for (Camera* c : Camera::AllCameras())
        if (c->IsActiveAndEnabled()) cameras.push_back(c);
    if (cameras.empty()) return false;
    // Lower depth draws first, so higher cameras land on top; cameras of equal depth keep their
    // listed order.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    const std::vector<MeshRenderer*> renderers = world.FindAll<MeshRenderer>();
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    for (Camera* camera : cameras) {
        const Matrix4x4 view = camera->ViewMatrix();
        const Matrix4x4 viewProjection = camera->ProjectionMatrix() * view;
        const Vector3 eye = camera->GetTransform().Position();
        ChooseEnvironment(*camera);
        // glClear respects the depth mask, so with writes off the depth clears below would do
        // nothing.
        glDepthMask(GL_TRUE);
        switch (camera->clear) {
            case CameraClear::Skybox:
                // Colour needs no clearing here, because the sky's triangle covers every pixel of
                // the viewport.
                glClear(GL_DEPTH_BUFFER_BIT);
                glDisable(GL_DEPTH_TEST);
                glDisable(GL_BLEND);
                sky_.Use();
                sky_.Set("uInverseViewProjection", viewProjection.Inverse());
                SetEnvironment(sky_);
                glBindVertexArray(skyVao_);
                glDrawArrays(GL_TRIANGLES, 0, 3);
                stats.drawCalls++;
                break;
            case CameraClear::SolidColor:
            case CameraClear::CameraImage:
                glClearColor(camera->backgroundColor.r, camera->backgroundColor.g, camera->backgroundColor.b,
                             1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                // The background colour is cleared first, so it remains visible while there is no
                // picture yet.
                if (camera->clear == CameraClear::CameraImage) DrawCameraPicture(width, height, stats);
                break;
            case CameraClear::Nothing:
                // Keeps the colours of earlier cameras but drops their depth, so this view draws
                // over them.
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
        }
        opaque_.clear();
        transparent_.clear();
        shadowGroups_.clear();
        for (MeshRenderer* r : renderers)
            if (r->IsActiveAndEnabled()) Collect(*r, eye, camera->modelDetail);
        // Has to come before the draw loops: the floor item reads casters_ when it is drawn.
        GatherCasters();
        // Grouped by look in the looks' fixed order, then in the order the renderers were built, so
        // coinciding surfaces always draw the same way.
        std::stable_sort(opaque_.begin(), opaque_.end(),
                         [](const DrawItem& a, const DrawItem& b) { return a.look < b.look; });
        std::stable_sort(transparent_.begin(), transparent_.end(),
                         [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        for (const DrawItem& item : opaque_) DrawItemNow(item, viewProjection, eye, stats);
        glEnable(GL_BLEND);
        // Alpha has its own factors so that an opaque target stays opaque: a source alpha of 0.3
        // over 1 gives 0.3 + 0.7 = 1, where the colour factors would give 0.09 + 0.7 = 0.79.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent items are still hidden by opaque ones but write no depth, so one pane cannot
        // cut out another behind it.
        glDepthMask(GL_FALSE);
        for (const DrawItem& item : transparent_) DrawItemNow(item, viewProjection, eye, stats);
        glDepthMask(GL_TRUE);
    }
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    return true;
}

// Must run before a view's first SetEnvironment. Clearing environmentBound_ makes that call bind
// the textures again, as the units may have been reused since the last view. The turn is kept as
// cosine and sine, so a yaw of 90 degrees is (0, 1).
void SceneRenderer::ChooseEnvironment(const Camera& camera) {
    const float yaw = camera.environmentYaw * kDeg2Rad;
    environmentTurn_ = {std::cos(yaw), std::sin(yaw)};
    environmentLight_ = {1, 1, 1};
    if (camera.clear == CameraClear::CameraImage && CameraFeed::HasPicture()) {
        environmentLight_ = CameraFeed::Light();
    }
    environmentBound_ = false;
}

// Both callers make the program current first. The irradiance sampler uses the unit right after
// the radiance one, so Bind must fill the two in that order.
void SceneRenderer::SetEnvironment(Program& program) {
    if (!environmentBound_) {
        environment_.Bind(kEnvironmentUnit);
        environmentBound_ = true;
    }
    program.Set("uRadiance", kEnvironmentUnit);
    program.Set("uIrradiance", kEnvironmentUnit + 1);
    program.Set("uLevels", environment_.Levels());
    program.Set("uEnvironmentTurn", environmentTurn_);
    program.Set("uEnvironmentLight", environmentLight_);
}

void SceneRenderer::DrawItemNow(const DrawItem& item, const Matrix4x4& viewProjection, Vector3 eye,
                                FrameStats& stats) {
    Program& p = *item.program;
    p.Use();
    p.Set("uViewProjection", viewProjection);
    p.Set("uModel", item.model);
    p.Set("uNormalMatrix", NormalMatrix(item.model));
    p.Set("uCameraPosition", eye);
    const Material* m = item.material;
    // The model's base colour goes into exactly one of these two uniforms: uColor without a
    // material, uBaseColor with one. Their product in the lit and unlit looks thus counts it once.
    p.Set("uColor", ColorOr(m, "_Color", m ? Color::White() : item.baseColor));
    p.Set("uBaseColor", m ? item.baseColor : Color::White());
    // Without a _TintColor the base colour stands in, and its alpha then sets the paint's flake:
    // an alpha of 1 gives fully metallic paint.
    p.Set("uTint", ColorOr(m, "_TintColor", item.baseColor));
    p.Set("uEmission", ColorOr(m, "_EmissionColor", Color::Black()));
    // Falls back to _Color, so a floor or backdrop without a horizon colour shows a single colour
    // instead of a gradient.
    p.Set("uHorizon", ColorOr(m, "_HorizonColor", ColorOr(m, "_Color", Color::White())));
    p.Set("uMetallic", item.metallic);
    p.Set("uRoughness", item.roughness);
    p.Set("uClearcoat", item.clearcoat);
    p.Set("uClearcoatRoughness", item.clearcoatRoughness);
    SetEnvironment(p);
    if (m && m->GetShader() && m->GetShader()->Program() == "floor") {
        const float floorY = item.model.MultiplyPoint({0, 0, 0}).y;
        float casters[16] = {0}, frames[16] = {0};
        // At most four, because Collect stops opening groups at kMaxCasters. That keeps the writes
        // below inside the 16 floats, four for each slot.
        const int count = static_cast<int>(casters_.size());
        for (int i = 0; i < count; ++i) {
            const Caster& c = casters_[static_cast<size_t>(i)];
            const float lift = std::max(0.0f, c.bottom - floorY);
            // The shadow fades as the caster rises: a lift of 0.2 gives a strength of 0.75, and
            // 0.8 or more gives none. A caster that reaches below the floor counts as touching it.
            const float strength = 1.0f - Clamp01(lift / 0.8f);
            const float values[4] = {c.cx, c.cz, c.hx, c.hz}, frame[4] = {c.cosine, c.sine, strength, 0};
            std::copy(values, values + 4, casters + i * 4);
            std::copy(frame, frame + 4, frames + i * 4);
        }
        p.Set("uCasterCount", count);
        glUniform4fv(p.Uniform("uCasters"), 4, casters);
        glUniform4fv(p.Uniform("uCasterFrames"), 4, frames);
    }
    // Set for each item because the previous one may have left either state. Glass, floor and
    // backdrop keep both faces; the backdrop sphere, for one, is seen from inside.
    if (item.cull) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
    glBindVertexArray(item.mesh->vao);
    glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    stats.drawCalls++;
    stats.triangles += item.mesh->indexCount / 3;
}

}  // namespace ardeno::gl
