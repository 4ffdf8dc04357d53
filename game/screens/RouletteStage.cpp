/*
 * Two events drive the bonus stage: a slot being hit and a shot being completed. Start picks the
 * values and writes them on the slots; a hit reads the value back from the slot's text, sends it
 * out as a coin effect and advances the HUD gauge. The coin effect's callback banks the points and
 * runs the counter. The last slot hit and the last shot both end in RouletteGameFinished, whose
 * `finished` flag lets only the first through. Slots reach the stage through the static
 * `Instance`.
 */
#include "game/screens/RouletteStage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"
#include "game/data/StageManager.h"
#include "game/data/WeaponData.h"
#include "game/presentation/GameSound.h"
#include "game/presentation/GameUI.h"
#include "game/presentation/UIPrefabPooler.h"
#include "game/screens/StageInfoEX.h"
#include "game/stage/GameManager.h"

#include <charconv>

using namespace engine;

namespace {

int MagazineSize() {
    const WeaponData* weapon = GameManager::CurrentWeapon();
    // With no current weapon, five shots are counted, both for the stage's end and for the gauge's
    // maximum.
    return weapon ? weapon->bulletPerMagazine : 5;
}

// The slot's text as a whole number; 0 for anything else.
int ParsePoint(const std::string& s) {
    int v = 0;
    // from_chars skips no leading blanks, and the whole text must be used up: "50" gives 50, while
    // "50 ", an empty text or a number too big for int gives 0.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() ? v : 0;
}

}  // namespace

void RouletteObject::SetPointText(const std::string& point) {
    if (pointText) pointText->setText(point);
}

bool RouletteObject::CalculateDamage(int /*damage*/) {
    const int point = pointText ? ParsePoint(pointText->text()) : 0;
    RouletteStage* stage = RouletteStage::Instance.get();
    // A slot pays once: its value is gone with the hit (a second hit on it pays nothing).
    if (point > 0 && health > 0) {
        if (GameSound* sound = GameSound::Instance.get()) sound->PlaySoundRouletteHit();
        if (stage) stage->CreateCoinEffect(point);
        if (pointText) pointText->gameObject()->SetActive(false);
        if (goldIcon) goldIcon->SetActive(false);
        if (hitMaterial)
            if (Renderer* r = gameObject()->GetComponentInChildren<Renderer>()) r->materials = {hitMaterial};
    }
    // `first` is taken before health is cleared, and health is cleared before CheckGameFinished,
    // which looks for slots with health left; otherwise the last slot would still count as
    // standing.
    const bool first = health > 0;
    health = 0;
    if (stage && first) {
        stage->AddStageInfoGauge();
        stage->CheckGameFinished();
    }
    return true;
}

void RouletteStage::Awake() { Instance = this; }

// A scene may hold a wheel per stage: the loaded scene wakes them all before the stage
// controller switches off all but the one played, which must be the instance.
void RouletteStage::OnEnable() { Instance = this; }

void RouletteStage::OnDisable() {
    // Another wheel may have claimed `Instance` in its own OnEnable by now, so a wheel clears it
    // only while it still holds it.
    if (Instance.get() == this) Instance = nullptr;
}

void RouletteStage::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void RouletteStage::Start() {
    if (GameSound* sound = GameSound::Instance.get()) sound->PlaySoundRouletteSpin();
    InitRoulettePoints();
    InitRouletteTarget();
}

