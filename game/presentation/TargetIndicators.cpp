/*
 * Places screen markers for objects in the world. OffScreenIndicatorManager makes its copies once,
 * and Add gives the next one to a target through Show. From then on the marker's LateUpdate
 * projects the target, limits the point to the screen and passes it to SwitchOffScreen, which sets
 * arrow, rotation and position; the radial variant replaces only the limiting while in the scope.
 * SimpleTargetIndicator works apart from these: StartTargeting pairs its copies with enemies, and
 * Update moves each one until it arrives and is destroyed.
 */
#include "game/presentation/TargetIndicators.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/presentation/SimpleTargetIndicator.h"
#include "game/world/Enemy.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

using namespace engine;

// --- one indicator --------------------------------------------------------------------------

void TargetIndicator::Setup() {
    pointerRectTransform = GetComponent<ui::RectTransform>();
    if (Transform* p = transform()->Find("Pointer")) mainImage = p->gameObject()->GetComponent<ui::Image>();
    screenCenter = {Screen::width() * 0.5f, Screen::height() * 0.5f, 0.0f};
}

// Binds the marker to an object and measures what placing needs: the object's height and the
// screen limits. Setup must have run before, since the limits come from mainImage.
void TargetIndicator::Show(GameObject* o) {
    gameObject()->SetActive(true);
    syncObject_ = o;
    heightOffset = 0.0f;
    // The first renderer or box found sets the height. Extents are half sizes and so are doubled
    // (0.9 gives 1.8), while a box's size is already full and needs its scale. With none of the
    // three the offset stays 0.
    if (o) {
        if (auto* skin = o->GetComponentInChildren<SkinnedMeshRenderer>())
            heightOffset = skin->bounds().extents().y * 2.0f;
        else if (auto* mesh = o->GetComponentInChildren<MeshRenderer>())
            heightOffset = mesh->bounds().extents().y * 2.0f;
        else if (auto* box = o->GetComponentInChildren<BoxCollider>())
            heightOffset = box->size().y * std::abs(box->transform()->lossyScale().y);
    }
    Vector2 half{0, 0};
    if (mainImage)
        if (auto* rt = mainImage->GetComponent<ui::RectTransform>()) half = rt->rect().size() * 0.5f;
    // Limits lie half an image inside the screen so the whole arrow stays visible: a 100 pixel
    // wide image on a 1920 pixel screen may have its centre from 50 to 1870. Without an image they
    // are the screen's own edges.
    min = half;
    max = {Screen::width() - min.x, Screen::height() - min.y};
}

void TargetIndicator::Hide() { gameObject()->SetActive(false); }

// A wider view lifts the marker further: a height of 2 at a field of view of 60 gives 2 * 1.6 =
// 3.2. Without a camera the plain height is returned.
float TargetIndicator::GetHeightOffset() const {
    Camera* cam = Camera::main();
    return heightOffset * (1.0f + (cam ? cam->fieldOfView : 0.0f) * 0.01f);
}

// Degrees counter-clockwise from the right, with negative results moved up a full turn: straight
// down is -90 and becomes 270. A zero vector skips the division and gives 0.
float TargetIndicator::GetAngleFromVectorFloat(Vector3 dir) {
    const float len = glm::length(dir);
    if (len > 0) dir /= len;
    float n = std::atan2(dir.y, dir.x) * 57.29578f;
    if (n < 0) n += 360.0f;
    return n;
}

Vector3 TargetIndicator::TargetScreenPoint() const {
    GameObject* o = syncObject_.get();
    Camera* cam = Camera::main();
    // With no object or no camera the marker falls back to the screen centre.
    if (!o || !cam) return screenCenter;
    return cam->WorldToScreenPoint(o->transform()->position() + Vector3{0, GetHeightOffset(), 0});
}

void TargetIndicator::LateUpdate() {
    // An enemy still waiting to spawn is not in the world yet: its marker stays out of sight until it is.
    const bool away = syncObject_ && !syncObject_->activeInHierarchy();
    if (away != hiddenWhileAway_) {
        hiddenWhileAway_ = away;
        // Only the children are switched, and only on a change. The marker itself must stay
        // active, or LateUpdate would stop running and could not bring them back.
        for (int i = 0; i < transform()->childCount(); ++i)
            transform()->GetChild(i)->gameObject()->SetActive(!away);
    }
    if (!away) Place();
}

void TargetIndicator::Place() {
    if (!syncObject_) return;
    Vector3 p = TargetScreenPoint();
    // Behind the camera the projection mirrors: push the point to the far edge.
    if (p.z < 0) {
        // The huge factor leaves the choice of edge to the clamp below: with the centre at 960, a
        // mirrored x of 1000 becomes -399040 and ends at min.x.
        p.x = screenCenter.x - (p.x - screenCenter.x) * 1e4f;
        p.y = screenCenter.y - (p.y - screenCenter.y) * 1e4f;
    }
    p.x = std::clamp(p.x, min.x, max.x);
    p.y = std::clamp(p.y, min.y, max.y);
    // Tested after the clamp, so a point that was pushed back and one lying exactly on a limit
    // both count as off screen.
    const bool off = p.x <= min.x || p.x >= max.x || p.y <= min.y || p.y >= max.y;
    SwitchOffScreen(off, {p.x, p.y, 0.0f});
}

