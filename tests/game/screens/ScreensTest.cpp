// The screens on their shipped templates over a fresh data folder: what the result screen pays
// and when, the unlock gauge and its claim panel, the inventory's pages and purchases, the stage
// map, the safe-area fit and the greyscale effect.

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Instantiate.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Prefabs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawListBuilder.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEffect.h"
#include "engine/ui/UiRegistration.h"
#include "game/GameTypes.h"
#include "game/data/ItemData.h"
#include "game/data/LocalFile.h"
#include "game/data/LocalisationSystem.h"
#include "game/data/StageManager.h"
#include "game/data/TableManager.h"
#include "game/data/TovelFunc.h"
#include "game/screens/FitSafeArea.h"
#include "game/screens/InvenItem.h"
#include "game/screens/InventoryUI.h"
#include "game/screens/Portrait.h"
#include "game/screens/PortraitItem.h"
#include "game/screens/ResultUI.h"
#include "game/screens/RouletteStage.h"
#include "game/screens/StageStep.h"
#include "game/screens/UnlockItemLastUI.h"
#include "game/screens/UnlockItemUI.h"
#include "game/stage/GameManager.h"
#include "support/WorldTest.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace engine;
namespace fs = std::filesystem;

class ScreensTest : public engine::test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Resources::setRoot(SNIPER_ASSETS_DIR);
        RegisterGameTypes();
        ui::RegisterUiTypes();
        Prefabs::Clear();
        dir_ = fs::temp_directory_path() / ("sniper_screens_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        // A result that tests true ends the set-up here, before LocalFile is reset and
        // initialised.
        ASSERT_FALSE(Platform::usePersistentDataPath(dir_));
        LocalFile::ResetForTests();
        LocalFile::Instance()->Initialized();
        TableManager::Instance()->Initialized();
        StageManager::Instance()->rankStage = 1;
        StageManager::Instance()->sceneStage = 1;
    }
    void TearDown() override {
        // Manager() sets this pointer by hand, so it is cleared by hand too, before the world and
        // the object it points to go.
        GameManager::Instance = nullptr;
        WorldTest::TearDown();
        Prefabs::Clear();
        LocalFile::ResetForTests();
        fs::remove_all(dir_);
    }

    // A stage controller that never starts: only the head-shot count is read from it.
    GameManager* Manager(int headShots) {
        GameObject* g = GameObject::Create("GameManager");
        // The object is inactive before the component is added, which keeps Awake and Start from
        // running. That is why the instance is assigned by hand below.
        g->SetActive(false);
        GameManager* gm = g->AddComponent<GameManager>();
        gm->GameResultHeadShotCount = headShots;
        GameManager::Instance = gm;
        return gm;
    }
    static ResultUI* Result() {
        return Instantiate(Prefabs::Get("screens/result"))->GetComponent<ResultUI>();
    }
    // Looks a node up by its path below the root and gives null when the path does not exist.
    static GameObject* At(Component* root, const std::string& path) {
        Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    static std::string TextOf(Component* root, const std::string& path) {
        GameObject* g = At(root, path);
        return g && g->GetComponent<ui::Text>() ? g->GetComponent<ui::Text>()->text() : "<none>";
    }
    // Puts the header in front of the rows and installs the result as the unlock table. Cells
    // follow the header's order: "3", "1" in the fifth and sixth places is a goal of 3 reached in
    // steps of 1. An empty list leaves no row to unlock, which keeps the gauge out of tests about
    // other things.
    static void UseUnlockTable(const std::vector<std::vector<std::string>>& rows) {
        std::vector<std::vector<std::string>> records = {{"Key", "Name", "Type", "DesiredType",
                                                          "DesiredValue", "DesiredValueStep", "Immediately",
                                                          "NoAD"}};
        records.insert(records.end(), rows.begin(), rows.end());
        TableManager::Instance()->SetUnlockItems(TableManager::BuildTable(records, "test unlock table"));
    }
    // Reads the file and not the copy in memory, so it proves that a save took place. -1 marks a
    // file that could not be read and cannot be mistaken for an amount the tests expect.
    static int SavedGold() {
        auto saved = TovelFunc::BinaryDeserialize<tovelKit::GameOptionDatas>(
            LocalFile::FullPath(LocalFile::Instance()->gameOptionPath));
        return saved ? saved->gold : -1;
    }

    fs::path dir_;
};

