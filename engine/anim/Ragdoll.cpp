/*
 * Builds a physics body for each main humanoid bone and switches those bodies between following
 * the animation and falling freely. Build walks a fixed table of parts; for each bone it finds, it
 * measures the bone from the current pose, then reuses or adds a collider, a body and a joint to a
 * body built earlier. SetActive works on the resulting list, saving each body's flags by list
 * position before releasing it and restoring them by the same position. Build therefore has to
 * fill the list before SetActive can have any effect on bodies.
 */
#include "engine/anim/Ragdoll.h"

#include "engine/anim/Animator.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

using B = HumanBodyBones;

enum class Shape { Sphere, Capsule };

// One row per body. On a capsule, a radius of 0 asks Build to derive it from the hip or shoulder
// width; the sphere ignores the field. The swing and twist limits go to the joint, so they mean
// nothing for the hips, which get none.
struct Part {
    B bone;
    B end;         // the bone whose position ends this one
    B parent;      // the body it hangs from (Hips for the hips itself)
    float mass;    // share of the total
    float radius;  // share of the length
    float swing, twist;
    Shape shape;
};

// Parents come before children, so the physics world pulls parent bodies first.
constexpr std::array<Part, 11> kParts = {{
    {B::Hips, B::Spine, B::Hips, 0.16f, 0.0f, 0, 0, Shape::Capsule},
    {B::LeftUpperLeg, B::LeftLowerLeg, B::Hips, 0.10f, 0.2f, 40, 15, Shape::Capsule},
    {B::LeftLowerLeg, B::LeftFoot, B::LeftUpperLeg, 0.06f, 0.18f, 60, 5, Shape::Capsule},
    {B::RightUpperLeg, B::RightLowerLeg, B::Hips, 0.10f, 0.2f, 40, 15, Shape::Capsule},
    {B::RightLowerLeg, B::RightFoot, B::RightUpperLeg, 0.06f, 0.18f, 60, 5, Shape::Capsule},
    {B::Spine, B::Neck, B::Hips, 0.22f, 0.0f, 30, 20, Shape::Capsule},
    {B::Head, B::Head, B::Spine, 0.08f, 0.0f, 40, 30, Shape::Sphere},
    {B::LeftUpperArm, B::LeftLowerArm, B::Spine, 0.03f, 0.2f, 70, 30, Shape::Capsule},
    {B::LeftLowerArm, B::LeftHand, B::LeftUpperArm, 0.02f, 0.18f, 60, 5, Shape::Capsule},
    {B::RightUpperArm, B::RightLowerArm, B::Spine, 0.03f, 0.2f, 70, 30, Shape::Capsule},
    {B::RightLowerArm, B::RightHand, B::RightUpperArm, 0.02f, 0.18f, 60, 5, Shape::Capsule},
}};

}  // namespace

void Ragdoll::Awake() { Build(); }

