/*
 * Exercises the sprite atlas and the UI widgets without a window. Sprites are packed and looked
 * up, an image is turned into a draw list, and taps, tweens and followers advance by running
 * frames. Tests that need sprites first choose an assets root, either the repository's or a
 * scratch folder holding a single file, and then query the atlas, which reads from that root. The
 * root, the follower's projection and the tween list are shared by the whole process, so the
 * teardown puts them back after each test.
 */
#include "UiFixture.h"

#include "engine/core/ContentError.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/WorldFollower.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace engine::test {
namespace {

namespace fs = std::filesystem;
using ui::SpriteAtlas;

class WidgetTest : public UiTest {
protected:
    // The scratch folder is deleted only after the atlas root points back at the repository, so
    // the root never names a folder that is gone. The base teardown comes last because it removes
    // the input and UI systems.
    void TearDown() override {
        SpriteAtlas::setAssetsRoot(SNIPER_ASSETS_DIR);
        ui::WorldFollower::projection() = nullptr;
        TweenSystem::instance().clear();
        if (!scratch_.empty()) fs::remove_all(scratch_);
        UiTest::TearDown();
    }
    // An assets root holding one sprite file with this text.
    fs::path rootWith(const std::string& name, const std::string& svg) {
        // The process id keeps test processes that run side by side out of each other's folder.
        // Within one test the same folder is reused.
        if (scratch_.empty())
            scratch_ = fs::temp_directory_path() / ("ui-sprites-" + std::to_string(::getpid()));
        // Emptied on each call, so the atlas sees just the newest file and an earlier broken one
        // cannot spoil a later load.
        fs::remove_all(scratch_);
        fs::create_directories(scratch_ / "sprites");
        // The unnamed stream closes at the end of this statement, so the text is written out
        // before the atlas is pointed at the folder.
        std::ofstream(scratch_ / "sprites" / name) << svg;
        SpriteAtlas::setAssetsRoot(scratch_);
        return scratch_ / "sprites" / name;
    }
    fs::path scratch_;
};

// The attributes in `extra` land in the opening svg tag, which is where data-slice goes. The
// rectangle fills the whole image, so every pixel is opaque; the wide sprite test relies on that
// at the far edge.
std::string Svg(int w, int h, const std::string& extra = "") {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" " + extra + "><rect width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" fill=\"#ff0000\"/></svg>";
}

TEST_F(WidgetTest, AtlasPacksTheRepositorySpritesWithoutOverlap) {
    SpriteAtlas::setAssetsRoot(SNIPER_ASSETS_DIR);
    auto& atlas = SpriteAtlas::instance();
    const ui::Sprite* fire = atlas.Find("ui/fire");
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->size(), Vector2(192, 192));
    EXPECT_EQ(atlas.Find("ui/panel")->border, Vector4(32, 32, 32, 32));
    EXPECT_EQ(atlas.Find("ui/nothing"), nullptr);
    const ui::UiImage& page = atlas.page();
    // The fire button's centre is opaque red-dominated art.
    size_t centre = static_cast<size_t>(
        ((fire->pixels.y + 96) * static_cast<float>(page.width) + fire->pixels.x + 96) * 4);
    // A pixel is four bytes with alpha last. The index is (row * page width + column) * 4, with 96
    // being half of the 192 px sprite, so adding 3 lands on the centre pixel's alpha.
    EXPECT_EQ(page.rgba[centre + 3], 255);
    std::vector<const ui::Sprite*> all;
    for (const char* n : {"ui/aim", "ui/coin", "ui/crosshair", "ui/fire", "ui/gauge_ring", "ui/hp_frame",
                          "ui/panel", "ui/scope_ring", "ui/star", "ui/zoom_in", "ui/zoom_out"}) {
        const ui::Sprite* s = atlas.Find(n);
        ASSERT_NE(s, nullptr) << n;
        EXPECT_LE(s->pixels.xMax(), static_cast<float>(page.width));
        EXPECT_LE(s->pixels.yMax(), static_cast<float>(page.height));
        // Comparing with the sprites already accepted covers each pair once, which makes 55 pairs
        // for the 11 names.
        for (const ui::Sprite* o : all)
            EXPECT_FALSE(s->pixels.Overlaps(o->pixels)) << n << " and " << o->name;
        all.push_back(s);
    }
}

