// A tiny scene drawn through the real window backend (off-screen without a display) and read
// back: what must be visible is checked at known pixels.

#include "app/demo/DemoBehaviours.h"
#include "engine/input/Screen.h"
#include "engine/platform/services/DisplaySettings.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFilters.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/gl/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Registration.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenSystem.h"
#include "engine/render/gl/Screenshot.h"
#include "engine/render/gl/SdlWindowBackend.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRegistration.h"
#include "engine/ui/UiSystem.h"
#include "support/WorldTest.h"

#include <SDL.h>
#include <stb/stb_image.h>

#include <array>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <filesystem>
#include <memory>

// The GL driver (Mesa) and, under X, D-Bus keep allocations for the life of the process;
// they are not ours.
extern "C" const char* __lsan_default_suppressions() {
    // The leak checker finds this function by its name, hence the C linkage outside the namespace.
    // Each entry is "leak:" with a pattern and ends in a newline; the two literals join, so the
    // "leak:" that ends the first belongs to "libglapi" in the second.
    return "leak:swrast_dri.so\nleak:libLLVM\nleak:libEGL_mesa\nleak:libGLX_mesa\nleak:libgallium\nleak:"
           "libglapi\nleak:libdbus-1\n";
}

namespace engine {
namespace {

// The two sizes differ, so a swap of width and height shows in the size checks.
constexpr int kW = 64, kH = 96;
// Read back, this is kBlue (0, 0, 255). The tests compare the two for equality, so they have to
// change together.
const Color kClear{0.0f, 0.0f, 1.0f, 1.0f};

using Rgb = std::array<int, 3>;

// An off-screen (or Xvfb) window of w x h; null with `error` set when none can be made. SDL's
// video and the GL driver stay loaded until exit, so the leak checker can still name the
// driver's own allocations and ignore them.
std::unique_ptr<SdlWindowBackend> StartWindow(int w, int h, std::string& error) {
    auto window = std::make_unique<SdlWindowBackend>();
    AppOptions o;
    o.window = std::make_pair(w, h);
    // The error text has to be copied out before returning, since the window that holds it is
    // destroyed with the unique_ptr.
    if (!window->init(o)) {
        error = window->error();
        return nullptr;
    }
    // SDL counts both the subsystem starts and the library loads. These two have no matching quit
    // or unload, so the counts stay above zero when the backend is destroyed, which is what keeps
    // the driver loaded.
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_GL_LoadLibrary(nullptr);
    return window;
}

// One window serves the whole suite, while the camera and the red cube are made anew for each
// test. What a test changes outside its objects, such as the Screen size, the UI source or the
// native size, it has to put back itself, because SetUp resets just the world fixture and
// RenderSettings.
class ScreenshotTest : public test::WorldTest {
protected:
    // A failed start is merely recorded here; SetUp then turns startError into a skip or a failure
    // for each test.
    static void SetUpTestSuite() { backend = StartWindow(kW, kH, startError); }
    static void TearDownTestSuite() { backend.reset(); }

    void SetUp() override {
        // Only a machine that cannot make a context at all may skip; a renderer that fails to
        // start on a working context is a failure.
        if (!backend) {
            // rfind with position 0 can match at the very start only, so this asks whether the
            // text begins with the prefix. The two prefixes must agree word for word with the
            // errors the backend reports, or a machine without a display fails where it would have
            // been skipped.
            if (startError.rfind("no GL context", 0) == 0 ||
                startError.rfind("cannot start SDL video", 0) == 0)
                GTEST_SKIP() << "no GL context can be made here: " << startError;
            FAIL() << "the renderer did not start: " << startError;
        }
        WorldTest::SetUp();
        RenderSettings::reset();  // a Light of an earlier test leaves its ambient and fog
        GameObject* go = GameObject::Create("Camera");
        go->setTag("MainCamera");
        cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = kClear;
        cube = GameObject::Create("Cube");
        // The camera keeps its default place. The tests count on the cube covering the middle
        // pixel from here and leaving the corners free.
        cube->transform()->setPosition({0, 0, 3});
        auto* r = cube->AddComponent<MeshRenderer>();
        r->mesh = Primitives::Cube();
        // Unlit, so no light or ambient alters the colour and the pixel can be compared with kRed
        // exactly.
        auto red = std::make_shared<Material>("Red", ShaderKind::Unlit);
        red->setColor(Color::red());
        r->setMaterial(red);
    }

    // Renders at once without running a frame() of the world, unlike draw() of the UI suite below.
    // The result has four bytes per pixel, read by at() and differing().
    std::vector<uint8_t> draw() {
        backend->renderSystem().renderNow();
        return Screenshot::ReadPixels(backend->width(), backend->height());
    }
    // (x, y) from the top-left, like the image rows.
    Rgb at(const std::vector<uint8_t>& img, int x, int y) const {
        // Rows follow each other without padding: in a window 64 wide, pixel (2, 1) starts at byte
        // (1 * 64 + 2) * 4 = 264. The caller must keep x and y inside the window. The fourth byte,
        // alpha, is left out.
        const size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(backend->width()) + static_cast<size_t>(x)) * 4;
        return {img[i], img[i + 1], img[i + 2]};
    }
    // Counts pixels and not channels: the whole chain of || is one bool, so a pixel that differs
    // in red, green and blue still adds 1. Alpha is ignored, and the count stops at the end of the
    // shorter image.
    static int differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int n = 0;
        for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
            n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
        return n;
    }
    // For a 64 x 96 window the middle is (32, 48). It is taken from the window, so a changed
    // Screen size does not move it.
    int cx() const { return backend->width() / 2; }
    int cy() const { return backend->height() / 2; }

