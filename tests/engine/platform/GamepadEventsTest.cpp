// A pad driven through SDL's virtual joystick: its buttons and axes reach Input by name, and a pad
// that goes away lets go of what it held.

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/GamepadEvents.h"
#include "support/WorldTest.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace engine::test {
namespace {

// Owns one virtual pad and the InputSystem its events go to. The device index and the joystick
// handle are kept so that a test can unplug the pad halfway.
class GamepadEventsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Input::reset();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        device_ = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device_, 0) << SDL_GetError();
        joystick_ = SDL_JoystickOpen(device_);
        ASSERT_NE(joystick_, nullptr) << SDL_GetError();
        // The input system joins the world first; the pump then delivers SDL's device-added event,
        // which is what makes GamepadEvents open the pad.
        World::instance().addSystem(&input_);
        pump();
        ASSERT_EQ(GamepadEvents::openCount(), 1);
    }
    // Runs after a failed SetUp or an unplugging test too, so the handle and the index are checked
    // first. Pads are closed before the SDL subsystem that owns them shuts down.
    void TearDown() override {
        GamepadEvents::CloseAll();
        if (joystick_) SDL_JoystickClose(joystick_);
        if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        World::instance().removeSystem(&input_);
        Input::reset();
        WorldTest::TearDown();
    }
    // What a window backend does each frame: SDL's events to the feed.
    void pump() {
        // Values set on a virtual joystick take effect only at the next update, so this comes
        // before polling.
        SDL_JoystickUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) GamepadEvents::Handle(e, input_);
    }
    // Events are pumped before the world's frame, so that frame already sees them.
    void step() {
        pump();
        frame();
    }

    InputSystem input_;
    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

TEST_F(GamepadEventsTest, ButtonsAndAxesReachInputByName) {
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_START, 1);
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    // Half of the negative range: -16384 / 32768 is -0.5, and the tolerance allows for a divisor
    // of 32767.
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_RIGHTX, -16384);
    step();
    EXPECT_TRUE(Input::GetGamepadButtonDown("start"));
    EXPECT_TRUE(Input::GetGamepadButton("start"));
    EXPECT_FALSE(Input::GetGamepadButton("a"));
    EXPECT_NEAR(Input::GetGamepadAxis("lefttrigger"), 1.0f, 1e-3f);
    EXPECT_NEAR(Input::GetGamepadAxis("rightx"), -0.5f, 1e-3f);

    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_START, 0);
    step();
    EXPECT_TRUE(Input::GetGamepadButtonUp("start"));
    EXPECT_FALSE(Input::GetGamepadButton("start"));
}

TEST_F(GamepadEventsTest, APadThatGoesAwayReleasesWhatItHeld) {
    SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1);
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    step();
    ASSERT_TRUE(Input::GetGamepadButton("rightshoulder"));
    ASSERT_GT(Input::GetGamepadAxis("righttrigger"), 0.9f);

    // The test's own handle goes before the device. Both members are reset so that TearDown does
    // not close or detach them a second time.
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    SDL_JoystickDetachVirtual(device_);
    device_ = -1;
    step();
    frame();
    EXPECT_EQ(GamepadEvents::openCount(), 0);
    EXPECT_FALSE(Input::GetGamepadButton("rightshoulder"));
    EXPECT_EQ(Input::GetGamepadAxis("righttrigger"), 0.0f);
}

// Names no pad has are dropped; axis values are held to their range.
TEST_F(GamepadEventsTest, TheFeedRefusesUnknownNamesAndClampsAxes) {
    // Feeds the input system directly, without SDL. A stick stops at 1, so 3 becomes 1; a trigger
    // has no negative side, so -1 becomes 0.
    input_.gamepadButton("turbo", true);
    input_.gamepadAxis("rightx", 3.0f);
    input_.gamepadAxis("lefttrigger", -1.0f);
    frame();
    EXPECT_FALSE(Input::GetGamepadButton("turbo"));
    EXPECT_EQ(Input::GetGamepadAxis("rightx"), 1.0f);
    EXPECT_EQ(Input::GetGamepadAxis("lefttrigger"), 0.0f);
}

}  // namespace
}  // namespace engine::test
