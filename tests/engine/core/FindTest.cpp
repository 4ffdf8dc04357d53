/*
 * Checks how objects and components are looked up in a tree of game objects. Searches over the
 * whole world by tag, name or type skip inactive objects, and an object also counts as inactive
 * when one of its ancestors is. Type lookups can include inactive ones on request, and
 * Transform::Find sees them in any case. Each test builds its own small tree, mostly through
 * Child, and switches parts of it off to see what drops out.
 */
#include "support/WorldTest.h"

namespace engine::test {
namespace {

// A base and a subclass without members, enough to show that lookups by type accept derived
// components.
class Actor : public Behaviour {};
class Enemy : public Actor {};

using FindTest = WorldTest;

// Adds the new object after its existing siblings, so the order of calls sets the order that
// searches and GetChild follow.
GameObject* Child(GameObject* parent, const char* name) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    return g;
}

// In pre-order a parent comes before its children and a whole subtree before the next sibling, so
// the rider under the first zombie precedes the second zombie. One tagged object is switched off
// itself, another only through its stage.
TEST_F(FindTest, TagSearchReturnsActiveObjectsOnlyInPreOrder) {
    GameObject* stages = GameObject::Create("Stages");
    GameObject* stage1 = Child(stages, "Stage1");
    GameObject* stage2 = Child(stages, "Stage2");
    GameObject* a = Child(stage1, "Zombie 1");
    GameObject* b = Child(a, "Zombie 1 rider");
    GameObject* c = Child(stage1, "Zombie 2");
    GameObject* hidden = Child(stage2, "Zombie 3");
    GameObject* self = Child(stage1, "Disabled");
    for (GameObject* g : {a, b, c, hidden, self}) g->setTag("Actor");
    self->SetActive(false);
    stage2->SetActive(false);  // the way the stage chooser hides other stages
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Actor"), (std::vector<GameObject*>{a, b, c}));
    EXPECT_EQ(GameObject::FindWithTag("Actor"), a);
    stage2->SetActive(true);
    // The zombie in the second stage is back, making four; the one switched off by itself stays
    // out.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Actor").size(), 4u) << "SetActive takes effect at once";
}

TEST_F(FindTest, FindByNameAndPathSeesActiveObjectsOnly) {
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* panel = Child(canvas, "Panel");
    GameObject* text = Child(panel, "Text");
    EXPECT_EQ(GameObject::Find("Text"), text);
    EXPECT_EQ(GameObject::Find("Canvas/Panel/Text"), text);
    EXPECT_EQ(GameObject::Find("/Canvas/Panel"), panel);
    EXPECT_EQ(GameObject::Find("Panel/Text"), text) << "a path may start below the root";
    EXPECT_EQ(GameObject::Find("/Panel/Text"), nullptr) << "a leading slash means from a root";
    EXPECT_EQ(GameObject::Find("Canvas/Nope"), nullptr);
    // The text's own active flag is untouched, yet it vanishes from both searches because its
    // parent is off.
    panel->SetActive(false);
    EXPECT_EQ(GameObject::Find("Text"), nullptr);
    EXPECT_EQ(GameObject::Find("Canvas/Panel/Text"), nullptr);
    EXPECT_EQ(canvas->transform()->Find("Panel/Text"), text->transform())
        << "Transform::Find sees inactive children";
}

TEST_F(FindTest, ComponentLookupsArePolymorphicAndSkipInactiveUnlessAsked) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = Child(root, "mid");
    GameObject* leaf = Child(mid, "leaf");
    auto* enemy = leaf->AddComponent<Enemy>();
    EXPECT_EQ(root->GetComponentInChildren<Actor>(), enemy);
    // The search upwards begins at the object itself, which is why the leaf finds its own
    // component while the root, with nothing above it, finds none.
    EXPECT_EQ(leaf->GetComponentInParent<Enemy>(), enemy);
    EXPECT_EQ(root->GetComponentInParent<Actor>(), nullptr);
    EXPECT_EQ(leaf->GetComponent<Actor>(), enemy) << "a subclass answers a lookup of its base";
    // Switches off the middle object only, so the leaf is hidden through its parent.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Actor>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Actor>(true), enemy);
    EXPECT_EQ(root->GetComponentsInChildren<Actor>(true).size(), 1u);
    EXPECT_TRUE(FindObjectsOfType<Enemy>().empty());
    EXPECT_EQ(FindObjectsOfType<Enemy>(true).size(), 1u);
}

TEST_F(FindTest, ChildrenByIndexKeepAuthoredOrder) {
    GameObject* route = GameObject::Create("route");
    for (const char* n : {"p0", "p1", "p2", "p3"}) Child(route, n);
    Transform* t = route->transform();
    ASSERT_EQ(t->childCount(), 4);
    EXPECT_EQ(t->GetChild(2)->gameObject()->name(), "p2");
    // An index past the last child gives null.
    EXPECT_EQ(t->GetChild(4), nullptr);
    // The order becomes p3, p0, p1, p2, so the child now at index 1 is p0 and its sibling index
    // has to follow the move.
    t->GetChild(3)->SetAsFirstSibling();
    EXPECT_EQ(t->GetChild(0)->gameObject()->name(), "p3");
    EXPECT_EQ(t->GetChild(1)->GetSiblingIndex(), 1);
}

}  // namespace
}  // namespace engine::test
