/*
 * Checks HUD and effect templates against a table that maps a template name to a check function.
 * Template finds the entry, loads the prefab and runs the check, which throws a ContentError at
 * the first thing it misses. The table is also the source of the list of shipped names, so a
 * template added there is covered by ShippedContent without a second list to update. A Checker
 * carries the file name through the checks, so that their errors can name it.
 */
#include "game/presentation/PresentationContentCheck.h"

#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Prefabs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIParticleSystem.h"
#include "game/presentation/GameEffect.h"
#include "game/presentation/GameUI.h"
#include "game/presentation/HitEffectText.h"
#include "game/presentation/TargetIndicators.h"
#include "game/presentation/UIPrefabPooler.h"
#include "game/world/HPBox.h"

#include <functional>
#include <map>

namespace PresentationContentCheck {

namespace {

using engine::ContentError;
using engine::GameObject;

// For example, "ui/hud" becomes "prefabs/ui/hud.prefab.json".
std::string FileOf(const std::string& name) { return "prefabs/" + name + ".prefab.json"; }

struct Checker {
    std::string file;

    // Marked noreturn because callers such as need go on to use the pointer they just tested,
    // relying on never getting past a failure.
    [[noreturn]] void fail(const GameObject& at, const std::string& problem) const {
        throw ContentError(file, at.path(), problem);
    }
    // Looks on the given object itself, not its children, and returns a reference so that checks
    // can read fields without another null test. The text in what ends the message: "Slider" gives
    // "has no Slider".
    template <class C>
    C& need(GameObject& g, const char* what) const {
        C* c = g.GetComponent<C>();
        if (!c) fail(g, std::string("has no ") + what);
        return *c;
    }
    // Covers pools anywhere under the object, inactive ones included, and reports the pool's own
    // object rather than the root. An amount of 0 or less is refused, since such a pool would
    // start with no copies.
    void pooled(GameObject& g) const {
        for (UIPrefabPooler* p : g.GetComponentsInChildren<UIPrefabPooler>(true)) {
            if (!p->parent) fail(*p->gameObject(), "UIPrefabPooler has no parent");
            if (!p->pooledObject) fail(*p->gameObject(), "UIPrefabPooler has no template (pooledObject)");
            if (p->pooledAmount < 1) fail(*p->gameObject(), "UIPrefabPooler makes no copies (pooledAmount)");
        }
    }
};

// Two kinds of fault are told apart here: a pool under the HUD that is itself incomplete, and a
// reference on GameUI or HitEffectText that points to no pool. HitEffectText quietly shows nothing
// when a pool is unset, so the second kind would otherwise go unnoticed in play.
void Hud(const Checker& c, GameObject& root) {
    GameUI& hud = c.need<GameUI>(root, "GameUI");
    c.pooled(root);
    auto pool = [&](const engine::Ref<UIPrefabPooler>& p, const char* field) {
        if (!p) c.fail(root, std::string("GameUI has no ") + field);
    };
    pool(hud.hpBarPooler, "hpBarPooler");
    pool(hud.hpboxBarPooler, "hpboxBarPooler");
    pool(hud.popupDamagePooler, "popupDamagePooler");
    pool(hud.getCoinsPooler, "getCoinsPooler");
    // Has to be tested before the next line dereferences it.
    if (!hud.hitEffectTextUI) c.fail(root, "GameUI has no hitEffectTextUI");
    const HitEffectText& words = *hud.hitEffectTextUI;
    // Pairs a reference with its field name so that the error can say which one is unset. A word
    // pool added to HitEffectText needs a row here to be checked.
    const std::pair<const engine::Ref<UIPrefabPooler>*, const char*> wordPools[] = {
        {&words.textBoomPooler, "textBoomPooler"},
        {&words.textBangPooler, "textBangPooler"},
        {&words.textMissPooler, "textMissPooler"},
        {&words.textGoodPooler, "textGoodPooler"},
        {&words.textHeadShotPooler, "textHeadShotPooler"},
        {&words.textComboPooler, "textComboPooler"},
        {&words.textHitPooler, "textHitPooler"}};
    for (const auto& [p, field] : wordPools)
        if (!*p) c.fail(*words.gameObject(), std::string("HitEffectText has no ") + field);
}

// A pooled particle effect starts its particles and gives itself back when they die.
void PooledEffect(const Checker& c, GameObject& root) {
    (void)c.need<engine::ParticleSystem>(root, "ParticleSystem");
    (void)c.need<ParticleReturner>(root, "ParticleReturner (it would never return to its pool)");
}

void Projectile(const Checker& c, GameObject& root) {
    (void)c.need<engine::ParticleSystem>(root, "ParticleSystem");
    const ParticleCollisionInstance& p = c.need<ParticleCollisionInstance>(root, "ParticleCollisionInstance");
    // An empty list passes; what is refused is an entry that refers to nothing.
    for (const engine::Ref<GameObject>& e : p.EffectsOnCollision)
        if (!e) c.fail(root, "ParticleCollisionInstance has an empty impact effect (EffectsOnCollision)");
}

void Word(const Checker& c, GameObject& root) { (void)c.need<engine::ui::Text>(root, "Text"); }

using Check = std::function<void(const Checker&, GameObject&)>;

// Built on the first call and shared afterwards. The keys are template names without folder prefix
// or file ending, as Template and FileOf expect them.
const std::map<std::string, Check>& Checks() {
    static const std::map<std::string, Check> checks = [] {
        std::map<std::string, Check> m;
        m["ui/hud"] = Hud;
        m["ui/hp_bar"] = [](const Checker& c, GameObject& g) {
            (void)c.need<engine::ui::Slider>(g, "Slider");
        };
        m["ui/hpbox_bar"] = [](const Checker& c, GameObject& g) {
            (void)c.need<engine::ui::Slider>(g, "Slider");
            (void)c.need<HPBoxBarUI>(g, "HPBoxBarUI");
        };
        m["ui/damage_popup"] = [](const Checker& c, GameObject& g) {
            // PopupDamageUI tolerates an unset text and would play its animation without a number,
            // so the field is required here.
            if (!c.need<PopupDamageUI>(g, "PopupDamageUI").text) c.fail(g, "PopupDamageUI has no text");
        };
        m["ui/coin_burst"] = [](const Checker& c, GameObject& g) {
            const GetCoins& coins = c.need<GetCoins>(g, "GetCoins");
            // Both tests are needed: the loop below passes an empty list without complaint.
            if (coins.coins.empty()) c.fail(g, "GetCoins has no coins");
            for (const auto& coin : coins.coins)
                if (!coin) c.fail(g, "GetCoins has an empty coin");
        };
        m["ui/indicator"] = [](const Checker& c, GameObject& g) {
            (void)c.need<TargetIndicator>(g, "TargetIndicator");
        };
        m["ui/aim_marker"] = [](const Checker& c, GameObject& g) {
            (void)c.need<engine::ui::Image>(g, "Image");
        };
        m["ui/head_message"] = [](const Checker& c, GameObject& g) {
            // Searched through the children, unlike the checks made with need, so the particle
            // system may sit below the root.
            if (!g.GetComponentInChildren<engine::ui::UIParticleSystem>(true))
                c.fail(g, "has no UIParticleSystem");
        };
        // The seven names are completed by the prefix, so "boom" is stored as "ui/word_boom", and
        // all share the Word check.
        for (const char* w : {"boom", "bang", "miss", "good", "headshot", "combo", "hit"})
            m[std::string("ui/word_") + w] = Word;
        for (const char* fx :
             {"bullet_hit", "cargo_hit", "drone_death", "enemy_death", "explosion", "game_finished",
              "hpbox_destroy", "hpbox_hit", "miss", "muzzle", "wall_impact"})
            m[std::string("fx/") + fx] = PooledEffect;
        // Auras sit on the avatar and impact bursts are destroyed after their delay: no pool.
        for (const char* fx : {"fever_aura", "berserk_aura", "impact_burst"})
            m[std::string("fx/") + fx] = [](const Checker& c, GameObject& g) {
                (void)c.need<engine::ParticleSystem>(g, "ParticleSystem");
            };
        m["fx/last_bullet"] = Projectile;
        return m;
    }();
    return checks;
}

}  // namespace

const std::vector<std::string>& ShippedTemplates() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        // The map is ordered by key, so the names come out sorted, with the "fx/" ones before the
        // "ui/" ones.
        for (const auto& [name, check] : Checks()) v.push_back(name);
        return v;
    }();
    return names;
}

void Template(const std::string& name) {
    auto it = Checks().find(name);
    // An unknown name is reported before any load is tried. The object path is left empty, as
    // there is no object to point at yet.
    if (it == Checks().end()) throw ContentError(FileOf(name), "", "is not a HUD or effect template");
    GameObject* root = engine::Prefabs::Get(name);  // a missing or broken file throws, naming it
    if (!root) throw ContentError(FileOf(name), "", "the template is missing");
    it->second(Checker{FileOf(name)}, *root);
}

// Stops at the first broken template, because the exception from Template is not caught here.
void ShippedContent() {
    for (const std::string& name : ShippedTemplates()) Template(name);
}

}  // namespace PresentationContentCheck
