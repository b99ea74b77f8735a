/*
 * Runs a lane box from its value draw to its break, and the burst it leaves. begin() draws the
 * value and resets the motion on each use; fixedUpdate then handles falling, while update moves
 * the box, recolours it when the band basis changes and finishes it when its value is gone. The
 * tag selects the motion, so changing the tag changes how the box behaves. The value range is
 * static: every box steps and reads the same one.
 */
#include "games/brakka/box_script.hpp"

#include <chrono>
#include <cmath>
#include <string>

#include "engine/core/time.hpp"
#include "engine/math/pacing.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/render/particles.hpp"
#include "games/brakka/bonus_manager.hpp"
#include "games/brakka/brakka_sounds.hpp"
#include "games/brakka/field_pool.hpp"
#include "games/brakka/game_manager.hpp"
#include "games/brakka/number_label.hpp"
#include "games/brakka/rules/field.hpp"
#include "games/brakka/rules/saturating.hpp"
#include "games/brakka/spawn_box.hpp"
#include "games/brakka/tags.hpp"
#include "games/brakka/saved_progress.hpp"
#include "shell/user.hpp"

namespace sextet::brakka {

const std::string BoxScript::sBox{tags::Box};
const std::string BoxScript::sMoving_Box{tags::Moving_Box};
const std::string BoxScript::sDownUp_Box{tags::DownUp_Box};
const std::string BoxScript::sEmptyBox{tags::EmptyBox};
Rng BoxScript::rand;
float BoxScript::range = 0;
bool BoxScript::bandsByValue = false;

std::int64_t BoxScript::bandBasis() {
    // The -1 never changes with the turret's level, so in this mode update does not recolour for
    // an upgrade. Otherwise level 3 gives 3, or 12 under quad damage, and the change triggers a
    // recolour.
    if (bandsByValue) return -1;
    return saturatingMul(SavedProgress::Instance().powerLevel, BonusManager::getBonusDamageBall() ? 4 : 1);
}

namespace {

bool seeded = false;

// Per frame at 60 fps; the motion follows the frame time.
constexpr float kSweepStep = 0.015f;
constexpr float kBobShare = 0.015f;

std::int64_t difficulty() { return SavedProgress::Instance().getCurrentDifficulty(); }
std::int64_t barrels() { return SavedProgress::Instance().countShotPlayer; }

// Over a column centre: x to one decimal (truncated) is an odd multiple of 0.5.
bool overColumnCentre(float b) {
    // For 1.5 the double is 3, whole and odd, so it is a centre; 2.0 doubles to 4, which is even,
    // and 1.4 to 2.8, which is not whole.
    const float twice = b * 2;
    return twice == std::round(twice) && static_cast<long>(std::round(twice)) % 2 != 0;
}

}  // namespace

void BoxScript::seed(std::uint64_t s) {
    rand.setSeed(s);
    seeded = true;
}

void BoxScript::seedOnce() {
    if (seeded) return;
    seed(static_cast<std::uint64_t>(Time::now().time_since_epoch().count()));
}

bool BoxScript::isMarker() const { return compareTag(tags::EmptyBox); }

// A box taken again from the pool starts over, as a new one would on its first frame.
void BoxScript::onEnable() { beginDue_ = true; }

void BoxScript::start() { begin(); }

void BoxScript::begin() {
    beginDue_ = false;
    // Must come before the draw below, or the first value would come from an unseeded generator.
    seedOnce();
    const std::int64_t d = difficulty();
    const std::int64_t n = SpawnBox::countOfSpawnedLines;
    // The shared range is updated first because the draw limit on the next line depends on it.
    range = startRange(range, d, n, barrels());
    pointNumber = boxValue(rand.range(1, valueDrawLimit(range)), n, d);
    colorIndex = colorIndexSave = 1;
    downTransform = false;
    moveXY = -1.5f;
    if (tags::isBox(tag())) {
        first = true;
        color();
    }
    ownSpeed = GameManager::boxSpeed;
    if (auto* body = getComponent<Rigidbody>()) body->setVelocity({0, 0, -ownSpeed});
}

void BoxScript::fixedUpdate() {
    if (beginDue_) begin();
    range = stepRange(difficulty(), SpawnBox::countOfSpawnedLines, barrels());
    if (compareTag(tags::Box) || compareTag(tags::Moving_Box)) fall();
}

void BoxScript::fall() {
    Transform& t = transform();
    Vec3 p = t.position();
    const float b = std::trunc(p.x * 10) / 10;
    // Truncating to one decimal gives a sweeping box a window to drop in: any x from 1.5 up to
    // just under 1.6 counts as 1.5. Boxes at height 1 or below are on the lowest layer and stay
    // there.
    if (!downTransform && p.y > 1 && overColumnCentre(b)) {
        // Only boxes hold a box up; markers and pick-ups are not in the way.
        const QueryFilter boxesOnly{layers::bit(layers::Box), false};
        if (!Physics::raycast(p, {0, -1, 0}, 1.0f, boxesOnly)) {
            tempY = p.y - 1;
            // Retagging stops a sweeping box from moving sideways while it drops, and it stays a
            // plain box afterwards.
            gameObject().setTag(sBox);
            downTransform = true;
        }
    }
    if (!downTransform) return;
    // Each fixed step halves what is left, in height and towards the column centre. A one-unit
    // drop leaves 0.5, 0.25 and so on to about 0.008 after seven steps, which is within the 0.01
    // snap below; without the snap the fall would drag on.
    p = lerp(p, Vec3(b, tempY, p.z), 0.5f);
    if (p.y <= tempY + 0.01f) {
        p.y = tempY;
        downTransform = false;
    }
    t.setPosition(p);
}

void BoxScript::update() {
    if (beginDue_) begin();
    auto* body = getComponent<Rigidbody>();
    if (GameManager::isGameOver) {
        if (body) body->setVelocity({0, 0, 0});
    } else if (Time::deltaTime() > 0) {   // a frozen game (the pause card) holds them too
        if (compareTag(tags::Moving_Box)) sweep();
        else if (compareTag(tags::DownUp_Box)) bob();
        if (body) body->setVelocity({0, 0, -ownSpeed});
        ownSpeed = BonusManager::laneSpeed();
    }
    // A turret that hits harder (a level, quad damage) or another scheme recolours the lane.
    if (shownBasis_ != bandBasis() && tags::isBox(tag())) color();
    // Markers are exempt, so neither their value nor the clear-all effect breaks them.
    if ((pointNumber <= 0 || BonusManager::getBonusDestroyAllBox()) && !isMarker()) finishBox();
}

void BoxScript::sweep() {
    Transform& t = transform();
    Vec3 p = t.position();
    p.x = Mathf::moveTowards(p.x, moveXY, stepOver(kSweepStep, Time::deltaTime()));
    t.setPosition(p);
    const float columns = static_cast<float>(SpawnBox::sizeLine);
    // The targets lie one unit or more past the turning points. With four columns the box turns
    // back at 2.5 and at -0.5 while aiming for 4.5 and -1.5.
    if (p.x >= columns - 1.5f) moveXY = -1.5f;
    if (p.x <= -0.5f) moveXY = columns + 0.5f;
}

void BoxScript::bob() {
    Transform& t = transform();
    Vec3 p = t.position();
    // Moves a share of the remaining distance, so the box slows as it nears its target. The
    // targets sit 2 to 3 units beyond the turning heights of 4.5 and 0.5, because easing straight
    // to a turning height would barely creep up to it.
    p.y = Mathf::lerp(p.y, moveXY, blendOver(kBobShare, Time::deltaTime()));
    t.setPosition(p);
    if (p.y >= 4.5f) moveXY = -2.5f;
    if (p.y <= 0.5f) moveXY = 6.5f;
}

const std::shared_ptr<Material>& BoxScript::bodyMaterial(int band) const {
    switch (band) {
        case 1: return c1;
        case 2: return c2;
        case 3: return c3;
        default: return c4;
    }
}

const std::shared_ptr<Material>& BoxScript::effectMaterial(int band) const {
    switch (band) {
        case 1: return e1;
        case 2: return e2;
        case 3: return e3;
        default: return e4;
    }
}

void BoxScript::color() {
    if (number) showNumber(*number, std::to_string(pointNumber));
    shownBasis_ = bandBasis();
    // A negative basis bands by the value range; any other is the damage of one hit, compared with
    // the value left.
    const int band = shownBasis_ < 0 ? colorBand(pointNumber, difficulty(), range) : hitsBand(pointNumber, shownBasis_);
    const auto& material = bodyMaterial(band);
    if (rendererMain && material && rendererMain->sharedMaterial() != material) rendererMain->setSharedMaterial(material);
    colorIndex = band;
    // Keeps the band of the first colouring in this use, so the burst matches the box as it
    // arrived even after hits have changed its colour.
    if (first) {
        first = false;
        colorIndexSave = band;
    }
}

void BoxScript::finishBox() {
    // Only the clear-all effect scores here, crediting the value still left: 20 left at a
    // bonusPoint of 3 adds 60. The saturating helpers keep large totals from wrapping.
    if (BonusManager::getBonusDestroyAllBox())
        GameManager::scoreUp =
            saturatingAdd(GameManager::scoreUp, saturatingMul(pointNumber, User::Instance().bonusPoint));
    if (effectBox && User::Instance().graphicSettings != GraphicSettings::Low) {
        GameObject& effect = FieldPool::launch(effectBox, transform().position());
        if (auto* particles = effect.getComponentInChildren<ParticleSystem>()) {
            if (const auto& m = effectMaterial(colorIndexSave)) {
                particles->setSharedMaterial(m);
                particles->startColor = m->color();
            }
        }
    }
    FieldPool::retire(gameObject());
}

// Each showing is a new burst: from the pool it plays again.
void DestroyBoxEffect::onEnable() {
    secondsLeft = 3;
    if (auto* particles = getComponent<ParticleSystem>()) {
        particles->clear();
        particles->play();
    }
    // spend() is tested last because it takes from the shared budget; a missing clip or muted
    // sound must not use up a start.
    if (!clip || !User::Instance().volume || !BrakkaSounds::spend()) return;
    if (auto* source = getComponent<AudioSource>()) source->playOneShot(clip, 0.6f);
}

void DestroyBoxEffect::update() {
    // Counts game time, so a burst lasts longer when time is slowed.
    if (secondsLeft < 0) {
        FieldPool::retire(gameObject());
        return;
    }
    secondsLeft -= Time::deltaTime();
}

}  // namespace sextet::brakka
