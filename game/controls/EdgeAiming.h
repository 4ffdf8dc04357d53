#pragma once
// Edge zones and arrows for aiming by holding a finger near a screen edge. Wired but inert: no
// touch is ever reported in a zone and the arrows stay hidden; the zones and arrows are kept so
// the feature can be given behaviour without touching the controller.

#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <array>
#include <cstdint>

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui
class GameController;

class EdgeAiming {
public:
    static constexpr uint8_t EdgeLeft = 1, EdgeRight = 2, EdgeTop = 4, EdgeBottom = 8;

    // rectLT, rectRT, rectLB, rectRB, rectLeft, rectRight, rectTop, rectBottom
    std::array<engine::Ref<engine::ui::RectTransform>, 8> rectEdge;
    std::array<uint8_t, 8> edgeType{EdgeLeft | EdgeTop,
                                    EdgeRight | EdgeTop,
                                    EdgeLeft | EdgeBottom,
                                    EdgeRight | EdgeBottom,
                                    EdgeLeft,
                                    EdgeRight,
                                    EdgeTop,
                                    EdgeBottom};
    std::array<bool, 4> showEdgePrev{};
    std::array<bool, 4> showEdgeCurr{};
    // imageLeft, imageRight, imageUp, imageDown
    std::array<engine::Ref<engine::ui::Image>, 4> imageEdge;
    engine::Vector3 bottomPosition{0, 0, 0};

    void InitEdgeAiming(const GameController& controller);
    uint8_t GetEdgeSelected(engine::Vector2 touch) const;
    void UpdateEdgeAiming();
};
