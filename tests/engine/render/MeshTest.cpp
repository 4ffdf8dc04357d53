#include "engine/core/ContentError.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace engine {
namespace {

struct PrimitiveCase {
    const char* name;
    // With 24 segments a ring has 25 vertices, as the seam is stored twice. A cylinder is then 2 *
    // 25 for the side plus 26 for each cap, 102 in all. A cube needs 4 for each of 6 faces, since
    // corners cannot share normals, and the plane is an 11 x 11 grid.
    size_t vertices;
    Vector3 min, max;
};

// Counts follow from the default segment counts: a lathe of (rings + 1) x (segments + 1)
// vertices plus (segments + 2) per cap disc.
const PrimitiveCase kPrimitives[] = {
    {"cube", 24, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"sphere", 17 * 25, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"capsule", 18 * 25, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
    {"cylinder", 2 * 25 + 2 * 26, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
    {"cone", 2 * 25 + 26, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"plane", 121, {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
    {"quad", 4, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
};

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, HasTheExpectedVerticesBoundsAndUnitNormals) {
    const auto& c = GetParam();
    auto mesh = Primitives::ByName(c.name);
    ASSERT_TRUE(mesh);
    // The counts are exact, so changing a default segment count means changing the table too.
    EXPECT_EQ(mesh->positions.size(), c.vertices);
    EXPECT_EQ(mesh->normals.size(), mesh->positions.size());
    EXPECT_EQ(mesh->colors.size(), mesh->positions.size());
    EXPECT_EQ(mesh->validate(), "");
    EXPECT_GT(mesh->indices.size(), 0u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(mesh->bounds().min()[i], c.min[i], 1e-4f) << c.name << " axis " << i;
        EXPECT_NEAR(mesh->bounds().max()[i], c.max[i], 1e-4f) << c.name << " axis " << i;
    }
    for (const auto& n : mesh->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
}

TEST_P(PrimitiveTest, EveryTriangleFacesOutwardAlongItsNormals) {
    // The renderer culls by winding, so a flipped triangle would vanish.
    auto mesh = Primitives::ByName(GetParam().name);
    const auto& P = mesh->positions;
    const auto& N = mesh->normals;
    // Reads t + 1 and t + 2 without a check, so the index count must be a multiple of 3.
    for (size_t t = 0; t < mesh->indices.size(); t += 3) {
        const uint32_t a = mesh->indices[t], b = mesh->indices[t + 1], c = mesh->indices[t + 2];
        // The cross product points to the side from which a, b, c run counter-clockwise in a
        // right-handed reading. Its dot product with the summed vertex normals must be above zero,
        // so a triangle with no area fails as well, for example one collapsed at a pole.
        const Vector3 g = glm::cross(P[b] - P[a], P[c] - P[a]);
        EXPECT_GT(glm::dot(g, N[a] + N[b] + N[c]), 0.0f) << GetParam().name << " triangle " << t / 3;
    }
}

TEST_P(PrimitiveTest, ItsStandInsKeepTheShapeWithFewerTriangles) {
    // The renderer swaps a small round primitive for its stand-ins: a different size would make
    // it jump as it crosses the threshold, a flipped triangle would vanish.
    const std::string name = GetParam().name;
    auto mesh = Primitives::ByName(name);
    const bool round = name == "sphere" || name == "capsule" || name == "cylinder" || name == "cone";
    EXPECT_EQ(mesh->coarse != nullptr, round);
    float below = std::numeric_limits<float>::infinity();
    for (const Mesh* m = mesh.get(); m->coarse; m = m->coarse.get()) {
        const Mesh& c = *m->coarse;
        SCOPED_TRACE(name + " stand-in of " + std::to_string(c.indices.size() / 3) + " triangles");
        EXPECT_LT(c.indices.size(), m->indices.size());
        EXPECT_GT(m->coarseBelowPixels, 0.0f);
        EXPECT_LT(m->coarseBelowPixels, below) << "each stand-in for smaller sizes than the one before";
        below = m->coarseBelowPixels;
        EXPECT_EQ(c.validate(), "");
        for (int i = 0; i < 3; ++i) {
            // Compared with the full mesh and not the previous link, so small differences cannot
            // add up along the chain.
            EXPECT_NEAR(c.bounds().min()[i], mesh->bounds().min()[i], 1e-4f) << "axis " << i;
            EXPECT_NEAR(c.bounds().max()[i], mesh->bounds().max()[i], 1e-4f) << "axis " << i;
        }
        for (size_t t = 0; t < c.indices.size(); t += 3) {
            const uint32_t a = c.indices[t], b = c.indices[t + 1], d = c.indices[t + 2];
            const Vector3 g = glm::cross(c.positions[b] - c.positions[a], c.positions[d] - c.positions[a]);
            EXPECT_GT(glm::dot(g, c.normals[a] + c.normals[b] + c.normals[d]), 0.0f) << "triangle " << t / 3;
        }
    }
}

// The lambda makes the shape's name the test suffix. GoogleTest needs suffixes to be unique and
// made of letters, digits or underscores, which limits new names in the table.
INSTANTIATE_TEST_SUITE_P(Primitives, PrimitiveTest, ::testing::ValuesIn(kPrimitives),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(MeshTest, RecalculatedNormalsOfAFlatTriangleAreItsFaceNormal) {
    Mesh m;
    // The edges from the first vertex are (0, 0, 1) and (1, 0, 0), whose cross product is (0, 1,
    // 0). Swapping two indices would turn the normal down.
    m.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    m.indices = {0, 1, 2};
    m.RecalculateNormals();
    for (const auto& n : m.normals) {
        EXPECT_NEAR(n.y, 1.0f, 1e-6f);
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-6f);
    }
}

TEST(MeshTest, DataFileGivesPositionsColoursAndComputedNormals) {
    auto m = Mesh::FromJson(R"({"positions": [0,0,0, 0,0,2, 2,0,0], "colors": [1,0,0,1, 0,1,0,1, 0,0,1,1],
                               "indices": [0, 1, 2]})",
                            "t.mesh.json", "tri");
    ASSERT_EQ(m->positions.size(), 3u);
    // Colours are written as fractions from 0 to 1 and stored as bytes, so 1 becomes 255.
    EXPECT_EQ(m->colors[0], Color32(255, 0, 0, 255));
    EXPECT_NEAR(m->normals[0].y, 1.0f, 1e-6f);
    EXPECT_EQ(m->bounds().max(), Vector3(2, 0, 2));
    // The file lists no sub-meshes, so one is made that covers all three indices.
    ASSERT_EQ(m->subMeshes.size(), 1u);
    EXPECT_EQ(m->subMeshes[0].indexCount, 3u);
}

struct BadMesh {
    const char* text;
    // Text that must appear somewhere in the error message.
    const char* fragment;
};

class BadMeshTest : public ::testing::TestWithParam<BadMesh> {};

TEST_P(BadMeshTest, IsAContentErrorNamingTheProblem) {
    try {
        Mesh::FromJson(GetParam().text, "bad.mesh.json", "bad");
        // Reached only if nothing was thrown. An exception of another type is not caught here and
        // fails the test through GoogleTest.
        FAIL() << "accepted " << GetParam().text;
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("bad.mesh.json"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find(GetParam().fragment), std::string::npos) << e.what();
    }
}

// Each row breaks one rule: index 5 with three vertices is out of range, two indices do not fill a
// triangle, and a single normal does not match three positions.
INSTANTIATE_TEST_SUITE_P(
    Files, BadMeshTest,
    ::testing::Values(
        BadMesh{"{", "not valid JSON"}, BadMesh{R"({"indices": []})", "positions"},
        BadMesh{R"({"positions": [0,0], "indices": []})", "multiple of 3"},
        BadMesh{R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0, 1, 5]})", "out of range"},
        BadMesh{R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0, 1]})", "multiple of 3"},
        BadMesh{R"({"positions": [0,0,0, 1,0,0, 0,1,0], "normals": [0,1,0], "indices": [0,1,2]})",
                "normals"}));

TEST(MeshTest, FindGivesOneSharedPrimitiveAndRefusesUnknownNames) {
    // Compares pointers, so both lookups must return the same object, not two equal meshes.
    EXPECT_EQ(Mesh::Find("capsule"), Mesh::Find("capsule"));
    EXPECT_THROW(Mesh::Find("no_such_mesh_anywhere"), ContentError);
}

}  // namespace
}  // namespace engine
