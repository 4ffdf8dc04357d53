/*
 * Holds typed preferences in one process-wide map behind a mutex and mirrors them to a JSON file.
 * The calls that read or change values first make sure the file is loaded, which happens once
 * until Unload resets it. Loading decodes into a fresh map and moves it into the store only when
 * the whole file is good. Changes touch memory and set a flag, which SaveIfChanged tests; saving
 * encodes the map, writes a temporary file, renames it and only then clears the flag.
 */
#include "engine/platform/services/PlayerPrefs.h"
#include "engine/core/JsonGuard.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <sstream>
#include <variant>

namespace engine {

namespace {

using Value = std::variant<int, float, std::string>;
using nlohmann::json;

struct Store {
    // Not recursive: EnsureLoaded and SaveLocked run under it and must not take it again, and a
    // public method must not call another public one while holding it.
    std::mutex mutex;
    bool loaded = false;
    bool changed = false;  // since the last save (or load)
    std::filesystem::path path;
    std::map<std::string, Value, std::less<>> values;
};

Store& S() {
    // Never deleted, so preferences can still be used by destructors that run at process exit.
    static Store* s = new Store();
    return *s;
}

// Fills `out` from the file's JSON, or says what is wrong with it.
std::string Decode(const std::string& text, std::map<std::string, Value, std::less<>>& out) {
    if (auto bad = CheckJsonLimits(text)) return bad->problem;
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) return "not valid JSON";
    if (!j.is_object()) return "the top level is not an object";
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& section = it.key();
        if (section == "format") continue;
        if (section != "ints" && section != "floats" && section != "strings")
            return "unknown section \"" + section + "\"";
        if (!it->is_object()) return "section \"" + section + "\" is not an object";
        // A key found in two sections ends with the value read last. The JSON library iterates
        // objects in key order, so strings overrides ints, and ints overrides floats.
        for (auto e = it->begin(); e != it->end(); ++e) {
            const json& v = e.value();
            if (section == "ints") {
                if (!v.is_number_integer()) return "ints." + e.key() + " is not an integer";
                long long x = v.get<long long>();
                if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
                    return "ints." + e.key() + " is out of range";
                out[e.key()] = static_cast<int>(x);
            } else if (section == "floats") {
                if (!v.is_number()) return "floats." + e.key() + " is not a number";
                out[e.key()] = static_cast<float>(v.get<double>());
            } else {
                if (!v.is_string()) return "strings." + e.key() + " is not a string";
                out[e.key()] = v.get<std::string>();
            }
        }
    }
    return {};
}

// Puts each value in the section of its type, which is how Decode knows which alternative to
// restore. Floats widen to double exactly, so narrowing on load gives back the same float.
std::string Encode(const std::map<std::string, Value, std::less<>>& values) {
    json j = {
        {"format", 1}, {"ints", json::object()}, {"floats", json::object()}, {"strings", json::object()}};
    for (const auto& [k, v] : values) {
        if (const int* i = std::get_if<int>(&v))
            j["ints"][k] = *i;
        else if (const float* f = std::get_if<float>(&v))
            j["floats"][k] = static_cast<double>(*f);
        else
            j["strings"][k] = std::get<std::string>(v);
    }
    return j.dump(1);
}

void MoveAside(const std::filesystem::path& path, const std::string& why) {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    std::filesystem::path aside = path.string() + ".corrupt-" + stamp;
    std::error_code ec;
    // A second bad file within the same second gets the suffix -2, the next -3, so an earlier copy
    // is not overwritten.
    for (int n = 2; std::filesystem::exists(aside, ec); ++n)
        aside = path.string() + ".corrupt-" + stamp + "-" + std::to_string(n);
    std::filesystem::rename(path, aside, ec);
    if (ec)
        Log::WarningF("preferences: {} cannot be read ({}) nor moved aside ({}); starting empty",
                      path.string(), why, ec.message());
    else
        Log::WarningF("preferences: {} cannot be read ({}); kept as {} and starting empty", path.string(),
                      why, aside.filename().string());
}

