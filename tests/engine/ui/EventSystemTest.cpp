/*
 * Checks which UI element a screen point hits and which handlers a press, drag and release then
 * reach. Tests build canvases and images with the fixture's helpers. They then either call
 * layout() and raycast directly, or feed finger positions to input and call frame() so that the
 * change is processed. Positions are mostly offsets from the screen centre, so whether a point
 * lies in an element can be worked out from its place and size. The later tests follow the same
 * input into buttons, groups, gestures, touch buttons and a slider.
 */
#include "UiFixture.h"
#include "engine/core/Scene.h"

#include "engine/input/Gesture.h"
#include "engine/input/GestureSystem.h"
#include "engine/input/TouchButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Slider.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace engine::test {
namespace {

using ui::PointerEventData;

// Writes down every pointer event it gets, with the element the press started on.
class Recorder : public Behaviour,
                 public ui::IPointerDownHandler,
                 public ui::IPointerUpHandler,
                 public ui::IPointerClickHandler,
                 public ui::IBeginDragHandler,
                 public ui::IDragHandler,
                 public ui::IEndDragHandler {
public:
    // Holds the short names in arrival order, so one comparison checks which events came, how
    // often and in what order.
    std::vector<std::string> log;
    GameObject* dragStartedOn = nullptr;
    void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { log.push_back("click"); }
    void OnBeginDrag(PointerEventData& e) override {
        log.push_back("begin");
        // Takes the element hit by the press, not the one now under the pointer. It can be a child
        // of the object that handles the drag. The pointer stays null until a drag begins.
        dragStartedOn = e.pointerPressRaycast.gameObject;
    }
    void OnDrag(PointerEventData&) override { log.push_back("drag"); }
    void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
};

class EventSystemTest : public UiTest {
protected:
    // Returns null when nothing is hit, so check it before reading the name where a miss is
    // possible.
    GameObject* topAt(Vector2 p) { return ui::UiSystem::instance().RaycastTop(p).gameObject; }
    // Lists every hit, topmost first.
    std::vector<std::string> namesAt(Vector2 p) {
        std::vector<ui::RaycastResult> hits;
        ui::UiSystem::instance().RaycastAll(p, hits);
        std::vector<std::string> out;
        for (const auto& h : hits) out.push_back(h.gameObject->name());
        return out;
    }
    // The middle of a 1080 x 1920 screen, where an element placed at {0, 0} has its centre.
    static constexpr Vector2 kCentre{540, 960};
};

TEST_F(EventSystemTest, RaycastFindsTheTopmostTargetAcrossCanvasesAndHierarchy) {
    auto* back = makeCanvas(0, "Back");
    auto* front = makeCanvas(5, "Front");
    makeImage(front, "FrontPanel", {0, 0}, {100, 100});
    auto* panel = makeImage(back, "Panel", {0, 0}, {400, 400});
    makeImage(panel, "Child", {0, 0}, {200, 200});
    makeImage(back, "Later", {150, 0}, {100, 100});
    layout();
    // The front canvas is drawn last though it was made first.
    EXPECT_EQ(namesAt(kCentre), (std::vector<std::string>{"FrontPanel", "Child", "Panel"}));
    // At x + 160 only Later (100 to 200) and Panel (-200 to 200) remain. Child ends at 100 and
    // FrontPanel at 50.
    EXPECT_EQ(namesAt(kCentre + Vector2(160, 0)), (std::vector<std::string>{"Later", "Panel"}));
    EXPECT_EQ(topAt({5, 5}), nullptr);
}

TEST_F(EventSystemTest, CanvasesStayInTheOrderAWalkOfTheLoadedScenesFindsThem) {
    // The order a walk over every loaded scene (the kept one last) gives, and the raycast order
    // that follows from it: root canvases by sortingOrder, ties in that order, topmost first.
    auto walked = [] {
        std::vector<ui::Canvas*> out;
        // Returning true keeps the walk going to the next object.
        ForEachSceneObject(false, [&](GameObject& g) {
            auto* c = g.GetComponent<ui::Canvas>();
            if (c && c->enabled()) out.push_back(c);
            return true;
        });
        return out;
    };
    // Works out the hits anew from the current scenes, so it can be called after each change. Only
    // root canvases are sorted, and a nested canvas contributes its image through its root. The
    // list is built in drawing order, parents before children, and then reversed. With B and Kept
    // both at order 2, Kept is walked later and so comes first in the hits, while Second at -1
    // comes last.
    auto expectedHits = [&] {
        std::vector<ui::Canvas*> roots;
        for (ui::Canvas* c : walked())
            if (c->isRootCanvas()) roots.push_back(c);
        std::stable_sort(roots.begin(), roots.end(),
                         [](ui::Canvas* a, ui::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
        std::vector<std::string> names;
        for (ui::Canvas* c : roots)
            for (ui::Image* image : c->gameObject()->GetComponentsInChildren<ui::Image>())
                names.push_back(image->gameObject()->name());
        std::reverse(names.begin(), names.end());
        return names;
    };
    auto canvas = [&](const std::string& name, int order, GameObject* parent) {
        ui::Canvas* c = makeCanvas(order, name);
        if (parent) c->transform()->SetParent(parent->transform(), false);
        // Every image has the same size and is centred, so a raycast at the screen centre goes
        // through all of them.
        makeImage(c, name + " image", {0, 0}, {200, 200});
        return c;
    };
    World& w = World::instance();
    ui::Canvas* a = canvas("A", 0, nullptr);
    ui::Canvas* b = canvas("B", 0, nullptr);
    GameObject* holder = GameObject::Create("Holder");
    ui::Canvas* c = canvas("C", 0, holder);
    canvas("Nested", 0, a->gameObject());
    ui::Canvas* kept = canvas("Kept", 0, nullptr);
    // Moves the canvas to the kept scene, which the walk visits last, although more canvases are
    // made after it.
    DontDestroyOnLoad(kept->gameObject());
    Scene& first = w.activeScene();
    w.setActiveScene(w.createScene("Second"));
    ui::Canvas* second = canvas("Second", 0, nullptr);
    w.setActiveScene(first);
    // Made after the canvas in the second scene but placed in the first, so the order of creation
    // differs from the order of the walk.
    canvas("Late", 0, nullptr);

    // The changes build up on the same canvases, so the rows depend on their order. Moving A back
    // to a root undoes the row before it, and B is destroyed last because earlier rows still use
    // it.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"as made", [] {}},
        {"a root moved first",
         [&] {
             c->transform()->SetParent(nullptr, false);
             c->transform()->SetAsFirstSibling();
         }},
        {"reparented under a later root", [&] { a->transform()->SetParent(b->transform(), false); }},
        {"back to a root, last", [&] { a->transform()->SetParent(nullptr, false); }},
        {"disabled and enabled again",
         [&] {
             // Turning a canvas off and on must bring it back to its place in the scene order, not
             // to the end of the list. The holder row below checks the same for a canvas under a
             // parent that is switched off.
             b->setEnabled(false);
             b->setEnabled(true);
         }},
        {"holder off and on",
         [&] {
             holder->SetActive(false);
             holder->SetActive(true);
         }},
        {"sorting orders",
         [&] {
             second->sortingOrder = -1;
             kept->sortingOrder = 2;
             b->sortingOrder = 2;
         }},
        {"one destroyed", [&] { DestroyImmediate(b->gameObject()); }},
    };
    for (const auto& [what, change] : steps) {
        SCOPED_TRACE(what);
        change();
        // The canvas list is compared before layout() runs, so it must already be right straight
        // after the change.
        EXPECT_EQ(ui::Canvas::InSceneOrder(), walked());
        layout();
        EXPECT_EQ(namesAt(kCentre), expectedHits());
    }
}

TEST_F(EventSystemTest, RaycastSkipsWhatCannotBeHit) {
    struct Case {
        const char* what;
        std::function<void(GameObject& top)> change;
    };
    const Case cases[] = {
        {"raycastTarget off", [](GameObject& g) { g.GetComponent<ui::Image>()->setRaycastTarget(false); }},
        {"group blocks nothing",
         [](GameObject& g) { g.AddComponent<ui::CanvasGroup>()->blocksRaycasts = false; }},
        {"parent group blocks nothing",
         [](GameObject& g) { g.parent()->AddComponent<ui::CanvasGroup>()->blocksRaycasts = false; }},
        {"inactive", [](GameObject& g) { g.SetActive(false); }},
        {"disabled image", [](GameObject& g) { g.GetComponent<ui::Image>()->setEnabled(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case changes or disables its elements, so the next one needs a newly built scene.
        World::instance().reset();
        auto* canvas = makeCanvas();
        makeImage(canvas, "Under", {0, 0}, {300, 300});
        // Sits between the canvas and Top so that the parent group case has a parent to put its
        // group on without affecting Under.
        auto* holder = makeRect(canvas, "Holder", {0, 0}, {300, 300});
        auto* top = makeImage(holder, "Top", {0, 0}, {100, 100});
        layout();
        // Shows that Top is hit before the change, so falling through to Under afterwards is due
        // to the change alone.
        ASSERT_EQ(topAt(kCentre), top->gameObject());
        c.change(*top->gameObject());
        layout();
        ASSERT_NE(topAt(kCentre), nullptr);
        EXPECT_EQ(topAt(kCentre)->name(), "Under");
    }
}

TEST_F(EventSystemTest, TransparentGroupStillBlocksAndMasksClipHits) {
    auto* canvas = makeCanvas();
    makeImage(canvas, "Under", {0, 0}, {600, 600});
    auto* hidden = makeImage(canvas, "Hidden", {0, 0}, {100, 100});
    // Alpha affects only how the group looks. Its image still takes the hit and keeps it from
    // Under.
    hidden->gameObject()->AddComponent<ui::CanvasGroup>()->alpha = 0.0f;
    auto* window = makeImage(canvas, "Window", {200, 0}, {50, 50});
    window->gameObject()->AddComponent<ui::Mask>();
    // Content reaches 150 units from its centre, but the window only 25. The point 100 above is
    // therefore inside Content's own rect and outside the mask, and the hit goes to Under.
    makeImage(window, "Content", {0, 0}, {300, 300});
    layout();
    EXPECT_EQ(topAt(kCentre)->name(), "Hidden");
    EXPECT_EQ(topAt(kCentre + Vector2(200, 0))->name(), "Content");
    // Outside the mask window the content cannot be hit.
    EXPECT_EQ(topAt(kCentre + Vector2(200, 100))->name(), "Under");
}

TEST_F(EventSystemTest, TapOnAChildClicksTheButtonAbove) {
    makeEventSystem();
    auto* canvas = makeCanvas();
    auto* btnImg = makeImage(canvas, "Fire", {0, 0}, {200, 200});
    auto* button = btnImg->gameObject()->AddComponent<ui::Button>();
    // The icon is hit first but has no click handler of its own, so the press has to climb to the
    // button on its parent.
    auto* icon = makeImage(btnImg, "Icon", {0, 0}, {50, 50});
    (void)icon;
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    input.fingerDown(1, kCentre);
    frame();
    EXPECT_TRUE(button->isPressed());
    EXPECT_NE(btnImg->tint(), Color::white());  // pressed look
    EXPECT_TRUE(ui::EventSystem::current()->IsPointerOverGameObject(1));
    // Reports the element that was hit, not the button that handled the press.
    EXPECT_EQ(ui::EventSystem::current()->pressedElement(1)->name(), "Icon");
    // A shift of 3 between press and release is too small to be a drag, so the click still counts.
    input.fingerUp(1, kCentre + Vector2(3, 0));
    frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(btnImg->tint(), Color::white());
    // Released off the button: no click.
    input.fingerDown(1, kCentre);
    frame();
    input.fingerMove(1, {5, 5});
    frame();
    input.fingerUp(1, {5, 5});
    frame();
    EXPECT_EQ(clicks, 1);
    // Not interactable: no click either.
    button->setInteractable(false);
    input.fingerDown(1, kCentre);
    frame();
    input.fingerUp(1, kCentre);
    frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, DragStartedOnAButtonReportsTheButtonAsItsStart) {
    makeEventSystem();
    auto* canvas = makeCanvas();
    // The area fills the screen and holds the drag handlers, while the button on top of it takes
    // the press.
    auto* area = makeImage(canvas, "SwipeArea", {0, 0}, {1080, 1920});
    auto* rec = area->gameObject()->AddComponent<Recorder>();
    auto* btnImg = makeImage(area, "ZoomButton", {0, 0}, {200, 200});
    auto* button = btnImg->gameObject()->AddComponent<ui::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    input.fingerDown(0, kCentre);
    frame();
    input.fingerMove(0, kCentre + Vector2(5, 0));  // under the threshold
    frame();
    // Empty for two reasons: the small move started no drag, and the press itself went to the
    // button and not to the area.
    EXPECT_TRUE(rec->log.empty());
    input.fingerMove(0, kCentre + Vector2(300, 0));
    frame();
    input.fingerMove(0, kCentre + Vector2(320, 0));
    frame();
    input.fingerUp(0, kCentre + Vector2(320, 0));
    frame();
    // The move of 300 brings both the begin and the first drag, and the move to 320 brings the
    // second. There is no "up", because the press belonged to the button.
    EXPECT_EQ(rec->log, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
    EXPECT_EQ(rec->dragStartedOn, btnImg->gameObject());
    EXPECT_EQ(clicks, 0);  // the press became a drag
    EXPECT_FALSE(button->isPressed());
}

TEST_F(EventSystemTest, PointerEventsArriveInOrder) {
    const struct {
        const char* what;
        std::vector<Vector2> moves;  // offsets from the press, one per frame
        std::vector<std::string> log;
    } cases[] = {
        {"tap", {}, {"down", "up", "click"}},
        {"small wobble still clicks", {{4, 0}, {6, 3}}, {"down", "up", "click"}},
        {"drag", {{30, 0}, {60, 0}}, {"down", "begin", "drag", "drag", "up", "end"}},
        {"drag off and back", {{400, 0}, {0, 0}}, {"down", "begin", "drag", "drag", "up", "end"}},
    };
    // The wobble reaches at most {6, 3}, under 7 units from the press, and still clicks, while a
    // move of 30 starts a drag. Once dragging, no click follows even if the finger returns to
    // where it started, and "up" comes before "end". In the last row the finger leaves the pad,
    // which reaches 150 from its centre, and the pad still gets the drags.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World::instance().reset();
        // Input state is held outside the world, so it needs its own reset to keep the finger of
        // one case out of the next.
        Input::reset();
        makeEventSystem();
        auto* canvas = makeCanvas();
        auto* rec = makeImage(canvas, "Pad", {0, 0}, {300, 300})->gameObject()->AddComponent<Recorder>();
        input.fingerDown(0, kCentre);
        frame();
        // Remembers the last position for the release. Without any moves the finger lifts exactly
        // where it went down.
        Vector2 at = kCentre;
        for (Vector2 m : c.moves) {
            at = kCentre + m;
            input.fingerMove(0, at);
            frame();
        }
        input.fingerUp(0, at);
        frame();
        EXPECT_EQ(rec->log, c.log);
    }
}

TEST_F(EventSystemTest, GroupThatIsNotInteractableGreysAndSilencesItsButtons) {
    makeEventSystem();
    auto* canvas = makeCanvas();
    auto* panel = makeRect(canvas, "Panel", {0, 0}, {400, 400});
    auto* group = panel->gameObject()->AddComponent<ui::CanvasGroup>();
    auto* img = makeImage(panel, "Ok", {0, 0}, {200, 100});
    auto* button = img->gameObject()->AddComponent<ui::Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // Press and release get a frame each, so that the event system sees them as two separate
    // changes.
    auto tap = [&] {
        input.fingerDown(0, kCentre);
        frame();
        input.fingerUp(0, kCentre);
        frame();
    };
    tap();
    EXPECT_EQ(clicks, 1);
    group->interactable = false;
    tap();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsInteractable());
    // Run-time listeners go; a listener bound in content stays.
    group->interactable = true;
    button->onClick.persistent.push_back({});
    button->onClick.RemoveAllListeners();
    tap();
    // The count staying at 1 shows that the run-time listener was removed, even though the group
    // lets taps through again.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->onClick.GetPersistentEventCount(), 1);
}

TEST_F(EventSystemTest, GesturesAndTouchButtonsSeeTheLaidOutUi) {
    GestureSystem gestures;
    World::instance().addSystem(&gestures);
    // Half the reference size in each direction, so one canvas unit becomes half a pixel.
    Screen::setSize(540, 960);
    auto* canvas = makeCanvas();
    auto* zoom = makeImage(canvas, "Zoom", {-300, 0}, {200, 200});
    // The fire button sits 100 units in from the bottom-right corner: at 0.5 scale its area is
    // the 100 x 100 px square whose centre is 50 px in from each edge.
    auto* fireRt = makeRect(canvas, "Fire", {-100, 100}, {200, 200});
    fireRt->setAnchorMin({1, 0});
    fireRt->setAnchorMax({1, 0});
    auto* fire = fireRt->gameObject()->AddComponent<TouchButton>();
    int held = 0;
    fire->onPressed.AddListener([&](const TouchButtonEvent&) { ++held; });
    auto* swipe = GameObject::Create("Rig")->AddComponent<SwipeGesture>();
    std::vector<Gesture> heard;
    swipe->onGesture.AddListener([&](const Gesture& g) { heard.push_back(g); });
    layout();
    EXPECT_EQ(fire->area(), Rect(440, 0, 100, 100));

    const Vector2 onZoom = Vector2(zoom->rectTransform()->position());
    // No event system is made in this test, so the gesture finds the UI element under the finger
    // without one.
    input.fingerDown(0, onZoom);
    frame();
    // 80 px up is outside the button, which reaches only 50 px from its centre at this scale. The
    // gesture must therefore report the element under the finger when it went down.
    input.fingerMove(0, onZoom + Vector2(0, 80));
    frame();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back().pickedUIElement.get(), zoom->gameObject());
    input.fingerUp(0, onZoom + Vector2(0, 80));
    frame();

    // Inside the fire area, which spans 440 to 540 across and 0 to 100 up.
    input.fingerDown(1, {500, 40});
    frames(3);
    input.fingerUp(1, {500, 40});
    frame();
    // The pressed event fires once in each of the three frames the finger is held, and not again
    // in the frame of the release.
    EXPECT_EQ(held, 3);
    // The world was given the address of a local, so it has to let go of it before this function
    // returns.
    World::instance().removeSystem(&gestures);
    // The picker and the resolver are static and outlive the test, so both are cleared for the
    // tests that follow.
    GestureSystem::setUiPicker(nullptr);
    TouchButton::setAreaResolver(nullptr);
}

TEST_F(EventSystemTest, SliderFollowsTheFinger) {
    makeEventSystem();
    auto* canvas = makeCanvas();
    auto* bg = makeImage(canvas, "Slider", {0, 0}, {400, 40});
    auto* slider = bg->gameObject()->AddComponent<ui::Slider>();
    slider->setMaxValue(10);
    // Starts with no size, so the width checked at the end can come only from the slider.
    auto* fill = makeImage(bg, "Fill", {0, 0}, {0, 0});
    slider->fillRect = fill->rectTransform();
    std::vector<float> seen;
    slider->onValueChanged.push_back([&](float v) { seen.push_back(v); });
    // The bar is 400 wide around x = 540, so it runs from 340 to 740. At 440 the finger is 100 /
    // 400 along, which gives 2.5 of 10.
    input.fingerDown(2, {540 - 100, 960});  // a quarter along
    frame();
    EXPECT_NEAR(slider->value(), 2.5f, 1e-3f);
    // Goes to the right end first and then back, so the final 7.5 also shows that the value
    // follows the finger down: (640 - 340) / 400 * 10.
    input.fingerMove(2, {540 + 200, 960});
    frame();
    input.fingerMove(2, {540 + 100, 960});
    frame();
    EXPECT_NEAR(slider->value(), 7.5f, 1e-3f);
    input.fingerUp(2, {540 + 100, 960});
    frame();
    layout();
    // Three quarters of the 400 wide bar.
    EXPECT_NEAR(fill->rectTransform()->worldRect().width, 300, 1e-2f);
    ASSERT_FALSE(seen.empty());
    EXPECT_NEAR(seen.back(), 7.5f, 1e-3f);
}

TEST_F(EventSystemTest, BeginDragCanBeSentToAnObjectWithFreshData) {
    auto* canvas = makeCanvas();
    auto* area = makeImage(canvas, "Area", {0, 0}, {100, 100});
    auto* rec = area->gameObject()->AddComponent<Recorder>();
    layout();
    // Built by hand with no press behind it, so the handler must manage without a pressed element
    // in its data.
    PointerEventData data;
    // The type argument picks the handler interface and the lambda picks the method to call on it.
    // The result tells whether a handler took the event, and no event system is needed.
    bool handled = ui::ExecuteEvents::Execute<ui::IBeginDragHandler>(
        area->gameObject(), data, [](ui::IBeginDragHandler& h, PointerEventData& e) { h.OnBeginDrag(e); });
    EXPECT_TRUE(handled);
    EXPECT_EQ(rec->log, std::vector<std::string>{"begin"});
    // The warm-up raycast at the origin finds nothing and harms nothing.
    std::vector<ui::RaycastResult> hits;
    ui::UiSystem::instance().RaycastAll({0, 0}, hits);
    EXPECT_TRUE(hits.empty());
}

}  // namespace
}  // namespace engine::test
