#pragma once
// Edge indicators: one marker per enemy for the whole stage. On screen it sits over the enemy's
// head; off screen it sticks to the edge and its arrow points the way (blinking once on each
// change); in the scope the radial variant keeps it inside the scope's circle.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"

#include <functional>
#include <vector>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

class TargetIndicator : public engine::Behaviour {
public:
    engine::Ref<engine::ui::RectTransform> pointerRectTransform;
    engine::Ref<engine::ui::Image> mainImage;
    float heightOffset = 0.0f;
    engine::Vector3 screenCenter{0, 0, 0};
    engine::Vector2 min{0, 0}, max{0, 0};
    bool isPreOffScreen = false;

    engine::GameObject* syncObject() const { return syncObject_.get(); }

    void Awake() override { Setup(); }
    void LateUpdate() override;

    void Show(engine::GameObject* o);
    void Hide();
    float GetHeightOffset() const;
    static float GetAngleFromVectorFloat(engine::Vector3 dir);
    void StartImage();

protected:
    virtual void Setup();
    virtual void Place();
    // The followed object's screen point, raised by the height offset.
    engine::Vector3 TargetScreenPoint() const;
    void SwitchOffScreen(bool off, engine::Vector3 point);
    void SetArrow(bool on);

private:
    void RotatePointerTowardsTargetPosition();
    engine::Routine RunBlink();
    engine::Routine RunStartImage();
    engine::Ref<engine::GameObject> syncObject_;
    engine::RoutineHandle routine_;
    bool hiddenWhileAway_ = false;
};

class TargetIndicatorRadial : public TargetIndicator {
public:
    float scopeRadiusRatio = 0.7f;
    float scopeRadius = 0.0f;
    // Whether the view is in the scope: the controller registers the question (none: never).
    inline static std::function<bool()> InScope;

protected:
    void Setup() override;
    void Place() override;
};

class OffScreenIndicatorManager : public engine::Behaviour {
public:
    static constexpr int kCopies = 30;
    engine::Ref<engine::GameObject> prefab;
    std::vector<engine::Ref<engine::GameObject>> listTargets;
    int index = 0;

    void Start() override;
    void Add(engine::GameObject* target);
    void Remove(engine::GameObject* target);
    void Clear();

private:
    void Fill();
    bool filled_ = false;
};
