/*
 * Fills the shared table of GL functions and supplies the shader header that suits the context.
 */
#include "engine/render/gl/GlApi.h"

namespace engine {

GlApi gl;

bool GlApi::load(void* (*getProc)(const char*), std::string& missing) {
// Clear is looked up as "glClear". The first missing name ends load(), leaving the later pointers
// unset.
#define SNIPER_GL_LOAD(type, name)                      \
    name = reinterpret_cast<type>(getProc("gl" #name)); \
    if (!name) {                                        \
        missing = "gl" #name;                           \
        return false;                                   \
    }
    SNIPER_GL_FUNCTIONS(SNIPER_GL_LOAD)
#undef SNIPER_GL_LOAD
    return true;
}

const char* GlApi::shaderPrefix() const {
    return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

}  // namespace engine
