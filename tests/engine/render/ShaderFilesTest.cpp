// The GL programs read their sources from assets/shaders/; a file that cannot be read fails the
// build of the program with a message naming it, before any GL call.

#include "engine/render/gl/GlProgram.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::GlProgram;

TEST(ShaderFiles, AnUnreadableSourceFailsTheBuildNamingTheFile) {
    struct Case {
        const char* vertex;
        const char* fragment;
        const char* named;
    };
    const Case cases[] = {
        {"missing.vert", "flat.frag", "missing"},
        {"mesh.vert", "missing.frag", "missing"},
        {"../escape.vert", "flat.frag", "escape"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.vertex) + " + " + c.fragment);
        GlProgram program;
        const std::string error = program.buildFromFiles("probe", c.vertex, c.fragment);
        EXPECT_EQ(error.rfind("probe: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        EXPECT_FALSE(program.valid());
    }
}

}  // namespace
