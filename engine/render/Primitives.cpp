/*
 * Builds the primitive meshes from formulas. Each generator fills a Builder with vertices, joins
 * them through tri or quad, and finishes with done. Round shapes sweep a profile around the y axis
 * with Lathe, add a Disc for each flat end, and then pass through WithCoarse, which calls the same
 * generator with fewer segments to hang a simpler version on the mesh. Nothing is cached here, so
 * each call builds a new mesh.
 */
#include "engine/render/Primitives.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <functional>
#include <cmath>

namespace engine {

namespace {

// Builds triangles whose winding faces outward: each triangle is flipped when its geometric
// normal disagrees with the vertex normals, so generators need not track winding by hand.
struct Builder {
    std::shared_ptr<Mesh> mesh;
    explicit Builder(const char* name) : mesh(std::make_shared<Mesh>(name)) {}

    uint32_t vertex(Vector3 p, Vector3 n, Vector2 uv) {
        mesh->positions.push_back(p);
        mesh->normals.push_back(glm::normalize(n));
        mesh->uvs.push_back(uv);
        return static_cast<uint32_t>(mesh->positions.size() - 1);
    }
    // g is perpendicular to the triangle, with twice its area as length; the summed vertex normals
    // tell which side is out. If the two disagree, swapping b and c turns the triangle round.
    void tri(uint32_t a, uint32_t b, uint32_t c) {
        const auto& P = mesh->positions;
        const Vector3 g = glm::cross(P[b] - P[a], P[c] - P[a]);
        if (glm::dot(g, g) < 1e-14f) return;  // collapsed at a pole
        const Vector3 n = mesh->normals[a] + mesh->normals[b] + mesh->normals[c];
        if (glm::dot(g, n) < 0) std::swap(b, c);
        mesh->indices.insert(mesh->indices.end(), {a, b, c});
    }
    // Corners must follow the edge round, in either direction, as tri settles the winding; a to c
    // is the shared diagonal.
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        tri(a, b, c);
        tri(a, c, d);
    }
    // Call after the last vertex: colours must match positions one to one, and markChanged
    // refreshes the bounds.
    std::shared_ptr<Mesh> done() {
        mesh->colors.assign(mesh->positions.size(), Color32(255, 255, 255, 255));
        mesh->markChanged();
        return mesh;
    }
};

constexpr float kPi = glm::pi<float>();

// Stand-ins with fewer segments for a round primitive that is small on screen: below this many
// pixels across, each moves the outline by about a pixel at most, and the shading not at all
// (the normals stay smooth).
struct CoarseLevel {
    int segments;
    float belowPixels;
};
constexpr CoarseLevel kCoarseLevels[] = {{12, 48.0f}, {8, 24.0f}};

// make calls the generator, which comes back here with the smaller count, so 24 segments link to
// 12 and those to 8. No level lies below 8, which ends the chain.
std::shared_ptr<Mesh> WithCoarse(std::shared_ptr<Mesh> fine, int segments,
                                 const std::function<std::shared_ptr<Mesh>(int segments)>& make) {
    for (const CoarseLevel& level : kCoarseLevels)
        if (segments > level.segments) {
            fine->coarse = make(level.segments);
            fine->coarseBelowPixels = level.belowPixels;
            break;
        }
    return fine;
}

// A grid of rings around the y axis; ring(i) gives (y offset, radius, normal y, normal radial).
template <class Ring>
void Lathe(Builder& b, int segments, int rings, Ring ring) {
    const uint32_t first = static_cast<uint32_t>(b.mesh->positions.size());
    for (int i = 0; i <= rings; ++i) {
        const auto [y, r, ny, nr] = ring(i);
        // The column at j == segments repeats the place of j == 0 with u = 1 instead of 0. Sharing
        // those vertices would run the whole texture backwards across the last segment.
        for (int j = 0; j <= segments; ++j) {
            const float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            const float cx = std::cos(phi), cz = std::sin(phi);
            b.vertex({r * cx, y, r * cz}, {nr * cx, ny, nr * cz},
                     {static_cast<float>(j) / static_cast<float>(segments),
                      1.0f - static_cast<float>(i) / static_cast<float>(rings)});
        }
    }
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            // Column j of ring i; adding stride gives the same column one ring on. With 24
            // segments stride is 25, so ring 2, column 3 is first + 53.
            const uint32_t a = first + static_cast<uint32_t>(i) * stride + static_cast<uint32_t>(j);
            b.quad(a, a + 1, a + stride + 1, a + stride);
        }
}

// The rim gets its own vertices rather than the side's, whose normals point outward, so the edge
// shades sharply. facing is the y of the normal, +1 for a top and -1 for a bottom.
void Disc(Builder& b, int segments, float y, float radius, float facing) {
    const uint32_t centre = b.vertex({0, y, 0}, {0, facing, 0}, {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(b.mesh->positions.size());
    for (int j = 0; j <= segments; ++j) {
        const float phi = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
        b.vertex({radius * std::cos(phi), y, radius * std::sin(phi)}, {0, facing, 0},
                 {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)});
    }
    for (int j = 0; j < segments; ++j)
        b.tri(centre, first + static_cast<uint32_t>(j), first + static_cast<uint32_t>(j) + 1);
}

}  // namespace