// The sums here are 100 for the bonus and 3 head shots at 10 each. The reward triples both, so the
// claim pays 300 + 90 = 390.
TEST_F(ScreensTest, TheResultPaysWhatItShowsOnceAndOnlyOnTheClaim) {
    Manager(3);
    UseUnlockTable({});
    StageManager::Instance()->point = 100;
    ResultUI* r = Result();
    r->Open(true);
    // 150 frames are 2.5 s, time for the rows to appear one after another and for the buttons to
    // follow.
    frames(150);
    EXPECT_EQ(TextOf(r, "Succeed/RowBonus/Value"), "100");
    EXPECT_EQ(TextOf(r, "Succeed/RowHeadShot/Value"), "30");
    EXPECT_TRUE(At(r, "Succeed/RowHeadShot")->activeSelf());
    EXPECT_FALSE(At(r, "Succeed/RowHPBox")->activeSelf());  // no boxes stand
    // The screen reveals its parts by scaling them up, so a scale of 1 means fully shown and 0
    // means still waiting.
    EXPECT_EQ(At(r, "Succeed/Claim")->transform()->localScale().x, 1.0f);
    EXPECT_EQ(LocalFile::Instance()->GameOptionData.gold, 0);

    // An ad that ends without a reward changes nothing; a reward multiplies once.
    r->pointMag = 1;
    // With pointMag at 1 the reward multiplies by 3. The value is fixed by the test because the
    // offer may be any of three multipliers.
    r->OnRewardHandle(AdTypeService::RewardReaction::RewardReaction_Finished);
    EXPECT_EQ(TextOf(r, "Succeed/RowBonus/Value"), "100");
    r->OnRewardHandle(AdTypeService::RewardReaction::RewardReaction_Rewarded);
    // A second multiplication would show 900 and 270.
    r->OnRewardHandle(AdTypeService::RewardReaction::RewardReaction_Rewarded);
    EXPECT_EQ(TextOf(r, "Succeed/RowBonus/Value"), "300");
    EXPECT_EQ(TextOf(r, "Succeed/RowHeadShot/Value"), "90");
    EXPECT_EQ(TextOf(r, "Succeed/ClaimAD/Text"), "Done");
    EXPECT_FALSE(At(r, "Succeed/ClaimAD")->GetComponent<ui::Button>()->interactable());
    // The reward changes the rows on screen; the gold stays as it was until the claim.
    EXPECT_EQ(LocalFile::Instance()->GameOptionData.gold, 0);

    GameManager::Instance = nullptr;  // no next scene in this test
    r->OnClickNext();
    // A second click must not pay again, which would make 780.
    r->OnClickNext();
    EXPECT_EQ(LocalFile::Instance()->GameOptionData.gold, 390);
    EXPECT_EQ(SavedGold(), 390);
}

TEST_F(ScreensTest, WithoutHeadShotsOrBoxesOnlyTitleBonusAndMapShowBeforeTheButtons) {
    Manager(0);
    UseUnlockTable({});
    ResultUI* r = Result();
    r->Open(true);
    frames(150);
    // A row with nothing to pay is switched off, not shown with a zero.
    EXPECT_FALSE(At(r, "Succeed/RowHeadShot")->activeSelf());
    EXPECT_FALSE(At(r, "Succeed/RowHPBox")->activeSelf());
    for (const char* shown : {"Succeed/Title", "Succeed/RowBonus", "Succeed/StageStep", "Succeed/ClaimAD"})
        EXPECT_EQ(At(r, shown)->transform()->localScale().x, 1.0f) << shown;
    const std::string label = TextOf(r, "Succeed/ClaimAD/Text");
    // Any of the three multipliers may be on offer, so the test accepts each of them.
    EXPECT_TRUE(label == "X2" || label == "X3" || label == "X4") << label;
}

