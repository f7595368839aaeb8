// Shader compilation and uniform lookup.
#include "platform/backends/gl/gl_program.h"

#include <cstring>
#include <vector>

#include "platform/log.h"

namespace ardeno::gl {

// Turns GLSL source strings into a linked GL program and answers uniform lookups by name. Build
// compiles both stages through Compile, which asks the current context which version line to
// prepend, then links them and stores the program id once everything has succeeded. Uniform and
// the Set overloads work on that id, so Build comes first, and the glUniform calls behind Set act
// on whichever program is in use. A GL context must be current throughout, including in the
// destructor.
bool CurrentContextIsEs() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && std::strncmp(version, "OpenGL ES", 9) == 0;
}

namespace {

// Desktop GL 3.3 core takes "330 core"; the same bodies compile as "300 es" on an OpenGL ES 3
// context (phones).
const char* VersionLine() {
    return CurrentContextIsEs() ? "#version 300 es\n" : "#version 330 core\n";
}

// Line breaks become spaces and trailing spaces go, so "a\nb\n" is logged as "a b".
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

GLuint Compile(const std::string& name, GLenum stage, const char* source, const std::string& defines) {
    const GLuint shader = glCreateShader(stage);
    // GL joins the four strings in order. The version line must stay first, and the defines
    // precede the source so its #if tests see them.
    const char* parts[] = {VersionLine(), "precision highp float;\n", defines.c_str(), source};
    glShaderSource(shader, 4, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte, so log.data() is a terminated string even when the driver
        // reports length 0.
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        Log::Error("shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " does not compile: " + OneLine(log.data()));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

bool Program::Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
                    const std::string& defines) {
    // Both stages compile before either result is tested, so one run logs the errors of both.
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource, defines);
    const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource, defines);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is merely marked for deletion here; GL frees it along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {0};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error("shader " + name + " does not link: " + OneLine(log));
        glDeleteProgram(program);
        return false;
    }
    id_ = program;
    return true;
}

GLint Program::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    // A name the program lacks gives -1, which is cached too; glUniform calls ignore that
    // location.
    const GLint location = glGetUniformLocation(id_, name);
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace ardeno::gl
