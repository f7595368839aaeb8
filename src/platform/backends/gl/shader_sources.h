// GLSL sources of the renderer's programs, in the subset shared by "330 core" and "300 es" (the
// version line is added by Program::Build). The mesh fragment shader is one source built once per
// look with a PROGRAM_* define: carpaint, lit, chrome, glass, emissive, unlit, floor, backdrop.
#pragma once

namespace ardeno::gl {

extern const char* const kUiVertexShader;
extern const char* const kUiFragmentShader;
extern const char* const kMeshVertexShader;
extern const char* const kMeshFragmentShader;  // prefixed with "#define PROGRAM_<NAME>\n"
extern const char* const kSkyVertexShader;
extern const char* const kSkyFragmentShader;

extern const char* const kFeedVertexShader;
extern const char* const kFeedFragmentShader;

}  // namespace ardeno::gl