    static inline std::unique_ptr<SdlWindowBackend> backend;
    static inline std::string startError;
    Camera* cam = nullptr;
    GameObject* cube = nullptr;
};

const Rgb kRed{255, 0, 0};
const Rgb kBlue{0, 0, 255};

TEST_F(ScreenshotTest, TheCubeIsInTheMiddleAndTheClearColourInTheCorners) {
    // Checked with ASSERT since the corner below is given by kW and kH while at() computes its
    // offset from the backend's real width.
    ASSERT_EQ(backend->width(), kW);
    ASSERT_EQ(backend->height(), kH);
    const auto img = draw();
    EXPECT_EQ(at(img, cx(), cy()), kRed);
    EXPECT_EQ(at(img, 0, 0), kBlue);
    EXPECT_EQ(at(img, kW - 1, kH - 1), kBlue);
    // The same pixel turning blue shows that the red came from this renderer and not from
    // something else in the picture.
    cube->GetComponent<MeshRenderer>()->setEnabled(false);
    EXPECT_EQ(at(draw(), cx(), cy()), kBlue) << "a disabled renderer draws nothing";
}

TEST_F(ScreenshotTest, TheBackendReportsTheNativeScreenSize) {
    // Off-screen the window is the whole screen; on a display, the desktop's mode.
    int w = kW, h = kH;
    SDL_DisplayMode mode{};
    // The driver's name can be asked for because StartWindow has left SDL's video started.
    if (std::string(SDL_GetCurrentVideoDriver()) != "offscreen" && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        w = mode.w;
        h = mode.h;
    }
    EXPECT_EQ(DisplaySettings::nativeWidth(), w);
    EXPECT_EQ(DisplaySettings::nativeHeight(), h);
    ASSERT_TRUE(DisplaySettings::SetResolution(kW / 2, kH / 2, false));
    EXPECT_EQ(DisplaySettings::nativeWidth(), w) << "a lowered resolution leaves the native size";
    // reset() goes first, so that whatever it clears cannot undo the two sizes set after it.
    DisplaySettings::reset();
    Screen::setSize(kW, kH);
    DisplaySettings::setNativeSize(w, h);  // what the backend said at start, for later tests
}

TEST_F(ScreenshotTest, TheSkyIsAGradientAndNotTheClearColour) {
    // backgroundColor is still kClear, so a sky that was not drawn would show as kBlue at the top.
    cam->clearFlags = CameraClearFlags::Skybox;
    cam->skyTopColor = Color(0.1f, 0.2f, 0.9f, 1.0f);
    cam->skyHorizonColor = Color(0.9f, 0.9f, 0.9f, 1.0f);
    cam->transform()->setEulerAngles({-20, 0, 0});  // looking up a little
    const auto img = draw();
    // Column 2 lies near the left edge, away from the cube; the rows are the second from the top
    // and the second from the bottom. Red is the channel that tells: it is 0.1 in the top colour
    // and 0.9 at the horizon, about 25 against 230 in bytes, so a step of 30 leaves room for the
    // part of the sky in view.
    const Rgb top = at(img, 2, 1), low = at(img, 2, kH - 2);
    EXPECT_NE(top, kBlue);
    EXPECT_GT(low[0], top[0] + 30) << "paler towards the horizon";
}

TEST_F(ScreenshotTest, EachFilterChangesThePictureOnlyWhenEnabled) {
    cam->clearFlags = CameraClearFlags::Skybox;
    const auto plain = draw();
    // The comparisons in the loop all rest on this: a difference of 0 for a disabled filter means
    // something only if two draws of an untouched scene match to the pixel.
    ASSERT_EQ(differing(plain, draw()), 0) << "the same scene draws the same picture";
    struct Case {
        const char* name;
        // A lambda without captures converts to this plain function pointer, and returning the
        // base type lets one loop switch any of the filters.
        Behaviour* (*add)(GameObject*);
    };
    const Case cases[] = {
        {"comic flash", [](GameObject* g) -> Behaviour* { return g->AddComponent<ComicFlashFilter>(); }},
        {"radial blur", [](GameObject* g) -> Behaviour* { return g->AddComponent<FastRadialBlurFilter>(); }},
        {"rainbow vision",
         [](GameObject* g) -> Behaviour* { return g->AddComponent<RainbowVisionFilter>(); }},
    };
    for (const Case& c : cases) {
        Behaviour* f = c.add(cam->gameObject());
        f->setEnabled(false);
        EXPECT_EQ(differing(plain, draw()), 0) << c.name << " off";
        f->setEnabled(true);
        // The integer division gives 6144 / 50 = 122, so at least 123 pixels, about two in a
        // hundred, have to change.
        EXPECT_GT(differing(plain, draw()), kW * kH / 50) << c.name << " on";
        // The filter stays on the camera, so it must be off again before the next one is compared
        // with the plain picture.
        f->setEnabled(false);
    }
}

