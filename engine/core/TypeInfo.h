#pragma once
// What the engine knows about a component class: its names, its base, how to make one, which
// lifecycle hooks it overrides, the messages it answers and its serialisable fields. One
// registration next to each class fills it (see engine/scene/Reflect.h).

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class ReadContext;
class WriteContext;
class CopyContext;

// Which per-object hooks a class overrides; per-frame work is opt-in through this mask.
enum HookBits : uint16_t {
    kHookAwake = 1 << 0,
    kHookOnEnable = 1 << 1,
    kHookStart = 1 << 2,
    kHookUpdate = 1 << 3,
    kHookFixedUpdate = 1 << 4,
    kHookLateUpdate = 1 << 5,
    kHookOnDisable = 1 << 6,
    kHookOnDestroy = 1 << 7,
    kHookPerFrame = kHookUpdate | kHookFixedUpdate | kHookLateUpdate,
};

// A serialisable field. Implementations live in engine/scene (they need JSON and asset lookups).
class FieldInfo {
public:
    explicit FieldInfo(std::string name) : name_(std::move(name)) {}
    virtual ~FieldInfo() = default;
    const std::string& name() const { return name_; }
    virtual std::string_view kind() const = 0;  // for error messages: "float", "Vector3", "Ref<Transform>"...
    virtual void read(Component& c, const nlohmann::json& value, ReadContext& ctx) const = 0;
    virtual void write(const Component& c, nlohmann::json& out, WriteContext& ctx) const = 0;
    virtual void copy(const Component& from, Component& to, CopyContext& ctx) const = 0;

private:
    std::string name_;
};

struct MessageHandler {
    std::type_index arg;  // typeid(void) for a handler without an argument
    std::function<void(Component&, const void* arg)> call;
};

struct TypeInfo {
    std::string name;      // short name: "Actor"
    std::string fullName;  // name with its namespace, where it has one
    const TypeInfo* base = nullptr;
    std::type_index cpp = typeid(void);
    uint16_t hooks = 0;
    std::function<std::unique_ptr<Component>()> create;  // null for abstract classes
    std::vector<std::unique_ptr<FieldInfo>> fields;
    std::unordered_map<std::string, std::vector<MessageHandler>> messages;
    // Runs after a scene file or Instantiate has set the fields.
    std::function<void(Component&)> afterLoad;

    bool isA(const TypeInfo& other) const;
    const FieldInfo* findField(std::string_view fieldName) const;  // own or inherited
    // Own and inherited fields, base first.
    void forEachField(const std::function<void(const FieldInfo&)>& fn) const;
};

class TypeRegistry {
public:
    static TypeRegistry& instance();
    TypeInfo& getOrAdd(std::type_index cpp, std::string_view fallbackName);
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index cpp) const;
    std::vector<const TypeInfo*> all() const;

private:
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byCpp_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    friend class TypeRegistrar;
    void indexName(TypeInfo& t);

public:
    void rename(TypeInfo& t, std::string name, std::string fullName);
};

std::string DemangledName(const std::type_info& t);

}  // namespace engine
