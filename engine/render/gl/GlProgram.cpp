/*
 * Compiles and links a vertex and fragment shader pair into one GL program and caches its uniform
 * locations. Sources arrive as text or are read from files with defines put in front, and both
 * ways end in build(). Errors travel back as text, with an empty string for success. A build must
 * have succeeded before uniform() is asked for locations.
 */
#include "engine/render/gl/GlProgram.h"

#include "engine/core/ContentError.h"
#include "engine/core/Resources.h"

#include <vector>

namespace engine {

namespace {
GLuint Compile(GLenum type, const std::string& source, std::string& log) {
    GLuint s = gl.CreateShader(type);
    // The prefix has to come first, ahead of any defines in `source`, because GLSL wants its
    // version line before other code.
    const std::string full = std::string(gl.shaderPrefix()) + source;
    const char* text = full.c_str();
    gl.ShaderSource(s, 1, &text, nullptr);
    gl.CompileShader(s);
    GLint ok = 0;
    gl.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        gl.GetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one byte, so an empty log still reads as a terminated string.
        std::vector<char> buf(static_cast<size_t>(std::max(len, 1)));
        gl.GetShaderInfoLog(s, len, nullptr, buf.data());
        log = std::string(type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + buf.data();
        gl.DeleteShader(s);
        return 0;
    }
    return s;
}

// assets/shaders/<file>, the extension kept as the file's own.
std::string ReadShader(const std::string& file) {
    const size_t dot = file.rfind('.');
    const std::string stem = dot == std::string::npos ? file : file.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : file.substr(dot);
    return Resources::ReadText("shaders/" + stem, extension);
}
}  // namespace

GlProgram::~GlProgram() {
    if (id_ && gl.DeleteProgram) gl.DeleteProgram(id_);
}

std::string GlProgram::buildFromFiles(const std::string& label, const std::string& vertexFile,
                                      const std::string& fragmentFile, const std::string& defines) {
    std::string vertex, fragment;
    try {
        vertex = defines + ReadShader(vertexFile);
        fragment = defines + ReadShader(fragmentFile);
    } catch (const ContentError& e) {
        return label + ": " + e.what();
    }
    return build(label, vertex, fragment);
}

std::string GlProgram::build(const std::string& label, const std::string& vertex,
                             const std::string& fragment) {
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, log);
    if (!vs) return label + ": " + log;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, log);
    if (!fs) {
        gl.DeleteShader(vs);
        return label + ": " + log;
    }
    GLuint p = gl.CreateProgram();
    gl.AttachShader(p, vs);
    gl.AttachShader(p, fs);
    gl.LinkProgram(p);
    // Attached shaders are only marked here; GL frees them together with the program.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        gl.GetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> buf(static_cast<size_t>(std::max(len, 1)));
        gl.GetProgramInfoLog(p, len, nullptr, buf.data());
        gl.DeleteProgram(p);
        return label + ": link: " + buf.data();
    }
    // The old program goes only once the new one has linked, so a failed rebuild leaves the
    // previous one usable. Locations belong to one program, hence the cleared cache.
    if (id_) gl.DeleteProgram(id_);
    id_ = p;
    uniforms_.clear();
    return {};
}

GLint GlProgram::uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    // A name the program lacks gives -1, which is cached too; GL ignores uniform calls at -1.
    GLint loc = gl.GetUniformLocation(id_, name);
    uniforms_.emplace(name, loc);
    return loc;
}

}  // namespace engine