TEST_F(ScreenshotTest, AnOutlineRingsItsObject) {
    // The first pixel right of the cube on the middle row.
    const auto before = draw();
    // Walks right from the middle while the pixels are pure red, so edge ends on the first that is
    // not. That one may be a mix of cube and background, which is why the checks use edge + 1,
    // first shown to be plain blue. If the red never ends, edge reaches kW and the ASSERT stops
    // the test.
    int edge = cx();
    while (edge < kW && at(before, edge, cy()) == kRed) ++edge;
    ASSERT_LT(edge + 3, kW);
    ASSERT_EQ(at(before, edge + 1, cy()), kBlue);

    auto* o = cube->AddComponent<Outline>();
    o->color = Color::green();
    // Three pixels of ring cover edge + 1 and end well before edge + 8, the two places looked at
    // below.
    o->width = 3.0f;
    const auto ringed = draw();
    EXPECT_EQ(at(ringed, edge + 1, cy()), (Rgb{0, 255, 0}));
    EXPECT_EQ(at(ringed, cx(), cy()), kRed) << "the object itself stays visible";
    EXPECT_EQ(at(ringed, edge + 8, cy()), kBlue) << "no wider than asked";
    // The width is still 3 here, so it is dilate alone that takes the ring away.
    o->dilate = 0.0f;
    EXPECT_EQ(at(draw(), edge + 1, cy()), kBlue) << "dilated to nothing";
}

TEST_F(ScreenshotTest, AnOutlinesBlurFadesItsOuterEdge) {
    const auto before = draw();
    int edge = cx();
    while (edge < kW && at(before, edge, cy()) == kRed) ++edge;
    // Leaves room in the row for the furthest read below, at edge + 9.
    ASSERT_LT(edge + 10, kW);
    auto* o = cube->AddComponent<Outline>();
    o->color = Color::green();
    // With six pixels of ring, edge + 1 lies in its inner part, edge + 5 at its outer rim and edge
    // + 9 beyond it.
    o->width = 6.0f;
    struct Case {
        float blur;
        bool outerSoft;
    };
    // The negative blur is expected to look just like 0: a hard edge, with no change in width.
    for (const Case c : {Case{0.0f, false}, Case{4.0f, true}, Case{-1.0f, false}}) {
        SCOPED_TRACE(c.blur);
        o->blur = c.blur;
        const auto img = draw();
        EXPECT_EQ(at(img, edge + 1, cy()), (Rgb{0, 255, 0})) << "the inner part stays solid";
        const Rgb outer = at(img, edge + 5, cy());
        if (c.outerSoft) {
            // A half covered pixel would be about (0, 128, 128), green mixed with the blue behind.
            // The bounds leave out both full cover (0, 255, 0) and bare background (0, 0, 255).
            EXPECT_LT(outer[1], 220) << "blended with what is behind";
            EXPECT_GT(outer[1], 20);
            EXPECT_GT(outer[2], 30) << "the blue behind shows through";
        } else {
            EXPECT_EQ(outer, (Rgb{0, 255, 0})) << "a hard edge to the last pixel";
        }
        EXPECT_EQ(at(img, edge + 9, cy()), kBlue) << "no wider for being soft";
    }
}

TEST_F(ScreenshotTest, ParticlesAppearAfterABurst) {
    // The cube's red would otherwise fill the middle pixel, which has to be blue before the burst.
    cube->SetActive(false);
    GameObject* fx = GameObject::Create("Fx");
    fx->transform()->setPosition({0, 0, 2});
    auto* ps = fx->AddComponent<ParticleSystem>();
    // With no steady emission the particles come from the burst alone, so the count can be checked
    // for exactly 5. Zero speed and zero radius keep them on the middle pixel.
    ps->rateOverTime = 0;
    ps->startSpeed = 0.0f;
    ps->startSize = 0.6f;
    ps->radius = 0.0f;  // all born at the centre
    // A burst of 5 at time 0. Drawing does not set it off; it takes the step of simulated time
    // below.
    ps->bursts = {{0.0f, 5}};
    EXPECT_EQ(at(draw(), cx(), cy()), kBlue) << "nothing before the burst";
    ps->Simulate(0.02f);
    ASSERT_EQ(ps->particleCount(), 5);
    const Rgb c = at(draw(), cx(), cy());
    // The blue background has neither red nor green, so these two channels can come only from the
    // particles. The bound of 100 allows for particles that are not fully opaque.
    EXPECT_GT(c[0], 100) << "white particles over blue";
    EXPECT_GT(c[1], 100);
}