// The first row needs three clears at one step each. The second would fill in a single clear, so
// it must not receive a step in the round that completes the first.
TEST_F(ScreensTest, TheUnlockGaugeSavesEachStepAtOnceAndAFullRowWaitsForItsClaimPanel) {
    Manager(0);
    UseUnlockTable({{"1", "Robot", "Dance", "SceneClear", "3", "1", "FALSE", "FALSE"},
                    {"2", "Salsa", "Dance", "SceneClear", "3", "3", "TRUE", "TRUE"}});
    LocalFile* file = LocalFile::Instance();
    // The percentages are cut, not rounded: 2 of 3 is 66.67 and shows as 66%.
    const char* percents[] = {"33%", "66%", "100%"};
    for (int stage = 0; stage < 3; ++stage) {
        SCOPED_TRACE(stage);
        // Each round builds a new screen, so the progress it shows has to come from the saved data
        // and not from the screen before.
        ResultUI* r = Result();
        r->Open(true);
        frames(2);
        frames(45);  // past the bonus row: the gauge is set up
        // Saved before the gauge has moved.
        EXPECT_EQ(file->UnlockItemSaveData.currentValue, stage < 2 ? stage + 1 : 0);
        // Four seconds let the gauge run to its end and, in the last round, let the claim panel
        // open.
        frames(240);
        EXPECT_EQ(TextOf(r, "Succeed/UnlockItem/Percent"), percents[stage]);
        if (stage == 2) {
            EXPECT_FALSE(At(r, "Succeed/UnlockItem/Percent")->activeSelf());  // a full gauge hides it
            EXPECT_TRUE(r->unlockItemLast);
            EXPECT_TRUE(At(r, "UnlockLast")->activeSelf());
            EXPECT_FALSE(At(r, "Succeed")->activeSelf());
            EXPECT_EQ(At(r, "Succeed/Claim")->transform()->localScale().x, 0.0f);  // waits for the panel
            // The save has already moved to row 2, while row 1 waits in the list of keys still to
            // be claimed.
            EXPECT_EQ(file->UnlockItemSaveData.currentKey, 2);
            EXPECT_EQ(file->UnlockItemSaveData.unlockSaveKey, tovelKit::IntList{{1}});
            // Declining a row that is not free keeps it behind an ad, then the buttons come.
            r->unlockLast->OnClickNoThanks();
            frames(90);
            EXPECT_TRUE(At(r, "Succeed")->activeSelf());
            EXPECT_EQ(At(r, "Succeed/Claim")->transform()->localScale().x, 1.0f);
            // Declining gives nothing away: the key stays in the list and the dance is not owned.
            EXPECT_EQ(file->UnlockItemSaveData.unlockSaveKey, tovelKit::IntList{{1}});
            EXPECT_FALSE(file->HaveItem("Robot"));
        }
        // The screen is switched off first so that it does no more work in the frame that carries
        // out its destruction.
        r->gameObject()->SetActive(false);
        Destroy(r->gameObject());
        frame();
    }
    // Nothing in this test clicks on to the next stage, so what the file holds was written by the
    // gauge and the panel themselves.
    auto saved = TovelFunc::BinaryDeserialize<tovelKit::UnlockItemSaveDatas>(
        LocalFile::FullPath(file->unlockItemSaveDataPath));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->currentKey, 2);
    EXPECT_EQ(saved->unlockSaveKey, tovelKit::IntList{{1}});
}

// Row 1 is already owned, so the clear counts towards row 2 at once: the key becomes 2 and the
// value becomes its step of 25, not the 10 of row 1.
TEST_F(ScreensTest, AnOwnedUnlockItemIsSkippedAndTheSkipSaved) {
    Manager(0);
    UseUnlockTable({{"1", "Robot", "Dance", "SceneClear", "100", "10", "FALSE", "FALSE"},
                    {"2", "Salsa", "Dance", "SceneClear", "100", "25", "FALSE", "FALSE"}});
    LocalFile* file = LocalFile::Instance();
    file->AddDance("Robot");
    ResultUI* r = Result();
    r->Open(true);
    frames(47);
    EXPECT_EQ(file->UnlockItemSaveData.currentKey, 2);
    EXPECT_EQ(file->UnlockItemSaveData.currentValue, 25);
    // The pointer is read on the next line, so a null has to end the test here.
    ASSERT_NE(r->unlockItemUI->currentData, nullptr);
    EXPECT_EQ(r->unlockItemUI->currentData->name(), "Salsa");
}

// One step of 3 fills the goal of 3, so a single clear brings up the claim panel. The last column,
// NoAD, is what makes the row free.
TEST_F(ScreensTest, TheFreeClaimGrantsWithoutAnAd) {
    Manager(0);
    UseUnlockTable({{"1", "Salsa", "Dance", "SceneClear", "3", "3", "FALSE", "TRUE"}});
    ResultUI* r = Result();
    r->Open(true);
    frames(300);
    ASSERT_TRUE(At(r, "UnlockLast")->activeSelf());
    EXPECT_FALSE(At(r, "UnlockLast/Get/AD")->activeSelf());  // a free row shows no ad mark
    r->unlockLast->OnClickGet();
    EXPECT_TRUE(LocalFile::Instance()->HaveItem("Salsa"));
    // The claimed key leaves the waiting list. The vector is written out so that the expected
    // value is plainly a list with no entries.
    EXPECT_EQ(LocalFile::Instance()->UnlockItemSaveData.unlockSaveKey, tovelKit::IntList{std::vector<int>{}});
}