// Caller holds the lock.
void EnsureLoaded(Store& s) {
    if (s.loaded) return;
    // Set before the early returns below, so a missing or bad file gives an empty store once
    // instead of being examined again at every call.
    s.loaded = true;
    s.values.clear();
    const std::filesystem::path& folder = Platform::persistentDataPath();
    s.path = folder.empty() ? std::filesystem::path() : folder / PlayerPrefs::kFileName;
    if (s.path.empty()) return;
    std::error_code ec;
    if (!std::filesystem::exists(s.path, ec)) return;
    auto size = std::filesystem::file_size(s.path, ec);
    if (ec) return MoveAside(s.path, ec.message());
    // Tested before reading, so an oversized file is not pulled into memory.
    if (size > PlayerPrefs::kMaxFileBytes) return MoveAside(s.path, "larger than 8 MB");
    std::ifstream in(s.path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) return MoveAside(s.path, "read error");
    // A separate map keeps entries decoded before an error out of the store.
    std::map<std::string, Value, std::less<>> values;
    std::string problem = Decode(text.str(), values);
    if (!problem.empty()) return MoveAside(s.path, problem);
    s.values = std::move(values);
}

bool SaveLocked(Store& s);  // caller holds the lock

template <class T>
T Get(std::string_view key, T defaultValue) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return defaultValue;
}

void Set(std::string_view key, Value v) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    // Replaces a value of another type as well: SetInt on a key holding a string leaves only the
    // int. The change flag is set even when the value is the same.
    s.values.insert_or_assign(std::string(key), std::move(v));
    s.changed = true;
}

// write() may take only part of the data, so the loop goes on after the bytes already done; a call
// interrupted by a signal is simply repeated.
bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Get<int>(key, defaultValue); }
void PlayerPrefs::SetInt(std::string_view key, int value) { Set(key, value); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Get<float>(key, defaultValue);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::ErrorF("preferences: {} set to a non-finite float; ignored", key);
        return;
    }
    Set(key, value);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Get<std::string>(key, std::string(defaultValue));
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool PlayerPrefs::HasKey(std::string_view key) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    return s.values.find(key) != s.values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        s.values.erase(it);
        s.changed = true;
    }
}

void PlayerPrefs::DeleteAll() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    // Tested before clearing; emptying an already empty store leaves the flag as it was.
    if (!s.values.empty()) s.changed = true;
    s.values.clear();
}

bool PlayerPrefs::Save() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    return SaveLocked(s);
}

bool PlayerPrefs::SaveIfChanged() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    // A store that is not loaded has nothing to save, so this neither reads nor creates a file.
    if (!s.loaded || !s.changed) return true;
    return SaveLocked(s);
}

namespace {
// Writes even when nothing changed. The failure paths return before the change flag is cleared, so
// a later SaveIfChanged tries again.
bool SaveLocked(Store& s) {
    EnsureLoaded(s);
    if (s.path.empty()) {
        Log::Warning("preferences: no data folder; kept in memory only");
        return false;
    }
    const std::string data = Encode(s.values);
    const std::string tmp = s.path.string() + ".tmp";
    auto fail = [&](const char* step) {
        Log::ErrorF("preferences: cannot save {} ({}: {})", s.path.string(), step, std::strerror(errno));
        return false;
    };
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("open");
    // The data must be on disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    // close() and unlink() may overwrite errno, which fail() reports, so it is put aside and
    // restored.
    int saved = errno;
    ::close(fd);
    if (!ok) {
        errno = saved;
        ::unlink(tmp.c_str());
        return fail("write");
    }
    if (::rename(tmp.c_str(), s.path.c_str()) != 0) {
        saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        return fail("rename");
    }
    // The rename itself must reach the disk too.
    int dir = ::open(s.path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    s.changed = false;
    return true;
}
}  // namespace

// Unsaved changes are dropped, so save first if they matter.
void PlayerPrefs::Unload() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    s.loaded = false;
    s.changed = false;
    s.values.clear();
    s.path.clear();
}

// Loading is what sets the path, so asking for it can read the file and move a bad one aside.
std::filesystem::path PlayerPrefs::FilePath() {
    Store& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    return s.path;
}

}  // namespace engine
