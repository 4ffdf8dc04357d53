#pragma once
// Broken authored content (a scene, prefab, clip, table or input script): the message names the
// file, the object path and the field. The app turns it into exit code 3.

#include <cstddef>
#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string place, std::string problem)
        : std::runtime_error(Compose(file, place, problem)),
          file_(std::move(file)),
          place_(std::move(place)) {}

    const std::string& file() const { return file_; }
    const std::string& place() const { return place_; }

private:
    static std::string Compose(const std::string& file, const std::string& place,
                               const std::string& problem) {
        std::string s = Capped(file, 300);
        if (!place.empty()) s += ": " + Capped(place, 300);
        return s + ": " + Capped(problem, 600);
    }
    // The last line of defence against a message that echoes a huge value: the readers quote
    // values briefly, but a name built from authored text can still be long.
    static std::string Capped(const std::string& s, std::size_t max) {
        if (s.size() <= max) return s;
        std::size_t cut = max;
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
        return s.substr(0, cut) + "… (" + std::to_string(s.size()) + " bytes)";
    }
    std::string file_, place_;
};

}  // namespace engine
