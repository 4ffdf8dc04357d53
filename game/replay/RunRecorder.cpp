/*
 * Turns the input a run receives into a list of JSON events, each stamped with the current frame
 * number, and writes the list out as a script when the run ends. The input system reports to the
 * recorder as its observer, while scripted aims arrive through a handler wrapped around the one
 * set before. The callbacks append events through Add; touches first go through Slot, which maps
 * the run's finger to a script finger, and a lift frees that number again through Release. The
 * frame counter moves on in onInput, so the order of the systems decides which frame an event
 * belongs to.
 */
#include "game/replay/RunRecorder.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/InputScript.h"
#include "game/replay/WriteFileWhole.h"

#include <fmt/format.h>

#include <cstdio>
#include <memory>

using namespace engine;
using json = nlohmann::ordered_json;

namespace {

// Button 0 and any number other than 1 or 2 come out as "left".
const char* ButtonName(int button) {
    switch (button) {
        case 1: return "right";
        case 2: return "middle";
        default: return "left";
    }
}

}  // namespace

// The reference points into the events_ array and holds only until the next Add, so a caller must
// finish filling in its event before another is begun.
json& RunRecorder::Add(const char* type) {
    events_.push_back({{"frame", frame_}, {"type", type}});
    return events_.back();
}

// Gives the script finger held by fingerId, or -1. Only a touch that begins may claim a new one:
// its own id when that is 0 to 9 and free, otherwise the lowest free number. Finger 30 landing
// first gets 0; a finger 0 that lands while 30 is still down gets 1.
int RunRecorder::Slot(int fingerId, bool begin) {
    if (auto it = slots_.find(fingerId); it != slots_.end()) return it->second;
    if (!begin) return -1;
    int slot = fingerId >= 0 && fingerId < 10 && !used_[static_cast<size_t>(fingerId)] ? fingerId : -1;
    for (int i = 0; slot < 0 && i < 10; ++i)
        if (!used_[static_cast<size_t>(i)]) slot = i;
    if (slot < 0) return -1;
    used_[static_cast<size_t>(slot)] = true;
    slots_[fingerId] = slot;
    return slot;
}

void RunRecorder::Release(int fingerId) {
    auto it = slots_.find(fingerId);
    if (it == slots_.end()) return;
    used_[static_cast<size_t>(it->second)] = false;
    slots_.erase(it);
}

void RunRecorder::Touch(const char* phase, int fingerId, Vector2 at, bool begin, bool end) {
    const int slot = Slot(fingerId, begin);
    if (slot < 0) {
        // A finger left out at its start never gets a slot, so its moves and its lift end here
        // too, without repeating the warning.
        if (begin)
            Log::Warning("--record: more than ten fingers at once; finger " + std::to_string(fingerId) +
                         " is left out of the recording");
        return;
    }
    json& e = Add("touch");
    e["phase"] = phase;
    e["finger"] = slot;
    e["x"] = at.x;
    e["y"] = at.y;
    // Freeing the number at the lift lets a later finger reuse it; without this, the eleventh
    // distinct id of a run would find none free.
    if (end) Release(fingerId);
}

void RunRecorder::fingerDown(int fingerId, Vector2 position) {
    Touch("down", fingerId, position, true, false);
}
void RunRecorder::fingerMove(int fingerId, Vector2 position) {
    Touch("move", fingerId, position, false, false);
}
void RunRecorder::fingerUp(int fingerId, Vector2 position) { Touch("up", fingerId, position, false, true); }
// Scripts cannot cancel a touch: it is written as lifted where it last was.
void RunRecorder::fingerCancel(int fingerId) {
    ++cancelled_;
    // The search runs from the newest event because slots are reused: the first match belongs to
    // the finger holding the slot now, whose own "down" was recorded when it claimed it. The count
    // test keeps slots_[fingerId] from inserting an entry for an unknown finger.
    for (auto it = events_.rbegin(); it != events_.rend(); ++it)
        if ((*it)["type"] == "touch" && slots_.count(fingerId) && (*it)["finger"] == slots_[fingerId]) {
            // The position is copied out before Touch appends to events_, which can invalidate the
            // iterator, so the loop must end right after.
            Touch("up", fingerId, {(*it)["x"].get<float>(), (*it)["y"].get<float>()}, false, true);
            return;
        }
}

