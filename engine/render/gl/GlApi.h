/*
 * Puts the renderer's OpenGL calls behind one table of function pointers, generated from a single
 * macro list. Each entry pairs a pointer type with the function's name without its gl prefix. The
 * struct expands the list into members and load() expands it into lookups, so one new entry both
 * declares and loads a function. load() has to succeed before a call is made through the table,
 * because the pointers start as null. The prototype switch is set before the GLES header is
 * included, so that the header supplies types and constants without declaring functions to link
 * against.
 */
#pragma once
// The GL entry points the renderer uses, loaded at run time from the context (SDL's
// GetProcAddress), so one build runs on GL ES 3 and on desktop GL 3.3 core. Only files of
// engine/render include this.

#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include <string>

namespace engine {

// The formatter cannot keep this list stable: two entries per line, as written.
// clang-format off
#define SNIPER_GL_FUNCTIONS(X)                                                                              \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture) X(PFNGLATTACHSHADERPROC, AttachShader)                       \
    X(PFNGLBINDBUFFERPROC, BindBuffer) X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                       \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer) X(PFNGLBINDTEXTUREPROC, BindTexture)                   \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray) X(PFNGLBLENDFUNCPROC, BlendFunc)                         \
    X(PFNGLBUFFERDATAPROC, BufferData) X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                           \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus) X(PFNGLCLEARPROC, Clear)                   \
    X(PFNGLCLEARCOLORPROC, ClearColor) X(PFNGLCOLORMASKPROC, ColorMask)                                   \
    X(PFNGLCOMPILESHADERPROC, CompileShader) X(PFNGLCREATEPROGRAMPROC, CreateProgram)                     \
    X(PFNGLCREATESHADERPROC, CreateShader) X(PFNGLCULLFACEPROC, CullFace)                                 \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers) X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)           \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram) X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)         \
    X(PFNGLDELETESHADERPROC, DeleteShader) X(PFNGLDELETETEXTURESPROC, DeleteTextures)                     \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays) X(PFNGLDEPTHFUNCPROC, DepthFunc)                   \
    X(PFNGLDEPTHMASKPROC, DepthMask) X(PFNGLDISABLEPROC, Disable)                                         \
    X(PFNGLDRAWARRAYSPROC, DrawArrays) X(PFNGLDRAWELEMENTSPROC, DrawElements)                             \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced) X(PFNGLENABLEPROC, Enable)                   \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) X(PFNGLFINISHPROC, Finish)               \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                                          \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D) X(PFNGLFRONTFACEPROC, FrontFace)               \
    X(PFNGLGENBUFFERSPROC, GenBuffers) X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                       \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers) X(PFNGLGENTEXTURESPROC, GenTextures)                   \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays) X(PFNGLGETERRORPROC, GetError)                           \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog) X(PFNGLGETPROGRAMIVPROC, GetProgramiv)               \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog) X(PFNGLGETSHADERIVPROC, GetShaderiv)                   \
    X(PFNGLGETSTRINGPROC, GetString) X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                   \
    X(PFNGLLINKPROGRAMPROC, LinkProgram) X(PFNGLPIXELSTOREIPROC, PixelStorei)                             \
    X(PFNGLREADPIXELSPROC, ReadPixels) X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)               \
    X(PFNGLSCISSORPROC, Scissor) X(PFNGLSHADERSOURCEPROC, ShaderSource)                                   \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D) X(PFNGLTEXPARAMETERIPROC, TexParameteri)                           \
    X(PFNGLUNIFORM1FPROC, Uniform1f) X(PFNGLUNIFORM1IPROC, Uniform1i) X(PFNGLUNIFORM2FPROC, Uniform2f)    \
    X(PFNGLUNIFORM3FPROC, Uniform3f) X(PFNGLUNIFORM4FPROC, Uniform4f)                                     \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv) X(PFNGLUSEPROGRAMPROC, UseProgram)                     \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f) X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)       \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer) X(PFNGLVIEWPORTPROC, Viewport)                   \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)                                        \
    X(PFNGLSTENCILFUNCPROC, StencilFunc) X(PFNGLSTENCILOPPROC, StencilOp)                                 \
    X(PFNGLSTENCILMASKPROC, StencilMask) X(PFNGLCLEARSTENCILPROC, ClearStencil)
// clang-format on

struct GlApi {
// Turns one list entry into a member: X(PFNGLCLEARPROC, Clear) becomes PFNGLCLEARPROC Clear =
// nullptr, which is then called as gl.Clear(mask). The macro is undefined again right after its
// single use.
#define SNIPER_GL_MEMBER(type, name) type name = nullptr;
    // Members are declared in list order, and load() looks them up in that same order, so the name
    // it reports as missing is the first absent one in the list. An entry that a context lacks
    // makes the whole load fail, so the list should hold only functions that both GL ES 3 and
    // desktop GL 3.3 core provide.
    SNIPER_GL_FUNCTIONS(SNIPER_GL_MEMBER)
#undef SNIPER_GL_MEMBER
    bool es = true;     // false on desktop GL core
    // The pointers call the driver directly and count nothing, so code that issues a draw has to
    // raise this number itself.
    int drawCalls = 0;  // counted by the renderer, reset per frame

    // Looks every entry point up; false (and `missing` names the first absent one) on failure.
    bool load(void* (*getProc)(const char*), std::string& missing);
    // "#version 300 es" with float precision, or "#version 330 core".
    const char* shaderPrefix() const;
};

// The one table that code including this header shares; it is defined in GlApi.cpp. load() fills
// in the pointers but does not touch es, so that flag has to be set to match the context before
// shaderPrefix() is used, or a desktop context would get the ES header.
extern GlApi gl;

}  // namespace engine
