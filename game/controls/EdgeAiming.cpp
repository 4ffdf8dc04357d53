#include "game/controls/EdgeAiming.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/controls/GameController.h"

using namespace engine;

void EdgeAiming::InitEdgeAiming(const GameController& c) {
    rectEdge = {c.rectLT, c.rectRT, c.rectLB, c.rectRB, c.rectLeft, c.rectRight, c.rectTop, c.rectBottom};
    imageEdge = {c.imageLeft, c.imageRight, c.imageUp, c.imageDown};
    showEdgePrev.fill(false);
    showEdgeCurr.fill(false);
}

uint8_t EdgeAiming::GetEdgeSelected(Vector2) const { return 0; }

namespace {
// The arrow, its first child image, that one's first child and so on fade together.
void FadeChain(ui::Image* image, float alpha) {
    while (image) {
        (void)ui::DOFade(image, alpha, 0.5f);
        Transform* t = image->transform();
        Transform* child = t->childCount() > 0 ? t->GetChild(0) : nullptr;
        image = child ? child->gameObject()->GetComponent<ui::Image>() : nullptr;
    }
}
}  // namespace

void EdgeAiming::UpdateEdgeAiming() {
    // One finger never drifts the aim: no zone is wanted.
    showEdgeCurr.fill(false);
    for (size_t i = 0; i < imageEdge.size(); ++i) {
        if (showEdgeCurr[i] == showEdgePrev[i]) continue;
        showEdgePrev[i] = showEdgeCurr[i];
        FadeChain(imageEdge[i].get(), showEdgeCurr[i] ? 1.0f : 0.0f);
    }
}