void RunRecorder::mouseMove(Vector2 position) {
    json& e = Add("mouse");
    e["action"] = "move";
    e["x"] = position.x;
    e["y"] = position.y;
}

void RunRecorder::mouseButton(int button, bool down, Vector2 position) {
    json& e = Add("mouse");
    e["action"] = down ? "down" : "up";
    e["button"] = ButtonName(button);
    e["x"] = position.x;
    e["y"] = position.y;
}

void RunRecorder::mouseWheel(Vector2 delta) {
    json& e = Add("wheel");
    e["x"] = delta.x;
    e["y"] = delta.y;
}

void RunRecorder::key(std::string_view name, bool down) {
    json& e = Add("key");
    e["key"] = std::string(name);
    e["action"] = down ? "down" : "up";
}

// Buttons and axes share the type "gamepad"; the key "button" or "axis" tells them apart.
void RunRecorder::gamepadButton(std::string_view name, bool down) {
    json& e = Add("gamepad");
    e["button"] = std::string(name);
    e["action"] = down ? "down" : "up";
}

void RunRecorder::gamepadAxis(std::string_view name, float value) {
    json& e = Add("gamepad");
    e["axis"] = std::string(name);
    e["value"] = value;
}

void RunRecorder::Aim(std::string_view path) { Add("aim")["target"] = std::string(path); }

// Seed and scene are named only when set: 600 frames with seed 7 and no scene start the comment
// with "recorded by --record: 600 frames, seed 7". The events are copied, so the recorder itself
// is unchanged.
json RunRecorder::Script(int64_t frames) const {
    const AppOptions& o = Application::options();
    std::string comment = fmt::format("recorded by --record: {} frames", frames);
    if (o.seed) comment += fmt::format(", seed {}", *o.seed);
    if (!o.scene.empty()) comment += ", scene " + o.scene;
    comment += "; play it again with --input, the same seed, data and --frames";
    if (cancelled_ > 0) comment += fmt::format("; {} cancelled touches written as lifted", cancelled_);
    return {{"comment", comment}, {"events", events_}};
}

void RunRecorder::Install() {
    Application::addFlag({"--record", "FILE",
                          "write the run's input (device, --input, --autoplay) as an input script",
                          [](const std::string& file) { return replay::CannotCreate(file); }});
    struct Active {
        std::unique_ptr<RunRecorder> recorder;
        InputSystem* input = nullptr;
        InputScript::AimHandler previousAim;
        std::string file;
    };
    // Static, so that both hooks share it and the aim handler can still reach it after the start
    // hook has returned.
    static Active active;
    Application::addRunHook({[](const AppOptions& o) {
                                 auto file = o.value("--record");
                                 if (!file) return;
                                 active = Active{};
                                 // The cast gives null for a missing feed as well as for one of
                                 // another type. Throwing here leaves recorder empty, so the end
                                 // hook has nothing to undo.
                                 active.input = dynamic_cast<InputSystem*>(Application::inputFeed());
                                 if (!active.input)
                                     throw std::runtime_error(
                                         "--record: this run has no input system to record");
                                 active.file = *file;
                                 active.recorder = std::make_unique<RunRecorder>();
                                 active.input->setObserver(active.recorder.get());
                                 World::instance().addSystem(active.recorder.get());
                                 // The earlier handler must be fetched before the new one is set,
                                 // or the new one would end up calling itself.
                                 active.previousAim = InputScript::aimHandler();
                                 InputScript::setAimHandler([](std::string_view path) {
                                     if (active.recorder) active.recorder->Aim(path);
                                     return active.previousAim ? active.previousAim(path) : false;
                                 });
                             },
                             [] {
                                 if (!active.recorder) return;
                                 // The aim handler, the observer and the system entry are all
                                 // taken back before the last line destroys the recorder they lead
                                 // to. The script is built while the recorder still exists; a
                                 // failed write is only printed.
                                 InputScript::setAimHandler(active.previousAim);
                                 active.input->setObserver(nullptr);
                                 World::instance().removeSystem(active.recorder.get());
                                 const json script = active.recorder->Script(active.recorder->Frame());
                                 if (auto why = replay::WriteFileWhole(active.file, script.dump(1) + "\n"))
                                     std::fprintf(stderr, "sniper: --record: %s\n", why->c_str());
                                 active = Active{};
                             }});
}
