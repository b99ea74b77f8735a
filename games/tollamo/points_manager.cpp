/*
 * Points arrive either directly or through one of two pools, and a collection empties one pool
 * into the balance. The flag collectFromIdleMenu picks the pool and is raised only around a single
 * call. Collecting from the other pool starts a rest, during which Collect does nothing. Beside
 * this, a ring of one-second slots records what hits paid, and the income rate is averaged from
 * it.
 */
#include "games/tollamo/points_manager.hpp"

#include <algorithm>

#include "games/tollamo/ball.hpp"
#include "games/tollamo/collect_menu.hpp"
#include "games/tollamo/level_manager.hpp"
#include "games/tollamo/number_text_effect.hpp"
#include "games/tollamo/power_ups.hpp"
#include "games/tollamo/rules/save.hpp"
#include "games/tollamo/sounds.hpp"
#include "games/tollamo/upgrade_menu.hpp"
#include "shell/user.hpp"

namespace sextet::tollamo {

// addToIdle matters only when addToPool is set.
void PointsManager::AddPoints(const Number& numberToAdd, bool addToPool, bool addToIdle) {
    if (!addToPool) points.Sum(numberToAdd);
    else if (addToIdle) idlePointsPool.Sum(numberToAdd);
    else collectPointsPool.Sum(numberToAdd);
}

void PointsManager::countIncome(const Number& paid) { income_[static_cast<size_t>(incomeAt_)].Sum(paid); }

// Game time: a paused game earns nothing and its rate stands still.
void PointsManager::update() {
    incomeClock_ += Time::deltaTime();
    // A loop, because one long frame can finish several seconds; each step moves on to the oldest
    // slot and empties it for reuse.
    while (incomeClock_ >= 1) {
        incomeClock_ -= 1;
        incomeAt_ = (incomeAt_ + 1) % kIncomeSeconds;
        income_[static_cast<size_t>(incomeAt_)] = Number(0, 0);
        // Stops at 4 of the 5 slots, since the newest is still filling.
        incomeFull_ = std::min(incomeFull_ + 1, kIncomeSeconds - 1);
    }
}

Number PointsManager::incomePerSecond() const {
    Number sum(0, 0);
    if (incomeFull_ == 0) return sum;
    // Walks back from the last finished second, leaving out the unfinished one, which would pull
    // the rate down. Adding kIncomeSeconds keeps the index from going negative: slot 1 going back
    // 2 gives 4.
    for (int k = 1; k <= incomeFull_; ++k)
        sum.Sum(income_[static_cast<size_t>((incomeAt_ - k + kIncomeSeconds) % kIncomeSeconds)]);
    // Divides by the seconds held, so the rate is right early on too: 10 and 20 over two seconds
    // give 15.
    return sum.Multiply(Number(1.0f / static_cast<float>(incomeFull_), 0));
}

void PointsManager::SubtractItemCost(const Number& cost) {
    // The flag makes Sum subtract. Affordability is not checked at this point, so the caller must
    // do that first.
    points.Sum(cost, true);
    if (UpgradeMenu* menu = UpgradeMenu::instance()) menu->CalculateAllButtonsProperties();
}

void PointsManager::Collect(bool collectX2) {
    if (!canCollect) return;
    pay(collectX2);
}

void PointsManager::pay(bool collectX2) {
    if (User::Instance().volume) SoundsManager::playSound(SoundsManager::kClick);
    // Taken before the pool is emptied below, as the label needs the amount too.
    Number amount = collectFromIdleMenu ? idlePointsPool : collectPointsPool;
    if (collectX2) amount = amount.Multiply(Number(2, 0));
    points.Sum(amount);
    if (NumberTextEffect* fx = NumberTextEffect::instance()) fx->DoTextEffect(fx->plusTextEffect, amount, true);
    if (collectFromIdleMenu) {
        idlePointsPool = Number(0, 0);
    } else {
        collectPointsPool = Number(0, 0);
        // Only the collect pool starts the rest; an idle collection leaves the button as it was.
        startRoutine(CollectWaitTime());
    }
    if (UpgradeMenu* menu = UpgradeMenu::instance()) menu->CalculateAllButtonsProperties();
}

void PointsManager::GiveIdlePoints(double totalSecondsElapsed, double cashBoosterTimeElapsed,
                                   double powerBoosterTimeElapsed) {
    // From the levels bought: an absence paid on a quit right after the restore comes before
    // the balls have taken up their restored levels.
    Number ballDamage(0, 0);
    const LevelManager* lm = LevelManager::instance();
    if (const BallsContainer* bc = BallsContainer::instance(); bc && lm)
        for (const Ball* b : bc->balls)
            if (b->ballIndex >= 0 && static_cast<size_t>(b->ballIndex) < lm->ballLevels.size() &&
                lm->ballLevels[static_cast<size_t>(b->ballIndex)] >= 1)
                ballDamage.Sum(b->damageAtBoughtLevel());
    const PowerUpsManager* pu = PowerUpsManager::instance();
    // The full multiplier, not the active one: idleIncome is given the booster's time separately,
    // and the booster may have run out by now.
    const int multiplier = pu ? pu->powerBooster.boostMultiplier : 1;
    const Number income =
        idleIncome(totalSecondsElapsed, cashBoosterTimeElapsed, powerBoosterTimeElapsed, ballDamage, multiplier);
    AddPoints(income, true, true);
    if (startCollectMenu) startCollectMenu->setActive(!income.isZero());
    CollectMenu* dialog = CollectMenu::instance();
    if (dialog && !income.isZero()) {
        Number perSecond(0, 0);
        // Absences under a second show a rate of 0 instead of dividing by a tiny time.
        if (totalSecondsElapsed >= 1) {
            const Number q = income.Divide(DoubleToNumber(totalSecondsElapsed));
            if (q.valueType > 0) perSecond.Sum(q);   // normalised; only an exponent-0 operand is rounded
            else perSecond = q;                        // a small rate keeps its fraction
        }
        dialog->showAbsence(totalSecondsElapsed, perSecond);
    }
    // Shows the whole idle pool, which may still hold income from an earlier absence.
    if (NumberTextEffect* fx = NumberTextEffect::instance(); fx && dialog && !income.isZero())
        fx->DoTextEffect(dialog->pointsText, idlePointsPool, false);
}

// Goes through Collect, so it is refused while the button rests; the flag is lowered either way,
// or the next ordinary collection would empty the wrong pool.
void PointsManager::CollectIdleMenu(bool collectx2) {
    collectFromIdleMenu = true;
    Collect(collectx2);
    collectFromIdleMenu = false;
}

// The Collect button's rest guards the button; a video watched to its end has been earned.
void PointsManager::CollectIdleReward() {
    collectFromIdleMenu = true;
    pay(true);
    collectFromIdleMenu = false;
}

float PointsManager::collectRestLeft() const {
    // The clamp covers the moment when the end time has passed but the routine has not yet
    // resumed.
    return canCollect ? 0.0f : static_cast<float>(std::max(0.0, restEnds_ - static_cast<double>(Time::time())));
}

Routine PointsManager::CollectWaitTime() {
    canCollect = false;
    restEnds_ = static_cast<double>(Time::time()) + kCollectRestSeconds;
    co_await WaitSeconds{kCollectRestSeconds};
    canCollect = true;
}

void CollectButton::OnClick() {
    if (PointsManager* pm = PointsManager::instance()) pm->Collect(false);
}

}  // namespace sextet::tollamo