class InventoryTest : public ScreensTest {
protected:
    // Opens the shipped inventory and gives it 20 frames to settle before a test reads its tiles.
    InventoryUI* Inventory() {
        InventoryUI* inv = Instantiate(Prefabs::Get("screens/inventory"))->GetComponent<InventoryUI>();
        inv->Open();
        frames(20);
        return inv;
    }
    // Tiles are children of the grid and carry their item's name. The grid holds just the page on
    // show, so an item on another page gives null.
    static InvenItem* Tile(InventoryUI* inv, const std::string& name) {
        Transform* t = inv->grid->transform()->Find(name);
        return t ? t->gameObject()->GetComponent<InvenItem>() : nullptr;
    }
};

// A page holds six tiles and pages count from 0. Eight items therefore need pages 0 and 1, while
// six dances fit on page 0 and leave maxPage at 0.
TEST_F(InventoryTest, OpensOnTheSkinTabWithTheEquippedTileAndPagesAsTheTabsCount) {
    InventoryUI* inv = Inventory();
    EXPECT_EQ(inv->currentTab, "SKIN");
    EXPECT_EQ(inv->page, 0);
    ASSERT_TRUE(inv->selectItem);
    EXPECT_EQ(inv->selectItem->data->name(), "FBI White");
    struct Case {
        const char* tab;
        int maxPage;
    } cases[] = {{"SKIN", 1}, {"WEAPON", 1}, {"DANCE", 0}};  // 8 skins, 8 weapons, 6 dances
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        inv->OnClickTab(c.tab);
        EXPECT_EQ(inv->maxPage, c.maxPage);
        inv->OnClickNext();
        // The second click goes past the end on every tab. The page must stay on the last one:
        // wrapping round would put the skins back on page 0.
        inv->OnClickNext();
        EXPECT_EQ(inv->page, c.maxPage);
    }
    inv->OnClickTab("SKIN");
    inv->OnClickNext();
    // The tiles of the page before need a frame to go, or they would be counted with the new ones.
    frame();
    EXPECT_EQ(inv->grid->transform()->childCount(), 2);  // eight skins: the second page holds the last two
}

// Tries the price of 1,000 from both sides: 999 must be refused and exactly 1,000 must be enough.
TEST_F(InventoryTest, BuyingNeedsThePriceAndSavesTheItemEquipped) {
    LocalFile* file = LocalFile::Instance();
    file->UnlockItemSaveData.currentKey = 99;  // every unlock row reached: all for sale
    InventoryUI* inv = Inventory();
    InvenItem* camo = Tile(inv, "Desert Camo");
    ASSERT_NE(camo, nullptr);
    // Touching an item that is for sale selects it and brings up its price; it is not bought until
    // the buy button is used.
    inv->OnClickItem(camo);
    EXPECT_TRUE(inv->buyButton->activeSelf());
    EXPECT_EQ(inv->gold->text(), "1,000");
    EXPECT_EQ(InventoryUI::PriceText(1500), "1,500");

    file->GameOptionData.gold = 999;
    inv->OnClickBuy();
    EXPECT_FALSE(file->HaveItem("Desert Camo"));
    // A refused purchase must leave the gold untouched.
    EXPECT_EQ(file->GameOptionData.gold, 999);

    file->GameOptionData.gold = 1000;
    inv->OnClickBuy();
    EXPECT_TRUE(file->HaveItem("Desert Camo"));
    EXPECT_EQ(file->GameOptionData.gold, 0);
    // The purchase touches two files, the options with the gold and the inventory with the item,
    // and both are read back from disk.
    EXPECT_EQ(SavedGold(), 0);
    auto saved = TovelFunc::BinaryDeserialize<tovelKit::InventorySaveData>(
        LocalFile::FullPath(file->inventorySaveDataPath));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->selectSkin, std::string("Desert Camo"));
    // The item is now owned, so there is nothing left to sell.
    EXPECT_FALSE(inv->buyButton->activeSelf());
}

