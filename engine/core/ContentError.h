#pragma once
// Broken authored content (a scene, prefab, clip, table or input script): the message names the
// file, the object path and the field. The app turns it into exit code 3.

#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string place, std::string problem)
        : std::runtime_error(Compose(file, place, problem)), file_(std::move(file)), place_(std::move(place)) {}

    const std::string& file() const { return file_; }
    const std::string& place() const { return place_; }

private:
    static std::string Compose(const std::string& file, const std::string& place, const std::string& problem) {
        std::string s = file;
        if (!place.empty()) s += ": " + place;
        return s + ": " + problem;
    }
    std::string file_, place_;
};

}  // namespace engine
