/*
 * Builds a JSON snapshot of the scene objects. DumpState walks them, and DumpObject turns one
 * object into an entry with its pose and components. Component fields are written through their
 * FieldInfo, so a newly registered field shows up here without a change to this code.
 */
#include "engine/scene/Dump.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"

namespace engine {

namespace {

Json Vec(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }

Json DumpObject(const GameObject& g) {
    Transform* t = g.transform();
    Json components = Json::array();
    WriteContext ctx;
    for (const auto& c : g.components()) {
        // The transform sits among the components too, but it gets its own entry below.
        if (c.get() == t) continue;
        Json jc{{"type", c->typeInfo().name}, {"enabled", c->enabled()}};
        // Indexing creates the key and write fills it, so a field registered as "type" or
        // "enabled" would replace the entry set above.
        c->typeInfo().forEachField([&](const FieldInfo& f) { f.write(*c, jc[f.name()], ctx); });
        components.push_back(std::move(jc));
    }
    return Json{{"path", g.path()},
                {"name", g.name()},
                {"tag", g.tag()},
                {"active", g.activeSelf()},
                {"activeInHierarchy", g.activeInHierarchy()},
                {"transform",
                 {{"position", Vec(t->localPosition())},
                  {"worldPosition", Vec(t->position())},
                  {"euler", Vec(t->localEulerAngles())},
                  {"scale", Vec(t->localScale())}}},
                {"components", std::move(components)}};
}

}  // namespace

nlohmann::json DumpState() {
    Json objects = Json::array();
    ForEachSceneObject(true, [&](GameObject& g) {
        objects.push_back(DumpObject(g));
        return true;
    });
    return Json{{"frame", Time::frameCount()},
                {"time", Time::time()},
                {"timeScale", Time::timeScale()},
                {"objects", std::move(objects)}};
}

}  // namespace engine