TEST_F(InventoryTest, AnOwnedTileEquipsAtOnceAndAnAdLockedOneOffersTheAd) {
    LocalFile* file = LocalFile::Instance();
    // Adding the skin makes it owned but does not equip it; the click below has to do that.
    file->AddSkin("Arctic");
    file->UnlockItemSaveData.currentKey = 99;
    // In the purchase test the same skin is for sale with the same currentKey. Its key in this
    // list is what puts it behind an ad instead.
    file->UnlockItemSaveData.unlockSaveKey = tovelKit::IntList{{3}};  // Desert Camo's row
    InventoryUI* inv = Inventory();
    inv->OnClickItem(Tile(inv, "Arctic"));
    EXPECT_EQ(file->inventorySaveData.selectSkin, std::string("Arctic"));
    // The choice is on disk straight after the click, with no further button to confirm it.
    auto saved = TovelFunc::BinaryDeserialize<tovelKit::InventorySaveData>(
        LocalFile::FullPath(file->inventorySaveDataPath));
    EXPECT_EQ(saved->selectSkin, std::string("Arctic"));
    InvenItem* selected = inv->selectItem.get();
    inv->OnClickItem(selected);  // touching the selected tile again does nothing
    EXPECT_EQ(inv->selectItem.get(), selected);

    InvenItem* camo = Tile(inv, "Desert Camo");
    EXPECT_TRUE(camo->itemlock->activeSelf());
    // The ad button takes the place of the buy button, so an item waiting behind an ad cannot be
    // bought.
    inv->OnClickItem(camo);
    EXPECT_TRUE(inv->adButton->activeSelf());
    EXPECT_FALSE(inv->buyButton->activeSelf());
    // Its row hands the item over with the ad ("Immediately" TRUE in the shipped table).
    inv->OnRewardHandle(AdTypeService::RewardReaction::RewardReaction_Rewarded);
    EXPECT_TRUE(file->HaveItem("Desert Camo"));
    // Once the item is handed over its key leaves the list, or the tile would stay locked though
    // the item is owned.
    EXPECT_EQ(file->UnlockItemSaveData.unlockSaveKey, tovelKit::IntList{std::vector<int>{}});
}

// The scene number picks the block and the rank is just the number in the caption. Scene 8 lies in
// the block 7 to 12, so BlockStart is 7 and the current step has index 1. Scene 6 is the last of
// the block 1 to 6, index 5.
TEST_F(ScreensTest, TheStageMapShowsTheBlockOfSixThatHoldsTheStage) {
    struct Case {
        int scene, rank, current;
    } cases[] = {{8, 20, 1}, {6, 6, 5}, {1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        StageStep* step = Instantiate(Prefabs::Get("screens/stage_step"))->GetComponent<StageStep>();
        step->Setup(c.rank, c.scene, true);
        EXPECT_EQ(step->stageText->text(), "STAGE " + std::to_string(c.rank));
        for (int i = 0; i < 6; ++i) {
            StageStepFill* fill = step->levelObjs[static_cast<size_t>(i)].get();
            // Steps before the current one are ticked; the current one and those after it are not.
            EXPECT_EQ(fill->checkT->activeSelf(), i < c.current) << i;
            // The animation marks the current step and no other.
            EXPECT_EQ(Tween::IsTweening(fill->transform()), i == c.current) << i;
        }
        EXPECT_EQ(StageStep::BlockStart(c.scene), c.scene - c.current);
    }
}

TEST_F(ScreensTest, TheSafeAreaFitMovesOnlyVerticalAnchorsAndOnlyOnAChange) {
    // The safe rectangle is x, y, width and height on a screen 2000 high. With y 100 and height
    // 1700 its lower edge is 100 / 2000 = 0.05 and its upper edge 1800 / 2000 = 0.9. An anchor at
    // 0 moves to the lower edge, one at 1 to the upper edge, and one in between stays. The x
    // values come back as they went in.
    struct Case {
        Vector2 min, max;
        Rect safe;
        Vector2 wantMin, wantMax;
    } cases[] = {
        {{0, 0}, {1, 1}, {0, 0, 1000, 2000}, {0, 0}, {1, 1}},                        // full screen: unchanged
        {{0, 0}, {1, 1}, {0, 100, 1000, 1700}, {0, 0.05f}, {1, 0.9f}},               // stretched: both edges
        {{0.2f, 1}, {0.2f, 1}, {0, 100, 1000, 1700}, {0.2f, 0.9f}, {0.2f, 0.9f}},    // pinned top
        {{0.5f, 0}, {0.5f, 0}, {0, 100, 1000, 1700}, {0.5f, 0.05f}, {0.5f, 0.05f}},  // pinned bottom
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100, 1000, 1700}, {0.5f, 0.5f}, {0.5f, 0.5f}},  // middle: left
    };
    for (const Case& c : cases) {
        GameObject* g = GameObject::Create("Fit");
        auto* rt = g->AddComponent<ui::RectTransform>();
        rt->setAnchorMin(c.min);
        rt->setAnchorMax(c.max);
        g->AddComponent<FitSafeArea>()->Fit(c.safe, 2000);
        EXPECT_NEAR(rt->anchorMin().x, c.wantMin.x, 1e-6);
        EXPECT_NEAR(rt->anchorMin().y, c.wantMin.y, 1e-6);
        EXPECT_NEAR(rt->anchorMax().x, c.wantMax.x, 1e-6);
        EXPECT_NEAR(rt->anchorMax().y, c.wantMax.y, 1e-6);
    }
}

