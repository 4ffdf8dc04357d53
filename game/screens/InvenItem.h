#pragma once
// One tile of the inventory: the item's icon (or its localised name), its stars, the lock badge
// and the selection frame.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
class ItemData;

class InvenItem : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::GameObject> select;
    engine::Ref<engine::GameObject> disable;
    engine::Ref<engine::Transform> tiers;
    engine::Ref<engine::GameObject> itemlock;
    engine::Ref<engine::ui::Text> text;
    std::function<void(InvenItem*)> call;
    const ItemData* data = nullptr;

    void Open(bool have, bool use, const ItemData* item, std::function<void(InvenItem*)> callback);
    void OnClick();
    void Selected();
    void UnSelected();
    bool IsSelected() const;
    void ADUnlock();
};
