#pragma once
// Reading the animation content files (rigs, clips, controllers): every failure is a
// ContentError naming the file and the place ("layers[0].states[2].clip"). Private to engine/anim.

#include "engine/core/ContentError.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine::animjson {

using Json = nlohmann::json;

// Where in which file: `at("keys", 3)` gives "curves[1].keys[3]".
class Place {
public:
    Place(const std::string& file, std::string path) : file_(&file), path_(std::move(path)) {}
    Place at(std::string_view key) const;
    Place at(std::string_view key, size_t index) const;
    const std::string& file() const { return *file_; }
    const std::string& path() const { return path_; }
    [[noreturn]] void fail(const std::string& problem) const { throw ContentError(*file_, path_, problem); }

private:
    const std::string* file_;
    std::string path_;
};

Json Parse(std::string_view text, const std::string& file);
const Json& Require(const Json& object, std::string_view key, const Place& where);
const Json& RequireArray(const Json& object, std::string_view key, const Place& where);
float ReadNumber(const Json& v, const Place& where);
float OptionalNumber(const Json& object, std::string_view key, float fallback, const Place& where);
bool OptionalBool(const Json& object, std::string_view key, bool fallback, const Place& where);
std::string ReadString(const Json& v, const Place& where);
std::string OptionalString(const Json& object, std::string_view key, const Place& where);
Vector3 ReadVector3(const Json& v, const Place& where);
// [x, y, z] Euler degrees.
Quaternion ReadEuler(const Json& v, const Place& where);
// [x, y, z, w], normalised; a zero quaternion is refused.
Quaternion ReadQuaternion(const Json& v, const Place& where);

}  // namespace engine::animjson