TEST_F(ScreensTest, TheGreyscaleEffectReachesTheDrawnVerticesWithItsStrength) {
    GameObject* g = GameObject::Create("Icon");
    g->AddComponent<ui::RectTransform>();
    auto* image = g->AddComponent<ui::Image>();
    // An image without the effect counts as strength 0, so drawing code can ask about any image.
    EXPECT_EQ(ui::UIEffect::GreyOf(*image), 0.0f);
    auto* effect = g->AddComponent<ui::UIEffect>();
    effect->setEffectFactor(1.0f);
    (void)ui::DOEffectFactor(effect, 0.0f, 1.0f).SetEase(Ease::Linear);
    // Half of a one-second linear fade from 1 to 0 leaves 0.5. The tolerance allows for a few
    // frames either way.
    frames(30);
    EXPECT_NEAR(ui::UIEffect::GreyOf(*image), 0.5f, 0.05f);
    // Switching the component off must remove the grey at once, although its factor is still about
    // 0.5.
    effect->setEnabled(false);
    EXPECT_EQ(ui::UIEffect::GreyOf(*image), 0.0f);

    // The second half checks the drawing side without an image: the builder keeps the strength
    // last set and writes it into the vertices added after that.
    ui::DrawList list;
    ui::DrawListBuilder b(list);
    b.setGrey(0.5f);
    (void)b.vertex({0, 0}, {0, 0}, Color::white());
    b.setGrey(0.0f);
    (void)b.vertex({1, 0}, {0, 0}, Color::white());
    ASSERT_EQ(list.vertices.size(), 2u);
    // The strength is stored in whole steps up to 255: half is 127.5, which becomes 128.
    EXPECT_EQ(list.vertices[0].grey, 128);
    EXPECT_EQ(list.vertices[1].grey, 0);
}

class RouletteTest : public ScreensTest {
protected:
    // Builds a stage with the given value sets and number of slots, runs one frame and returns it
    // with its values written.
    RouletteStage* Wheel(const std::vector<std::string>& sets, int slots) {
        GameObject* g = GameObject::Create("RouletteStage");
        // Kept inactive while it is built, so that the sets and slots are in place before Awake
        // and Start read them.
        g->SetActive(false);
        auto* stage = g->AddComponent<RouletteStage>();
        stage->roulettePoints = sets;
        for (int i = 0; i < slots; ++i) {
            GameObject* slot = GameObject::Create("Slot" + std::to_string(i));
            GameObject* label = GameObject::Create("Value");
            label->transform()->SetParent(slot->transform(), false);
            auto* object = slot->AddComponent<RouletteObject>();
            object->pointText = label->AddComponent<TextMesh>();
            stage->rouletteTargets.emplace_back(object);
        }
        g->SetActive(true);  // Awake makes it the instance, Start writes the values
        frame();
        return stage;
    }
    // Collects the captions in slot order, which the test on value sets depends on.
    static std::vector<std::string> Values(const RouletteStage* stage) {
        std::vector<std::string> out;
        for (const auto& slot : stage->rouletteTargets) out.push_back(slot->pointText->text());
        return out;
    }
    // Accepts the tens from 10 to 90. stoi stops at the first character that is not a digit, so
    // the comparison with the number written back rejects texts such as "050" or "50x".
    static bool RandomValue(const std::string& v) {
        const int n = std::stoi(v);
        return n >= 10 && n <= 90 && n % 10 == 0 && std::to_string(n) == v;
    }
};

