/*
 * Checks ray and sphere casts of the 3D physics against scenes whose distances can be worked out
 * by hand. Colliders stand mostly along +z, and the casts are compared by distance, normal,
 * collider and body. A second theme is freshness: objects are moved through their transforms and
 * queried again without a step, so a query must pick up pending moves by itself. Layer and trigger
 * filters, very long rays, scale, bad input and disabled colliders are covered too.
 */
#include "PhysicsFixture.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace engine::test {
namespace {

// The tests do not rely on the order in which a cast returns its hits; equal distances stay in the
// order given.
std::vector<RaycastHit> ByDistance(std::vector<RaycastHit> hits) {
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

// Three upright capsules (radius 0.5) at z = 2, 4, 6, the last two on one body, and a unit box
// at z = 10, all on the line x = y = 0.
class RowTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        capsules.push_back(Capsule("c1", {0, 0, 2}, nullptr));
        // The body stands at z = 5, but the capsules below it are placed by world position, so
        // they land at 4 and 6 and not at 9 and 11.
        body = Make("body", {0, 0, 5});
        body->AddComponent<Rigidbody>()->setIsKinematic(true);
        capsules.push_back(Capsule("c2", {0, 0, 4}, body));
        capsules.push_back(Capsule("c3", {0, 0, 6}, body));
        box = Box("box", {0, 0, 10}, {1, 1, 1});
    }
    CapsuleCollider* Capsule(const char* name, const Vector3& pos, GameObject* parent) {
        auto* c = Make(name, pos, parent)->AddComponent<CapsuleCollider>();
        c->setRadius(0.5f);
        c->setHeight(2.0f);
        return c;
    }
    std::vector<CapsuleCollider*> capsules;
    GameObject* body = nullptr;
    BoxCollider* box = nullptr;
};

struct RowCase {
    const char* name;
    float sphereRadius;  // 0: a ray
    float maxDistance;
    std::vector<float> distances;  // expected, nearest first
};

TEST_F(RowTest, AllHitsReportEveryColliderAlongTheLine) {
    // A ray meets a surface half a unit before its centre, so centres 2, 4, 6 and 10 give 1.5,
    // 3.5, 5.5 and 9.5. A sphere's distance is how far its centre travels, so its radius comes off
    // as well: radius 1 gives 0.5 and 2.5, while c3 at 4.5 is beyond the limit of 4.
    const RowCase cases[] = {
        {"ray", 0, Physics::kInfinity, {1.5f, 3.5f, 5.5f, 9.5f}},
        {"ray limited", 0, 6.0f, {1.5f, 3.5f, 5.5f}},
        {"sphere", 0.5f, Physics::kInfinity, {1.0f, 3.0f, 5.0f, 9.0f}},
        {"fat sphere", 1.0f, 4.0f, {0.5f, 2.5f}},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto hits = ByDistance(
            c.sphereRadius > 0 ? Physics::SphereCastAll({0, 0, 0}, c.sphereRadius, {0, 0, 1}, c.maxDistance)
                               : Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, c.maxDistance));
        // The loops below index distances by hit, so a wrong count must stop the test here.
        ASSERT_EQ(hits.size(), c.distances.size());
        for (size_t i = 0; i < hits.size(); ++i) {
            EXPECT_NEAR(hits[i].distance, c.distances[i], 0.02f) << "hit " << i;
            EXPECT_NEAR(hits[i].normal.z, -1.0f, 0.02f) << "hit " << i;
        }
        // Order along the line: c1, c2, c3, box; c2 and c3 carry the body.
        std::vector<Collider*> expected{capsules[0], capsules[1], capsules[2], box};
        for (size_t i = 0; i < hits.size(); ++i) {
            EXPECT_EQ(hits[i].collider, expected[i]) << "hit " << i;
            EXPECT_EQ(hits[i].transform, expected[i]->transform());
            EXPECT_EQ(hits[i].rigidbody, (i == 1 || i == 2) ? body->GetComponent<Rigidbody>() : nullptr);
        }
    }
}

