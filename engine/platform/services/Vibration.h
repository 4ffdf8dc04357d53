#pragma once
// One short vibration: a rumble on every game controller that has one (when SDL's controller
// subsystem is running); nothing at all on a device without a motor.

namespace engine {

class Vibration {
public:
    static constexpr int kMilliseconds = 60;
    // How many rumbles were started (0 on a desktop without a rumbling controller).
    static int Vibrate();
    // Calls so far, whether or not anything could shake (tests, the state dump).
    static int requests();
    static void resetRequests();
};

}  // namespace engine
