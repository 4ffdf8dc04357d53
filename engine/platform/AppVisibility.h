#pragma once
// Whether the application is on screen. The window backend reports hiding (minimised, covered
// by the system) and showing again; listeners are told on the main thread, once per change.

#include <functional>

namespace engine {

class AppVisibility {
public:
    static bool Visible();
    // Main thread. Tells the listeners when the state changes.
    static void SetVisible(bool visible);
    // Returns an id for RemoveListener. `listener` gets true when the app is shown again.
    static int AddListener(std::function<void(bool shown)> listener);
    static void RemoveListener(int id);
    static void Reset();
};

}  // namespace engine