TEST_F(RowTest, ClosestRaycastGivesTheNearestSurface) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider, capsules[0]);
    EXPECT_NEAR(hit.distance, 1.5f, 0.01f);
    EXPECT_NEAR(hit.point.z, 1.5f, 0.01f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 0.01f);

    // From behind the first capsule the body's capsule is next.
    ASSERT_TRUE(Physics::Raycast({0, 0, 3}, {0, 0, 1}, hit));
    // c1 ends at z = 2.5 and c2 begins at 3.5, so the start at 3 lies in the gap.
    EXPECT_EQ(hit.collider, capsules[1]);
    EXPECT_EQ(hit.rigidbody, body->GetComponent<Rigidbody>());

    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 1.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}, hit));
}

// No step or explicit sync comes between the moves and the raycast, so the query itself has to
// bring the shapes up to date. The body goes from 5 to 7 and carries its capsules along by 2; c2,
// now at 6, is hit at 5.5.
TEST_F(RowTest, QueriesSeeTransformsMovedThisFrame) {
    capsules[0]->transform()->setPosition({5, 0, 2});  // out of the line
    body->transform()->setPosition({0, 0, 7});         // capsules now at 6 and 8
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, capsules[1]);
    EXPECT_NEAR(hit.distance, 5.5f, 0.01f);
}

// Two extra colliders stand in front of the row: the goal with its front at 0.45 and the target
// with its front at 0.75. Default queries must pass through both and still report the row's four.
TEST_F(RowTest, IgnoreRaycastLayerAndTriggersAreSkippedByDefault) {
    SphereCollider* target = Sphere("target", {0, 0, 1}, 0.25f);
    target->gameObject()->setLayer(Physics::kIgnoreRaycastLayer);
    BoxCollider* goal = Box("goal", {0, 0, 0.5f}, {2, 2, 0.1f});
    goal->setIsTrigger(true);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, capsules[0]);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}).size(), 4u);
    EXPECT_EQ(Physics::SphereCastAll({0, 0, 0}, 0.1f, {0, 0, 1}).size(), 4u);

    // Asked for explicitly, both are there.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity, Physics::kAllLayers));
    // Layers and triggers are separate filters: with all layers asked for, the nearer goal is
    // still skipped as a trigger.
    EXPECT_EQ(hit.collider, target);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::kInfinity,
                                 Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, goal);
    EXPECT_NEAR(hit.distance, 0.45f, 0.01f);

    // The collider's own ray test ignores its layer.
    RaycastHit own;
    ASSERT_TRUE(target->Raycast(Ray({0, 0, 0}, {0, 0, 1}), own, 10.0f));
    EXPECT_NEAR(own.distance, 0.75f, 0.01f);
    EXPECT_EQ(own.collider, target);
    EXPECT_FALSE(target->Raycast(Ray({0, 0, 0}, {0, 0, 1}), own, 0.5f));
    EXPECT_FALSE(target->Raycast(Ray({0, 0, 0}, {0, 1, 0}), own, 10.0f));
}

