// Stage selection from the table and the box and castle helpers of a stage.

#include "StageFixture.h"

#include "game/world/HPBox.h"

namespace stagetest {
namespace {

TEST_F(StageTest, SavedZeroReadsAsOneAndTheNamedChildIsTheOnlyActiveStage) {
    LocalFile::Instance()->StageSaveData.sceneStage = 0;
    LocalFile::Instance()->StageSaveData.rankStage = 0;
    StageManager* sm = StageManager::Instance();
    // A leftover score, there to show that Initialized clears it.
    sm->point = 40;
    Stage* s = sm->Initialized();
    EXPECT_EQ(sm->sceneStage, 1);
    EXPECT_EQ(sm->rankStage, 1);
    EXPECT_EQ(sm->point, 0);
    EXPECT_EQ(s, StageNamed("Stage_A"));
    EXPECT_FALSE(StageNamed("Stage_B")->gameObject()->activeSelf());
    EXPECT_FALSE(StageNamed("Stage_C")->gameObject()->activeSelf());
}

TEST_F(StageTest, TwoChildrenWithTheTableNameBothEndActiveAndTheLaterIsReturned) {
    GameObject* twin = GameObject::Create("Stage_B");
    twin->transform()->SetParent(stages->transform(), false);
    // The twin is added after the three authored stages, so it comes last among the children. A
    // later match replaces the returned stage but does not switch the earlier one off.
    Stage* later = twin->AddComponent<Stage>();
    Stage* s = StageManager::Instance()->Initialized();
    EXPECT_EQ(s, later);
    EXPECT_TRUE(StageNamed("Stage_B")->gameObject()->activeSelf());
    EXPECT_TRUE(twin->activeSelf());
}

TEST_F(StageTest, ATableNameWithoutAChildLeavesEveryStageInactive) {
    LocalFile::Instance()->StageSaveData.sceneStage = 3;
    // The table still says Stage_C for row 3, so no child matches. Callers must expect a null
    // stage here, with nothing active in the scene.
    StageNamed("Stage_C")->gameObject()->setName("Renamed");
    EXPECT_EQ(StageManager::Instance()->Initialized(), nullptr);
    for (int i = 0; i < stages->transform()->childCount(); ++i)
        EXPECT_FALSE(stages->transform()->GetChild(i)->gameObject()->activeSelf());
}

TEST_F(StageTest, RouletteIsFalseForARowThatDoesNotExist) {
    // Row 9 lies beyond the three-row table. Initialized copies the number from the save first, so
    // the query really looks up a missing row.
    LocalFile::Instance()->StageSaveData.sceneStage = 9;
    StageManager* sm = StageManager::Instance();
    sm->Initialized();
    EXPECT_FALSE(sm->IsRouletteStage());
}

TEST_F(StageTest, BoxHelpersCountOnlyActiveBoxesAndTargets) {
    Stage* s = StageNamed("Stage_A");
    auto make = [](const char* name, Vector3 p) {
        GameObject* g = GameObject::Create(name);
        g->transform()->setPosition(p);
        return g;
    };
    HPBox* low = make("Low", {0, 0, 0})->AddComponent<HPBox>();
    HPBox* high = make("High", {0, 2, 0})->AddComponent<HPBox>();
    CastleHitObject* left = make("Left", {-5, 0, 0})->AddComponent<CastleHitObject>();
    CastleHitObject* right = make("Right", {5, 0, 0})->AddComponent<CastleHitObject>();
    // The health values differ so that each sum shows which entries were counted: 4 + 6 + 3 + 2 =
    // 15 with all four active.
    low->health = 4;
    high->health = 6;
    left->health = 3;
    right->health = 2;
    s->hpBoxs = {low, high};
    s->castleHitObjects = {left, right};

    EXPECT_EQ(s->GetBottomHPBox(), low);
    EXPECT_EQ(s->GetHPBoxPoint(), 15);
    EXPECT_EQ(s->GetNearCastleHitObject({0, 0, 0}), left) << "a tie keeps the earlier entry";
    // From x = 1 the right target is 4 away and the left one 6, so the tie is broken.
    EXPECT_EQ(s->GetNearCastleHitObject({1, 0, 0}), right);

    low->gameObject()->SetActive(false);
    left->gameObject()->SetActive(false);
    EXPECT_EQ(s->GetBottomHPBox(), high);
    // Only High and Right remain, 6 + 2 = 8. The next query stands on the inactive left target, at
    // distance 0, and must still pass it over.
    EXPECT_EQ(s->GetHPBoxPoint(), 8);
    EXPECT_EQ(s->GetNearCastleHitObject({-5, 0, 0}), right);
    EXPECT_TRUE(s->IsLiveCastleHitObjects());

    high->gameObject()->SetActive(false);
    right->gameObject()->SetActive(false);
    // With nothing active, the searches return null and the sum is 0, although both lists still
    // hold their entries.
    EXPECT_EQ(s->GetBottomHPBox(), nullptr);
    EXPECT_EQ(s->GetHPBoxPoint(), 0);
    EXPECT_FALSE(s->IsLiveCastleHitObjects());
    EXPECT_EQ(s->GetNearCastleHitObject({0, 0, 0}), nullptr);
}

}  // namespace
}  // namespace stagetest
