/*
 * Moves the row by writing its anchored x from four sources: a drag, the glide after it, the
 * spring at the ends, and key steps or show requests. The drag and the glide are routines, while
 * the rest runs in update, so whatever takes over the row first stops the routines, or they would
 * overwrite its position. The drag gathers currentMagnitude, and the release turns it into a glide
 * target.
 */
#include "games/tollamo/menu_scroller.hpp"

#include <cmath>

#include "engine/input/input.hpp"
#include "engine/math/pacing.hpp"
#include "games/tollamo/advert_pause.hpp"

namespace sextet::tollamo {

MenuScroller* MenuScroller::current = nullptr;

// Clears the pointer only if it is still this scroller's, so another one enabled meanwhile stays
// current.
void MenuScroller::onDisable() {
    if (current == this) current = nullptr;
}

void MenuScroller::start() {
    if (!isElasticScroll) ElasticOffset = 0;
    yScreen = static_cast<float>(Screen::height());
    xScreen = static_cast<float>(Screen::width());
    // On a screen 1920 pixels high, 33 percent puts the limit at 633.6.
    yPositionScroll = yScreen / 100 * yPositionPercentageToScroll;
    if (!rectTransform) rectTransform = getComponent<ui::RectTransform>();
    minXPosition = anchoredX();
}

// Show requests come last, so a chosen card has the final say over an arrow step in the same
// frame.
void MenuScroller::update() {
    if (currentMagnitude != 0) currentMagnitude = Mathf::lerp(currentMagnitude, 0, Time::deltaTime() * 10);
    CheckScroll();
    CheckElasticOffset();
    checkKeys();
    applyShow();
}

void MenuScroller::CheckScroll() {
    // Cleared on the next press, not on release, so at release it still tells a drag from a tap.
    if (Input::getMouseButtonDown(0)) swiping = false;
    // A press under an advert or the pause card belongs to them, not to the row.
    if (Input::getMouseButton(0) && !holding && !gameFrozen() && Input::mousePosition().y < yPositionScroll) {
        stopAllRoutines();
        holding = true;
        startRoutine(holdingCheckRoutine());
    }
    if (Input::getMouseButtonUp(0)) {
        holding = false;
        startRoutine(continueScrollRelease());
    }
}

Routine MenuScroller::holdingCheckRoutine() {
    const float startX = Input::mousePosition().x;
    const float threshold = dragThreshold();
    const float startPx = anchoredX();
    bool reached = false;
    Vec2 remembered = Input::mousePosition();
    while (holding) {
        co_await WaitEndOfFrame{};
        if (!holding) co_return;
        const Vec2 now = Input::mousePosition();
        // Uses the result of the previous pass, so the row first moves one frame after the
        // threshold is crossed. On a 1080-pixel screen that is 21.6 pixels.
        if (reached) {
            swiping = true;
            const float dx = now.x - remembered.x;
            // From where the press began: the row stays under the finger, threshold included.
            setAnchoredX(Mathf::clamp(startPx + (now.x - startX) * unitsPerPixel(), maxXPosition - ElasticOffset,
                                      minXPosition + ElasticOffset));
            currentMagnitudeVector = {dx, now.y - remembered.y, 0};
            // Measured against the screen width: 54 pixels on a 1080-pixel screen add 2.5, worth
            // 375 units of glide.
            const float push = dx / xScreen * kMomentumGain;
            // A change of direction kills the momentum.
            if (push != 0 && currentMagnitude != 0 && std::signbit(push) != std::signbit(currentMagnitude))
                currentMagnitude = 0;
            else
                currentMagnitude += push;
        }
        remembered = now;
        reached = std::abs(startX - now.x) >= threshold;
    }
}

float MenuScroller::unitsPerPixel() const {
    if (!rectTransform) return 1;
    const float pixels = rectTransform->screenRect().width;
    // A row 1080 units wide drawn over 540 pixels gives 2 units a pixel.
    return pixels > 0 ? rectTransform->sizeDelta.x / pixels : 1;
}

Routine MenuScroller::continueScrollRelease() {
    const float startX = anchoredX();
    const float targetX = startX + currentMagnitude * kFlingDistance;
    currentMagnitude = 0;
    float f = 0, e = 5;
    for (;;) {
        co_await WaitNextFrame{};
        if (f > 1 || outOfBounds) continue;   // holds the menu until a new drag stops it
        f += Time::deltaTime() / e;
        // The growing divisor slows the glide down; the target is reached at f = 0.2, since the
        // blend below uses 5 * f.
        e += stepOver(f, Time::deltaTime());   // f a frame at 60 fps
        setAnchoredX(Mathf::clamp(Mathf::lerp(startX, targetX, 5 * f), maxXPosition, minXPosition));
    }
}

void MenuScroller::CheckElasticOffset() {
    const float x = anchoredX();
    float pull;
    // Aims 10 units inside the end, because easing towards the end itself would only creep up to
    // it and outOfBounds would linger.
    if (x > minXPosition) pull = minXPosition - kSpringInside;
    else if (x < maxXPosition) pull = maxXPosition + kSpringInside;
    else {
        outOfBounds = false;
        return;
    }
    currentMagnitude = 0;
    currentMagnitudeVector = {0, 0, 0};
    outOfBounds = true;
    if (!holding) setAnchoredX(Mathf::lerp(x, pull, Time::deltaTime() * 5));
}

void MenuScroller::checkKeys() {
    float step = 0;
    if (Input::getKeyDown(Key::Left)) step = keyStep;
    if (Input::getKeyDown(Key::Right)) step = -keyStep;
    if (step == 0 || holding) return;
    stopAllRoutines();
    currentMagnitude = 0;
    // With the default limits, Right moves the row from 0 to -310, and a second press stops at
    // -500.
    setAnchoredX(Mathf::clamp(anchoredX() + step, maxXPosition, minXPosition));
}

void MenuScroller::applyShow() {
    if (!pendingShow_ || holding || !rectTransform) return;
    pendingShow_ = false;
    // The visible width: a row of 1580 with a leftmost x of -500 leaves 1080. A card spanning 930
    // to 1210 at x = 0 then moves the row to 1080 - 1210 = -130.
    const float view = rectTransform->sizeDelta.x + maxXPosition;
    float x = anchoredX();
    if (showLeft_ + x < 0) x = -showLeft_;
    else if (showRight_ + x > view) x = view - showRight_;
    else return;
    stopAllRoutines();
    currentMagnitude = 0;
    setAnchoredX(Mathf::clamp(x, maxXPosition, minXPosition));
}

}  // namespace sextet::tollamo