TEST_F(ScreenshotTest, APngOfTheFrameIsWrittenWholeOrNotAtAll) {
    // Capture is given a path and a size but no scene, so the picture has to be drawn beforehand.
    draw();
    // Per process: builds of several configurations may run this test at the same time.
    const auto dir =
        std::filesystem::temp_directory_path() / ("sniper_render_test_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "frame.png").string();
    // An empty optional means the file was written; otherwise it holds the reason, as in the
    // second half of the test.
    ASSERT_EQ(Screenshot::Capture(file, backend->width(), backend->height()), std::nullopt);
    int w = 0, h = 0, n = 0;
    // The last argument asks for three channels whatever the file holds, hence the factor 3 in the
    // offset below. n receives the file's own channel count.
    stbi_uc* px = stbi_load(file.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    // With the middle at (32, 48) in an image 64 wide this is (48 * 64 + 32) * 3 = 9312.
    const size_t mid = (static_cast<size_t>(cy()) * static_cast<size_t>(w) + static_cast<size_t>(cx())) * 3;
    EXPECT_EQ((Rgb{px[mid], px[mid + 1], px[mid + 2]}), kRed) << "rows from the top, as drawn";
    stbi_image_free(px);

    // The parent directories do not exist, so the file cannot be opened. The reason must name the
    // file, and no ".tmp" file may be left beside the target.
    const std::string bad = (dir / "no" / "such" / "dir" / "frame.png").string();
    const auto why = Screenshot::Capture(bad, backend->width(), backend->height());
    ASSERT_TRUE(why.has_value());
    EXPECT_NE(why->find("frame.png"), std::string::npos) << *why;
    EXPECT_FALSE(std::filesystem::exists(bad + ".tmp"));
    std::filesystem::remove_all(dir);
}

TEST_F(ScreenshotTest, ARendererWithoutAMaterialIsMagenta) {
    // The mesh stays set, so the cube is still drawn and the missing material is what shows.
    cube->GetComponent<MeshRenderer>()->materials.clear();
    EXPECT_EQ(at(draw(), cx(), cy()), (Rgb{255, 0, 255}));
}

TEST_F(ScreenshotTest, ABlobShadowDarkensTheGroundUnderItsObject) {
    cube->SetActive(false);
    // Four units up and four behind, looking 45 degrees down, the middle of the view meets the
    // ground at its origin, right below where the ball will hang.
    cam->transform()->setPosition({0, 4, -4});
    cam->transform()->setEulerAngles({45, 0, 0});  // at the ground's origin, from above and behind
    GameObject* ground = GameObject::Create("Ground");
    auto* g = ground->AddComponent<MeshRenderer>();
    g->mesh = Primitives::Plane();
    auto white = std::make_shared<Material>("White", ShaderKind::Unlit);
    g->setMaterial(white);
    const Rgb bare = at(draw(), cx(), cy());
    // Pins the bare ground to pure white before the ball exists, so any darkening later is due to
    // the ball.
    ASSERT_EQ(bare, (Rgb{255, 255, 255}));
    GameObject* ball = GameObject::Create("Ball");
    // From the camera the ball is 2.5 lower and 4 further on, about 32 degrees down, against 45
    // for the middle of the view. It therefore appears above the middle pixel and leaves the
    // shadow there uncovered. It shares the white unlit material, so it could not be mistaken for
    // a shadow anyway.
    ball->transform()->setPosition({0, 1.5f, 0});  // seen above its shadow
    ball->transform()->setLocalScale({0.5f, 0.5f, 0.5f});
    auto* r = ball->AddComponent<MeshRenderer>();
    r->mesh = Primitives::Sphere();
    r->setMaterial(white);
    r->blobShadow = true;
    const auto img = draw();
    const Rgb under = at(img, cx(), cy());
    EXPECT_LT(under[0], 200) << "darker under the ball";
    EXPECT_EQ(at(img, 1, kH - 2), bare) << "and not far from it";
}

TEST_F(ScreenshotTest, TheUiIsDrawnOverTheSceneInPixelsFromTheBottomLeft) {
    // A green square over the bottom-left 16 x 16 pixels; a second one clipped to its left half.
    static ui::DrawList list;
    // The list is static so that the lambda without captures can return its address. It therefore
    // outlives the test and has to be emptied in case the test is run again in the same process.
    list.clear();
    // Adds four corners and two triangles, 0 1 2 and 0 2 3, shifted by the vertices already there:
    // the second square gets 4 5 6 and 4 6 7.
    auto square = [](float x, float y, uint8_t r, uint8_t g, uint8_t b) {
        const uint32_t base = static_cast<uint32_t>(list.vertices.size());
        for (auto [px, py] : {std::pair{x, y}, {x + 16, y}, {x + 16, y + 16}, {x, y + 16}})
            list.vertices.push_back({px, py, 0, 0, r, g, b, 255});
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list.indices.push_back(base + i);
    };
    square(0, 0, 0, 255, 0);
    // Image 0, starting at index 0, with 6 indices. The clip rectangle is left at its defaults,
    // and the square is expected whole.
    list.commands.push_back({0, 0, 6});
    square(32, 0, 255, 255, 0);
    // The second square's indices start at 6. Its clip is 8 wide and 16 high from (32, 0), so of
    // the columns 32 to 47 only 32 to 39 remain: x = 36 is yellow and x = 44 is not.
    list.commands.push_back({0, 6, 6, 32, 0, 8, 16});
    RenderSystem::setUiSource([] { return &list; });
    const auto img = draw();
    // Unhooked before the checks, or later tests would go on drawing this static list over their
    // scenes.
    RenderSystem::setUiSource(nullptr);
    // The list counts y from the bottom, the image from the top: row kH - 8 is the 8th from the
    // bottom and inside the 16, row kH - 24 is the 24th and above them.
    EXPECT_EQ(at(img, 8, kH - 8), (Rgb{0, 255, 0}));
    EXPECT_EQ(at(img, 8, kH - 24), kBlue) << "only 16 pixels high";
    EXPECT_EQ(at(img, 36, kH - 8), (Rgb{255, 255, 0}));
    EXPECT_EQ(at(img, 44, kH - 8), kBlue) << "clipped away";
    EXPECT_EQ(at(img, cx(), cy()), kRed) << "the scene under it";
}

TEST_F(ScreenshotTest, ARoundImageMaskHidesTheCornersOfTheSquareUnderIt) {
    // A 32 x 32 disc image masks a green square of the same size at the bottom left; a yellow
    // square drawn after the mask is popped is whole again.
    static ui::UiImage disc{7001, 32, 32, std::vector<uint8_t>(32 * 32 * 4, 255), 1};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Measured from the pixel's centre to the middle of the image. The corner pixel (0, 0)
            // is 15.5 away on both axes, 480.5 squared against 225, so its alpha is 0. The colour
            // stays white throughout; the shape lies in alpha alone.
            const float dx = static_cast<float>(x) + 0.5f - 16.0f, dy = static_cast<float>(y) + 0.5f - 16.0f;
            disc.rgba[static_cast<size_t>(y * 32 + x) * 4 + 3] = dx * dx + dy * dy <= 15.0f * 15.0f ? 255 : 0;
        }
    static ui::DrawList list;
    list.clear();
    list.images = {&disc};
    auto square = [](float x, float y, uint8_t r, uint8_t g, uint8_t b) {
        const uint32_t base = static_cast<uint32_t>(list.vertices.size());
        // The bottom corners get v = 1 and the top ones v = 0, because the image's rows run from
        // the top while the UI's y runs from the bottom.
        for (auto [px, py, u, v] : {std::array{x, y, 0.f, 1.f},
                                    {x + 32, y, 1.f, 1.f},
                                    {x + 32, y + 32, 1.f, 0.f},
                                    {x, y + 32, 0.f, 0.f}})
            list.vertices.push_back({px, py, u, v, r, g, b, 255});
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list.indices.push_back(base + i);
        // The first index of the square just added, as a command needs it. The three calls below
        // run from left to right and return 0, 6 and 12.
        return static_cast<uint32_t>(list.indices.size() - 6);
    };
    using Op = ui::UiStencilOp;
    const uint32_t shape = square(0, 0, 255, 255, 255), inside = square(0, 0, 0, 255, 0),
                   after = square(32, 0, 255, 255, 0);
    // The eighth value is the mask depth a command works at. Push starts at 0, the green square is
    // drawn at depth 1 inside the disc, Pop takes the same shape back from depth 1, and the yellow
    // square is at 0 again. Push and Pop must use the same image and indices, so that the pixels
    // marked by one are the ones cleared by the other. The four zeros before the depth mean no
    // clip.
    list.commands.push_back({disc.id, shape, 6, 0, 0, 0, 0, 0, Op::Push});
    list.commands.push_back({0, inside, 6, 0, 0, 0, 0, 1, Op::None});
    list.commands.push_back({disc.id, shape, 6, 0, 0, 0, 0, 1, Op::Pop});
    list.commands.push_back({0, after, 6, 0, 0, 0, 0, 0, Op::None});
    RenderSystem::setUiSource([] { return &list; });
    // Once straight into the window, once into the frame target a filter needs.
    auto* flash = cam->gameObject()->AddComponent<ComicFlashFilter>();
    for (const bool filtered : {false, true}) {
        SCOPED_TRACE(filtered ? "through a filter" : "into the window");
        flash->setEnabled(filtered);
        const auto img = draw();
        const Rgb green{0, 255, 0}, yellow{255, 255, 0};
        EXPECT_EQ(at(img, 16, kH - 16), green) << "the middle of the disc";
        // The third row from the bottom has its centre 13.5 below the disc's middle, within the
        // radius of 15.
        EXPECT_EQ(at(img, 16, kH - 3), green) << "inside the disc near its edge";
        // Each of these is 14.5 from the middle on both axes, about 20.5 in a straight line:
        // inside the square but outside the disc.
        for (auto [x, y] : {std::pair{1, kH - 2}, {30, kH - 2}, {1, kH - 31}, {30, kH - 31}})
            EXPECT_NE(at(img, x, y), green) << "corner " << x << ", " << y;
        // Looked at near two opposite corners of the yellow square, where a disc mask still in
        // force would cut it away.
        EXPECT_EQ(at(img, 33, kH - 2), yellow) << "after the pop nothing is masked";
        EXPECT_EQ(at(img, 62, kH - 31), yellow);
    }
    RenderSystem::setUiSource(nullptr);
    flash->setEnabled(false);
}

TEST_F(ScreenshotTest, ALowerRenderingResolutionIsScaledUpToTheWholeWindow) {
    // Screen reports the rendering resolution (what a lowered resolution sets).
    Screen::setSize(kW / 2, kH / 2);
    // Added switched off, so the first pass of the loop draws without a filter and the second goes
    // through one.
    cam->gameObject()->AddComponent<ComicFlashFilter>()->setEnabled(false);
    for (const bool filtered : {false, true}) {
        cam->gameObject()->GetComponent<ComicFlashFilter>()->setEnabled(filtered);
        const auto img = draw();
        // cx() and cy() are window pixels and stay at (32, 48). A 32 x 48 picture that was not
        // scaled up would not have the cube's middle there.
        EXPECT_EQ(at(img, cx(), cy()), kRed)
            << "the cube stays in the middle of the window; filtered " << filtered;
        EXPECT_NE(at(img, kW - 2, 1), kRed);
    }
    // The Screen size is shared by the tests, so it is put back, and the last draw shows that the
    // renderer follows.
    Screen::setSize(kW, kH);
    EXPECT_EQ(at(draw(), cx(), cy()), kRed);
}

TEST_F(ScreenshotTest, TheLightAmbientAndFogShadeLitMaterials) {
    auto white = std::make_shared<Material>("White", ShaderKind::LitColor);
    cube->GetComponent<MeshRenderer>()->setMaterial(white);
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    // An ambient of 0.2 is 51 in bytes, the value expected when the light comes from behind.
    sun->ambientColor = Color(0.2f, 0.2f, 0.2f, 1.0f);
    sun->fogColor = Color(0.0f, 1.0f, 0.0f, 1.0f);
    struct Case {
        Vector3 lightEuler;
        bool fog;
        Rgb expected;
        const char* what;
    };
    // The camera sees the face turned towards it. At 0 degrees the light travels with the view and
    // strikes that face; turned by 180 it strikes the far side. The cube is centred 3 units away,
    // well past the fog's end at 1, so in the last case the fog's green replaces the shading
    // altogether.
    const Case cases[] = {
        {{0, 0, 0}, false, {255, 255, 255}, "light along the view hits the front face fully"},
        {{0, 180, 0}, false, {51, 51, 51}, "light from behind leaves the ambient"},
        {{0, 180, 0}, true, {0, 255, 0}, "past the fog's end only the fog colour is left"},
    };
    for (const Case& c : cases) {
        sun->transform()->setEulerAngles(c.lightEuler);
        sun->fog = c.fog;
        sun->fogStart = 0.5f;
        sun->fogEnd = 1.0f;
        sun->OnEnable();  // applies ambient and fog, as enabling it does
        const Rgb got = at(draw(), cx(), cy());
        // Two steps of tolerance per channel absorb the rounding in the shader and in the
        // conversion to bytes.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], c.expected[i], 2) << c.what;
    }
}

TEST_F(ScreenshotTest, ATextureShowsUprightOnAQuad) {
    // Rows top to bottom: red green / yellow white.
    auto tex = std::make_shared<Texture>(
        "quadrants", 2, 2,
        std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 255, 255, 0, 255, 255, 255, 255, 255});
    auto m = std::make_shared<Material>("Picture", ShaderKind::Unlit);
    m->setMainTexture(tex);
    auto* r = cube->GetComponent<MeshRenderer>();
    r->mesh = Primitives::Quad();
    r->setMaterial(m);
    // Scaled up so that each of the four texels covers about 20 pixels and the points 10 from the
    // middle fall on their centres.
    cube->transform()->setLocalScale({1.5f, 1.5f, 1});
    const auto img = draw();
    const int dx = 10, dy = 10;  // the texel centres: the quad is about 41 pixels across
    // Filtering blends a little of the neighbours in; a flipped image would be far off.
    auto near = [](const Rgb& a, const Rgb& b) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(a[i] - b[i]) > 40) return false;
        return true;
    };
    // In the image y grows downwards, so cy() - dy is the upper half. EXPECT_PRED2 prints both
    // colours when the comparison fails.
    EXPECT_PRED2(near, at(img, cx() - dx, cy() - dy), kRed) << "top left";
    EXPECT_PRED2(near, at(img, cx() + dx, cy() - dy), (Rgb{0, 255, 0})) << "top right";
    EXPECT_PRED2(near, at(img, cx() - dx, cy() + dy), (Rgb{255, 255, 0})) << "bottom left";
    EXPECT_PRED2(near, at(img, cx() + dx, cy() + dy), (Rgb{255, 255, 255})) << "bottom right";
}

