#include "support/WorldTest.h"

#include "engine/core/Transform.h"
#include "engine/routine/Routine.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace engine::test {
namespace {

using TransformChangeTest = WorldTest;

bool Listed(const std::vector<Transform*>& list, const Transform* t) {
    return std::count(list.begin(), list.end(), t) == 1;
}

TEST_F(TransformChangeTest, EverySetterStampsAndListsTheTransformOnce) {
    struct Case {
        std::string name;
        std::function<void(Transform&)> change;
    };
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
        Transform::TakeChanged();
        uint64_t before = Transform::changeCounter();
        c.change(*t);
        c.change(*t);  // twice: still listed once
        EXPECT_GT(t->version(), before);
        EXPECT_EQ(t->version(), Transform::changeCounter());
        EXPECT_TRUE(t->changedSince(before));
        EXPECT_FALSE(other->changedSince(before));
        std::vector<Transform*> changed = Transform::TakeChanged();
        EXPECT_TRUE(Listed(changed, t));
        EXPECT_FALSE(Listed(changed, other));
        EXPECT_TRUE(Transform::TakeChanged().empty());
    }
}

TEST_F(TransformChangeTest, ReadingDoesNotCountAsAChange) {
    Transform* t = GameObject::Create("t")->transform();
    t->setPosition({1, 2, 3});
    Transform::TakeChanged();
    uint64_t before = Transform::changeCounter();
    (void)t->position();
    (void)t->rotation();
    (void)t->lossyScale();
    (void)t->localToWorldMatrix();
    EXPECT_EQ(Transform::changeCounter(), before);
    EXPECT_TRUE(Transform::TakeChanged().empty());
}

TEST_F(TransformChangeTest, AParentsMoveReachesItsChildrenButNotItsSiblings) {
    Transform* root = GameObject::Create("root")->transform();
    Transform* arm = GameObject::Create("arm")->transform();
    Transform* hand = GameObject::Create("hand")->transform();
    Transform* sibling = GameObject::Create("sibling")->transform();
    arm->SetParent(root, false);
    hand->SetParent(arm, false);
    sibling->SetParent(root, false);
    Transform::TakeChanged();
    uint64_t before = Transform::changeCounter();
    arm->setLocalRotation(Quat::Euler({0, 90, 0}));
    EXPECT_TRUE(hand->changedSince(before));
    EXPECT_TRUE(arm->changedSince(before));
    EXPECT_FALSE(root->changedSince(before));
    EXPECT_FALSE(sibling->changedSince(before));
    std::vector<Transform*> changed = Transform::TakeChanged();
    EXPECT_EQ(changed, std::vector<Transform*>{arm});  // children are found by walking down
}

TEST_F(TransformChangeTest, SetParentStampsTheMovedTransformEitherWay) {
    for (bool stays : {true, false}) {
        SCOPED_TRACE(stays);
        Transform* a = GameObject::Create("a")->transform();
        Transform* b = GameObject::Create("b")->transform();
        a->setPosition({5, 0, 0});
        Transform::TakeChanged();
        uint64_t before = Transform::changeCounter();
        b->SetParent(a, stays);
        EXPECT_TRUE(b->changedSince(before));
        EXPECT_FALSE(a->changedSince(before));
        EXPECT_TRUE(Listed(Transform::TakeChanged(), b));
        b->SetParent(a, stays);  // already there: nothing happens
        EXPECT_TRUE(Transform::TakeChanged().empty());
    }
}

TEST_F(TransformChangeTest, ADestroyedTransformLeavesTheList) {
    GameObject* doomed = GameObject::Create("doomed");
    Transform* kept = GameObject::Create("kept")->transform();
    Transform::TakeChanged();
    doomed->transform()->setPosition({1, 0, 0});
    kept->setPosition({2, 0, 0});
    DestroyImmediate(doomed);
    std::vector<Transform*> changed = Transform::TakeChanged();
    EXPECT_EQ(changed, std::vector<Transform*>{kept});
}

class Walker : public Behaviour {
public:
    void Start() override { StartCoroutine(Walk()); }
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
        uint64_t before = Transform::changeCounter();
        frame();
        moved.push_back(g->transform()->changedSince(before));
    }
    EXPECT_EQ(moved, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_FLOAT_EQ(g->transform()->position().z, 3.0f);
}

}  // namespace
}  // namespace engine::test
