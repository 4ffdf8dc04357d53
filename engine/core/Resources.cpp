/*
 * Turns resource names into paths under one assets root and reads the files as whole strings. A
 * name goes through ValidateName first, inside PathOf, so Exists and ReadText reach the file
 * system only with a name that passed. A bad name makes Exists answer false, while PathOf and
 * ReadText throw ContentError. The root is one process-wide value shared by all calls, so setRoot
 * belongs before the lookups that depend on it.
 */
#include "engine/core/Resources.h"

#include "engine/core/JsonGuard.h"

#include "engine/core/ContentError.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#ifndef SNIPER_ASSETS_DIR
#define SNIPER_ASSETS_DIR "assets"
#endif

namespace engine {

namespace {
constexpr std::uintmax_t kMaxResourceBytes = 64u * 1024u * 1024u;

// Chosen once, on first use: a non-empty SNIPER_ASSETS wins over the build's default. Changing the
// variable later has no effect; setRoot overwrites the stored path.
std::filesystem::path& Root() {
    static std::filesystem::path root = [] {
        if (const char* env = std::getenv("SNIPER_ASSETS"); env && *env) return std::filesystem::path(env);
        return std::filesystem::path(SNIPER_ASSETS_DIR);
    }();
    return root;
}
}  // namespace

void Resources::setRoot(std::filesystem::path root) { Root() = std::move(root); }
const std::filesystem::path& Resources::root() { return Root(); }

std::optional<std::string> Resources::ValidateName(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name.size() > 512) return "the name is longer than 512 characters";
    if (name.front() == '/') return "the name starts with '/'";
    if (name.size() > 1 && name[1] == ':') return "the name starts with a drive";
    for (size_t i = 0; i < name.size(); ++i) {
        const char ch = name[i];
        bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                  ch == '_' || ch == '.' || ch == '/' || ch == '-' || ch == ' ';
        if (ok) continue;
        // The whole character, so a message never ends inside a UTF-8 sequence.
        size_t end = i + 1;
        // Continuation bytes look like 10xxxxxx, and at most three follow a lead byte, hence the
        // limit of i + 4.
        while (end < name.size() && end < i + 4 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
            ++end;
        return "the name holds the character " + QuoteExcerpt(name.substr(i, end - i)) + " at byte " +
               std::to_string(i + 1);
    }
    size_t start = 0;
    // The <= lets a trailing slash be seen: for "a/" start becomes 2, the size, and the last part
    // is empty, so the name is refused.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        std::string_view part =
            name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part == "..") return "the name has a '..' segment";
        if (part.empty()) return "the name has an empty segment";
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return std::nullopt;
}

std::filesystem::path Resources::PathOf(std::string_view name, std::string_view extension) {
    if (auto why = ValidateName(name))
        throw ContentError(std::string(name), "", "refused resource name: " + *why);
    return Root() / (std::string(name) + std::string(extension));
}

bool Resources::Exists(std::string_view name, std::string_view extension) {
    // Checked here first because PathOf would throw for the same name.
    if (ValidateName(name)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(PathOf(name, extension), ec);
}

std::string Resources::ReadText(std::string_view name, std::string_view extension) {
    std::filesystem::path path = PathOf(name, extension);
    std::string label = std::string(name) + std::string(extension);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw ContentError(label, "", "no such resource");
    auto size = std::filesystem::file_size(path, ec);
    if (ec) throw ContentError(label, "", "cannot read: " + ec.message());
    // Checked before the file is opened, so refusing an oversized one costs no read.
    if (size > kMaxResourceBytes) throw ContentError(label, "", "larger than 64 MB");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(label, "", "cannot open");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace engine
