/*
 * Holds the lane's bonuses as static flags, readable without an instance, and their timers in the
 * component. start(kind) shows the bonus's name and raises its flag; update() then runs down one
 * timer at a time and shrinks the name away. A bonus that waits its turn keeps its flag up, so
 * slow already acts through laneSpeed() before its own timer moves. Game over drops the flags and
 * hides the name.
 */
#include "games/brakka/bonus_manager.hpp"

#include "engine/core/gameobject.hpp"
#include "engine/core/time.hpp"
#include "engine/math/pacing.hpp"
#include "games/brakka/game_manager.hpp"
#include "shell/user.hpp"

namespace sextet::brakka {

bool BonusManager::bonusVector = false;
bool BonusManager::bonusDamageBall = false;
bool BonusManager::bonusSlow = false;
bool BonusManager::bonusSpeedBall = false;
bool BonusManager::bonusDestroyAllBox = false;
bool BonusManager::bonusTextShow = false;
float BonusManager::slowOn = 2.5f;

float BonusManager::laneSpeed() { return bonusSlow ? slowOn : GameManager::boxSpeed; }

// Leaves bonusTextShow alone, because the name has its own ending in shrinkText() and hideName().
void BonusManager::clearFlags() {
    bonusVector = bonusDamageBall = bonusSlow = bonusSpeedBall = bonusDestroyAllBox = false;
}

void BonusManager::start() {
    timeActiveBonusVector = timeActiveBonusVectorOrigin = 5;
    timeActiveBonusQuad = timeActiveBonusQuadOrigin = 5;
    timeActiveBonusSlow = timeActiveBonusSlowOrigin = 5;
    timeActiveBonusSpeedBall = timeActiveBonusSpeedBallOrigin = 5;
    // Static flags outlive the component, so without this a bonus from an earlier run would still
    // be on.
    clearFlags();
    // Worked out once from the box speed at this moment: 3.5 gives 2.5. Later changes of boxSpeed
    // are not followed here.
    slowOn = GameManager::boxSpeed - 1;
    if (bonusText) bonusText->setActive(false);
    if (textMesh) textMesh->text = "     ";
    if (!sweeper) sweeper = GameObject::find("DestroyBox");
}

void BonusManager::show(const char* name) {
    bonusTextShow = true;
    if (textMesh) textMesh->text = name;
    if (pickUpClip && User::Instance().volume)
        if (auto* source = getComponent<AudioSource>()) source->playOneShot(pickUpClip, 0.8f);
}

void BonusManager::setBonusVector() {
    show("DOUBLE\n SHOT");
    bonusVector = true;
}
void BonusManager::setBonusDamageBall() {
    show("QUAD\n DAMAGE");
    bonusDamageBall = true;
}
void BonusManager::setBonusSlow() {
    show("SLOW");
    bonusSlow = true;
}
void BonusManager::setBonusSpeedBall() {
    show("SPEED");
    bonusSpeedBall = true;
}
void BonusManager::setBonusDestroyAllBox() {
    show("BOOM");
    bonusDestroyAllBox = true;
}

// The setters raise a flag and leave the timer as it is, so taking a bonus that is already on adds
// no time.
void BonusManager::start(BonusKind kind) {
    switch (kind) {
        case BonusKind::DoubleShot: setBonusVector(); break;
        case BonusKind::Quad: setBonusDamageBall(); break;
        case BonusKind::Slow: setBonusSlow(); break;
        case BonusKind::Speed: setBonusSpeedBall(); break;
        case BonusKind::ClearAll: setBonusDestroyAllBox(); break;
    }
}

void BonusManager::update() {
    countDown();
    shrinkText();
    // The timers keep what is left; the name of a bonus taken just before the end would lie
    // over the game-over moment's lines.
    if (GameManager::isGameOver) {
        // Repeated each frame while the game is over, so a bonus raised after the end is dropped
        // too.
        clearFlags();
        hideName();
    }
}

namespace {
// Runs the timer down; at its end the flag clears and the timer is refilled.
void tick(bool& flag, float& timer, float origin) {
    timer -= Time::deltaTime();
    // Ends only below zero: 5 seconds in frames of 0.5 reach 0 on the tenth and end on the
    // eleventh. The refill matters because no setter does it.
    if (timer < 0) {
        flag = false;
        timer = origin;
    }
}
}  // namespace

// Only the first active effect in this order counts down; the others wait.
void BonusManager::countDown() {
    // A bonus earlier in the order interrupts a later one: speed with 3 seconds left pauses while
    // a new double shot runs its 5, then goes on from 3. The sweep waits until the four timed
    // flags are down.
    if (bonusVector) tick(bonusVector, timeActiveBonusVector, timeActiveBonusVectorOrigin);
    else if (bonusDamageBall) tick(bonusDamageBall, timeActiveBonusQuad, timeActiveBonusQuadOrigin);
    else if (bonusSlow) tick(bonusSlow, timeActiveBonusSlow, timeActiveBonusSlowOrigin);
    else if (bonusSpeedBall) tick(bonusSpeedBall, timeActiveBonusSpeedBall, timeActiveBonusSpeedBallOrigin);
    else if (bonusDestroyAllBox) DestroyAllBox();
}

void BonusManager::shrinkText() {
    if (!bonusTextShow || User::Instance().graphicSettings == GraphicSettings::Low || !bonusText) return;
    bonusText->setActive(true);
    Transform& t = bonusText->transform();
    const Vec3 s = moveTowards(t.localScale(), Vec3(0), Time::deltaTime());
    t.setLocalScale(s);
    // The exact comparison relies on moveTowards stopping on its target. The scale returns to 1
    // before hiding so that the next name starts at full size.
    if (s == Vec3(0)) {
        bonusTextShow = false;
        t.setLocalScale(Vec3(1));
        bonusText->setActive(false);
    }
}

// Ends a name part-way through shrinking; the scale must be restored here too, or the next name
// would start small.
void BonusManager::hideName() {
    if (!bonusTextShow) return;
    bonusTextShow = false;
    if (!bonusText) return;
    bonusText->transform().setLocalScale(Vec3(1));
    bonusText->setActive(false);
}

// Called once per frame while the flag is up, moving the sweeper a step each time. It has no
// timer: reaching the far end clears the flag, and with no sweeper the flag drops at once, as
// nothing else here would end it before game over.
void BonusManager::DestroyAllBox() {
    if (!sweeper) {
        bonusDestroyAllBox = false;
        return;
    }
    Transform& t = sweeper->transform();
    const Vec3 p = t.position();
    // The target of 21 lies beyond the test at 20, so the end does not depend on landing exactly
    // on a value.
    t.setPosition(moveTowards(p, Vec3(p.x, p.y, 21), stepOver(kSweepStep, Time::deltaTime())));
    if (t.position().z >= 20) {
        t.setPosition(kSweeperRest);
        bonusDestroyAllBox = false;
    }
}

}  // namespace sextet::brakka