bool Ragdoll::Build() {
    Animator* animator = GetComponent<Animator>();
    // Bones by name below this object (the Animator's own lookup when there is one).
    auto bone = [&](B b) -> Transform* {
        // The Animator's lookup wins when there is one; otherwise a depth-first search below this
        // object takes the first name match, and a set `found` ends the loops at every level.
        if (animator) return animator->GetBoneTransform(b);
        std::string_view name = HumanBoneName(b);
        Transform* found = nullptr;
        auto walk = [&](Transform* t, auto& self) -> void {
            for (int i = 0, n = t->childCount(); i < n && !found; ++i) {
                Transform* c = t->GetChild(i);
                if (c->gameObject()->name() == name)
                    found = c;
                else
                    self(c, self);
            }
        };
        walk(transform(), walk);
        return found;
    };
    Transform* hips = bone(B::Hips);
    // Checked before the list is cleared, so a failed call leaves earlier results in place. Past
    // this point the hips body always exists as the last-resort parent.
    if (!hips) {
        Log::WarningF("Ragdoll on '{}': no bone named hips below it", gameObject()->path());
        return false;
    }
    float shares = 0;
    // The shares add up to 0.88, not 1, so masses are divided by this sum. With a total of 60,
    // generated hips weigh 60 * 0.16 / 0.88, about 10.9.
    for (const Part& p : kParts) shares += p.mass;

    std::array<Rigidbody*, kHumanBoneCount> bodies{};
    rigidbodys.clear();
    for (const Part& p : kParts) {
        Transform* t = bone(p.bone);
        // A missing bone is skipped, so positions in `rigidbodys` are not bone numbers; `bodies`
        // is the array indexed by bone.
        if (!t) continue;
        // The nearest body up the chain: an arm without a spine body hangs from the hips.
        Rigidbody* parent = nullptr;
        if (p.bone != B::Hips) {
            parent = bodies[static_cast<size_t>(p.parent)];
            // A forearm without an upper arm falls back to the spine. A calf without a thigh tries
            // it too, but the spine comes later in the table, so its slot is still null and the
            // calf hangs from the hips.
            if (!parent && p.parent != B::Hips) parent = bodies[static_cast<size_t>(B::Spine)];
            if (!parent) parent = bodies[static_cast<size_t>(B::Hips)];
            if (!parent) continue;
        }

        Vector3 start = t->position();
        Vector3 end;
        // The head has no end bone, so its length is twice the distance to the neck, at least 0.2,
        // measured along this object's up. Without a neck the length is 0.3, which gives a sphere
        // of radius 0.12 centred 0.15 above the head bone.
        if (p.bone == B::Head) {
            Transform* neck = bone(B::Neck);
            float l = neck ? std::max(0.1f, Vec3::Distance(neck->position(), start)) : 0.15f;
            end = start + transform()->up() * (2.0f * l);
        } else if (Transform* e = bone(p.end)) {
            end = e->position();
        } else {
            end = start + transform()->up() * 0.2f;
        }
        // Hands have no body of their own, so the forearm runs a quarter past the wrist to cover
        // them: 0.24 becomes 0.30.
        if (p.bone == B::LeftLowerArm || p.bone == B::RightLowerArm) end = start + (end - start) * 1.25f;
        float length = std::max(0.05f, Vec3::Distance(start, end));

        // A collider authored as "<bone>.collider" (the character files carry their hit parts
        // there) is used as it is; otherwise one is generated from the bone lengths.
        Vector3 along = Vec3::Normalized(end - start);
        std::string holderName = std::string(HumanBoneName(p.bone)) + ".collider";
        Transform* authored = nullptr;
        for (int i = 0, n = t->childCount(); i < n && !authored; ++i)
            if (t->GetChild(i)->gameObject()->name() == holderName &&
                t->GetChild(i)->gameObject()->GetComponent<Collider>())
                authored = t->GetChild(i);
        if (!authored) {
            GameObject* holder = GameObject::Create(holderName);
            // Parented first and placed afterwards, because the midpoint and direction come from
            // position() values and not from the bone's local frame. The rotation turns the
            // holder's up axis onto the bone, the axis the capsule's height is meant to follow.
            holder->transform()->SetParent(t, false);
            holder->transform()->setPosition((start + end) * 0.5f);
            holder->transform()->setRotation(Quat::FromToRotation(Vec3::Up(), along));
            if (p.shape == Shape::Sphere) {
                holder->AddComponent<SphereCollider>()->setRadius(std::max(0.05f, length * 0.4f));
            } else {
                // The trunk is wider than a limb: its radius comes from the hip or shoulder span.
                float radius = std::max(0.02f, length * p.radius);
                // Half the distance between the thighs (hips) or the upper arms (spine). If either
                // bone of the pair is missing, the width of 0.25 gives a radius of 0.125.
                if (p.radius == 0) {
                    float width = 0.25f;
                    Transform* l = bone(p.bone == B::Hips ? B::LeftUpperLeg : B::LeftUpperArm);
                    Transform* r = bone(p.bone == B::Hips ? B::RightUpperLeg : B::RightUpperArm);
                    if (l && r) width = Vec3::Distance(l->position(), r->position());
                    radius = std::max(0.05f, width * 0.5f);
                }
                auto* capsule = holder->AddComponent<CapsuleCollider>();
                capsule->setRadius(radius);
                // A short, wide trunk part would otherwise be lower than its own diameter: length
                // 0.1 with radius 0.125 gets height 0.25.
                capsule->setHeight(std::max(length, 2 * radius));
            }
        }

        // An authored body keeps its own mass and flags (files list them for the game).
        auto* body = t->gameObject()->GetComponent<Rigidbody>();
        if (!body) {
            body = t->gameObject()->AddComponent<Rigidbody>();
            body->setIsKinematic(true);
            body->setMass(std::max(0.1f, totalMass * p.mass / shares));
        }
        // Recorded for authored bodies as well, so that later parts can hang from them.
        bodies[static_cast<size_t>(p.bone)] = body;
        rigidbodys.emplace_back(body);

        // A joint already on the bone is kept, whatever it connects to. For a new one, the bone's
        // direction is converted into the bone's own frame to serve as the cone's axis.
        if (parent && !t->gameObject()->GetComponent<Joint>()) {
            auto* joint = t->gameObject()->AddComponent<Joint>();
            joint->SetConeTwist(parent, t->InverseTransformDirection(along), p.swing, p.swing, p.twist);
        }
    }
    return true;
}

void Ragdoll::SetActive(bool active) {
    // A repeated activation must not get past here: it would save the released flags over the
    // original ones.
    if (active == active_) return;
    active_ = active;
    if (active) {
        saved_.clear();
        for (auto& ref : rigidbodys) {
            Rigidbody* b = ref.get();
            // A body that no longer exists still gets a placeholder entry, so `saved_` and
            // `rigidbodys` stay aligned by index.
            saved_.push_back(b ? Saved{b->isKinematic(), b->useGravity(), b->constraints()}
                               : Saved{true, true, 0});
            if (!b) continue;
            b->setConstraints(kConstraintsNone);
            b->setUseGravity(true);
            b->setIsKinematic(false);
        }
    } else {
        // Both sizes bound the loop because the list is public and may have changed length since
        // activation.
        for (size_t i = 0; i < rigidbodys.size() && i < saved_.size(); ++i)
            if (Rigidbody* b = rigidbodys[i].get()) {
                b->setIsKinematic(saved_[i].kinematic);
                b->setUseGravity(saved_[i].gravity);
                b->setConstraints(saved_[i].constraints);
            }
    }
    // An Animator still stepping would keep writing the bones that the released bodies now move.
    if (Animator* animator = GetComponent<Animator>()) animator->setEnabled(!active);
}

}  // namespace engine
