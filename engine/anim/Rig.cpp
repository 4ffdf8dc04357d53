/*
 * Reads a skeleton description from JSON, checks it, and can create it as a hierarchy of game
 * objects. Bones live in one flat list and refer to their parent by index, and Parse accepts a
 * parent only if it is already in the list. A parent's index is therefore always lower than its
 * child's, which lets Build make everything in one forward pass and guarantees that pathOf's climb
 * ends.
 */
#include "engine/anim/Rig.h"

#include "engine/anim/AnimJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Resources.h"

#include <map>

namespace engine {

using namespace animjson;

// The cache is keyed by the resolved path and lives as long as the process, so later calls share
// one immutable rig and do not reread the file. An entry is added only after Parse has returned.
std::shared_ptr<const Rig> Rig::Load(std::string_view name) {
    static std::map<std::string, std::shared_ptr<const Rig>, std::less<>> cache;
    std::string rel = "rigs/" + std::string(name);
    std::string key = Resources::PathOf(rel, ".rig.json").string();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto rig = Parse(Resources::ReadText(rel, ".rig.json"), rel + ".rig.json");
    cache.emplace(key, rig);
    return rig;
}

std::shared_ptr<const Rig> Rig::Parse(std::string_view text, const std::string& file) {
    auto rig = std::make_shared<Rig>();
    rig->file_ = file;
    Json j = animjson::Parse(text, file);
    Place top(rig->file_, "");
    const Json& bones = RequireArray(j, "bones", top);
    if (bones.empty()) top.at("bones").fail("a rig needs at least one bone");
    for (size_t i = 0; i < bones.size(); ++i) {
        Place here = top.at("bones", i);
        const Json& b = bones[i];
        if (!b.is_object()) here.fail("must be an object");
        RigBone bone;
        bone.name = ReadString(Require(b, "name", here), here.at("name"));
        if (bone.name.empty() || bone.name.find('/') != std::string::npos)
            here.at("name").fail("a bone name must be non-empty and contain no '/'");
        // indexOf sees just the bones added so far, which is enough to catch a duplicate at its
        // second declaration.
        if (rig->indexOf(bone.name) >= 0)
            here.at("name").fail("bone \"" + bone.name + "\" is declared twice");
        std::string parent = OptionalString(b, "parent", here);
        if (!parent.empty()) {
            // The current bone is not in the list yet, so naming itself or a later bone as parent
            // fails here; this rules out cycles.
            bone.parent = rig->indexOf(parent);
            if (bone.parent < 0)
                here.at("parent").fail("unknown bone \"" + parent +
                                       "\" (a parent is declared before its children)");
        }
        if (b.contains("position")) bone.position = ReadVector3(b["position"], here.at("position"));
        if (b.contains("rotation")) bone.rotation = ReadEuler(b["rotation"], here.at("rotation"));
        rig->bones_.push_back(std::move(bone));
    }
    // Parts are optional and read after all bones, so they may name any of them.
    if (j.contains("parts")) {
        const Json& parts = RequireArray(j, "parts", top);
        for (size_t i = 0; i < parts.size(); ++i) {
            Place here = top.at("parts", i);
            const Json& p = parts[i];
            if (!p.is_object()) here.fail("must be an object");
            RigPart part;
            part.bone = ReadString(Require(p, "bone", here), here.at("bone"));
            if (rig->indexOf(part.bone) < 0) here.at("bone").fail("unknown bone \"" + part.bone + "\"");
            part.kind = ReadString(Require(p, "kind", here), here.at("kind"));
            if (part.kind != "box" && part.kind != "sphere" && part.kind != "capsule" &&
                part.kind != "cylinder")
                here.at("kind").fail("unknown kind \"" + part.kind + "\" (box, sphere, capsule or cylinder)");
            part.size = ReadVector3(Require(p, "size", here), here.at("size"));
            // The negated form refuses NaN as well as zero and negative sizes.
            if (!(part.size.x > 0 && part.size.y > 0 && part.size.z > 0))
                here.at("size").fail("every size must be > 0");
            if (p.contains("offset")) part.offset = ReadVector3(p["offset"], here.at("offset"));
            float slot = OptionalNumber(p, "material", 0, here);
            // The round trip through int exposes fractions: 1.5 becomes 1 and no longer matches,
            // while 2 passes. An absent slot counts as 0.
            if (slot < 0 || slot != static_cast<float>(static_cast<int>(slot)))
                here.at("material").fail("a material slot is a whole number >= 0");
            part.materialSlot = static_cast<int>(slot);
            rig->parts_.push_back(std::move(part));
        }
    }
    return rig;
}

// Linear search, returning -1 for an unknown name. Parse relies on it working while the list is
// still growing.
int Rig::indexOf(std::string_view bone) const {
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i].name == bone) return static_cast<int>(i);
    return -1;
}

// Climbs from the bone to its root, putting each parent's name in front: spine_01 under hips gives
// "hips/spine_01". An index out of range gives an empty path.
std::string Rig::pathOf(int bone) const {
    if (bone < 0 || static_cast<size_t>(bone) >= bones_.size()) return {};
    std::string path = bones_[static_cast<size_t>(bone)].name;
    for (int p = bones_[static_cast<size_t>(bone)].parent; p >= 0; p = bones_[static_cast<size_t>(p)].parent)
        path = bones_[static_cast<size_t>(p)].name + "/" + path;
    return path;
}

GameObject* Rig::Build(Transform* parent) const {
    std::vector<GameObject*> made(bones_.size(), nullptr);
    for (size_t i = 0; i < bones_.size(); ++i) {
        const RigBone& b = bones_[i];
        GameObject* g = GameObject::Create(b.name);
        // The parent's object is already in `made` because of the list order. Every bone without a
        // parent goes under `parent`, or stays unparented when that is null.
        Transform* up = b.parent >= 0 ? made[static_cast<size_t>(b.parent)]->transform() : parent;
        if (up) g->transform()->SetParent(up, false);
        g->transform()->setLocalPosition(b.position);
        g->transform()->setLocalRotation(b.rotation);
        made[i] = g;
    }
    // Parse refuses an empty rig, so there is a first object, and the first bone can only be a
    // root. Any further roots are created but not returned.
    return made.front();
}

}  // namespace engine
