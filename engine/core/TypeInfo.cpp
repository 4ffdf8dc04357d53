/*
 * Keeps one TypeInfo for each C++ type registered and answers queries about it. The map keyed by
 * type_index owns the records, while the map by short name only points into them, so both must
 * change together. getOrAdd creates a record under a fallback name, rename replaces that name, and
 * inheritance queries follow the base pointers.
 */
#include "engine/core/TypeInfo.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

const FieldInfo* TypeInfo::findField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f->name() == fieldName) return f.get();
    return nullptr;
}

void TypeInfo::forEachField(const std::function<void(const FieldInfo&)>& fn) const {
    if (base) base->forEachField(fn);
    for (const auto& f : fields) fn(*f);
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::getOrAdd(std::type_index cpp, std::string_view fallbackName) {
    auto it = byCpp_.find(cpp);
    if (it != byCpp_.end()) return *it->second;
    auto info = std::make_unique<TypeInfo>();
    info->cpp = cpp;
    info->name = std::string(fallbackName);
    info->fullName = info->name;
    // The record lives on the heap, so this reference survives the move and later rehashes.
    TypeInfo& ref = *info;
    byCpp_.emplace(cpp, std::move(info));
    indexName(ref);
    return ref;
}

void TypeRegistry::indexName(TypeInfo& t) { byName_[t.name] = &t; }

void TypeRegistry::rename(TypeInfo& t, std::string name, std::string fullName) {
    auto it = byName_.find(t.name);
    // indexName overwrites, so another type may hold this name by now; its entry must stay.
    if (it != byName_.end() && it->second == &t) byName_.erase(it);
    t.name = std::move(name);
    // t.name is already the new name here, so an empty fullName falls back to that.
    t.fullName = fullName.empty() ? t.name : std::move(fullName);
    indexName(t);
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index cpp) const {
    auto it = byCpp_.find(cpp);
    return it == byCpp_.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    out.reserve(byCpp_.size());
    for (const auto& [k, v] : byCpp_) out.push_back(v.get());
    return out;
}

std::string DemangledName(const std::type_info& t) {
    int status = 0;
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    // Falls back to the raw name if demangling fails, and copies before the buffer is freed.
    std::string out = status == 0 && d ? d : t.name();
    std::free(d);
    return out;
}

}  // namespace engine