// Each case puts a unit box 2 m down the ray (front face at 1.5 m), queries once so the world is
// in sync, then moves it some way to 4 m within the same frame.
TEST_F(PhysicsTest, EveryQuerySeesWhatMovedSinceTheLastOne) {
    struct Case {
        const char* name;
        std::function<void()> move;  // the box is "box"; helpers are found by name
        bool withBody;
    };
    // The lookup runs when move is called, after the loop has rebuilt the scene; transforms
    // fetched up front would not belong to the current case's objects.
    auto find = [](const char* name) { return GameObject::Find(name)->transform(); };
    // Every case ends with the box centre at z = 4. The box starts at local 2 in a holder at 0, so
    // moving an ancestor by 2, or holder 1 plus local 3, gives 4. The new parent stands at 2, and
    // SetParent with false keeps the local 2. withBody puts a kinematic body on the holder, making
    // the box part of that body.
    const std::vector<Case> cases = {
        {"its own transform",
         [&] {
             find("box")->setPosition({0, 0, 4});
         },
         false},
        {"its parent",
         [&] {
             find("holder")->setPosition({0, 0, 2});
         },
         false},
        {"its grandparent",
         [&] {
             find("site")->Translate({0, 0, 2});
         },
         false},
        {"a new parent", [&] { find("box")->SetParent(find("far"), false); }, false},
        {"the body it is part of",
         [&] {
             find("holder")->setPosition({0, 0, 2});
         },
         true},
        {"its place inside the body",
         [&] {
             find("box")->setLocalPosition({0, 0, 4});
         },
         true},
        {"the body's parent",
         [&] {
             find("site")->Translate({0, 0, 2});
         },
         true},
        {"the body and its place inside it at once",
         [&] {
             find("holder")->setPosition({0, 0, 1});
             find("box")->setLocalPosition({0, 0, 3});
         },
         true},
        {"the body, pushed, then its place inside it",
         [&] {
             // After this move alone the box centre is at 1 + 2 = 3. The query in between takes in
             // that state, so the later local move must be noticed although the body itself has
             // not moved again.
             find("holder")->setPosition({0, 0, 1});
             RaycastHit between;  // a query pushes what moved so far
             EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, between));
             find("box")->setLocalPosition({0, 0, 3});
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::instance().reset();
        GameObject* site = Make("site", {0, 0, 0});
        GameObject* holder = Make("holder", {0, 0, 0}, site);
        if (c.withBody) holder->AddComponent<Rigidbody>()->setIsKinematic(true);
        Box("box", {0, 0, 2}, {1, 1, 1}, holder);
        Make("far", {0, 0, 2});
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_NEAR(hit.distance, 1.5f, 0.01f);
        c.move();
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_NEAR(hit.distance, 3.5f, 0.01f);
        // And again: a known mover keeps being followed.
        find("box")->setPosition({0, 0, 6});
        ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
        EXPECT_NEAR(hit.distance, 5.5f, 0.01f);
    }
}

TEST_F(PhysicsTest, ForcedSyncAndStepsSeeMovesToo) {
    BoxCollider* box = Box("crate", {0, 0, 2}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    box->transform()->setPosition({0, 0, 4});
    // A raycast picks up moves by itself, so this checks that an explicit sync beforehand loses
    // nothing.
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 0.01f);
    // A step pushes the move as well.
    box->transform()->setPosition({0, 0, 3});
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 0.01f);
}

// Closest hits at any distance, including surfaces right where a long ray is cut into shorter
// casts (from the origin: 0-4, 3-11, 10-26, 25-57 m, ... when the world's bounds start behind
// it), and the nearer of two hits in far-apart stretches.
TEST_F(PhysicsTest, ClosestHitAtAnyDistance) {
    struct Case {
        float face;         // distance of the box's front face along +z
        float maxDistance;  // of the query
        bool hits;
    };
    // Faces at 3, 4, 10, 11 and 26 lie on the ends of the stretches named above, where
    // neighbouring casts overlap. The last three cases put the limit 0.01 before or after the
    // face.
    const Case cases[] = {
        {0.5f, Physics::kInfinity, true},
        {3.0f, Physics::kInfinity, true},
        {4.0f, Physics::kInfinity, true},
        {10.0f, Physics::kInfinity, true},
        {11.0f, Physics::kInfinity, true},
        {26.0f, Physics::kInfinity, true},
        {700.0f, Physics::kInfinity, true},
        {60000.0f, Physics::kInfinity, true},
        {20.0f, 19.99f, false},
        {20.0f, 20.01f, true},
        {4.0f, 3.99f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "face " << c.face << " max " << c.maxDistance);
        World::instance().reset();
        Box("corner", {10, 0, -2}, {1, 1, 1});  // the world's bounds start behind the origin
        // The wall is 2 deep, so its centre goes 1 behind the face. The one beyond has its front
        // 49 further on and must lose to it.
        BoxCollider* box = Box("wall", {0, 0, c.face + 1.0f}, {4, 4, 2});
        Box("beyond", {0, 0, c.face + 50.0f}, {4, 4, 2});
        RaycastHit hit;
        ASSERT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, c.maxDistance), c.hits);
        if (!c.hits) continue;
        EXPECT_EQ(hit.collider, box);
        // The tolerance stays at 0.001 up to 100 m and then grows with distance, to 0.6 at 60000,
        // where neighbouring floats are already about 0.004 apart.
        EXPECT_NEAR(hit.distance, c.face, 1e-3f * std::max(1.0f, c.face / 100.0f));
        EXPECT_NEAR(hit.point.z, c.face, 1e-3f * std::max(1.0f, c.face / 100.0f));
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    }

    // What the filter skips in a near stretch does not end the search.
    World::instance().reset();
    // The trigger lies at 2, within the first stretch, and is skipped by default; the search has
    // to go on to the wall's front at 31 - 1 = 30.
    Box("goal", {0, 0, 2}, {4, 4, 0.2f})->setIsTrigger(true);
    BoxCollider* far = Box("far wall", {0, 0, 31}, {4, 4, 2});
    RaycastHit hit;
    // From far outside the world's bounds, and away from them.
    ASSERT_TRUE(Physics::Raycast({0, 0, -300}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 330.0f, 1e-2f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, hit));
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, far);
    EXPECT_NEAR(hit.distance, 30.0f, 1e-3f);
}

