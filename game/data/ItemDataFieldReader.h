/*
 * Turns authored JSON values into typed C++ fields and refuses whatever does not fit. One reader
 * serves one item: SetField names the field about to be read, then the Read overload picked by the
 * type of the destination checks the JSON type and range before it assigns. Vectors, colours,
 * lists and curves are built on the simpler overloads, so the same checks reach each number inside
 * them. A refusal leaves through Fail as an exception carrying the names held here.
 */
#pragma once
// Reads the JSON value of one authored item field into its C++ type, or throws a ContentError
// naming the file, the item and the field.

#include "engine/core/ContentError.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "game/data/ItemData.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

class ItemData::FieldReader {
public:
    FieldReader(std::string file, std::string item) : file_(std::move(file)), item_(std::move(item)) {}

    // Must be called before the Read it belongs to, since a failure reports the name set last.
    void SetField(std::string field) { field_ = std::move(field); }
    // An empty field name puts the blame on the item as a whole.
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const {
        throw engine::ContentError(file_, field.empty() ? item_ : item_ + "." + field, problem);
    }
    [[noreturn]] void Wrong(const nlohmann::json& v, const char* expected) const {
        Fail(field_, std::string("expected ") + expected + ", got " + v.dump());
    }

    void Read(const nlohmann::json& v, int& out) const {
        if (!v.is_number_integer()) Wrong(v, "an integer");
        // Goes through a wider type first, so 3000000000 is seen to be too big instead of being
        // narrowed. A value written as 2.0 is refused earlier, because JSON keeps it as a
        // floating-point number.
        const auto n = v.get<long long>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            Wrong(v, "a 32-bit integer");
        out = static_cast<int>(n);
    }
    void Read(const nlohmann::json& v, float& out) const {
        if (!v.is_number()) Wrong(v, "a number");
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            Wrong(v, "a finite number");
        out = static_cast<float>(d);
    }
    void Read(const nlohmann::json& v, bool& out) const {
        if (!v.is_boolean()) Wrong(v, "true or false");
        out = v.get<bool>();
    }
    void Read(const nlohmann::json& v, std::string& out) const {
        if (!v.is_string()) Wrong(v, "a string (asset name)");
        out = v.get<std::string>();
    }
    void Read(const nlohmann::json& v, engine::Vector2& out) const {
        float f[2];
        ReadFloats(v, f, 2, "[x, y]");
        out = engine::Vector2(f[0], f[1]);
    }
    void Read(const nlohmann::json& v, engine::Vector3& out) const {
        float f[3];
        ReadFloats(v, f, 3, "[x, y, z]");
        out = engine::Vector3(f[0], f[1], f[2]);
    }
    void Read(const nlohmann::json& v, engine::Color& out) const {
        // Alpha starts at 1, so [0.2, 0.4, 0.6] gives an opaque colour.
        float c[4] = {0, 0, 0, 1};
        if (!v.is_array() || (v.size() != 3 && v.size() != 4)) Wrong(v, "[r, g, b] or [r, g, b, a]");
        ReadFloats(v, c, v.size(), "[r, g, b, a]");
        out = engine::Color(c[0], c[1], c[2], c[3]);
    }
    template <class T>
    void Read(const nlohmann::json& v, std::vector<T>& out) const {
        if (!v.is_array()) Wrong(v, "a list");
        // The authored list replaces whatever default the field held; it does not add to it.
        out.clear();
        for (const auto& e : v) Read(e, out.emplace_back());
    }
    // Keys as [time, value, inTangent, outTangent].
    void Read(const nlohmann::json& v, engine::AnimationCurve& out) const {
        if (!v.is_array()) Wrong(v, "a list of [time, value, inTangent, outTangent] keys");
        std::vector<engine::Keyframe> keys;
        for (const auto& k : v) {
            float f[4] = {0, 0, 0, 0};
            ReadFloats(k, f, 4, "[time, value, inTangent, outTangent]");
            keys.push_back({f[0], f[1], f[2], f[3]});
        }
        std::string error;
        auto curve = engine::AnimationCurve::FromKeys(std::move(keys), &error);
        if (!curve) Fail(field_, error);
        out = std::move(*curve);
    }

private:
    void ReadFloats(const nlohmann::json& v, float* out, size_t n, const char* shape) const {
        // The length must match exactly, which also keeps the writes inside the caller's array.
        if (!v.is_array() || v.size() != n) Wrong(v, shape);
        for (size_t i = 0; i < n; ++i) Read(v[i], out[i]);
    }

    std::string file_, item_, field_;
};
