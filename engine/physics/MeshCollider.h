#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/TriangleMesh.h"

#include <memory>

class btTriangleIndexVertexArray;
class btBvhTriangleMeshShape;

namespace engine {

// Static triangle geometry (scenery). Bullet has no moving triangle meshes, so a mesh collider
// never joins a body's compound: under a Rigidbody it only follows its Transform.
class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    ColliderKind kind() const override { return ColliderKind::Mesh; }
    const TriangleMesh& sharedMesh() const { return mesh_; }
    // Returns false and logs what is wrong for a broken mesh (the old mesh is kept then).
    bool setSharedMesh(TriangleMesh mesh);

protected:
    std::unique_ptr<btCollisionShape> createShape(const Vector3& scale) const override;

private:
    TriangleMesh mesh_;
    // Bullet's mesh shapes point into this data, so it lives as long as the collider.
    std::unique_ptr<btTriangleIndexVertexArray> arrays_;
    std::vector<float> packedVertices_;
    std::vector<int> packedIndices_;
};

}  // namespace engine