void TargetIndicator::SetArrow(bool on) {
    if (mainImage) mainImage->setEnabled(on);
}

// Applies one placement. The blink must start only when the state differs from the previous call,
// so the comparison comes before isPreOffScreen is updated.
void TargetIndicator::SwitchOffScreen(bool off, Vector3 point) {
    if (off != isPreOffScreen) {
        // Ends a blink still under way, so that two routines never fade the same arrow.
        StopCoroutine(routine_);
        routine_ = StartCoroutine(RunBlink());
    }
    isPreOffScreen = off;
    if (off) {
        RotatePointerTowardsTargetPosition();
        SetArrow(true);
    } else {
        transform()->setLocalRotation(Quat::Identity());
        SetArrow(false);
    }
    if (pointerRectTransform)
        pointerRectTransform->setPosition(point);
    else
        transform()->setPosition(point);
}

void TargetIndicator::RotatePointerTowardsTargetPosition() {
    const Vector3 d = transform()->position() - screenCenter;
    // The 90 degrees suit an arrow drawn pointing up: a marker right of the centre has angle 0 and
    // is turned by -90, which points it right.
    transform()->setLocalRotation(Quat::Euler(0.0f, 0.0f, GetAngleFromVectorFloat(d) - 90.0f));
}

Routine TargetIndicator::RunBlink() {
    Ref<ui::Image> arrow = mainImage;
    if (!arrow) co_return;
    // Stopping the previous routine does not end a fade it had started, so that one is killed
    // before the new one begins.
    Tween::Kill(arrow.get());
    (void)ui::DOFade(arrow.get(), 0.0f, 0.5f);
    co_await Seconds(0.5f);
    // The image may have been destroyed during the wait.
    if (!arrow) co_return;
    (void)ui::DOFade(arrow.get(), 1.0f, 0.5f);
    co_await Seconds(0.5f);
}

void TargetIndicator::StartImage() { StartCoroutine(RunStartImage()); }

Routine TargetIndicator::RunStartImage() {
    Ref<ui::Image> arrow = mainImage;
    if (!arrow) co_return;
    // Starts fully transparent, so the fade shows the arrow appearing in red.
    arrow->setColor({1, 0, 0, 0});
    (void)ui::DOFade(arrow.get(), 1.0f, 0.5f);
    co_await Seconds(0.5f);
}

// --- radial ---------------------------------------------------------------------------------

void TargetIndicatorRadial::Setup() {
    // The base goes first, since it finds the image and the screen centre that Place relies on.
    TargetIndicator::Setup();
    // The ratio applies to half the screen width: 0.7 on 1920 pixels gives a radius of 672.
    scopeRadius = scopeRadiusRatio * Screen::width() * 0.5f;
}

void TargetIndicatorRadial::Place() {
    // InScope is tested before it is called, because calling an empty std::function throws.
    if (!(InScope && InScope())) {
        TargetIndicator::Place();
        // Must follow the base placement, which turns the arrow on at the edge; outside the scope
        // this variant shows none.
        SetArrow(false);
        return;
    }
    if (!syncObject()) return;
    SetArrow(true);
    const Vector3 p = TargetScreenPoint();
    Vector3 v{p.x - screenCenter.x, p.y - screenCenter.y, 0.0f};
    bool outside = false;
    const float len = glm::length(v);
    if (len > scopeRadius) {
        // Shortens the vector without turning it: with radius 672, (800, 600) of length 1000
        // becomes (537.6, 403.2), so the marker keeps the target's direction.
        v *= scopeRadius / len;
        outside = true;
    }
    // The circle can be taller than the usable screen, so height is limited too. Both axes shrink
    // together to keep the direction: with g at 500, a vertical 600 scales the vector by 5/6.
    const float g = (max.y - min.y) * 0.5f;
    if (std::abs(v.y) > g) {
        v *= g / std::abs(v.y);
        outside = true;
    }
    SwitchOffScreen(outside, screenCenter + v);
}

// --- the pool of indicators -----------------------------------------------------------------

void OffScreenIndicatorManager::Fill() {
    if (filled_) return;
    // Set before the prefab is tested, so the prefab must be assigned before the first Start or
    // Add; a later one is not picked up.
    filled_ = true;
    if (!prefab) return;
    for (int i = 0; i < kCopies; ++i) {
        GameObject* c = Instantiate(prefab.get(), transform());
        if (!c) continue;
        c->transform()->setLocalPosition({0, 0, 0});
        c->transform()->setLocalScale({1, 1, 1});
    }
}

