/*
 * Checks how a label goes from a string to quads: choosing a font face per character, breaking and
 * shaping lines, picking a size, rendering into an image held by TextCache, and drawing that image
 * with its effects. makeText() builds a laid-out label on a new canvas; tests then change its
 * settings and read displayLines(), pixelSize() or currentImage(), or call draw() for the
 * vertices. FontLibrary and TextCache are singletons shared between tests, so SetUp checks the
 * first and clears the second.
 */
#include "UiFixture.h"

#include "engine/ui/FontLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextCache.h"

#include <filesystem>
#include <string>
#include <vector>

namespace engine::test {
namespace {

using ui::DrawList;
using ui::FontLibrary;
using ui::TextCache;

class TextTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // A fatal failure in SetUp makes the test framework skip the test body, so missing fonts
        // give one clear message instead of many odd ones.
        ASSERT_TRUE(FontLibrary::instance().ready()) << "fonts from the Debian packages are needed";
        // Images left by an earlier test would otherwise serve this one, and a test that expects
        // exactly one render after its first draw would fail.
        TextCache::instance().clear();
    }
    // Each call adds a canvas of its own, so tests that loop over cases reset the world first. The
    // label is laid out before it is returned and has its rect when the caller reads lines or
    // sizes.
    ui::Text* makeText(const std::string& s, Vector2 size = {600, 100}) {
        auto* canvas = makeCanvas();
        auto* rt = makeRect(canvas, "Label", {0, 0}, size);
        auto* t = rt->gameObject()->AddComponent<ui::Text>();
        t->setText(s);
        layout();
        return t;
    }
    static DrawList draw() {
        layout();
        DrawList list;
        ui::UiSystem::instance().BuildDrawList(list);
        return list;
    }
};

TEST_F(TextTest, EachScriptGetsAFaceThatHasItsGlyphs) {
    // A base Arabic letter and its presentation form go to different faces, so raw and already
    // shaped text do not look alike in this table. A face of -1 means that no font has the
    // character.
    const struct {
        char32_t cp;
        int face;
    } cases[] = {
        {U'A', FontLibrary::kDejaVu},
        {0xD55C, FontLibrary::kNanum},       // Hangul syllable
        {0x0628, FontLibrary::kNotoArabic},  // Arabic letter
        {0xFE8F, FontLibrary::kDejaVu},      // Arabic presentation form
        {0x4E2D, FontLibrary::kWenQuanYi},   // CJK ideograph
        {0xFFFD, FontLibrary::kDejaVu},      // what broken UTF-8 becomes
        {0xE000, -1},                        // private use: nobody draws it
    };
    auto& lib = FontLibrary::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<uint32_t>(c.cp));
        EXPECT_EQ(lib.FaceFor(c.cp, -1), c.face);
        // With -1 there is no face whose file could be looked up.
        if (c.face >= 0) {
            EXPECT_TRUE(std::filesystem::exists(lib.fileOf(c.face)));
        }
    }
}

TEST_F(TextTest, UnchangedTextIsRenderedOnce) {
    auto* t = makeText("SCORE 100");
    auto& cache = TextCache::instance();
    draw();
    uint64_t after = cache.renderCount();
    EXPECT_EQ(after, 1u);
    for (int i = 0; i < 5; ++i) {
        // The cache has to compare the text by content, since the buffer is a different one each
        // time.
        t->setText(std::string("SCORE ") + "100");          // same string, fresh buffer
        t->setColor({1, 0, 0, static_cast<float>(i) / 5});  // a look that is vertex work only
        draw();
    }
    EXPECT_EQ(cache.renderCount(), after);
    t->setText("SCORE 101");
    draw();
    EXPECT_EQ(cache.renderCount(), after + 1);
    // A second label with the same string and settings shares the image.
    auto* twin = makeRect(t->gameObject()->parent()->GetComponent<ui::Canvas>(), "Twin", {0, 300}, {600, 100})
                     ->gameObject()
                     ->AddComponent<ui::Text>();
    twin->setText("SCORE 101");
    draw();
    EXPECT_EQ(cache.renderCount(), after + 1);
    // Compares the pointers: both labels must hold the same image, not two equal ones.
    EXPECT_EQ(twin->currentImage().get(), t->currentImage().get());
}

