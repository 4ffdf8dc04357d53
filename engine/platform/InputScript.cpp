/*
 * Reads an input script from JSON into a list of checked events. Load reads the file under a size
 * limit and passes the text to Parse, which checks the root object and then calls ReadEvent for
 * each array element. ReadEvent matches the type against kTypes, refuses fields the type does not
 * list and reads the rest through EventReader. The first problem throws a ContentError naming the
 * file and the place, so a caller gets a complete script or none. The UI point resolver and aim
 * handler are process-wide slots that parsing does not touch.
 */
#include "engine/platform/InputScript.h"

#include "engine/core/ContentError.h"
#include "engine/core/JsonGuard.h"
#include "engine/input/Gamepad.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <iterator>

namespace engine {

namespace {

using nlohmann::json;

// The fields of a script nest four deep: root, events, event, point array. The rest is room for
// 'comment' values, whose content is not checked.
constexpr int kMaxDepth = 16;

// One row per event type. The table serves the name lookup, the unknown-field check and TypeName,
// so a new type needs a row here as well as a case in ReadEvent and a mention in its error
// message.
struct TypeEntry {
    std::string_view name;
    InputScript::Type type;
    std::initializer_list<std::string_view> fields;  // besides frame, time, type and comment
};

const TypeEntry kTypes[] = {
    {"tap", InputScript::Type::Tap, {"x", "y", "finger"}},
    {"touch", InputScript::Type::Touch, {"phase", "finger", "x", "y"}},
    {"drag", InputScript::Type::Drag, {"finger", "from", "to", "frames"}},
    {"pinch", InputScript::Type::Pinch, {"center", "from", "to", "frames", "fingers", "move", "turn"}},
    {"key", InputScript::Type::Key, {"key", "action"}},
    {"tapUI", InputScript::Type::TapUI, {"path", "finger"}},
    {"aim", InputScript::Type::Aim, {"target"}},
    {"wheel", InputScript::Type::Wheel, {"x", "y"}},
    {"mouse", InputScript::Type::Mouse, {"button", "action", "x", "y"}},
    {"gamepad", InputScript::Type::Gamepad, {"button", "axis", "action", "value"}},
};

// Words for error messages that read "must be ..., not ...". Signed and unsigned integers both
// fall to the default.
std::string_view KindOf(const json& v) {
    switch (v.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        case json::value_t::number_float: return "a fractional number";
        default: return "a number";
    }
}

// The names the desktop window reports (lower case), so a script key is one a player can press.
bool IsKeyName(std::string_view name) {
    static const std::string_view kNamed[] = {
        "space",    "escape",     "return",      "tab",          "backspace",  "delete",   "insert",
        "home",     "end",        "page up",     "page down",    "up",         "down",     "left",
        "right",    "left shift", "right shift", "left ctrl",    "right ctrl", "left alt", "right alt",
        "left gui", "right gui",  "caps lock",   "keypad enter", "keypad +",   "keypad -", "keypad *",
        "keypad /", "keypad .",   "f1",          "f2",           "f3",         "f4",       "f5",
        "f6",       "f7",         "f8",          "f9",           "f10",        "f11",      "f12"};
    if (name.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(name[0]);
        // A one-character name is printable ASCII other than the space, which goes by "space", and
        // capitals, which the caller has already lowered.
        return c > 0x20 && c < 0x7F && !(c >= 'A' && c <= 'Z');
    }
    // Covers "keypad 0" to "keypad 9", which the table leaves out.
    if (name.size() == 8 && name.substr(0, 7) == "keypad " && name[7] >= '0' && name[7] <= '9') return true;
    for (std::string_view k : kNamed)
        if (name == k) return true;
    return false;
}

// Changes ASCII letters alone, independent of the locale; other bytes pass through.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Reads the fields of one event; every problem names the file and "events[i].field".
class EventReader {
public:
    // Keeps references to the file name and the object, so a reader must not outlive either of
    // them.
    EventReader(const std::string& file, size_t index, const json& object)
        : file_(file), index_(index), object_(object) {}

    // Gives "events[3]" for the event as a whole and "events[3].from[1]" when the field is
    // "from[1]".
    std::string place(std::string_view field = {}) const {
        return field.empty() ? fmt::format("events[{}]", index_)
                             : fmt::format("events[{}].{}", index_, field);
    }
    [[noreturn]] void fail(std::string_view field, const std::string& problem) const {
        throw ContentError(file_, place(field), problem);
    }