void OffScreenIndicatorManager::Start() { Fill(); }

void OffScreenIndicatorManager::Add(GameObject* target) {
    if (!target) return;
    // Lets Add work before this component's own Start has run.
    Fill();
    for (const Ref<GameObject>& t : listTargets)
        if (t.get() == target) return;
    listTargets.emplace_back(target);
    // A target that finds no child left is still listed and counted, but gets no marker.
    if (index < transform()->childCount())
        if (Transform* c = transform()->GetChild(index))
            if (auto* ind = c->gameObject()->GetComponent<TargetIndicator>()) ind->Show(target);
    ++index;
}

void OffScreenIndicatorManager::Remove(GameObject* target) {
    auto it = std::find_if(listTargets.begin(), listTargets.end(),
                           [&](const Ref<GameObject>& t) { return t.get() == target; });
    if (it == listTargets.end()) return;
    for (int i = 0; i < transform()->childCount(); ++i) {
        Transform* c = transform()->GetChild(i);
        auto* ind = c ? c->gameObject()->GetComponentInChildren<TargetIndicator>(true) : nullptr;
        if (ind && ind->syncObject() == target) {
            Destroy(c->gameObject());
            // Add gives a target at most one marker, so the search can end here.
            break;
        }
    }
    // Done even when no marker was found, so targets that never got one also leave the list.
    listTargets.erase(it);
}

void OffScreenIndicatorManager::Clear() {
    // Walks from the back because Remove erases from this same list.
    for (size_t i = listTargets.size(); i-- > 0;) Remove(listTargets[i].get());
}

// --- tutorial markers -----------------------------------------------------------------------

void SimpleTargetIndicator::Prepare() {
    if (prepared_) return;
    prepared_ = true;
    if (!aimPrefab) return;
    for (int i = 0; i < kMarkers; ++i) {
        GameObject* c = Instantiate(aimPrefab.get(), transform());
        // A failed copy is left out, so insts can hold fewer than kMarkers entries.
        if (!c) continue;
        c->SetActive(false);
        insts.emplace_back(c);
    }
}

void SimpleTargetIndicator::Start() { Prepare(); }

void SimpleTargetIndicator::StartTargeting(const std::vector<Enemy*>& enemies) {
    Prepare();
    targetsStarted = 0;
    for (size_t i = 0; i < enemies.size(); ++i) {
        ++targetsStarted;
        // Enemies beyond the prepared copies, or whose copy is gone, are counted but get no
        // marker.
        if (i >= insts.size() || !insts[i]) continue;
        TargetObject t;
        t.target = enemies[i];
        t.obj = insts[i];
        insts[i]->SetActive(true);
        aimInsts.push_back(t);
    }
}

void SimpleTargetIndicator::Update() {
    if (aimInsts.empty()) return;
    Camera* cam = Camera::main();
    // The speed is in pixels per second, so a frame of 1/60 second moves a marker 2.5 pixels.
    const float stepLen = 150.0f * Time::deltaTime();
    for (TargetObject& t : aimInsts) {
        // A marker that lost its enemy, or has no camera to project with, is dropped like one that
        // arrived.
        if (!t.obj || !t.target || !cam) {
            t.remove = true;
            continue;
        }
        const Vector3 s = cam->WorldToScreenPoint(t.target->transform()->position() + Vector3{0, 1.5f, 0});
        Transform* m = t.obj->transform();
        const Vector3 at = m->position();
        const Vector2 d{s.x - at.x, s.y - at.y};
        const float len = glm::length(d);
        if (len < 0.1f) {
            t.remove = true;
            continue;
        }
        // The last step covers just the remaining distance, so the marker cannot overshoot. With
        // 10 pixels to go and a step of 2.5, d is scaled by 0.25. The enemy is projected anew each
        // frame, so a moving one is followed.
        const Vector2 step = len <= stepLen ? d : d * (stepLen / len);
        m->setPosition({at.x + step.x, at.y + step.y, 0.0f});
    }
    // Erasing waits until the loop above is done, as it would invalidate that loop's iterators;
    // going backwards keeps the unvisited indexes valid.
    for (size_t i = aimInsts.size(); i-- > 0;)
        if (aimInsts[i].remove) {
            // The entry goes now and the object half a second later, so the marker stands still
            // until it vanishes.
            if (aimInsts[i].obj) Destroy(aimInsts[i].obj.get(), 0.5f);
            aimInsts.erase(aimInsts.begin() + static_cast<long>(i));
        }
}

// Destroys at once the markers still in flight. Those that have arrived are no longer listed and
// keep their own delay.
void SimpleTargetIndicator::RemoveAll() {
    for (size_t i = aimInsts.size(); i-- > 0;) {
        if (aimInsts[i].obj) Destroy(aimInsts[i].obj.get());
        aimInsts.erase(aimInsts.begin() + static_cast<long>(i));
    }
}