TEST_F(WidgetTest, BrokenSpriteFilesAreErrorsNamingTheFile) {
    const struct {
        const char* what;
        std::string svg;
    } cases[] = {
        {"not svg", "hello"},
        {"no size", "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>"},
        {"too large", Svg(5000, 10)},
        {"bad slice", Svg(10, 10, "data-slice=\"1 2\"")},
        {"negative slice", Svg(10, 10, "data-slice=\"1 2 -3 4\"")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path file = rootWith("broken.svg", c.svg);
        try {
            SpriteAtlas::instance().Load();
            // A non-fatal failure, so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
    }
    // A valid file replaces the broken one, so the atlas loads and the only thing left to fail is
    // the lookup. The message has to carry both the missing sprite and the scene that asked for
    // it.
    rootWith("ok.svg", Svg(8, 8));
    try {
        SpriteAtlas::instance().Require("hud/missing", "scenes/Hud.scene.json");
        ADD_FAILURE() << "found";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("hud/missing"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("Hud.scene.json"), std::string::npos);
    }
}

TEST_F(WidgetTest, ASpriteWiderThanThePageWidensThePage) {
    rootWith("wide.svg", Svg(2000, 16));
    const ui::Sprite* s = SpriteAtlas::instance().Find("wide");
    ASSERT_NE(s, nullptr);
    // The page must exceed the sprite's own 2000 px by at least 4.
    EXPECT_GE(SpriteAtlas::instance().page().width, 2004);
    EXPECT_LE(s->pixels.xMax(), static_cast<float>(SpriteAtlas::instance().page().width));
    // Reads the alpha of the sprite's last column, 1999 px right of its left edge, in its first
    // row. Art cut off before that column would not be opaque here.
    EXPECT_EQ(
        SpriteAtlas::instance().page().rgba[3 + static_cast<size_t>(s->pixels.x + 1999) * 4 +
                                            static_cast<size_t>(s->pixels.y) * 4 *
                                                static_cast<size_t>(SpriteAtlas::instance().page().width)],
        255);
}

TEST_F(WidgetTest, SlicedImageKeepsItsCornersWhileTheMiddleStretches) {
    SpriteAtlas::setAssetsRoot(SNIPER_ASSETS_DIR);
    auto* canvas = makeCanvas();
    auto* img = makeImage(canvas, "Panel", {0, 0}, {400, 200});
    img->setSprite(SpriteAtlas::instance().Find("ui/panel"));
    img->type = ui::ImageType::Sliced;
    // No frame runs in this test, so the canvas is laid out by hand before its quads are built.
    layout();
    ui::DrawList list;
    ui::UiSystem::instance().BuildDrawList(list);
    // A 3 by 3 grid of quads with four vertices each, 36 in all.
    ASSERT_EQ(list.vertices.size(), 9u * 4);
    // The bottom-left quad is the 32 px corner, whatever the rect's size.
    EXPECT_NEAR(list.vertices[2].x - list.vertices[0].x, 32, 1e-3f);
    EXPECT_NEAR(list.vertices[2].y - list.vertices[0].y, 32, 1e-3f);
    img->fillCenter = false;
    ui::UiSystem::instance().BuildDrawList(list);
    // Only the middle quad goes, leaving 32 vertices. The same list is passed in again, so the
    // count also shows that building replaces its contents; appending would give 68.
    EXPECT_EQ(list.vertices.size(), 8u * 4);
}

TEST_F(WidgetTest, FollowerSitsOnTheProjectedPointAndStaysWhenItCannot) {
    auto* canvas = makeCanvas();
    auto* bar = makeRect(canvas, "HpBar", {0, 0}, {100, 20});
    auto* follow = bar->gameObject()->AddComponent<ui::WorldFollower>();
    GameObject* actor = GameObject::Create("Actor");
    follow->target = actor->transform();
    follow->worldOffset = {0, 2, 0};
    follow->keepDepth = true;
    // The hook maps a world point to a screen point plus depth, or to nothing when the point
    // cannot be shown. It is global, hence the reset in TearDown.
    ui::WorldFollower::projection() = [](Vector3 w) -> std::optional<Vector3> {
        if (w.z < 0) return std::nullopt;  // behind the camera
        return Vector3(w.x * 10 + 540, w.y * 10 + 960, w.z);
    };
    actor->transform()->setPosition({5, 1, 8});
    frame();
    // x is 5 * 10 + 540 = 590 and y is (1 + 2) * 10 + 960 = 990, where the 2 comes from
    // worldOffset. With keepDepth set, the projected z of 8 reaches the rect as well.
    EXPECT_NEAR(bar->position().x, 590, 1e-3f);
    EXPECT_NEAR(bar->position().y, 990, 1e-3f);
    EXPECT_NEAR(bar->position().z, 8, 1e-3f);
    actor->transform()->setPosition({-20, 0, -1});
    frame();
    // Projecting this point regardless would give -20 * 10 + 540 = 340, so 590 shows that the last
    // good position was kept.
    EXPECT_NEAR(bar->position().x, 590, 1e-3f);
}

TEST_F(WidgetTest, ToggleFlipsOnTapAndShowsItsCheckWhileOn) {
    makeEventSystem();
    auto* canvas = makeCanvas();
    auto* box = makeImage(canvas, "Sound", {0, 0}, {100, 100});
    auto* toggle = box->gameObject()->AddComponent<ui::Toggle>();
    auto* check = makeImage(box, "Check", {0, 0}, {60, 60});
    toggle->graphic = check;
    std::vector<bool> seen;
    toggle->onValueChanged.push_back([&](bool on) { seen.push_back(on); });
    frame();
    ASSERT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->enabled());
    for (bool expected : {false, true}) {
        // (540, 960) is the middle of the 1080 by 1920 screen, where the box is centred. Press and
        // release each get their own frame, so the event system sees both. The check image covers
        // the same point, and a tap there must still flip the toggle.
        input.fingerDown(0, {540, 960});
        frame();
        input.fingerUp(0, {540, 960});
        frame();
        EXPECT_EQ(toggle->isOn(), expected);
        EXPECT_EQ(check->enabled(), expected);
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    // The second tap left the toggle on, so this is a real change of value, and yet the listener's
    // count stays at 2.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(WidgetTest, FillAmountTweenRunsWithTheFrameAndDiesWithItsImage) {
    TweenSystem::install();
    auto* canvas = makeCanvas();
    auto* gauge = makeImage(canvas, "Gauge", {0, 0}, {100, 100});
    gauge->type = ui::ImageType::Filled;
    gauge->setFillAmount(0);
    TweenHandle h = ui::DOFillAmount(gauge, 1.0f, 0.5f);
    frames(10);
    // Ten frames must leave the half-second tween partway, and the thirty that follow must finish
    // it exactly at its end value.
    float mid = gauge->fillAmount();
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 1.0f);
    frames(30);
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 1.0f);
    auto* other = makeImage(canvas, "Other", {0, 0}, {100, 100});
    TweenHandle h2 = ui::DOFillAmount(other, 0.0f, 1.0f);
    // The tween still has most of its second to run when its image goes, so the frames below would
    // write to it if the tween did not end with it.
    Destroy(other->gameObject());
    frames(3);  // must not touch the freed image
    EXPECT_FALSE(h2.IsActive());
    (void)h;
}