TEST_F(ScreenshotTest, TheDemoShowsSkyGroundRoadAndItsSoldier) {
    RegisterEngineTypes();
    TweenSystem::install();
    RegisterRenderTypes();
    demo::RegisterDemoTypes();
    // The types are registered and the world emptied before the scene is loaded. cam and cube from
    // SetUp must not be used after this; the test asks Camera::main() for the camera instead.
    World::instance().reset();
    SceneManager::instance().LoadSceneNow("Demo");
    frames(30);  // the render system draws every frame; the soldier walks
    // Reads what the last of those frames left, without drawing again through draw().
    const auto img = Screenshot::ReadPixels(backend->width(), backend->height());
    Camera* main = Camera::main();
    ASSERT_NE(main, nullptr);
    auto pixelOf = [&](const Vector3& world) {
        // The projected y counts from the bottom, so it is turned round for at(): in a window 96
        // high, y = 0 becomes row 95. A z of 0 or less lies behind the camera. Such points, and
        // those outside the window, are reported and given an impossible colour, so that no pixel
        // outside the image is read.
        const Vector3 p = main->WorldToScreenPoint(world);
        const int x = static_cast<int>(p.x), y = backend->height() - 1 - static_cast<int>(p.y);
        if (p.z <= 0.0f || x < 0 || y < 0 || x >= backend->width() || y >= backend->height()) {
            ADD_FAILURE() << "off screen: " << world.x << ", " << world.y << ", " << world.z;
            return Rgb{-1, -1, -1};
        }
        return at(img, x, y);
    };
    const Rgb sky = at(img, cx(), 1);
    // The scene is shaded, so this and the checks below compare channels with each other and not
    // with fixed colours.
    EXPECT_GT(sky[2], sky[0] + 40) << "blue sky at the top";
    const Rgb road = pixelOf({0.3f, 0, 3});
    EXPECT_LT(std::abs(road[0] - road[2]), 40) << "a grey road in front";
    const Rgb grass = pixelOf({-2.2f, 0, 6});
    EXPECT_GT(grass[1], grass[2] + 30) << "green grass beside it";
    GameObject* soldier = GameObject::Find("Patroller");
    ASSERT_NE(soldier, nullptr);
    // His position is taken after the frames have run, since he walks, and raised by 1.1 to aim at
    // the body and not at the ground he stands on.
    const Rgb body = pixelOf(soldier->transform()->position() + Vector3(0, 1.1f, 0));
    EXPECT_GT(body[1], body[0]) << "the soldier's green uniform where he stands";
    EXPECT_GT(body[1], body[2]);
    EXPECT_LT(body[1], grass[1]) << "darker than the grass";
}