// The set has two values for four slots: slots 0 and 1 take 100 and 50, and the other two fall
// back to random tens. With no set at all, every slot is random.
TEST_F(RouletteTest, TheSlotsTakeOneValueSetInOrderAndRandomTensAfterIt) {
    const std::vector<std::string> fromSet = Values(Wheel({"100,50"}, 4));
    ASSERT_EQ(fromSet.size(), 4u);
    EXPECT_EQ(fromSet[0], "100");
    EXPECT_EQ(fromSet[1], "50");
    EXPECT_TRUE(RandomValue(fromSet[2])) << fromSet[2];
    EXPECT_TRUE(RandomValue(fromSet[3])) << fromSet[3];
    for (const std::string& v : Values(Wheel({}, 6))) EXPECT_TRUE(RandomValue(v)) << v;
}

TEST_F(RouletteTest, TheStageEndsWhenEverySlotIsHitOrTheMagazineIsEmpty) {
    struct Case {
        // The number of hits is the number of different slots struck once each, starting from slot
        // 0. Zero selects the case in which slot 0 is struck twice.
        const char* what;
        int slots, shots, hits;
        bool finished;
    } cases[] = {
        {"every slot hit before the last shot", 3, 2, 3, true},
        {"the fifth shot with slots left", 4, 5, 1, true},
        {"four shots, slots left", 4, 4, 2, false},
        {"a slot hit twice counts once", 2, 2, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameManager* gm = Manager(0);
        RouletteStage* stage = Wheel({"0,-5"}, c.slots);  // values that pay nothing still count as hit
        for (int i = 0; i < c.hits; ++i) stage->rouletteTargets[static_cast<size_t>(i)]->CalculateDamage(10);
        // Two blows land on slot 0 and none on slot 1. Counting blows instead of slots would
        // wrongly make two of two and end the stage.
        if (c.hits == 0) {
            stage->rouletteTargets[0]->CalculateDamage(10);
            stage->rouletteTargets[0]->CalculateDamage(10);
        }
        for (int i = 0; i < c.shots; ++i) stage->OnShotComplete();
        frame();
        // The two endings differ by a frame. With all slots hit after two shots the game is
        // finished in the first frame; with the fifth shot it is not finished until the second, so
        // that a hit by that shot can still count.
        EXPECT_EQ(gm->IsGameFinished, c.finished && c.shots < 5) << "the last shot's cast comes first";
        frame();
        EXPECT_EQ(stage->finished, c.finished);
        EXPECT_EQ(gm->IsGameFinished, c.finished);
        // A finished stage stops the wheel, while an open one goes on turning at 100.
        EXPECT_EQ(stage->rouletteSpeed, c.finished ? 0.0f : 100.0f);
        EXPECT_EQ(StageManager::Instance()->point, 0);  // nothing of 0 or below is paid
        // Clears this case's stage and manager so that they cannot act in the next one.
        World::instance().reset();
    }
}

}  // namespace

