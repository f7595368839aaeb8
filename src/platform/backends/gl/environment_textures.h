// The environment light on the GPU: the prefiltered radiance as one cube texture whose mip levels
// are the roughness levels, and the irradiance as a small cube, both half floats. Read from the
// studio environment on first use; when it cannot be read, one error line and a plain grey light,
// so that the 3D views still draw.
#pragma once

#include "platform/backends/gl/gl_api.h"

namespace ardeno::gl {

class EnvironmentTextures {
public:
    EnvironmentTextures() = default;
    ~EnvironmentTextures();
    EnvironmentTextures(const EnvironmentTextures&) = delete;
    EnvironmentTextures& operator=(const EnvironmentTextures&) = delete;

    // Binds the radiance to texture unit `unit` and the irradiance to the next one.
    void Bind(int unit);
    // The highest mip level of the radiance: a roughness r is sampled at level r * Levels().
    float Levels() const { return levels_; }

private:
    void Upload();

    GLuint radiance_ = 0, irradiance_ = 0;
    float levels_ = 0;
};

}  // namespace ardeno::gl