// The UI test scene at half the reference size (the scaler's factor is exactly 0.5), checked
// where a person would look: the gauge's ring, the slider's fill, the text lines.
class UiSceneScreenshotTest : public test::WorldTest {
protected:
    static constexpr int kUiW = 540, kUiH = 960;

    // googletest runs one suite after the other, so the first suite's window is gone before this
    // one is made. The two backends are separate statics.
    static void SetUpTestSuite() { backend = StartWindow(kUiW, kUiH, startError); }
    static void TearDownTestSuite() { backend.reset(); }

    void SetUp() override {
        if (!backend) {
            if (startError.rfind("no GL context", 0) == 0 ||
                startError.rfind("cannot start SDL video", 0) == 0)
                GTEST_SKIP() << "no GL context can be made here: " << startError;
            FAIL() << "the renderer did not start: " << startError;
        }
        WorldTest::SetUp();
        RenderSettings::reset();
        // Noted before the size is changed, for TearDown to put back.
        screenBefore = {Screen::width(), Screen::height()};
        // Set before the scene is loaded, so its canvas is scaled for this window from the first
        // frame.
        Screen::setSize(kUiW, kUiH);
        RegisterEngineTypes();
        TweenSystem::install();
        RegisterRenderTypes();
        ui::RegisterUiTypes();
        ui::UiSystem::instance().setDrawingEnabled(true);
        // The list is asked for at each draw and not kept, so the renderer gets the one belonging
        // to the current frame.
        RenderSystem::setUiSource([] { return ui::UiSystem::instance().FrameDrawList(); });
        SceneManager::instance().LoadSceneNow("UiTest");
        // The slider test reads a rect before its first draw(), so the scene has to have run and
        // been laid out by then.
        frames(5);
    }
    void TearDown() override {
        // googletest calls TearDown even after SetUp has skipped or failed, and in that case
        // nothing below has been set up.
        if (!backend) return;
        // The renderer is cut off from the UI first. The UI system is one shared instance, so it
        // is switched off and taken out of the world before the base class tears that down.
        RenderSystem::setUiSource(nullptr);
        ui::UiSystem::instance().setDrawingEnabled(false);
        World::instance().removeSystem(&ui::UiSystem::instance());
        WorldTest::TearDown();
        Screen::setSize(screenBefore.first, screenBefore.second);  // what the other suite's window set
    }