namespace {

class PortraitTest : public ScreensTest {
protected:
    // The enemy is inactive before the component is added, so it does not start; the strip needs
    // its kind. The Ref lets a test hold it without owning it.
    Ref<Enemy> Foe(Enemy::EnemyType kind) {
        GameObject* g = GameObject::Create("Enemy");
        g->SetActive(false);
        auto* e = g->AddComponent<Enemy>();
        e->enemyType = kind;
        return Ref<Enemy>(e);
    }
    // The width, the spacing of 16 and the centring are set here because the position checks in
    // the test are worked out from them.
    Portrait* Strip() {
        GameObject* g = GameObject::Create("Portrait");
        g->AddComponent<ui::RectTransform>()->setSizeDelta({900, 120});
        auto* row = g->AddComponent<ui::HorizontalLayoutGroup>();
        row->spacing = 16;
        row->childAlignment = ui::RowAlignment::Center;
        auto* strip = g->AddComponent<Portrait>();
        strip->portraitItemPrefab = Prefabs::Get("screens/portrait_item");
        return strip;
    }
    static std::string Count(PortraitItem* item) {
        return item && item->text ? item->text->text() : "<none>";
    }
};

TEST_F(PortraitTest, OneTilePerKindCountsItsLiveEnemiesAndLeavesWithTheLast) {
    using K = Enemy::EnemyType;
    Portrait* strip = Strip();
    const std::vector<Ref<Enemy>> foes = {Foe(K::Punk), Foe(K::Zombie_Green), Foe(K::Zombie_Green)};
    strip->Setup(foes);
    ASSERT_EQ(strip->portraitItems.size(), 2u);
    // The tiles are keyed by the kind as an integer. find-by-index on a missing kind would add an
    // empty entry, so the size is checked first.
    PortraitItem* punk = strip->portraitItems[static_cast<int>(K::Punk)].get();
    PortraitItem* zombie = strip->portraitItems[static_cast<int>(K::Zombie_Green)].get();
    ASSERT_TRUE(punk && zombie);
    EXPECT_EQ(Count(punk), "1");
    EXPECT_EQ(Count(zombie), "2");
    EXPECT_EQ(zombie->count, 2);
    EXPECT_NE(zombie->image->sprite(), nullptr) << "the kind's portrait from the catalogue";
    // Lays the row out by hand so that the positions can be read without waiting for a frame.
    strip->GetComponent<ui::HorizontalLayoutGroup>()->ArrangeChildren();
    const float zombieX = zombie->GetComponent<ui::RectTransform>()->anchoredPosition().x;
    // A tile is 120 wide, so with the spacing of 16 neighbours stand 136 apart.
    EXPECT_FLOAT_EQ(zombieX - punk->GetComponent<ui::RectTransform>()->anchoredPosition().x, 136.0f)
        << "in kind order, a tile and the spacing apart";

    // One of two zombies leaves: the count falls to 1 and the tile stays.
    strip->UpdateValue(foes[1].get());
    EXPECT_EQ(Count(zombie), "1");
    EXPECT_EQ(strip->portraitItems.size(), 2u);
    strip->UpdateValue(foes[0].get());  // the last punk
    EXPECT_EQ(strip->portraitItems.count(static_cast<int>(K::Punk)), 0u);
    // Two centred tiles stand 68 to either side of the middle, half of 136. When the left one
    // goes, the other moves 68 to the left.
    EXPECT_FLOAT_EQ(zombie->GetComponent<ui::RectTransform>()->anchoredPosition().x, zombieX - 68.0f)
        << "alone in the middle in the same frame";
    // The tile has left the map but the object lasts until the frame ends. A Ref turns false when
    // its object goes, which a plain pointer cannot show.
    const Ref<PortraitItem> gone(punk);
    frame();
    EXPECT_FALSE(gone) << "the tile is destroyed";
    strip->UpdateValue(foes[2].get());
    EXPECT_TRUE(strip->portraitItems.empty());
}

}  // namespace

namespace {

// The language is set before the screens are created, so their captions have to pick it up as they
// first show.
TEST_F(ScreensTest, TheScreensAuthoredCaptionsFollowTheLanguage) {
    LocalisationSystem::setLanguage("Korean");
    ASSERT_EQ(LocalisationSystem::language(), "Korean");
    ResultUI* r = Result();
    auto* inventory = Instantiate(Prefabs::Get("screens/inventory"))->GetComponent<InventoryUI>();
    frame();
    const struct {
        Component* root;
        const char* path;
        const char* shown;
    } cases[] = {
        {r, "Succeed/Title", "스테이지 클리어"},  {r, "Succeed/RowHeadShot/Label", "헤드샷"},
        {r, "Succeed/Claim/Text", "받기"},        {r, "Failed/Replay/Text", "다시 하기"},
        {r, "UnlockLast/Get/Text", "받기"},       {r, "Succeed/Spin/SpinButton/Text", "돌리기"},
        {inventory, "TabWeapon/On/Text", "무기"}, {inventory, "Close/Text", "닫기"},
    };
    for (const auto& c : cases) {
        // Inactive panels are localised when they first show.
        for (Transform* t = At(c.root, c.path)->transform(); t; t = t->parent())
            t->gameObject()->SetActive(true);
        // The frame gives captions that have just become active the chance to fill in their text.
        frame();
        EXPECT_EQ(TextOf(c.root, c.path), c.shown) << c.path;
    }
    LocalisationSystem::setLanguage("English");
    // Captions already on show are told of the change by this message. Objects without a handler
    // for it are allowed, as most of the screen may have none. The language is also left at
    // English for the tests that follow.
    r->gameObject()->BroadcastMessage("OnLocalize", SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(TextOf(r, "Succeed/Title"), "STAGE CLEAR");
}

}  // namespace
