/*
 * Checks the change stamps that let a reader ask whether a transform has moved since it last
 * looked. A counter shared by all transforms rises with each change, and the changed transform
 * takes the new value as its version; changedSince and worldChangedSince compare against a counter
 * value noted earlier. The tests follow one pattern: read the poses so they are cached, note the
 * counter, change something, then check which transforms report it and that no stale pose is
 * served. They cover each setter, plain reads, parent moves, reparenting and a coroutine.
 */
#include "support/WorldTest.h"

#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::test {
namespace {

using TransformChangeTest = WorldTest;

TEST_F(TransformChangeTest, EverySetterStampsTheTransformAndMarksItsPoseStale) {
    struct Case {
        std::string name;
        std::function<void(Transform&)> change;
    };
    // One entry per way of changing a transform. A new setter needs an entry here to be held to
    // the same rule.
    const std::vector<Case> cases = {
        {"setLocalPosition",
         [](Transform& t) {
             t.setLocalPosition({1, 2, 3});
         }},
        {"setLocalRotation",
         [](Transform& t) {
             t.setLocalRotation(Quat::Euler({0, 30, 0}));
         }},
        {"setLocalScale",
         [](Transform& t) {
             t.setLocalScale({2, 2, 2});
         }},
        {"setLocalEulerAngles",
         [](Transform& t) {
             t.setLocalEulerAngles({10, 0, 0});
         }},
        {"setPosition",
         [](Transform& t) {
             t.setPosition({0, 1, 0});
         }},
        {"setRotation",
         [](Transform& t) {
             t.setRotation(Quat::Euler({0, 0, 45}));
         }},
        {"setEulerAngles",
         [](Transform& t) {
             t.setEulerAngles({0, 90, 0});
         }},
        {"setForward",
         [](Transform& t) {
             t.setForward({1, 0, 0});
         }},
        {"Translate",
         [](Transform& t) {
             t.Translate({0, 0, 1});
         }},
        {"Rotate self",
         [](Transform& t) {
             t.Rotate({0, 15, 0});
         }},
        {"Rotate axis",
         [](Transform& t) {
             t.Rotate({0, 1, 0}, 15.0f);
         }},
        {"RotateAround",
         [](Transform& t) {
             t.RotateAround({1, 0, 0}, {0, 1, 0}, 90.0f);
         }},
        {"LookAt",
         [](Transform& t) {
             t.LookAt(Vector3{0, 0, 5});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* t = GameObject::Create("t")->transform();
        Transform* other = GameObject::Create("other")->transform();
        (void)t->localToWorldMatrix();
        (void)other->localToWorldMatrix();
        // Noted after creation and the first reads, so that only the change under test can lie
        // beyond it.
        uint64_t before = Transform::changeCounter();
        c.change(*t);
        // The second call lands on a transform whose pose is already stale and has not been read
        // since, and it must leave the version equal to the newest counter value all the same.
        c.change(*t);
        EXPECT_GT(t->version(), before);
        EXPECT_EQ(t->version(), Transform::changeCounter());
        EXPECT_TRUE(t->changedSince(before));
        EXPECT_FALSE(other->changedSince(before));
        EXPECT_TRUE(t->worldChangedSince(before));
        EXPECT_FALSE(other->worldChangedSince(before));
        (void)t->localToWorldMatrix();  // read again: fresh, and still known to have moved since
        EXPECT_TRUE(t->worldChangedSince(before));
        // The comparison is strict: a stamp equal to the value asked about is not a later change.
        // Without that, a reader who noted the counter after a move would see the same move again.
        EXPECT_FALSE(t->worldChangedSince(Transform::changeCounter()));
    }
}

TEST_F(TransformChangeTest, ReadingDoesNotCountAsAChange) {
    Transform* t = GameObject::Create("t")->transform();
    t->setPosition({1, 2, 3});
    // The move above left the cached pose stale, so these getters have work to do. If refreshing
    // it raised the counter, each reader would look like a mover.
    uint64_t before = Transform::changeCounter();
    (void)t->position();
    (void)t->rotation();
    (void)t->lossyScale();
    (void)t->localToWorldMatrix();
    EXPECT_EQ(Transform::changeCounter(), before);
    EXPECT_FALSE(t->worldChangedSince(before));
}

TEST_F(TransformChangeTest, AParentsMoveReachesItsChildrenButNotItsSiblings) {
    Transform* root = GameObject::Create("root")->transform();
    Transform* arm = GameObject::Create("arm")->transform();
    Transform* hand = GameObject::Create("hand")->transform();
    Transform* sibling = GameObject::Create("sibling")->transform();
    arm->SetParent(root, false);
    hand->SetParent(arm, false);
    sibling->SetParent(root, false);
    hand->setLocalPosition({0, 0, 1});
    for (Transform* t : {root, arm, hand, sibling}) (void)t->localToWorldMatrix();
    uint64_t before = Transform::changeCounter();
    arm->setLocalRotation(Quat::Euler({0, 90, 0}));
    // The hand's own local values did not change; the stamp comes down from the arm. The root
    // above and the sibling beside it stay untouched.
    EXPECT_TRUE(hand->changedSince(before));
    EXPECT_TRUE(arm->changedSince(before));
    EXPECT_FALSE(root->changedSince(before));
    EXPECT_FALSE(sibling->changedSince(before));
    EXPECT_TRUE(hand->worldChangedSince(before));
    EXPECT_FALSE(root->worldChangedSince(before));
    EXPECT_FALSE(sibling->worldChangedSince(before));
    // The hand's cached pose was read before the turn: it must not be served again.
    Vector3 p = hand->position();
    // The hand sits one unit along the arm's +z, and a turn of 90 degrees about y carries +z to
    // +x, giving (1, 0, 0).
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    // A second move of the (already stale) arm still reaches the hand.
    arm->setLocalRotation(Quat::Euler({0, 180, 0}));
    arm->setLocalPosition({0, 2, 0});
    p = hand->position();
    // Nothing was read between the two moves, so both must show: half a turn puts the hand at z =
    // -1 and the shift lifts it to y = 2.
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    EXPECT_NEAR(p.z, -1.0f, 1e-5f);
}

TEST_F(TransformChangeTest, SetParentStampsTheMovedTransformEitherWay) {
    for (bool stays : {true, false}) {
        SCOPED_TRACE(stays);
        Transform* a = GameObject::Create("a")->transform();
        Transform* b = GameObject::Create("b")->transform();
        a->setPosition({5, 0, 0});
        (void)b->localToWorldMatrix();
        uint64_t before = Transform::changeCounter();
        b->SetParent(a, stays);
        EXPECT_TRUE(b->changedSince(before));
        // Gaining a child does not count as a change of the parent.
        EXPECT_FALSE(a->changedSince(before));
        // Keeping the world pose leaves b at x = 0, so its local x becomes -5. Keeping the local
        // pose leaves local x at 0, which under a lands at 5.
        EXPECT_NEAR(b->position().x, stays ? 0.0f : 5.0f, 1e-5f);
        uint64_t placed = Transform::changeCounter();
        b->SetParent(a, stays);  // already there: nothing happens
        EXPECT_EQ(Transform::changeCounter(), placed);
    }
}

// A move reaches exactly the transforms below the mover, through every way a tree changes:
// adoption, reparenting (both ways), detaching to the root and destroying a child.
TEST_F(TransformChangeTest, AMoveReachesTheCurrentChildrenOnly) {
    Transform* a = GameObject::Create("a")->transform();
    Transform* b = GameObject::Create("b")->transform();
    b->setLocalPosition({10, 0, 0});
    std::vector<Transform*> kids;
    for (int i = 0; i < 4; ++i) {
        Transform* k = GameObject::Create("k" + std::to_string(i))->transform();
        k->SetParent(a, false);
        // The index becomes the local y, so a child can be recognised by its height after it has
        // changed parents.
        k->setLocalPosition({0, static_cast<float>(i), 0});
        kids.push_back(k);
    }
    kids[1]->SetParent(b, false);        // from the middle of a's children
    kids[3]->SetParent(nullptr, false);  // the newest, to the root
    // kids[2] dangles from here on, which is why readAll leaves it out.
    DestroyImmediate(kids[2]->gameObject());
    Transform* grandchild = GameObject::Create("g")->transform();
    // Attached after the tree has been reshuffled, so the move must travel two levels down through
    // the current links.
    grandchild->SetParent(kids[0], false);

    auto readAll = [&] {
        for (Transform* t : {a, b, kids[0], kids[1], kids[3], grandchild}) (void)t->localToWorldMatrix();
    };
    readAll();
    uint64_t before = Transform::changeCounter();
    a->setLocalPosition({0, 0, 5});
    EXPECT_TRUE(kids[0]->worldChangedSince(before));
    EXPECT_TRUE(grandchild->worldChangedSince(before));
    EXPECT_FALSE(kids[1]->worldChangedSince(before));
    EXPECT_FALSE(kids[3]->worldChangedSince(before));
    EXPECT_NEAR(grandchild->position().z, 5.0f, 1e-5f);

    // Refreshes all poses and takes a new mark, because kids[0] moved with a and would otherwise
    // still count as changed.
    readAll();
    before = Transform::changeCounter();
    b->setLocalPosition({20, 0, 0});
    EXPECT_TRUE(kids[1]->worldChangedSince(before));
    EXPECT_FALSE(kids[0]->worldChangedSince(before));
    // Local (0, 1, 0) under b at (20, 0, 0) gives (20, 1, 0): the child follows its new parent and
    // keeps its own offset.
    EXPECT_NEAR(kids[1]->position().x, 20.0f, 1e-5f);
    EXPECT_NEAR(kids[1]->position().y, 1.0f, 1e-5f);
    // Of four adopted children one went to b, one to the root and one was destroyed. The
    // grandchild belongs to kids[0] and is not counted.
    EXPECT_EQ(a->childCount(), 1);
}

class Walker : public Behaviour {
public:
    void Start() override { StartCoroutine(Walk()); }
    // Moves first and waits afterwards, so the first step falls in the same frame as Start. Three
    // steps fill frames one to three; on the fourth resume the loop ends without a move.
    Routine Walk() {
        for (int i = 0; i < 3; ++i) {
            transform()->Translate({0, 0, 1}, Space::World);
            co_await NextFrame();
        }
    }
};

TEST_F(TransformChangeTest, ARoutineMovingAnObjectStampsItEachFrameUntilItEnds) {
    GameObject* g = GameObject::Create("walker");
    g->AddComponent<Walker>();
    std::vector<bool> moved;
    for (int f = 0; f < 5; ++f) {
        // Taken anew for each frame, so an entry tells whether that frame alone moved the object.
        uint64_t before = Transform::changeCounter();
        frame();
        moved.push_back(g->transform()->changedSince(before));
    }
    EXPECT_EQ(moved, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_FLOAT_EQ(g->transform()->position().z, 3.0f);
}

}  // namespace
}  // namespace engine::test