    // A frame first: the UI builds its draw list once per frame.
    std::vector<uint8_t> draw() {
        frame();
        backend->renderSystem().renderNow();
        return Screenshot::ReadPixels(backend->width(), backend->height());
    }
    // A point in screen pixels from the bottom left, as rects are.
    static Rgb at(const std::vector<uint8_t>& img, Vector2 p) {
        // Turns the row round: y = 0 at the bottom becomes row 959. A point outside gives a
        // failure and an impossible colour in place of a read beyond the image.
        const int x = static_cast<int>(p.x), y = kUiH - 1 - static_cast<int>(p.y);
        if (x < 0 || y < 0 || x >= kUiW || y >= kUiH) {
            ADD_FAILURE() << "off screen: " << p.x << ", " << p.y;
            return {-1, -1, -1};
        }
        const size_t i = (static_cast<size_t>(y) * kUiW + static_cast<size_t>(x)) * 4;
        return {img[i], img[i + 1], img[i + 2]};
    }
    static Rect rectOf(const char* path) {
        GameObject* canvas = GameObject::Find("Canvas");
        // The path is looked up below the Canvas. A missing canvas, child or RectTransform each
        // ends as a null rt, so one message covers the three, and the caller goes on with an empty
        // rect.
        Transform* t = canvas ? canvas->transform()->Find(path) : nullptr;
        auto* rt = t ? t->GetComponent<ui::RectTransform>() : nullptr;
        if (!rt) {
            ADD_FAILURE() << "no rect " << path;
            return {};
        }
        return rt->worldRect();
    }
    // The tolerance holds for each channel by itself and not for their sum.
    static bool near(const Rgb& a, const Rgb& b, int tolerance) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(a[i] - b[i]) > tolerance) return false;
        return true;
    }

    static inline std::unique_ptr<SdlWindowBackend> backend;
    static inline std::string startError;
    std::pair<int, int> screenBefore;
};

// The scene's colours in bytes: the backdrop, the gauge's fill and its dim ring, the slider's.
const Rgb kBackdrop{28, 36, 51};
const Rgb kGaugeFill{51, 217, 255};
const Rgb kGaugeRing{77, 87, 107};
const Rgb kSliderFill{255, 153, 26};
const Rgb kSliderTrack{61, 69, 84};