void RouletteStage::InitRoulettePoints() {
    pointsSelected.clear();
    if (!roulettePoints.empty()) {
        const std::string& set =
            roulettePoints[static_cast<size_t>(Random::Range(0, static_cast<int>(roulettePoints.size())))];
        size_t start = 0;
        // "100,50" yields "100" up to the comma at 3, then "50" from 4 to the end. Blanks around a
        // comma stay in the value, and ParsePoint then reads it as 0.
        for (;;) {
            const size_t comma = set.find(',', start);
            pointsSelected.push_back(
                set.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    // Slots beyond the chosen set get a random multiple of ten: with three slots, "100,50" leaves
    // one to fill.
    while (pointsSelected.size() < rouletteTargets.size())
        pointsSelected.push_back(std::to_string(10 * Random::Range(1, 10)));
}

void RouletteStage::InitRouletteTarget() {
    for (size_t i = 0; i < rouletteTargets.size(); ++i)
        if (RouletteObject* slot = rouletteTargets[i].get())
            slot->SetPointText(i < pointsSelected.size() ? pointsSelected[i] : "10");
}

void RouletteStage::Update() {
    if (!rouletteObject) return;
    Transform* t = rouletteObject->transform();
    // Multiplying on the right turns the wheel about its own Y axis. At 100 degrees per second, a
    // 0.02 s frame adds 2 degrees.
    t->setLocalRotation(t->localRotation() * Quat::Euler(0.0f, rouletteSpeed * Time::deltaTime(), 0.0f));
}

void RouletteStage::OnShotComplete() {
    ++shotCount;
    // Testing for equality starts the ending once, even if the count goes on rising.
    if (shotCount == MagazineSize()) StartCoroutine(RunLastShot());
}

// The shot's cast runs a frame after the trigger: finishing at once would pause the stage
// before it, and a slot hit with the last bullet would never pay.
Routine RouletteStage::RunLastShot() {
    co_await NextFrame();
    co_await NextFrame();
    RouletteGameFinished();
}

void RouletteStage::CreateCoinEffect(int point) {
    GameManager* gm = GameManager::Instance.get();
    GameUI* ui = gm ? gm->UI.get() : nullptr;
    GameObject* burst = ui && ui->getCoinsPooler ? ui->getCoinsPooler->GetPooledObject() : nullptr;
    if (!burst) return;
    GetCoins* coins = burst->GetComponent<GetCoins>();
    if (!coins) {
        burst->SetActive(false);
        return;
    }
    const Vector3 end = rouletteGoldUI ? rouletteGoldUI->transform()->position() : Vector3{0, 0, 0};
    // The callback runs on the coin effect's schedule, so it holds a Ref and gives up if the stage
    // has gone by then.
    Ref<RouletteStage> self(this);
    coins->Force(end, point, [self](int gold) {
        if (!self) return;
        // Stopping a running counter loses no points, since RunCounter banks its amount before its
        // first wait.
        if (self->counter_.isRunning()) self->StopCoroutine(self->counter_);
        self->counter_ = self->StartCoroutine(self->RunCounter(gold));
    });
}

Routine RouletteStage::RunCounter(int amount) {
    StageManager* sm = StageManager::Instance();
    int shown = sm->point;
    // The total is stored at once and only the label climbs, one coin per 0.05 s. If 100 arrives
    // while 50 is still counting, the new run starts at 50 and ends at 150.
    sm->point += amount;
    ui::Text* text = rouletteGoldUI ? rouletteGoldUI->GetComponentInChildren<ui::Text>(true) : nullptr;
    for (int i = 0; i < amount; ++i) {
        co_await Seconds(0.05);
        ++shown;
        if (text) text->setText("+ " + std::to_string(shown));
    }
}

void RouletteStage::AddStageInfoGauge() {
    GameManager* gm = GameManager::Instance.get();
    GameUI* ui = gm ? gm->UI.get() : nullptr;
    if (ui && ui->stageInfoEX)
        if (StageInfoEX* info = ui->stageInfoEX->GetComponent<StageInfoEX>())
            info->AddFromRouletteStage(MagazineSize());
}

void RouletteStage::CheckGameFinished() {
    // An empty reference counts as already hit, so it cannot hold the stage open.
    for (const Ref<RouletteObject>& slot : rouletteTargets)
        if (slot && slot->health > 0) return;
    RouletteGameFinished();
}

void RouletteStage::RouletteGameFinished() {
    if (finished) return;
    rouletteSpeed = 0.0f;
    finished = true;
    if (GameSound* sound = GameSound::Instance.get()) sound->StopSoundRouletteSpin();
    if (GameManager* gm = GameManager::Instance.get()) gm->GameFinished(true, 0);
}

std::string RouletteStage::GetRouletteStageName() const {
    return rouletteStage ? rouletteStage->gameObject()->name() : std::string();
}