TEST_F(PhysicsTest, SphereCastStartingInsideReportsDistanceZero) {
    BoxCollider* box = Box("box", {0, 0, 0}, {2, 2, 2});
    BoxCollider* far = Box("far", {0, 0, 5}, {1, 1, 1});
    // The box reaches from -1 to 1, so the sphere starts inside it. Such a hit has distance
    // exactly 0, a zero point and a normal against the cast direction. The far box begins at 4.5,
    // and 4.5 - 0.5 - 0.25 = 3.75.
    auto hits = ByDistance(Physics::SphereCastAll({0, 0, 0.5f}, 0.25f, {0, 0, 1}, 10.0f));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, box);
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[0].point, Vector3(0, 0, 0));
    EXPECT_EQ(hits[0].normal, Vector3(0, 0, -1));
    EXPECT_EQ(hits[1].collider, far);
    EXPECT_NEAR(hits[1].distance, 3.75f, 0.02f);
}

TEST_F(PhysicsTest, ScaleAppliesToShapesAndBounds) {
    GameObject* parent = Make("parent", {0, 0, 0});
    parent->transform()->setLocalScale({2, 2, 2});
    SphereCollider* s = Sphere("ball", {0, 0, 4}, 0.5f, parent);  // world radius 1
    s->setCenter({0, 0.5f, 0});                                   // world offset 1 up
    RaycastHit hit;
    // The ray runs at y = 1, through the raised centre, and meets the sphere of radius 1 at 4 - 1
    // = 3.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 0.01f);

    Bounds b = s->bounds();
    EXPECT_NEAR(b.center().y, 1.0f, 1e-4f);
    EXPECT_NEAR(b.extents().x, 1.0f, 1e-4f);
    Vector3 closest = b.ClosestPoint({0, 10, 4});
    EXPECT_NEAR(closest.y, 2.0f, 1e-4f);
}

TEST_F(PhysicsTest, BadQueryInputIsReportedNotHit) {
    Box("box", {0, 0, 2}, {1, 1, 1});
    std::vector<std::string> errors;
    auto old = Log::SetSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    // A box stands in the path, so the empty result comes from the refused radius and not from an
    // empty scene.
    EXPECT_TRUE(Physics::SphereCastAll({0, 0, 0}, -1.0f, {0, 0, 1}).empty());
    // The sink writes to the local vector, so it is replaced before the ASSERT below can leave the
    // test early.
    Log::SetSink(old);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("direction"), std::string::npos);
    EXPECT_NE(errors[1].find("radius"), std::string::npos);
}

// Both the collider's own switch and an inactive object must take it out of the queries, with no
// step in between.
TEST_F(PhysicsTest, DisabledCollidersLeaveTheQueries) {
    BoxCollider* box = Box("box", {0, 0, 2}, {1, 1, 1});
    RaycastHit hit;
    box->setEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    box->setEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    box->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
}

}  // namespace
}  // namespace engine::test
