/*
 * Exercises 2D triggers and overlap tests between boxes and circles. The first test turns a parent
 * object in small steps and counts enter and exit callbacks on both sides of a trigger pair. The
 * second places one box and one circle by hand and asks them directly whether they overlap, with
 * no physics step involved.
 */
#include "PhysicsFixture.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/ContactListener.h"

#include <cmath>

namespace engine::test {
namespace {

class Slot : public Behaviour, public ContactListener {
public:
    void OnTriggerEnter2D(Collider2D& other) override { entered.push_back(&other); }
    void OnTriggerExit2D(Collider2D&) override { ++exits; }
    std::vector<Collider2D*> entered;
    int exits = 0;
};

// A spin panel with four slots around its centre turns under a fixed arrow at the top.
TEST_F(PhysicsTest, EachSlotEntersTheArrowOncePerTurn) {
    GameObject* panel = Make("panel", {0, 0, 0});
    std::vector<Slot*> slots;
    for (int i = 0; i < 4; ++i) {
        float degrees = 45.0f + 90.0f * i;  // none starts or ends the turn under the arrow
        float a = glm::radians(degrees);
        GameObject* g = Make("slot", {200 * std::sin(a), 200 * std::cos(a), 0}, panel);
        // Turning by -degrees points the box's own y axis outwards from the centre. Its height of
        // 40 then covers radius 180 to 220, which meets the arrow's circle, 215 to 235.
        g->transform()->setLocalRotation(Quat::Euler(0, 0, -degrees));
        auto* box = g->AddComponent<BoxCollider2D>();
        box->setSize({60, 40});
        box->setIsTrigger(true);
        slots.push_back(g->AddComponent<Slot>());
    }
    GameObject* arrowObject = Make("arrow", {0, 225, 0});
    arrowObject->setTag("SpinArrow");
    auto* arrow = arrowObject->AddComponent<CircleCollider2D>();
    arrow->setRadius(10);
    auto* arrowLog = arrowObject->AddComponent<Slot>();

    // A slot overlaps the arrow for several steps in a row, from about -10 to 10 degrees, so a
    // count of one shows that staying inside raises no further entry.
    for (int step = 0; step < 72; ++step) {  // 5 degrees a step, one full turn
        panel->transform()->Rotate({0, 0, 5});
        Physics2D::instance().step();
    }
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(slots[i]->entered.size(), 1u);
        EXPECT_EQ(slots[i]->entered[0], arrow);
        EXPECT_EQ(slots[i]->exits, 1);
    }
    // Only the slots are triggers, yet the arrow's listener hears of the pairs as well.
    EXPECT_EQ(arrowLog->entered.size(), 4u);
}

struct OverlapCase {
    const char* name;
    Vector3 circleAt;
    float rotateBoxZ;
    bool overlaps;
};

TEST_F(PhysicsTest, BoxAndCircleOverlapFollowsRotation) {
    // The box has half sizes 1 and 0.5. At the edge 1 + 0.5 = 1.5 still counts as overlap. The
    // corner case is about 0.28 from the corner, within the radius; the one off the corner is
    // about 0.85 away.
    const OverlapCase cases[] = {
        {"inside", {0, 0, 0}, 0, true},
        {"beyond the edge", {1.6f, 0, 0}, 0, false},
        {"touching the edge", {1.5f, 0, 0}, 0, true},
        {"far from the turned corner", {1.6f, 1.6f, 0}, 45, false},
        {"at the corner", {1.2f, 0.7f, 0}, 0, true},
        {"off the corner", {1.3f, 1.3f, 0}, 0, false},
        {"above the turned box", {0, 1.4f, 0}, 90, true},
        {"above the box", {0, 1.4f, 0}, 0, false},
    };
    GameObject* boxObject = Make("box", {0, 0, 0});
    auto* box = boxObject->AddComponent<BoxCollider2D>();
    box->setSize({2, 1});
    GameObject* circleObject = Make("circle", {0, 0, 0});
    auto* circle = circleObject->AddComponent<CircleCollider2D>();
    circle->setRadius(0.5f);
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.name);
        boxObject->transform()->setRotation(Quat::Euler(0, 0, c.rotateBoxZ));
        circleObject->transform()->setPosition(c.circleAt);
        EXPECT_EQ(box->Overlaps(*circle), c.overlaps);
        EXPECT_EQ(circle->Overlaps(*box), c.overlaps);
    }
}

}  // namespace
}  // namespace engine::test
