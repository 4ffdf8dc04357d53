#pragma once
// A headless world with the UI types registered, a screen of a chosen size and helpers that
// build widgets under one canvas.

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/scene/Registration.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRegistration.h"
#include "engine/ui/UiSystem.h"
#include "support/WorldTest.h"

#include <string>

namespace engine::test {

class UiTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        RegisterEngineTypes();
        Input::reset();
        World::instance().addSystem(&input);
        ui::RegisterUiTypes();  // after the input system, as the app does
        Screen::setSize(1080, 1920);
    }
    void TearDown() override {
        World::instance().removeSystem(&input);
        World::instance().removeSystem(&ui::UiSystem::instance());
        ui::UiSystem::instance().setDrawingEnabled(false);
        Input::reset();
        Screen::reset();
        WorldTest::TearDown();
    }

    ui::Canvas* makeCanvas(int sortingOrder = 0, const std::string& name = "Canvas") {
        GameObject* g = GameObject::Create(name);
        auto* c = g->AddComponent<ui::Canvas>();
        g->AddComponent<ui::CanvasScaler>();
        c->sortingOrder = sortingOrder;
        return c;
    }
    // A rect under `parent` anchored at its centre, size and position in canvas units.
    static ui::RectTransform* makeRect(Component* parent, const std::string& name, Vector2 pos,
                                       Vector2 size) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetParent(parent->transform(), false);
        auto* rt = g->AddComponent<ui::RectTransform>();
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(pos);
        return rt;
    }
    static ui::Image* makeImage(Component* parent, const std::string& name, Vector2 pos, Vector2 size) {
        auto* rt = makeRect(parent, name, pos, size);
        return rt->gameObject()->AddComponent<ui::Image>();
    }
    ui::EventSystem* makeEventSystem() {
        return GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();
    }
    static void layout() { ui::Canvas::ForceUpdateCanvases(); }

    InputSystem input;
};

}  // namespace engine::test
