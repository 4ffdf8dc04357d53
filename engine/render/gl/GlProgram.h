#pragma once
// A linked GL program built from one vertex and one fragment source (the version line is added
// for the context in use).

#include "engine/render/gl/GlApi.h"

#include <string>
#include <unordered_map>

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Empty on success, otherwise the compiler's or linker's log prefixed with `label`.
    std::string build(const std::string& label, const std::string& vertex, const std::string& fragment);
    // The same from two files of assets/shaders/ (e.g. "mesh.vert"); a file that cannot be read
    // is reported as the build's error. `defines` ("#define N 3\n"...) go before both sources,
    // for variants of one pair of files.
    std::string buildFromFiles(const std::string& label, const std::string& vertexFile,
                               const std::string& fragmentFile, const std::string& defines = {});
    bool valid() const { return id_ != 0; }
    void use() const { gl.UseProgram(id_); }
    GLint uniform(const char* name);

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace engine
