/*
 * Turns the JSON text of a scene or prefab file into detached object trees. ReadObjectFile checks
 * the top level and hands each root to one Reader, which makes or clones the object, applies its
 * keys and then recurses into its children. A shared ReadContext carries the current object path
 * and field, so a failure can name its place, and collects ids. After the last root come
 * resolveAll and then RunAfterLoad on each root. A failure throws, and the unique_ptr owners free
 * what was built.
 */
#include "engine/scene/SceneFile.h"

#include "engine/core/JsonGuard.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/Reflect.h"

#include <set>

namespace engine {

namespace {

// Roots are read at depth 0, so 65 levels pass and a node at depth 65 fails. The cap also bounds
// the recursion of node().
constexpr int kMaxDepth = 64;
constexpr size_t kMaxObjects = 200000;

// Code after ctx_.fail and detail::WrongType relies on them throwing: pointers checked just before
// are dereferenced with no further test.
class Reader {
public:
    explicit Reader(ReadContext& ctx) : ctx_(ctx) {}

    // Builds one object and its subtree; the caller owns the result. The order of keys in the JSON
    // object does not matter, since each step looks up its own key.
    std::unique_ptr<GameObject> node(const Json& n, const std::string& parentPath, int depth) {
        ctx_.setObjectPath(parentPath.empty() ? "objects" : parentPath);
        ctx_.setField("", "");
        if (depth > kMaxDepth) ctx_.fail("objects nested deeper than " + std::to_string(kMaxDepth));
        // Counts the nodes written in the file, summed over all roots; objects that a prefab clone
        // brings with it add nothing.
        if (++count_ > kMaxObjects) ctx_.fail("more than " + std::to_string(kMaxObjects) + " objects");
        if (!n.is_object()) detail::WrongType(ctx_, n, "object");
        static const std::set<std::string> kKeys = {"id",     "name",      "tag",        "layer",
                                                    "active", "transform", "components", "children",
                                                    "prefab", "override",  "hideFlags"};
        std::string name = str(n, "name", "");
        if (!name.empty()) ctx_.setObjectPath(parentPath.empty() ? name : parentPath + "/" + name);
        for (auto it = n.begin(); it != n.end(); ++it)
            if (!kKeys.count(it.key())) ctx_.fail("unknown key " + QuoteExcerpt(it.key()));

        std::unique_ptr<GameObject> g;
        if (n.contains("prefab")) {
            std::string prefab = str(n, "prefab", "");
            GameObject* templ = Prefabs::Get(prefab);
            CopyContext copy;
            g = CloneDetached(*templ, copy);
            if (!name.empty()) g->setName(name);
        } else {
            g = GameObject::CreateDetached(name.empty() ? "GameObject" : name);
        }
        // Built again from g->name() because an unnamed node has a name by now: "GameObject", or
        // whatever the clone carries. A child "model" of "Zombie 1" gets the path "Zombie
        // 1/model".
        std::string path = parentPath.empty() ? g->name() : parentPath + "/" + g->name();
        ctx_.setObjectPath(path);

        // Ids are only collected here; resolveAll runs after the last root, when ids of objects
        // further down the file are known too.
        if (n.contains("id")) {
            ctx_.addId(detail::ReadId(n["id"], ctx_, "integer id"), g.get());
        }
        if (n.contains("tag")) g->setTag(str(n, "tag", "Untagged"));
        if (n.contains("layer")) {
            const Json& l = n["layer"];
            if (!l.is_number_integer() || l.get<int>() < 0 || l.get<int>() > 31)
                ctx_.fail("layer must be 0..31");
            g->setLayer(l.get<int>());
        }
        if (n.contains("hideFlags")) {
            const Json& h = n["hideFlags"];
            if (!h.is_number_integer() || h.get<int>() < 0 || h.get<int>() > 255)
                ctx_.fail("hideFlags must be 0..255");
            g->setHideFlags(static_cast<uint8_t>(h.get<int>()));
        }
        if (n.contains("active")) {
            if (!n["active"].is_boolean()) detail::WrongType(ctx_, n["active"], "bool");
            g->SetActive(n["active"].get<bool>());
        }
        if (n.contains("transform")) transform(*g, n["transform"]);
        if (n.contains("components")) {
            const Json& list = n["components"];
            if (!list.is_array()) detail::WrongType(ctx_, list, "array of components");
            for (const auto& c : list) component(*g, c, path);
        }
        // Runs after components, so an override can also reach a component added just above, and
        // before children, so a path key does not find objects listed under this node's
        // "children".
        if (n.contains("override")) overrides(*g, n["override"], path);
        if (n.contains("children")) {
            const Json& kids = n["children"];
            if (!kids.is_array()) detail::WrongType(ctx_, kids, "array of objects");
            for (const auto& k : kids) g->adoptChild(node(k, path, depth + 1));
        }
        return g;
    }

private:
    // Returns the fallback only when the key is absent; a present value of another type, null
    // included, fails with the key named.
    std::string str(const Json& n, const char* key, const std::string& fallback) {
        auto it = n.find(key);
        if (it == n.end()) return fallback;
        if (!it->is_string()) {
            ctx_.setField("", key);
            detail::WrongType(ctx_, *it, "string");
        }
        return it->get<std::string>();
    }

