/*
 * Checks where a skinned body's parts end up in the world and how broken part sets are refused.
 * The fixture builds an actor with hips and head bones and puts the renderer on a separate child,
 * so a part that follows its bone can be told from one that follows the renderer. Tests swap the
 * part set or move the transforms, then ask for the parts again and compare origins and bounds.
 * The last test needs no world, as it only parses text.
 */
#include "engine/core/ContentError.h"
#include "engine/render/BodyParts.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/WorldTest.h"

namespace engine {
namespace {

// An actor with a two-bone skeleton and its body on a "mesh" child beside it.
class SkinnedMeshTest : public test::WorldTest {
protected:
    // The bones are chained, so heights add up: the hips stand at y 1 and the head at 1 + 0.6 =
    // 1.6.
    void SetUp() override {
        WorldTest::SetUp();
        actor = GameObject::Create("Actor");
        hips = GameObject::Create("hips")->transform();
        hips->SetParent(actor->transform(), false);
        hips->setLocalPosition({0, 1, 0});
        head = GameObject::Create("head")->transform();
        head->SetParent(hips, false);
        head->setLocalPosition({0, 0.6f, 0});
        GameObject* mesh = GameObject::Create("mesh");
        mesh->transform()->SetParent(actor->transform(), false);
        body = mesh->AddComponent<SkinnedMeshRenderer>();
        body->sharedMesh = BodyParts::FromJson(
            R"({"parts": [{"bone": "hips", "mesh": "cube", "scale": [0.4, 0.4, 0.4]},
                          {"bone": "head", "mesh": "mesh:sphere", "position": [0, 0.1, 0], "scale": [0.3, 0.3, 0.3], "slot": 1}]})",
            "soldier.parts.json", "soldier");
    }
    std::vector<SkinnedMeshRenderer::PlacedPart> placed() const {
        std::vector<SkinnedMeshRenderer::PlacedPart> out;
        body->placeParts(out);
        return out;
    }
    // The last column of the matrix holds the translation, which is where the part's own origin
    // lands in the world.
    static Vector3 origin(const SkinnedMeshRenderer::PlacedPart& p) { return Vector3(p.localToWorld[3]); }

    GameObject* actor = nullptr;
    Transform* hips = nullptr;
    Transform* head = nullptr;
    SkinnedMeshRenderer* body = nullptr;
};

TEST_F(SkinnedMeshTest, PartsFollowTheirBonesAsTheyMove) {
    auto parts = placed();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1].slot, 1);
    // Hips 1 + head 0.6 + the part's own offset 0.1 = 1.7.
    EXPECT_NEAR(origin(parts[1]).y, 1.7f, 1e-5f);
    head->setLocalPosition({0.5f, 0.6f, 0});
    actor->transform()->setPosition({10, 0, 0});
    // Parts are placed anew from the current bone poses, so the list has to be fetched again after
    // a move.
    parts = placed();
    EXPECT_NEAR(origin(parts[0]).x, 10.0f, 1e-5f);
    EXPECT_NEAR(origin(parts[1]).x, 10.5f, 1e-5f);
    // Both shapes reach half their scale from the centre: 0.3 / 2 = 0.15 above the head part and
    // 0.4 / 2 = 0.2 below the hips part.
    const Bounds b = body->bounds();
    EXPECT_NEAR(b.max().y, 1.7f + 0.15f, 1e-4f) << "the head sphere is the top";
    EXPECT_NEAR(b.min().y, 1.0f - 0.2f, 1e-4f) << "the hips cube is the bottom";
}

TEST_F(SkinnedMeshTest, SwappingTheSetSwapsTheWholeBody) {
    body->sharedMesh = BodyParts::FromJson(R"({"parts": [{"bone": "head", "mesh": "capsule"}]})",
                                           "zombie.parts.json", "zombie");
    const auto parts = placed();
    ASSERT_EQ(parts.size(), 1u);
    // With no position in the set, the part sits on the head bone itself, at 1.6 and not 1.7.
    EXPECT_NEAR(origin(parts[0]).y, 1.6f, 1e-5f);
}

// No bone is called tail, so the part falls back to the renderer's transform. That sits at the
// actor's origin and moves with it to z 4.
TEST_F(SkinnedMeshTest, APartWithoutItsBoneStaysWithTheRenderer) {
    body->sharedMesh =
        BodyParts::FromJson(R"({"parts": [{"bone": "tail", "mesh": "cube"}]})", "odd.parts.json", "odd");
    actor->transform()->setPosition({0, 0, 4});
    const auto parts = placed();
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_NEAR(origin(parts[0]).z, 4.0f, 1e-5f);
}

TEST(BodyPartsTest, BrokenSetsAreContentErrorsNamingThePlace) {
    struct Case {
        const char* text;
        const char* place;
    };
    const Case cases[] = {
        {R"({"parts": [{"mesh": "cube"}]})", "bone"},
        {R"({"parts": [{"bone": "head"}]})", "mesh"},
        {R"({"parts": [{"bone": "head", "mesh": "teapot"}]})", "teapot"},
        {R"({"parts": [{"bone": "head", "mesh": "cube", "scale": [1, 2]}]})", "scale"},
        {R"({"parts": [{"bone": "head", "mesh": "cube", "slot": -1}]})", "slot"},
        {R"({"parts": 3})", "parts"},
        {"{", "JSON"},
    };
    for (const Case& c : cases) {
        try {
            BodyParts::FromJson(c.text, "bad.parts.json", "bad");
            // ADD_FAILURE records the failure without leaving the loop, so the remaining cases
            // still run.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("bad.parts.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.place), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace engine
