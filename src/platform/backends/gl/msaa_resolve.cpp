// The resolve program and its full-screen triangle.
#include "platform/backends/gl/msaa_resolve.h"

namespace ardeno::gl {

namespace {

// Averages a four-sample texture into the bound framebuffer with one oversized triangle. Init must
// succeed before Draw; the vertex shader derives the corners (-1, -1), (3, -1) and (-1, 3) from
// vertex ids 0, 1 and 2, which cover the whole viewport without a vertex buffer.
const char* const kResolveVertexShader = R"(
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

const char* const kResolveFragmentShader = R"(
uniform highp sampler2DMS uFrame;
out vec4 fragColor;
void main() {
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    vec4 sum = texelFetch(uFrame, pixel, 0);
    sum += texelFetch(uFrame, pixel, 1);
    sum += texelFetch(uFrame, pixel, 2);
    sum += texelFetch(uFrame, pixel, 3);
    fragColor = sum * 0.25;
}
)";

}  // namespace

bool MsaaResolve::Init() {
    if (!program_.Build("resolve", kResolveVertexShader, kResolveFragmentShader)) return false;
    // The core profile refuses to draw without a bound vertex array, even an empty one.
    glGenVertexArrays(1, &vao_);
    return true;
}

MsaaResolve::~MsaaResolve() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void MsaaResolve::Draw(GLuint samples, int width, int height) {
    glViewport(0, 0, width, height);
    // These tests could discard or mix pixels of the copy. They stay off afterwards, so later
    // passes set their own state.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    program_.Use();
    program_.Set("uFrame", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, samples);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
}

}  // namespace ardeno::gl
