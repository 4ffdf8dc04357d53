/*
 * Gives the physics tests an empty world and short builders for objects with one collider. SetUp
 * prepares both the 3D and the 2D physics, the builders return the new component for further
 * set-up, and Steps advances the 3D world alone.
 */
#pragma once
// Shared set-up for the physics tests: a fresh world with physics installed, and small builders.

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

namespace engine::test {

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the installs, so physics is installed into a fresh world and
        // nothing from an earlier test is carried over.
        World::instance().reset();
        Time::reset();
        PhysicsWorld::install();
        Physics2D::install();
    }
    void TearDown() override { World::instance().reset(); }

    static GameObject* Make(const char* name, const Vector3& pos, GameObject* parent = nullptr) {
        GameObject* g = GameObject::Create(name);
        if (parent) g->transform()->SetParent(parent->transform(), false);
        // Set after parenting, so pos is a world position even for a child.
        g->transform()->setPosition(pos);
        return g;
    }
    static BoxCollider* Box(const char* name, const Vector3& pos, const Vector3& size,
                            GameObject* parent = nullptr) {
        auto* c = Make(name, pos, parent)->AddComponent<BoxCollider>();
        c->setSize(size);
        return c;
    }
    static SphereCollider* Sphere(const char* name, const Vector3& pos, float radius,
                                  GameObject* parent = nullptr) {
        auto* c = Make(name, pos, parent)->AddComponent<SphereCollider>();
        c->setRadius(radius);
        return c;
    }
    static void Steps(int n) {
        // A step is 0.02 s, so 50 of them make one second.
        for (int i = 0; i < n; ++i) PhysicsWorld::instance().step(0.02f);
    }
};

}  // namespace engine::test