// Each face has four vertices of its own, 24 in all, which gives it a flat normal and the full 0
// to 1 texture square.
std::shared_ptr<Mesh> Primitives::Cube() {
    Builder b("cube");
    const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {1.0f, -1.0f}) {
            const Vector3 n = axes[axis] * s;
            // u x v points along +axis, so for s = -1 the corners wind the wrong way until tri
            // flips them.
            const Vector3 u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
            const Vector3 c = n * 0.5f;
            const uint32_t a = b.vertex(c - u * 0.5f - v * 0.5f, n, {0, 0});
            const uint32_t p = b.vertex(c + u * 0.5f - v * 0.5f, n, {1, 0});
            const uint32_t q = b.vertex(c + u * 0.5f + v * 0.5f, n, {1, 1});
            const uint32_t d = b.vertex(c - u * 0.5f + v * 0.5f, n, {0, 1});
            b.quad(a, p, q, d);
        }
    return b.done();
}

std::shared_ptr<Mesh> Primitives::Sphere(int segments, int rings) {
    Builder b("sphere");
    Lathe(b, segments, rings, [&](int i) {
        const float t = kPi * static_cast<float>(i) / static_cast<float>(rings);
        return std::array<float, 4>{0.5f * std::cos(t), 0.5f * std::sin(t), std::cos(t), std::sin(t)};
    });
    // Rings kept even, so one lies on the equator and the width stays whole.
    return WithCoarse(b.done(), segments, [&](int fewer) {
        // From 24 segments and 16 rings, 12 segments get 16 * 12 / 24 = 8 rings. The next level
        // starts from those: 8 * 8 / 12 is 5 in integers, rounded up to 6.
        return Sphere(fewer, std::max(4, (rings * fewer / segments + 1) / 2 * 2));
    });
}

std::shared_ptr<Mesh> Primitives::Capsule(int segments, int capRings) {
    Builder b("capsule");
    // Two hemispheres of radius 0.5 whose centres sit at y = +-0.5; the duplicated equator rings
    // close the cylinder between them.
    const int rings = 2 * capRings + 1;
    Lathe(b, segments, rings, [&](int i) {
        const bool top = i <= capRings;
        // With capRings 8, i = 8 and i = 9 both give k = 8, the equator, first at y 0.5 and then
        // at -0.5.
        const int k = top ? i : i - 1;
        const float t = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(capRings);
        const float y = 0.5f * std::cos(t) + (top ? 0.5f : -0.5f);
        return std::array<float, 4>{y, 0.5f * std::sin(t), std::cos(t), std::sin(t)};
    });
    return WithCoarse(b.done(), segments,
                      [&](int fewer) { return Capsule(fewer, std::max(2, capRings * fewer / segments)); });
}

std::shared_ptr<Mesh> Primitives::Cylinder(int segments) {
    Builder b("cylinder");
    Lathe(b, segments, 1, [](int i) {
        return std::array<float, 4>{i == 0 ? 1.0f : -1.0f, 0.5f, 0.0f, 1.0f};
    });
    Disc(b, segments, 1.0f, 0.5f, 1.0f);
    Disc(b, segments, -1.0f, 0.5f, -1.0f);
    return WithCoarse(b.done(), segments, [](int fewer) { return Cylinder(fewer); });
}

std::shared_ptr<Mesh> Primitives::Cone(int segments) {
    Builder b("cone");
    // Side normals lean up by the slope: radius 0.5 over height 1.
    const float len = std::sqrt(1.0f + 0.25f);
    // The apex is a ring of radius 0 with one vertex per column, so each keeps its own side
    // normal, about 0.45 up and 0.89 out. tri drops the collapsed half of each quad.
    Lathe(b, segments, 1, [&](int i) {
        return std::array<float, 4>{i == 0 ? 0.5f : -0.5f, i == 0 ? 0.0f : 0.5f, 0.5f / len, 1.0f / len};
    });
    Disc(b, segments, -0.5f, 0.5f, -1.0f);
    return WithCoarse(b.done(), segments, [](int fewer) { return Cone(fewer); });
}

// The default 10 cells give 11 x 11 vertices and 200 triangles.
std::shared_ptr<Mesh> Primitives::Plane(int cells) {
    Builder b("plane");
    const uint32_t stride = static_cast<uint32_t>(cells + 1);
    for (int i = 0; i <= cells; ++i)
        for (int j = 0; j <= cells; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(cells);
            const float v = static_cast<float>(i) / static_cast<float>(cells);
            b.vertex({10.0f * u - 5.0f, 0, 10.0f * v - 5.0f}, {0, 1, 0}, {u, v});
        }
    for (uint32_t i = 0; i < static_cast<uint32_t>(cells); ++i)
        for (uint32_t j = 0; j < static_cast<uint32_t>(cells); ++j) {
            const uint32_t a = i * stride + j;
            b.quad(a, a + 1, a + stride + 1, a + stride);
        }
    return b.done();
}

std::shared_ptr<Mesh> Primitives::Quad() {
    Builder b("quad");
    const Vector3 n{0, 0, -1};
    // C++ leaves the order of these vertex calls open, so the numbering may differ, but each
    // corner still reaches its own argument.
    b.quad(b.vertex({-0.5f, -0.5f, 0}, n, {0, 0}), b.vertex({0.5f, -0.5f, 0}, n, {1, 0}),
           b.vertex({0.5f, 0.5f, 0}, n, {1, 1}), b.vertex({-0.5f, 0.5f, 0}, n, {0, 1}));
    return b.done();
}

// The match is exact, including case.
std::shared_ptr<Mesh> Primitives::ByName(std::string_view name) {
    if (name == "cube") return Cube();
    if (name == "sphere") return Sphere();
    if (name == "capsule") return Capsule();
    if (name == "cylinder") return Cylinder();
    if (name == "cone") return Cone();
    if (name == "plane") return Plane();
    if (name == "quad") return Quad();
    return nullptr;
}

}  // namespace engine