TEST_F(WidgetTest, SceneFilesBuildWidgetsAndNameBrokenFields) {
    SpriteAtlas::setAssetsRoot(SNIPER_ASSETS_DIR);
    const std::string scene = R"({"objects": [{"id": 1, "name": "Canvas", "components": [{"type": "Canvas"},
        {"type": "CanvasScaler"}], "children": [
        {"id": 2, "name": "Fire", "components": [
            {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "sizeDelta": [200, 200]},
            {"type": "Image", "sprite": "sprite:ui/fire", "imageType": "Filled", "fillAmount": 0.5},
            {"type": "Button"}]},
        {"id": 3, "name": "Label", "components": [{"type": "RectTransform"},
            {"type": "Text", "text": "한국", "effect": "Outline", "alignment": "MiddleCenter"}]}]}]})";
    // Reading only builds detached objects. The root has to be moved into the active scene before
    // it is part of the world.
    auto objects = ReadObjectFile(scene, "ui.scene.json");
    ASSERT_EQ(objects.size(), 1u);
    GameObject* root = World::instance().addRoot(World::instance().activeScene(), std::move(objects[0]));
    GameObject* fire = root->transform()->Find("Fire")->gameObject();
    auto* img = fire->GetComponent<ui::Image>();
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->sprite(), SpriteAtlas::instance().Find("ui/fire"));
    EXPECT_EQ(img->type, ui::ImageType::Filled);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.5f);
    EXPECT_NE(fire->GetComponent<ui::Button>(), nullptr);
    auto* text = root->transform()->Find("Label")->gameObject()->GetComponent<ui::Text>();
    ASSERT_NE(text, nullptr);
    // The escapes spell the same two syllables as the literal in the scene text, so this checks
    // that Korean text comes through the reader intact.
    EXPECT_EQ(text->text(), "\uD55C\uAD6D");
    EXPECT_EQ(text->effect, ui::TextEffect::Outline);

    const struct {
        const char* component;
        const char* says;
    } bad[] = {
        {R"({"type": "Image", "sprite": "sprite:ui/no_such"})", "no_such"},
        {R"({"type": "Image", "sprite": "ui/fire"})", "sprite"},
        {R"({"type": "Image", "fillMethod": "Spiral"})", "Spiral"},
        {R"({"type": "Text", "fontSize": "big"})", "fontSize"},
    };
    // The cases are a sprite that does not exist, a sprite without the \"sprite:\" prefix, an
    // unknown enum name and a string where a number belongs. Each message must point at the
    // offending part as well as the file.
    for (const auto& b : bad) {
        SCOPED_TRACE(b.component);
        std::string text2 =
            std::string(R"({"objects": [{"id": 1, "name": "W", "components": [)") + b.component + "]}]}";
        try {
            ReadObjectFile(text2, "bad.scene.json");
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(b.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("bad.scene.json"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace engine::test