TEST_F(TextTest, LinesBreakAtNewlinesAndWrapAtSpaces) {
    // The carriage return of a CRLF must not survive into a line, and a word wider than the box
    // stays whole on a line of its own instead of being split.
    const struct {
        const char* text;
        float width;
        bool wrap;
        std::vector<std::string> lines;
    } cases[] = {
        {"one\ntwo", 600, true, {"one", "two"}},
        {"one\r\ntwo", 600, true, {"one", "two"}},
        {"one two three four", 600, true, {"one two three four"}},
        {"alpha beta gamma", 130, true, {"alpha", "beta", "gamma"}},
        {"alpha beta gamma", 130, false, {"alpha beta gamma"}},
        {"unbreakableword x", 50, true, {"unbreakableword", "x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        World::instance().reset();
        auto* t = makeText(c.text, {c.width, 400});
        // Set after makeText() has laid the label out, and read back with no new layout, so
        // displayLines() must follow the current setting.
        t->horizontalOverflow = c.wrap ? ui::HorizontalWrapMode::Wrap : ui::HorizontalWrapMode::Overflow;
        EXPECT_EQ(t->displayLines(), c.lines);
    }
}

TEST_F(TextTest, ArabicIsShapedLineByLineAfterWrappingInReadingOrder) {
    // beh-beh, then salam: logical order, the first word read must stay on the first line.
    auto* t = makeText("\u0628\u0628 \u0633\u0644\u0627\u0645", {60, 400});
    t->shapeArabic = true;
    // A line holds its glyphs in drawing order from left to right, so the final form FE90 precedes
    // the initial FE91. In salam, lam and alef join into the single glyph FEFC, so four letters
    // become three glyphs.
    EXPECT_EQ(t->displayLines(), (std::vector<std::string>{"\uFE90\uFE91", "\uFEE1\uFEFC\uFEB3"}));
    t->horizontalOverflow = ui::HorizontalWrapMode::Overflow;
    // On one line the word read first stands at the right, hence last in the string. Reversing
    // before wrapping would have put salam on the first line.
    EXPECT_EQ(t->displayLines(), std::vector<std::string>{"\uFEE1\uFEFC\uFEB3 \uFE90\uFE91"});
    // Digits keep their Western form and order.
    t->setText("\u0628 2024");
    // The number moves to the left of the letter as a whole, its digits not reversed, and a lone
    // beh takes its isolated form FE8F.
    EXPECT_EQ(t->displayLines(), std::vector<std::string>{"2024 \uFE8F"});
    // Already shaped text (what the localisation hands over) is drawn as it comes, and when it
    // wraps, the words read first (rightmost) make the first line.
    t->shapeArabic = false;
    // With shaping off the string is already in drawing order; reversing it again would make it
    // unreadable.
    t->setText("\uFE90\uFE91");
    EXPECT_EQ(t->displayLines(), std::vector<std::string>{"\uFE90\uFE91"});
    t->horizontalOverflow = ui::HorizontalWrapMode::Wrap;
    t->setText("\uFEE1\uFEFC\uFEB3 \uFE90\uFE91");  // shaped "beh-beh salam"
    EXPECT_EQ(t->displayLines(), (std::vector<std::string>{"\uFE90\uFE91", "\uFEE1\uFEFC\uFEB3"}));
}

// Broken bytes turn into U+FFFD, which a face does have, so they do not count as missing; the two
// private use characters do. The 20000 letters check that the image side stays within its limit.
TEST_F(TextTest, AnyInputRendersAndMissingGlyphsBecomeBoxes) {
    const struct {
        const char* what;
        std::string text;
        int missing;
    } cases[] = {
        {"latin", "Fire!", 0},
        {"hangul and arabic forms", "\uD55C\uAD6D \uFE90\uFE91", 0},
        {"broken utf-8", "ok\xff\xfe\xc3", 0},
        {"private use", "A\uE000\uE001", 2},
        {"very long", std::string(20000, 'W'), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World::instance().reset();
        auto* t = makeText(c.text);
        t->horizontalOverflow = ui::HorizontalWrapMode::Overflow;
        auto img = t->currentImage();
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(img->missingGlyphs, c.missing);
        EXPECT_LE(img->image.width, TextCache::kMaxImageSide);
        // Four bytes per pixel with no padding between rows.
        EXPECT_EQ(img->image.rgba.size(), static_cast<size_t>(img->image.width * img->image.height) * 4);
        int inked = 0;
        // Starts at 3 to read the alpha byte of each pixel. Each comparison adds 0 or 1, so this
        // counts the clearly visible pixels.
        for (size_t i = 3; i < img->image.rgba.size(); i += 4) inked += img->image.rgba[i] > 128;
        EXPECT_GT(inked, 0);
    }
}

TEST_F(TextTest, BestFitPicksTheLargestSizeThatFits) {
    const struct {
        const char* text;
        bool shrinks;
    } cases[] = {{"Hi", false}, {"A much longer sentence that cannot fit at the largest size", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        World::instance().reset();
        auto* t = makeText(c.text, {400, 120});
        t->resizeTextForBestFit = true;
        t->resizeTextMinSize = 10;
        t->resizeTextMaxSize = 60;
        int size = t->pixelSize();
        if (!c.shrinks) {
            EXPECT_EQ(size, 60);
            continue;
        }
        EXPECT_LT(size, 60);
        EXPECT_GE(size, 10);
        auto img = t->currentImage();
        ASSERT_NE(img, nullptr);
        EXPECT_LE(img->image.width, 400);
        // One pixel more than the box allows for rounding a fractional height up to whole pixels.
        EXPECT_LE(img->image.height, 121);
        // One size up would not fit.
        ui::TextKey bigger;
        bigger.text = c.text;
        bigger.pixelSize = size + 1;
        bigger.wrapWidth = 400;
        Vector2 m = TextCache::instance().Measure(bigger);
        // Too wide or too tall is enough to rule the next size out. The extra half unit keeps a
        // rounding difference from counting as an overflow.
        EXPECT_TRUE(m.x > 400.5f || m.y > 120.5f);
        // A lower ceiling is honoured at once, not after the text changes.
        t->resizeTextMaxSize = 12;
        // The text and box are unchanged here, so a size remembered for them alone would be stale.
        EXPECT_EQ(t->pixelSize(), 12);
    }
}

// A shadow is one extra copy of the text quad and an outline is four, each with 4 vertices. All
// copies use the same image, which is why they fit in one command.
TEST_F(TextTest, OutlineAndShadowDrawTheGlyphsAgainInTheEffectColour) {
    const struct {
        ui::TextEffect effect;
        size_t quads;
    } cases[] = {{ui::TextEffect::None, 1}, {ui::TextEffect::Shadow, 2}, {ui::TextEffect::Outline, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.effect));
        World::instance().reset();
        auto* t = makeText("HP");
        t->effect = c.effect;
        t->effectColor = {0, 0, 1, 1};
        t->setColor({1, 1, 1, 1});
        DrawList list = draw();
        ASSERT_EQ(list.vertices.size(), c.quads * 4);
        ASSERT_EQ(list.commands.size(), 1u);  // one image, one batch
        // Effects first, the text itself on top.
        for (size_t v = 0; v < list.vertices.size(); ++v) {
            // For an outline there are 20 vertices, and those from 16 on belong to the text
            // itself.
            bool top = v >= (c.quads - 1) * 4;
            // White text and a blue effect differ in red only, so red tells which copy a vertex
            // belongs to while blue is 255 in both.
            EXPECT_EQ(list.vertices[v].r, top ? 255 : 0);
            EXPECT_EQ(list.vertices[v].b, 255);
        }
        if (c.effect == ui::TextEffect::Shadow) {  // default distance (2, -2) canvas units
            // Vertex 0 is a corner of the shadow and vertex 4 the same corner of the text.
            EXPECT_NEAR(list.vertices[0].x - list.vertices[4].x, 2.0f, 1e-3f);
        }
    }
}

TEST_F(TextTest, EmptyOrTransparentTextDrawsNothing) {
    auto* t = makeText("");
    EXPECT_TRUE(draw().vertices.empty());
    t->setText("x");
    t->setAlpha(0);
    EXPECT_TRUE(draw().vertices.empty());
}

}  // namespace
}  // namespace engine::test