TEST_F(UiSceneScreenshotTest, TheGaugeIsFilledClockwiseFromTheTopToAboutTwoThirds) {
    const auto img = draw();
    const Rect r = rectOf("Gauge");
    ASSERT_GT(r.width, 200.0f) << "half of 460 canvas units";
    // The ring's middle: radius 108 of the sprite's 128.
    const float radius = r.width * 0.5f * 108.0f / 128.0f;
    struct Case {
        float degrees;  // counter-clockwise from the right
        bool filled;
    };
    // 0.65 clockwise from the top ends at 216 degrees: the upper-left quarter stays empty.
    for (const Case c : {Case{80, true}, Case{0, true}, Case{-90, true}, Case{230, true}, Case{100, false},
                         Case{135, false}, Case{180, false}, Case{205, false}}) {
        SCOPED_TRACE(c.degrees);
        // Rects count y upwards, so cosine and sine give the point directly, and at() does the
        // turning round. The fill ends at 216 degrees; the cases at 205 (empty) and 230 (filled)
        // hold that end between them.
        const float a = c.degrees * Mathf::Deg2Rad;
        const Rgb got = at(img, r.center() + Vector2(std::cos(a), std::sin(a)) * radius);
        EXPECT_TRUE(near(got, c.filled ? kGaugeFill : kGaugeRing, 12))
            << got[0] << " " << got[1] << " " << got[2];
    }
    // 0.46 of the width along both axes is about 0.65 from the centre: past the ring, which stays
    // within 0.5, yet still inside the gauge's square.
    EXPECT_TRUE(near(at(img, r.center() + Vector2(r.width * 0.46f, r.width * 0.46f)), kBackdrop, 4))
        << "the backdrop shows between the ring and the corner";
}

TEST_F(UiSceneScreenshotTest, TheSlidersFillEndsAtSeventyPercent) {
    const Rect r = rectOf("Slider");
    ASSERT_GT(r.width, 300.0f);
    // The slider stands at 0.7, so the knob's centre is expected that far along the rect, on its
    // middle row.
    const Vector2 knob{r.x + r.width * 0.7f, r.center().y};
    const auto withHandle = draw();
    EXPECT_TRUE(near(at(withHandle, knob + Vector2(12, 0)), {255, 255, 255}, 8))
        << "the knob's white ring at 70%";
    EXPECT_TRUE(near(at(withHandle, knob), {255, 152, 0}, 8)) << "and its orange middle";

    GameObject* handle = GameObject::Find("Handle");
    ASSERT_NE(handle, nullptr);
    // The knob covers the place where the fill ends, so it is hidden before the end is measured.
    handle->SetActive(false);
    const auto img = draw();
    // -1 means no fill seen yet. Pixels before the fill are passed over, each match moves fillEnd
    // on, and the first miss after a match ends the scan. The else belongs to the inner if, the
    // colour test.
    int fillEnd = -1;
    for (int x = static_cast<int>(r.x) + 1; x < static_cast<int>(r.xMax()) - 1; ++x)
        if (near(at(img, {static_cast<float>(x), r.center().y}), kSliderFill, 8))
            fillEnd = x;
        else if (fillEnd >= 0)
            break;
    ASSERT_GE(fillEnd, 0) << "no fill on the slider's middle row";
    // fillEnd is the last filled pixel, so the fill's edge is one further. In a rect from 100, 400
    // wide, with its last filled pixel at 379, this gives (380 - 100) / 400 = 0.7; the tolerance
    // would then be 4 pixels.
    EXPECT_NEAR((static_cast<float>(fillEnd) + 1.0f - r.x) / r.width, 0.7f, 0.01f);
    EXPECT_TRUE(near(at(img, {r.x + r.width * 0.85f, r.center().y}), kSliderTrack, 4))
        << "the empty track after it";
}

TEST_F(UiSceneScreenshotTest, TheTextLinesHaveInkWhereTheyAre) {
    const auto img = draw();
    struct Case {
        const char* path;
        int minInk;  // pixels away from the backdrop
        int maxInk;
    };
    // Drawn, the lines ink about an eighth of their rects: a blank inks nothing, thin
    // placeholder boxes much less, a solid block far more.
    for (const Case c :
         {Case{"KoreanLine", 2000, 6000}, Case{"ArabicLine", 1800, 6000}, Case{"Title", 4000, 12000}}) {
        SCOPED_TRACE(c.path);
        const Rect r = rectOf(c.path);
        int ink = 0;
        // Each pixel with a channel more than 24 away from the backdrop adds 1, so the faintest
        // fringes of the glyphs do not count as ink.
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
                ink += !near(at(img, {static_cast<float>(x), static_cast<float>(y)}), kBackdrop, 24);
        EXPECT_GT(ink, c.minInk);
        EXPECT_LT(ink, c.maxInk);
    }
    // Shaped into joined forms, read right to left, its numbers still Western and in order.
    GameObject* arabic = GameObject::Find("ArabicLine");
    ASSERT_NE(arabic, nullptr);
    const auto lines = arabic->GetComponent<ui::Text>()->displayLines();
    // An ASSERT, because lines[0] is read below.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("3450"), std::string::npos) << lines[0];
    // The line is held in the order it is shown, left to right, so a smaller position in the
    // string means further left on the screen.
    EXPECT_LT(lines[0].find("3450"), lines[0].find("12")) << "the later number sits further left";
    // These two bytes are the plain letter alef, U+0627, in UTF-8. Shaping replaces it with a
    // presentation form that has a different code, so finding it would mean the line was not
    // shaped.
    EXPECT_EQ(lines[0].find("\xD8\xA7"), std::string::npos) << "no unjoined alef left";
}

}  // namespace
}  // namespace engine
