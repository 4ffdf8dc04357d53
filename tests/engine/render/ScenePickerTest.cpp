// The scene object under a finger: the main camera's ray into the physics world, headless.

#include "engine/core/GameObject.h"
#include "engine/input/Gesture.h"
#include "engine/input/GestureSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/InstallRenderer.h"
#include "engine/render/ScenePicker.h"
#include "support/WorldTest.h"

#include <functional>
#include <string>

namespace engine {
namespace {

// Puts a crate with a box collider 5 units in front of the main camera, so the middle of the
// 540x960 screen points at it. The physics world has to be synchronised after a transform changes
// and before a pick, or the ray would test the old position.
class ScenePickerTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Screen::setSize(540, 960);
        GameObject* go = GameObject::Create("Cam");
        go->setTag("MainCamera");
        cam = go->AddComponent<Camera>();
        box = GameObject::Create("Crate");
        box->transform()->setPosition({0, 0, 5});
        collider = box->AddComponent<BoxCollider>();
        Physics::SyncTransforms();
    }
    void TearDown() override {
        // The picker, input state and screen size are global and outlive the fixture, so each is
        // reset here before the world is torn down.
        GestureSystem::setObjectPicker(nullptr);
        Input::reset();
        Screen::reset();
        WorldTest::TearDown();
    }

public:  // the cases below arrange these
    // Public because the case functions reach them through a ScenePickerTest reference. C++ does
    // not let a derived test class use protected members through a reference to its base.
    Camera* cam = nullptr;
    GameObject* box = nullptr;
    BoxCollider* collider = nullptr;
};

TEST_F(ScenePickerTest, PicksTheColliderUnderThePointAndNothingElse) {
    struct Case {
        const char* what;
        std::function<void(ScenePickerTest&)> arrange;
        Vector2 point;
        bool picksCrate;
    };
    const Case cases[] = {
        {"the crate in the middle of the screen", [](ScenePickerTest&) {}, {270, 480}, true},
        {"a corner of the screen misses it", [](ScenePickerTest&) {}, {5, 5}, false},
        {"a crate off to the right under a point right of the middle",
         [](ScenePickerTest& t) {
             // Point x = 500 is 230 pixels right of the middle and 40 from the edge, so the ray
             // must lean to the right to meet the moved crate.
             t.box->transform()->setPosition({1.5f, 0, 5});
         },
         {270 + 230, 480},
         true},
        {"behind the camera",
         [](ScenePickerTest& t) {
             t.box->transform()->setPosition({0, 0, -5});
         },
         {270, 480},
         false},
        {"beyond the far plane", [](ScenePickerTest& t) { t.cam->farClipPlane = 3.0f; }, {270, 480}, false},
        {"on the ignore-raycast layer",
         [](ScenePickerTest& t) { t.box->setLayer(Physics::kIgnoreRaycastLayer); },
         {270, 480},
         false},
        {"a trigger", [](ScenePickerTest& t) { t.collider->setIsTrigger(true); }, {270, 480}, false},
        {"no main camera", [](ScenePickerTest& t) { t.cam->setEnabled(false); }, {270, 480}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilds the scene for every case, so a disabled camera or a moved crate does not carry
        // over. GoogleTest has already called SetUp once and calls TearDown after the last case,
        // so the calls stay paired.
        TearDown();
        SetUp();
        c.arrange(*this);
        Physics::SyncTransforms();
        GameObject* got = PickSceneObject(c.point);
        // Reads box after the rebuild, so it compares with the crate of this case and not one
        // already destroyed.
        EXPECT_EQ(got, c.picksCrate ? box : nullptr) << (got ? got->name() : std::string("nothing"));
    }
}

TEST_F(ScenePickerTest, AGestureReportsTheObjectItsFingerTouchedDownOn) {
    InputSystem input;
    GestureSystem gestures;
    World::instance().addSystem(&input);
    World::instance().addSystem(&gestures);
    // The test sets no picker itself and relies on this call for picked objects to be filled in.
    InstallRenderer();
    std::vector<Gesture> heard;
    // The listener holds a reference to the local list, so it is removed by its id before the list
    // goes out of scope.
    const uint64_t id = Gestures::onSwipe().AddListener([&](const Gesture& g) { heard.push_back(g); });
    // On the crate, dragged off it: what counts is where the finger came down.
    input.fingerDown(0, {270, 480});
    // A frame after each finger event lets down, move and up be seen one at a time.
    frame();
    input.fingerMove(0, {10, 480});
    frame();
    input.fingerUp(0, {10, 480});
    frame();
    // Off the crate.
    input.fingerDown(1, {10, 20});
    frame();
    // The reverse of the first swipe: it ends on the crate but began off it, so no object may be
    // reported.
    input.fingerMove(1, {270, 480});
    frame();
    input.fingerUp(1, {270, 480});
    frame();
    Gestures::onSwipe().RemoveListener(id);
    World::instance().removeSystem(&gestures);
    World::instance().removeSystem(&input);
    // Checked only after both systems are removed. A failed ASSERT returns at once, and the world
    // would otherwise keep pointers to these local objects.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].pickedObject.get(), box);
    EXPECT_EQ(heard[1].pickedObject.get(), nullptr);
}

}  // namespace
}  // namespace engine
