/*
 * Makes the animation components known to the reflection registry, so that scenes can read, write
 * and copy them, and installs the animation system. Most members are bound directly. The
 * controller needs a field class of its own, because a scene stores it as a name while the
 * component works with the loaded object.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/anim/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Reflect.h"

namespace engine {

namespace {

// The controller is an asset name; a broken or missing one is reported at the scene's place.
class ControllerField final : public FieldInfo {
public:
    // The casts to Animator below hold only because RegisterAnimTypes adds this field to the
    // Animator type and no other.
    ControllerField() : FieldInfo("controller") {}
    std::string_view kind() const override { return "controller name"; }
    void read(Component& c, const Json& v, ReadContext& ctx) const override {
        // Null clears the controller. It is also what write() stores for an empty name, so that
        // state survives saving and loading.
        if (v.is_null()) {
            static_cast<Animator&>(c).setController(nullptr);
            return;
        }
        if (!v.is_string()) detail::WrongType(ctx, v, "controller name (\"controller:<name>\")");
        try {
            static_cast<Animator&>(c).setControllerName(v.get<std::string>());
        } catch (const ContentError& e) {
            // Only a ContentError is passed on with the scene's place; other exceptions go through
            // unchanged.
            ctx.fail(e.what());
        }
    }
    void write(const Component& c, Json& out, WriteContext&) const override {
        const auto& name = static_cast<const Animator&>(c).controllerName();
        out = name.empty() ? Json(nullptr) : Json("controller:" + name);
    }
    void copy(const Component& from, Component& to, CopyContext&) const override {
        // Hands over the controller object itself and does not look it up by name again.
        const auto& a = static_cast<const Animator&>(from);
        static_cast<Animator&>(to).setController(a.hasController() ? a.runtimeAnimatorControllerPtr()
                                                                   : nullptr);
    }
};

}  // namespace

void RegisterAnimTypes() {
    Reflect<Animator, Behaviour> animator("Animator");
    animator.info().fields.push_back(std::make_unique<ControllerField>());
    // The speed goes through its getter and setter, while the other two are bound straight to the
    // members.
    animator.field("applyRootMotion", &Animator::applyRootMotion)
        .field("logWarnings", &Animator::logWarnings)
        .property<float>(
            "speed", [](const Animator& a) { return a.speed(); },
            [](Animator& a, const float& s) { a.setSpeed(s); });
    Reflect<Ragdoll, Behaviour>("Ragdoll")
        .field("totalMass", &Ragdoll::totalMass)
        .field("rigidbodys", &Ragdoll::rigidbodys);
    RegisterPhysicsTypes();
    AnimationSystem::install();
}

}  // namespace engine
