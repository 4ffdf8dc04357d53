#pragma once
// A `SerializableDictionary` with string keys as a scene-file field: a JSON object of its pairs,
// like a std::map field, so `.field("datas", &X::datas)` registers it. Pairs come back in key
// order, from a file and in a copy alike.

#include "engine/scene/Reflect.h"
#include "game/common/SerializableDictionary.h"

#include <map>
#include <string>

template <class T>
struct engine::FieldTraits<SerializableDictionary<std::string, T>> {
    using Dictionary = SerializableDictionary<std::string, T>;
    using Map = std::map<std::string, T>;

    static std::string kind() { return FieldTraits<Map>::kind(); }
    static void read(Dictionary& out, const Json& v, ReadContext& ctx) {
        Map m;
        FieldTraits<Map>::read(m, v, ctx);
        Assign(out, m);
    }
    static void write(const Dictionary& d, Json& out, WriteContext& ctx) {
        FieldTraits<Map>::write(ToMap(d), out, ctx);
    }
    static void copy(const Dictionary& from, Dictionary& to, CopyContext& ctx) {
        Map m;
        FieldTraits<Map>::copy(ToMap(from), m, ctx);
        Assign(to, m);
    }

private:
    static Map ToMap(const Dictionary& d) {
        Map m;
        for (const auto& [k, e] : d) m[k] = e;
        return m;
    }
    static void Assign(Dictionary& d, const Map& m) {
        d.Clear();
        for (const auto& [k, e] : m) d.Add(k, e);
    }
};
