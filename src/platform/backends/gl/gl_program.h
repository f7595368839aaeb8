// Shader programs of the renderer: compiles a vertex and a fragment stage written in the subset of
// GLSL that both "330 core" and "300 es" accept (the version line is prepended here), links them
// and looks up uniforms by name. A program that fails to build logs one line and stays invalid.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/backends/gl/gl_api.h"
#include "platform/maths.h"

namespace ardeno::gl {

// Whether the current context is an OpenGL ES one (its version string says so).
bool CurrentContextIsEs();

class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // defines: lines put after the version line of both stages ("#define PROGRAM_LIT\n").
    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
               const std::string& defines = {});
    bool Valid() const { return id_ != 0; }
    void Use() const { glUseProgram(id_); }

    GLint Uniform(const char* name);
    void Set(const char* name, float v) { glUniform1f(Uniform(name), v); }
    void Set(const char* name, int v) { glUniform1i(Uniform(name), v); }
    void Set(const char* name, Vector2 v) { glUniform2f(Uniform(name), v.x, v.y); }
    void Set(const char* name, Vector3 v) { glUniform3f(Uniform(name), v.x, v.y, v.z); }
    void Set(const char* name, Color c) { glUniform4f(Uniform(name), c.r, c.g, c.b, c.a); }
    void Set(const char* name, const Matrix4x4& m) { glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, m.m); }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace ardeno::gl
