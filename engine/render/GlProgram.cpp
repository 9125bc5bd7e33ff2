/*
 * Turns a pair of GLSL sources into a linked program object that its owner deletes on destruction.
 * `Build` compiles both stages, links them and hands the new program over only when every step
 * succeeded; a failure at any step deletes what was made so far and returns the driver's log.
 */
#include "engine/render/GlProgram.h"

#include <epoxy/gl.h>

#include <vector>

namespace engine {
namespace {

std::string Header() {
    // Desktop contexts take the core version; GLES needs its own line and a float precision.
    return epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
}

// Shaders and programs have separate query functions, so `program` must match the kind of
// `object`. The reported length includes the terminating zero and is 0 without a log; the buffer
// therefore holds at least one zero byte.
std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    if (program) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return std::string(text.data());
}

GLuint Compile(GLenum kind, std::string_view source, std::string& error) {
    // The header has to come first, since GLSL accepts nothing but comments and white space before
    // `#version`.
    const std::string text = Header() + std::string(source);
    const char* data = text.c_str();
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &data, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_ != 0) glDeleteProgram(id_);
}

Result<bool> GlProgram::Build(GlProgram& out, std::string_view name, std::string_view vertexSource,
                              std::string_view fragmentSource) {
    std::string error;
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (vs == 0) return Result<bool>::Fail("shader '" + std::string(name) + "' (vertex): " + error);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (fs == 0) {
        glDeleteShader(vs);
        return Result<bool>::Fail("shader '" + std::string(name) + "' (fragment): " + error);
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader that is still attached is only marked for deletion here and goes away with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = InfoLog(program, true);
        glDeleteProgram(program);
        return Result<bool>::Fail("shader '" + std::string(name) + "' (link): " + error);
    }
    // The old program is replaced only now, so a failed rebuild leaves `out` usable as it was.
    if (out.id_ != 0) glDeleteProgram(out.id_);
    out.id_ = program;
    return Result<bool>::Ok(true);
}

// Locations belong to one linked program; look them up again after another `Build`.
int GlProgram::Uniform(const char* name) const {
    return glGetUniformLocation(id_, name);
}

}  // namespace engine
