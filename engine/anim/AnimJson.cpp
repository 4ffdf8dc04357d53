/*
 * Turns JSON from content files into engine values and throws a ContentError at the first value
 * that is missing or has the wrong form. Callers parse a file into a top-level object, fetch
 * members from it and convert them, passing along a Place that grows with each step down, so an
 * error can name the exact spot. The optional readers accept an absent member but are as strict as
 * the others about one that is there.
 */
#include "engine/anim/AnimJson.h"
#include "engine/core/JsonGuard.h"

#include <cmath>

namespace engine::animjson {

// Appended piece by piece: GCC 12 at -O3 warns (wrongly) about overlapping copies in
// `"[" + std::to_string(i) + "]"`, which fails the release build.
Place Place::at(std::string_view key) const {
    // The dot is left out at the top level: "length" under an empty path stays "length", while "t"
    // under "curves[1]" becomes "curves[1].t".
    std::string path = path_;
    if (!path.empty()) path += '.';
    path.append(key);
    // The new Place shares the pointer to the file name, so that string must outlive each Place
    // derived from it.
    return Place(*file_, std::move(path));
}

Place Place::at(std::string_view key, size_t index) const {
    Place p = at(key);
    p.path_ += '[';
    p.path_ += std::to_string(index);
    p.path_ += ']';
    return p;
}

Json Parse(std::string_view text, const std::string& file) {
    Json j = ParseJsonGuarded(text, file);
    if (!j.is_object()) throw ContentError(file, "", "the top level must be a JSON object");
    return j;
}

// The result refers into object, which must stay alive while it is used. fail() does not return,
// so the iterator is valid when it is dereferenced.
const Json& Require(const Json& object, std::string_view key, const Place& where) {
    auto it = object.find(key);
    if (it == object.end()) where.at(key).fail("missing");
    return *it;
}

const Json& RequireArray(const Json& object, std::string_view key, const Place& where) {
    const Json& v = Require(object, key, where);
    if (!v.is_array()) where.at(key).fail("must be a list");
    return v;
}

float ReadNumber(const Json& v, const Place& where) {
    if (!v.is_number()) where.fail("must be a number, not " + v.dump());
    double d = v.get<double>();
    if (!std::isfinite(d)) where.fail("must be finite");
    return static_cast<float>(d);
}

float OptionalNumber(const Json& object, std::string_view key, float fallback, const Place& where) {
    auto it = object.find(key);
    // Only an absent key gives the fallback. An explicit null counts as present and fails as not
    // being a number.
    return it == object.end() ? fallback : ReadNumber(*it, where.at(key));
}

bool OptionalBool(const Json& object, std::string_view key, bool fallback, const Place& where) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_boolean()) where.at(key).fail("must be true or false");
    return it->get<bool>();
}

std::string ReadString(const Json& v, const Place& where) {
    if (!v.is_string()) where.fail("must be a string, not " + v.dump());
    return v.get<std::string>();
}

// An absent key and an empty string give the same result, so a caller cannot tell them apart.
std::string OptionalString(const Json& object, std::string_view key, const Place& where) {
    auto it = object.find(key);
    return it == object.end() ? std::string() : ReadString(*it, where.at(key));
}

namespace {

// The list must have exactly n elements. A bad element is reported at the place of the list,
// without its index.
void ReadFloats(const Json& v, float* out, size_t n, const Place& where) {
    if (!v.is_array() || v.size() != n)
        where.fail("must be a list of " + std::to_string(n) + " numbers, not " + v.dump());
    for (size_t i = 0; i < n; ++i) out[i] = ReadNumber(v[i], where);
}

}  // namespace

Vector3 ReadVector3(const Json& v, const Place& where) {
    float f[3];
    ReadFloats(v, f, 3, where);
    return {f[0], f[1], f[2]};
}

Quaternion ReadEuler(const Json& v, const Place& where) { return Quat::Euler(ReadVector3(v, where)); }

Quaternion ReadQuaternion(const Json& v, const Place& where) {
    float f[4];
    ReadFloats(v, f, 4, where);
    // The constructor takes w first, but the file stores it last.
    Quaternion q(f[3], f[0], f[1], f[2]);
    // Compares the squared length, so the limit is a length of 1e-6. Normalising something shorter
    // would divide by almost nothing.
    if (Quat::Dot(q, q) < 1e-12f) where.fail("a zero quaternion is not a rotation");
    return Quat::Normalize(q);
}

}  // namespace engine::animjson
