/*
 * Validates a triangle mesh, packs it into flat arrays that Bullet can read, and builds triangle
 * shapes over them on request. The shapes point into those arrays instead of copying them, so a
 * new mesh also needs new shapes.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Log.h"

#include <btBulletCollisionCommon.h>

#include <cmath>

namespace engine {

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

bool MeshCollider::setSharedMesh(TriangleMesh mesh) {
    std::string problem = mesh.validate();
    if (!problem.empty()) {
        Log::ErrorF("MeshCollider on '{}': mesh rejected: {}", name(), problem);
        return false;
    }
    mesh_ = std::move(mesh);
    packedVertices_.clear();
    packedVertices_.reserve(mesh_.vertices.size() * 3);
    for (const Vector3& v : mesh_.vertices) {
        packedVertices_.push_back(v.x);
        packedVertices_.push_back(v.y);
        packedVertices_.push_back(v.z);
    }
    packedIndices_.assign(mesh_.indices.begin(), mesh_.indices.end());
    // Stays null for a mesh without triangles, which makes createShape return null.
    arrays_.reset();
    if (mesh_.triangleCount() > 0) {
        // Strides are in bytes: with 4-byte floats, vertex 2 starts at byte 24.
        arrays_ = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(mesh_.triangleCount()), packedIndices_.data(), 3 * sizeof(int),
            static_cast<int>(mesh_.vertices.size()), packedVertices_.data(), 3 * sizeof(float));
    }
    // Comes last, so that a rebuild finds the new arrays complete.
    shapeChanged();
    return true;
}

std::unique_ptr<btCollisionShape> MeshCollider::createShape(const Vector3& scale) const {
    if (!arrays_) return nullptr;
    auto shape = std::make_unique<btBvhTriangleMeshShape>(arrays_.get(), true);
    shape->setLocalScaling(btVector3(scale.x, scale.y, scale.z));
    return shape;
}

}  // namespace engine