    bool has(std::string_view field) const { return object_.contains(field); }
    // A missing field is reported at the event, with the name in the message, since there is no
    // such place in the file to point to.
    const json& need(std::string_view field) const {
        auto it = object_.find(field);
        if (it == object_.end()) fail("", fmt::format("missing field '{}'", field));
        return *it;
    }

    // Takes the value apart from its name so that array elements get the same checks under a name
    // like "to[0]".
    double number(std::string_view field, const json& v) const {
        if (!v.is_number()) fail(field, fmt::format("must be a number, not {}", KindOf(v)));
        double d = v.get<double>();
        if (!std::isfinite(d)) fail(field, "is not a finite number");
        return d;
    }
    double number(std::string_view field) const { return number(field, need(field)); }

    // Accepts any JSON spelling of a whole number within min..max, both included. The parser
    // stores fractional, unsigned and signed numbers differently, so each form has its own branch.
    // `max` must not be negative, because the unsigned branch converts it.
    int64_t whole(std::string_view field, int64_t min, int64_t max) const {
        const json& v = need(field);
        // 3.0 is accepted as 3, while 3.5 is refused. The range is checked before the cast, since
        // converting a double that does not fit int64_t is undefined.
        if (v.is_number_float()) {
            double d = number(field, v);
            if (d != std::floor(d)) fail(field, fmt::format("must be a whole number, not {}", d));
            if (d < static_cast<double>(min) || d > static_cast<double>(max))
                fail(field, fmt::format("must be between {} and {}, not {}", min, max, d));
            return static_cast<int64_t>(d);
        }
        // The parser stores non-negative integers as unsigned. Comparing with max in uint64_t
        // first refuses values beyond int64_t before they could wrap to negative ones.
        if (v.is_number_unsigned()) {
            auto u = v.get<uint64_t>();
            if (u > static_cast<uint64_t>(max) || static_cast<int64_t>(u) < min)
                fail(field, fmt::format("must be between {} and {}, not {}", min, max, u));
            return static_cast<int64_t>(u);
        }
        if (!v.is_number_integer()) fail(field, fmt::format("must be a whole number, not {}", KindOf(v)));
        auto i = v.get<int64_t>();
        // With a minimum of 0, as for frames and fingers, a negative value gets a plainer message
        // than the range.
        if (i < 0 && min == 0) fail(field, fmt::format("must not be negative, not {}", i));
        if (i < min || i > max) fail(field, fmt::format("must be between {} and {}, not {}", min, max, i));
        return i;
    }

    // Exactly two finite numbers: [10, 20] gives (10, 20), while [10] fails as "an array of 1".
    Vector2 point(std::string_view field) const {
        const json& v = need(field);
        if (!v.is_array() || v.size() != 2)
            fail(field, fmt::format("must be an array [x, y], not {}",
                                    v.is_array() ? "an array of " + std::to_string(v.size())
                                                 : std::string(KindOf(v))));
        return {static_cast<float>(number(fmt::format("{}[0]", field), v[0])),
                static_cast<float>(number(fmt::format("{}[1]", field), v[1]))};
    }

    Vector2 xy() const { return {static_cast<float>(number("x")), static_cast<float>(number("y"))}; }

    // An empty string is refused too. The limit counts bytes, so characters outside ASCII use up
    // more than one.
    std::string text(std::string_view field, size_t maxLength) const {
        const json& v = need(field);
        if (!v.is_string()) fail(field, fmt::format("must be a string, not {}", KindOf(v)));
        const auto& s = v.get_ref<const std::string&>();
        if (s.empty()) fail(field, "is empty");
        if (s.size() > maxLength) fail(field, fmt::format("is longer than {} characters", maxLength));
        return s;
    }

    // An absent field yields the fallback, but one that is present must be valid: a bad finger
    // number is an error, not a silent 0.
    int finger(std::string_view field = "finger", int fallback = 0) const {
        if (!has(field)) return fallback;
        return static_cast<int>(whole(field, 0, InputScript::kMaxFinger));
    }