    // Writes only the keys present, so a prefab instance given just "scale" keeps the position and
    // rotation of its clone.
    void transform(GameObject& g, const Json& t) {
        ctx_.setField("transform", "");
        if (!t.is_object()) detail::WrongType(ctx_, t, "transform object");
        for (auto it = t.begin(); it != t.end(); ++it) {
            ctx_.setField("transform", it.key());
            if (it.key() == "position") {
                Vector3 p;
                FieldTraits<Vector3>::read(p, it.value(), ctx_);
                g.transform()->setLocalPosition(p);
            } else if (it.key() == "euler") {
                Quaternion q;
                FieldTraits<Quaternion>::read(q, it.value(), ctx_);
                g.transform()->setLocalRotation(q);
            } else if (it.key() == "scale") {
                Vector3 s;
                FieldTraits<Vector3>::read(s, it.value(), ctx_);
                g.transform()->setLocalScale(s);
            } else {
                ctx_.fail("unknown transform key (expected position, euler, scale)");
            }
        }
        ctx_.setField("", "");
    }

    // Shared by component() and overrides(). Fields that are not mentioned keep the value they
    // have, be it a default or the prefab's.
    void fields(Component& comp, const Json& c, const std::string& typeName) {
        for (auto it = c.begin(); it != c.end(); ++it) {
            const std::string& key = it.key();
            // Already read by component() to choose the class; in an override, where the outer key
            // names the type, it is ignored.
            if (key == "type") continue;
            ctx_.setField(typeName, key);
            // Handled ahead of the reflected fields, as it sets the Behaviour state. A component
            // that is not a Behaviour fails here for true as well as for false.
            if (key == "enabled") {
                if (!it->is_boolean()) detail::WrongType(ctx_, *it, "bool");
                auto* b = dynamic_cast<Behaviour*>(&comp);
                if (!b) ctx_.fail(typeName + " cannot be disabled");
                b->setEnabled(it->get<bool>());
                continue;
            }
            const FieldInfo* f = comp.typeInfo().findField(key);
            if (!f) ctx_.fail("unknown field");
            f->read(comp, *it, ctx_);
        }
        ctx_.setField("", "");
    }

    void component(GameObject& g, const Json& c, const std::string& path) {
        ctx_.setObjectPath(path);
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            detail::WrongType(ctx_, c, "component {\"type\": \"Name\", ...}");
        std::string typeName = c["type"].get<std::string>();
        ctx_.setField(typeName, "");
        const TypeInfo* t = TypeRegistry::instance().find(typeName);
        if (!t) ctx_.fail("unknown component type");
        // Transform is registered like other types, so find() succeeds for it and it has to be
        // turned away here.
        if (t->cpp == typeid(Transform)) ctx_.fail("the transform is written under \"transform\"");
        if (!t->create) ctx_.fail("component type cannot be created (abstract)");
        Component* comp = g.AddComponent(*t);
        fields(*comp, c, typeName);
    }

    // "Type" is the component on the instance root, "child/path:Type" one on a descendant.
    void overrides(GameObject& g, const Json& o, const std::string& path) {
        if (!o.is_object()) detail::WrongType(ctx_, o, "override object");
        for (auto it = o.begin(); it != o.end(); ++it) {
            std::string key = it.key();
            GameObject* target = &g;
            std::string typeName = key;
            // "model/hips:Animator" splits at the first colon into the path "model/hips" and the
            // type "Animator"; a key without a colon stays on g.
            if (size_t colon = key.find(':'); colon != std::string::npos) {
                Transform* t = g.transform()->Find(key.substr(0, colon));
                ctx_.setObjectPath(path);
                ctx_.setField("override", key);
                if (!t) ctx_.fail("no child \"" + key.substr(0, colon) + "\" in the prefab");
                target = t->gameObject();
                typeName = key.substr(colon + 1);
            }
            ctx_.setObjectPath(target == &g ? path : path + "/" + key.substr(0, key.find(':')));
            ctx_.setField(typeName, "");
            const TypeInfo* t = TypeRegistry::instance().find(typeName);
            if (!t) ctx_.fail("unknown component type");
            // An override changes an existing component and never adds one.
            Component* comp = target->GetComponent(*t);
            if (!comp) ctx_.fail("the prefab has no such component here");
            if (!it->is_object()) detail::WrongType(ctx_, *it, "object of fields");
            fields(*comp, *it, typeName);
        }
    }

    ReadContext& ctx_;
    size_t count_ = 0;
};

}  // namespace

std::vector<std::unique_ptr<GameObject>> ReadObjectFile(const std::string& text,
                                                        const std::string& fileLabel) {
    const Json doc = ParseJsonGuarded(text, fileLabel);
    ReadContext ctx(fileLabel);
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        ctx.fail("expected {\"objects\": [...]}");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects") ctx.fail("unknown key " + QuoteExcerpt(it.key()));
    Reader reader(ctx);
    std::vector<std::unique_ptr<GameObject>> roots;
    for (const auto& n : doc["objects"]) roots.push_back(reader.node(n, "", 0));
    ctx.resolveAll();
    for (auto& r : roots) RunAfterLoad(*r);
    return roots;
}

}  // namespace engine
