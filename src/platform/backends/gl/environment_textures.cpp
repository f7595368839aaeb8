// Uploading the environment light; see environment_textures.h.
#include "platform/backends/gl/environment_textures.h"

#include "platform/backends/gl/gl_program.h"
#include "platform/environment_map.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace ardeno::gl {

namespace {

// Uploads one cube level; faces in the order of the cube-map targets (+x, -x, +y, -y, +z, -z).
void UploadCube(const CubeLevel& level, int mip) {
    // Faces lie one after another in level.rgb, three floats a texel. With size 4 a face takes 4 *
    // 4 * 3 = 48 floats, so face 2 (+y) starts at float 96.
    const size_t faceFloats = static_cast<size_t>(level.size) * level.size * 3;
    for (int face = 0; face < EnvironmentLevels::kFaceCount; ++face)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, mip, GL_RGB16F, level.size, level.size, 0, GL_RGB,
                     GL_FLOAT, level.rgb.data() + faceFloats * face);
}

// Leaves the new cube bound to the active unit; UploadCube names no texture and writes to that
// one, so each cube must be filled before the next is made.
GLuint NewCube(int maxLevel) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER,
                    maxLevel > 0 ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_BASE_LEVEL, 0);
    // Without this limit OpenGL would expect mip levels down to 1x1 and treat a shorter chain as
    // incomplete.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, maxLevel);
    return texture;
}

}  // namespace

// A texture name of 0 means Bind never ran, so no OpenGL call is made; otherwise the context must
// still be current here.
EnvironmentTextures::~EnvironmentTextures() {
    if (radiance_) glDeleteTextures(1, &radiance_);
    if (irradiance_) glDeleteTextures(1, &irradiance_);
}

void EnvironmentTextures::Upload() {
    std::string error;
    AssetRef<EnvironmentMap> environment = Resources::Load<EnvironmentMap>(kStudioEnvironment, &error);
    const EnvironmentLevels* levels = environment ? environment->Levels(&error) : nullptr;
    // Declared outside the branch because levels may point to it until the last upload.
    EnvironmentLevels grey;
    if (!levels) {
        Log::Error("the 3D views are lit by a plain grey: " + error);
        // One texel for each of the six faces, 18 floats in all. With a single level maxLevel
        // becomes 0, so every roughness reads the same grey.
        grey.specular = {CubeLevel{1, std::vector<float>(EnvironmentLevels::kFaceCount * 3, 0.6f)}};
        grey.irradiance = grey.specular[0];
        levels = &grey;
    }
    const std::vector<CubeLevel>& specular = levels->specular;
    // Desktop OpenGL filters across cube faces only when asked; OpenGL ES 3 always does.
    if (!CurrentContextIsEs()) glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    const int maxLevel = static_cast<int>(specular.size()) - 1;
    radiance_ = NewCube(maxLevel);
    for (int mip = 0; mip <= maxLevel; ++mip) UploadCube(specular[static_cast<size_t>(mip)], mip);
    irradiance_ = NewCube(0);
    UploadCube(levels->irradiance, 0);
    levels_ = static_cast<float>(maxLevel);
}

void EnvironmentTextures::Bind(int unit) {
    // The first call uploads, so it needs a current context. Uploading binds cubes on whichever
    // unit is active, hence it comes before the units are chosen.
    if (!radiance_) Upload();
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_CUBE_MAP, radiance_);
    glActiveTexture(GL_TEXTURE0 + unit + 1);
    glBindTexture(GL_TEXTURE_CUBE_MAP, irradiance_);
    // Unit 0 is left active, whichever unit was active before.
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace ardeno::gl