    template <class E>
    E choice(std::string_view field, std::initializer_list<std::pair<std::string_view, E>> options) const {
        // The match is exact and case-sensitive. The list of allowed names is built while
        // searching, so by the time nothing has matched it holds every option for the message.
        std::string s = text(field, 32);
        std::string allowed;
        for (const auto& [name, value] : options) {
            if (s == name) return value;
            allowed += allowed.empty() ? "" : ", ";
            allowed += fmt::format("\"{}\"", name);
        }
        fail(field, fmt::format("\"{}\" is not one of {}", s, allowed));
    }

private:
    const std::string& file_;
    size_t index_;
    const json& object_;
};

// Builds one event in a fixed order: type, unknown fields, timing, then the fields of that type.
// The type comes first because it decides which fields are legal.
InputScript::Event ReadEvent(const std::string& file, size_t index, const json& object) {
    EventReader r(file, index, object);
    // Must precede the field lookups, which would find nothing in a number or a string and report
    // a missing 'type' instead.
    if (!object.is_object()) r.fail("", fmt::format("must be an object, not {}", KindOf(object)));

    const json& typeValue = r.need("type");
    if (!typeValue.is_string()) r.fail("type", fmt::format("must be a string, not {}", KindOf(typeValue)));
    const auto& typeName = typeValue.get_ref<const std::string&>();
    const TypeEntry* entry = nullptr;
    for (const auto& t : kTypes)
        if (t.name == typeName) entry = &t;
    if (!entry)
        r.fail("type", fmt::format("unknown event type \"{}\" (known: tap, touch, drag, pinch, key, tapUI, "
                                   "aim, wheel, mouse, gamepad)",
                                   typeName));

    // Refusing unknown fields makes a misspelt optional one, such as "fingr", an error instead of
    // a silent default.
    for (const auto& [field, value] : object.items()) {
        if (field == "type" || field == "frame" || field == "time" || field == "comment") continue;
        bool known = false;
        for (auto f : entry->fields) known = known || f == field;
        if (!known) r.fail(field, fmt::format("unknown field for a {} event", typeName));
    }

    InputScript::Event e;
    e.type = entry->type;
    e.index = index;
    // An event is timed by exactly one of the two: both is refused here, neither in the last
    // branch. The one not given keeps the default from Event.
    if (r.has("frame") && r.has("time")) r.fail("", "give either 'frame' or 'time', not both");
    if (r.has("frame")) {
        e.frame = r.whole("frame", 0, InputScript::kMaxFrame);
    } else if (r.has("time")) {
        double t = r.number("time");
        if (t < 0) r.fail("time", fmt::format("must not be negative, not {}", t));
        if (t > InputScript::kMaxTime)
            r.fail("time", fmt::format("must be at most {} s", InputScript::kMaxTime));
        e.time = t;
    } else {
        r.fail("", "missing field 'frame' (or 'time')");
    }

    using A = InputScript::Action;
    switch (e.type) {
        case InputScript::Type::Tap:
            e.point = r.xy();
            e.finger = r.finger();
            break;
        case InputScript::Type::Touch:
            e.action = r.choice<A>("phase", {{"down", A::Down}, {"move", A::Move}, {"up", A::Up}});
            e.finger = r.finger();
            e.point = r.xy();
            break;
        case InputScript::Type::Drag:
            e.finger = r.finger();
            e.from = r.point("from");
            e.to = r.point("to");
            // At least 1, so a drag or a pinch has no zero length to divide by.
            e.frames = static_cast<int>(r.whole("frames", 1, InputScript::kMaxDuration));
            break;
        case InputScript::Type::Pinch: {
            // The centre goes into `point`, the field that taps, touches and mouse events use for
            // their position.
            e.point = r.point("center");
            double from = r.number("from"), to = r.number("to");
            // 'from' and 'to' are single distances here, unlike the points of a drag; zero is
            // allowed.
            if (from < 0) r.fail("from", "a distance must not be negative");
            if (to < 0) r.fail("to", "a distance must not be negative");
            e.fromDistance = static_cast<float>(from);
            e.toDistance = static_cast<float>(to);
            e.frames = static_cast<int>(r.whole("frames", 1, InputScript::kMaxDuration));
            // 'move', 'turn' and 'fingers' are optional and leave the event's defaults when
            // absent.
            if (r.has("move")) e.move = r.point("move");
            if (r.has("turn")) {
                double turn = r.number("turn");
                // The limit holds in both directions, and the sign is kept.
                if (std::abs(turn) > InputScript::kMaxTurn)
                    r.fail("turn", fmt::format("must be within +-{} degrees", InputScript::kMaxTurn));
                e.turn = static_cast<float>(turn);
            }
            if (r.has("fingers")) {
                const json& f = object["fingers"];
                if (!f.is_array() || f.size() != 2)
                    r.fail("fingers", "must be an array of two finger numbers");
                for (size_t k = 0; k < 2; ++k) {
                    // Stricter than whole(): 1.0 is refused because it is stored as a float. An
                    // unsigned value too large for int64_t converts to a negative one and fails
                    // the same test.
                    if (!f[k].is_number_integer() || f[k].get<int64_t>() < 0 ||
                        f[k].get<int64_t>() > InputScript::kMaxFinger)
                        r.fail(fmt::format("fingers[{}]", k),
                               fmt::format("must be a finger number 0..{}", InputScript::kMaxFinger));
                }
                e.finger = f[0].get<int>();
                e.secondFinger = f[1].get<int>();
                // With equal numbers the two touches of the pinch could not be told apart.
                if (e.finger == e.secondFinger) r.fail("fingers", "the two fingers must differ");
            }
            break;
        }
        case InputScript::Type::Key:
            // Lowered before the check because IsKeyName knows lower case names: "Left Shift"
            // becomes "left shift" and passes.
            e.key = Lower(r.text("key", 32));
            if (!IsKeyName(e.key))
                r.fail("key", fmt::format("{} is not a key name (a letter, a digit, space, escape, return, "
                                          "tab, up, down, left, right, left shift, f1...)",
                                          QuoteExcerpt(e.key, 32)));
            e.action = r.choice<A>("action", {{"down", A::Down}, {"up", A::Up}, {"press", A::Press}});
            break;
        case InputScript::Type::TapUI:
            // Checked for being a non-empty string of at most 512 bytes; whether anything exists
            // at that path is not examined while parsing.
            e.path = r.text("path", 512);
            e.finger = r.finger();
            break;
        // Stored in `path` like a tapUI path, so describe() prints it as well.
        case InputScript::Type::Aim: e.path = r.text("target", 512); break;
        case InputScript::Type::Wheel: {
            // One axis is enough and the other becomes 0: a lone "y": -1 gives (0, -1).
            if (!r.has("x") && !r.has("y")) r.fail("", "missing field 'y' (or 'x')");
            double x = r.has("x") ? r.number("x") : 0.0, y = r.has("y") ? r.number("y") : 0.0;
            if (std::abs(x) > InputScript::kMaxWheel || std::abs(y) > InputScript::kMaxWheel)
                r.fail(std::abs(x) > InputScript::kMaxWheel ? "x" : "y",
                       fmt::format("must be within +-{} notches", InputScript::kMaxWheel));
            e.wheel = {static_cast<float>(x), static_cast<float>(y)};
            break;
        }
        case InputScript::Type::Mouse:
            e.action = r.choice<A>(
                "action", {{"down", A::Down}, {"move", A::Move}, {"up", A::Up}, {"press", A::Press}});
            e.point = r.xy();
            // Down, up and press require a button, whereas a move refuses one, so a script cannot
            // suggest a drag that would not happen.
            if (e.action == A::Move) {
                if (r.has("button")) r.fail("button", "a move names no button");
            } else {
                e.button = r.choice<int>("button", {{"left", 0}, {"right", 1}, {"middle", 2}});
            }
            break;
        case InputScript::Type::Gamepad: {
            // Equal answers mean both or neither were given, so one comparison refuses the two
            // cases.
            if (r.has("button") == r.has("axis")) r.fail("", "give either 'button' or 'axis'");
            if (r.has("button")) {
                // `key` holds the button or the axis name, and `axis` tells which of them it is.
                // Names are matched as written, without the lowering that keyboard keys get.
                e.key = r.text("button", 32);
                if (!gamepad::IsButton(e.key))
                    r.fail("button",
                           fmt::format("\"{}\" is not a gamepad button (a, b, x, y, back, guide, start, "
                                       "leftstick, rightstick, leftshoulder, rightshoulder, dpup, dpdown, "
                                       "dpleft, dpright)",
                                       e.key));
                if (r.has("value")) r.fail("value", "a button takes an 'action', not a value");
                e.action = r.choice<A>("action", {{"down", A::Down}, {"up", A::Up}, {"press", A::Press}});
            } else {
                e.key = r.text("axis", 32);
                if (!gamepad::IsAxis(e.key))
                    r.fail("axis", fmt::format("\"{}\" is not a gamepad axis (leftx, lefty, rightx, righty, "
                                               "lefttrigger, righttrigger)",
                                               e.key));
                if (r.has("action")) r.fail("action", "an axis takes a 'value', not an action");
                const double v = r.number("value");
                // Triggers rest at 0 and sticks at the centre of their range: -0.5 is valid for
                // leftx but refused for lefttrigger.
                const double low = gamepad::IsTrigger(e.key) ? 0.0 : -1.0;
                if (v < low || v > 1.0)
                    r.fail("value", fmt::format("must be between {} and 1, not {}", low, v));
                e.axis = true;
                e.value = static_cast<float>(v);
            }
            break;
        }
    }
    return e;
}

// Empty until a setter fills it. Being a function-local static, it is ready even if set during the
// static initialisation of another source file.
InputScript::UiPointResolver& UiResolver() {
    static InputScript::UiPointResolver r;
    return r;
}
InputScript::AimHandler& Aim() {
    static InputScript::AimHandler h;
    return h;
}

}  // namespace

// Works on text alone, with `fileName` used for messages and kept for describe().
InputScript InputScript::Parse(std::string_view text, const std::string& fileName) {
    if (text.size() > kMaxFileBytes)
        throw ContentError(fileName, "",
                           fmt::format("the script is larger than 4 MB ({} bytes)", text.size()));

    // Nesting is capped so a hostile file cannot exhaust the stack. (nlohmann's parser callback
    // would do it too, but it makes parsing quadratic in the number of array elements.)
    const json root = ParseJsonGuarded(text, fileName, {kMaxFileBytes, kMaxDepth});

    if (!root.is_object())
        throw ContentError(fileName, "", fmt::format("must be an object, not {}", KindOf(root)));
    // Unknown fields are refused at the root as well, so a misspelt "events" is named directly.
    for (const auto& [key, value] : root.items())
        if (key != "events" && key != "comment") throw ContentError(fileName, key, "unknown field");
    auto it = root.find("events");
    if (it == root.end()) throw ContentError(fileName, "", "missing field 'events'");
    if (!it->is_array())
        throw ContentError(fileName, "events", fmt::format("must be an array, not {}", KindOf(*it)));
    // Checked before the reserve, so the count limit also bounds that allocation.
    if (it->size() > kMaxEvents)
        throw ContentError(fileName, "events",
                           fmt::format("more than {} events ({})", kMaxEvents, it->size()));

    InputScript script;
    script.fileName_ = fileName;
    script.events_.reserve(it->size());
    // Events keep the file's order and are not sorted by time; each stores its array index, which
    // ties later messages to the file.
    for (size_t i = 0; i < it->size(); ++i) script.events_.push_back(ReadEvent(fileName, i, (*it)[i]));
    return script;
}

InputScript InputScript::Load(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::error_code ec;
    // The error_code overload reports a missing or unreadable file through `ec`, so it becomes a
    // ContentError and not a filesystem exception.
    auto size = std::filesystem::file_size(file, ec);
    if (ec) throw ContentError(name, "", "cannot read the input script: " + ec.message());
    if (size > kMaxFileBytes)
        throw ContentError(name, "", fmt::format("the script is larger than 4 MB ({} bytes)", size));
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(name, "", "cannot open the input script");
    std::string text;
    // For a 100-byte file 101 bytes are requested. A file exactly at the limit that has since
    // grown yields one byte too many, and Parse refuses it.
    text.resize(static_cast<size_t>(size) + 1);  // one byte more shows a file that grew meanwhile
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Reaching the end before the buffer is full sets the eof and fail bits, which is the normal
    // case here, so bad() is tested and gcount() gives the real length.
    if (in.bad()) throw ContentError(name, "", "cannot read the input script");
    text.resize(static_cast<size_t>(in.gcount()));
    return Parse(text, name);
}

// Replaces the handler for the whole process, and an empty one clears it. There is no lock around
// either slot.
void InputScript::setUiPointResolver(UiPointResolver resolver) { UiResolver() = std::move(resolver); }
void InputScript::setAimHandler(AimHandler handler) { Aim() = std::move(handler); }
// Both getters return the slot itself, not a copy: the reference shows a later replacement, and
// the function in it may be empty.
const InputScript::UiPointResolver& InputScript::uiPointResolver() { return UiResolver(); }
const InputScript::AimHandler& InputScript::aimHandler() { return Aim(); }

// The reverse lookup in the same table, so messages use the names a script is written with.
std::string_view InputScript::TypeName(Type type) {
    for (const auto& t : kTypes)
        if (t.type == type) return t.name;
    return "?";
}

// For example: demo.json: events[3] (tapUI "Menu/Play"). The quoted part appears for events that
// carry a path.
std::string InputScript::describe(const Event& e) const {
    std::string s = fmt::format("{}: events[{}] ({}", fileName_, e.index, TypeName(e.type));
    if (!e.path.empty()) s += fmt::format(" \"{}\"", e.path);
    return s + ")";
}

}  // namespace engine
