/*
 * Turns pointer presses into widget behaviour and widget state into what is drawn. The UI system
 * calls the pointer hooks at frame start; they set flags, move values and fire events. Its draw
 * pass later calls updateTransition, which works the state out afresh from those flags and eases
 * the tint and press scale towards it. Toggle and Slider keep one value each and show it by
 * writing to other objects' graphics and anchors.
 */
#include "engine/ui/selectable.hpp"

#include <cmath>

#include "engine/core/gameobject.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/detail/parts.hpp"
#include "engine/ui/detail/ui_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

namespace sextet::ui {

// ---- Selectable ----

void Selectable::awake() {
    if (!targetGraphic) targetGraphic = getComponent<Graphic>();
}

void Selectable::onEnable() { transitionStarted_ = false; }

// Clears the press without invoking onRelease; UiSystem::frameStart also forgets a pressed widget
// it finds inactive.
void Selectable::onDisable() { pointerDown_ = pointerInside_ = hovered_ = false; }

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && !detail::groupsForbidInteraction(gameObject());
}

// The order of the tests is the priority. Dragging off a held button usually shows Selected,
// because pointerDown also selected it, and dragging back shows Pressed again.
SelectionState Selectable::currentSelectionState() const {
    if (!isInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    const detail::UiSystem* ui = detail::UiSystem::current();
    if (ui && ui->selected() == &gameObject()) return SelectionState::Selected;
    if (hovered_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::select() { EventSystem::setSelectedGameObject(&gameObject()); }

RectTransform& Selectable::rectTransform() const { return rectOf(gameObject()); }

// The flags are set first, so an onPress handler that calls isPressed() already sees the press.
void Selectable::pointerDown(Vec2) {
    pointerDown_ = pointerInside_ = true;
    select();
    onPress.invoke();
}

// Runs before pointerClick in UiSystem::endPress, so an onRelease handler that makes the widget
// non-interactable also suppresses the click.
void Selectable::pointerUp(Vec2) {
    pointerDown_ = pointerInside_ = false;
    onRelease.invoke();
}

Color Selectable::tintFor(SelectionState state) const {
    Color c = colors.normalColor;
    switch (state) {
    case SelectionState::Normal: break;
    case SelectionState::Highlighted: c = colors.highlightedColor; break;
    case SelectionState::Pressed: c = colors.pressedColor; break;
    case SelectionState::Selected: c = colors.selectedColor; break;
    case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    return c * colors.colorMultiplier;
}

// Cross-fades the tint (real time, so a paused game still shows presses) and eases the
// drawn press scale.
void Selectable::updateTransition(float dt) {
    const SelectionState state = currentSelectionState();
    const Color want = tintFor(state);
    const float fade = colors.fadeDuration;
    const float wantScale = state == SelectionState::Pressed ? pressedScale : 1.0f;
    // Snapping also keeps a zero fade time away from the divisions below.
    if (!transitionStarted_ || fade <= 0) {
        tint_ = tintFrom_ = tintTo_ = want;
        tintT_ = 1;
        visualScale_ = wantScale;
        transitionStarted_ = true;
    } else {
        // A new target fades from the tint now on screen, so a change halfway through a fade does
        // not jump.
        if (!(want == tintTo_)) {
            tintFrom_ = tint_;
            tintTo_ = want;
            tintT_ = 0;
        }
        tintT_ = std::fmin(1.0f, tintT_ + dt / fade);
        tint_ = lerp(tintFrom_, tintTo_, tintT_);
        // The full change of scale takes one fade: 0.95 over 0.1 s gives 0.05 / 0.1 = 0.5 per
        // second.
        const float rate = std::fabs(1.0f - pressedScale) / fade;
        visualScale_ = Mathf::moveTowards(visualScale_, wantScale, rate * dt);
    }
    if (Graphic* g = targetGraphic.get()) g->tint_ = tint_;
}

// ---- Button ----

void Button::pointerClick() { onClick.invoke(); }

// ---- Toggle ----

void Toggle::setIsOn(bool on) {
    // An unchanged value fires nothing, so a handler that sets the same value again does not
    // recurse.
    if (on == isOn_) return;
    isOn_ = on;
    showState();
    onValueChanged.invoke(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    showState();
}

void Toggle::start() { showState(); }

void Toggle::pointerClick() { setIsOn(!isOn_); }

void Toggle::showState() {
    if (Graphic* g = graphic.get()) g->setEnabled(isOn_);
}

void Toggle::lateUpdate() {
    RectTransform* k = knob.get();
    if (!k) return;
    constexpr float kSlideSeconds = 0.12f;
    const float target = isOn_ ? 1.0f : 0.0f;
    // A negative position jumps straight to the target; later a 0.03 s frame covers 0.03 / 0.12 =
    // a quarter of the way.
    knobPos_ = knobPos_ < 0 ? target : Mathf::moveTowards(knobPos_, target, Time::unscaledDeltaTime() / kSlideSeconds);
    // Moving anchor and pivot together keeps the knob inside a track of any width: at 0 its left
    // edge sits knobInset from the left end, at 1 its right edge sits knobInset from the right
    // end.
    k->anchorMin.x = k->anchorMax.x = k->pivot.x = knobPos_;
    k->anchoredPosition.x = Mathf::lerp(knobInset, -knobInset, knobPos_);
}

// ---- Slider ----

float Slider::clampValue(float v) const {
    // The ends may be given in reverse; 10 and 0 still clamp to 0..10.
    const float lo = std::fmin(minValue, maxValue);
    const float hi = std::fmax(minValue, maxValue);
    v = Mathf::clamp(v, lo, hi);
    return wholeNumbers ? Mathf::round(v) : v;
}

void Slider::setValueWithoutNotify(float v) {
    // NaN leaves the old value in place.
    if (!std::isnan(v)) value_ = clampValue(v);
    updateVisuals();
}

void Slider::setValue(float v) {
    const float before = value_;
    setValueWithoutNotify(v);
    // Compares the clamped result, so setting 5 on a 0..1 slider already at 1 notifies nobody.
    if (value_ != before) onValueChanged.invoke(value_);
}

float Slider::normalizedValue() const {
    if (Mathf::approximately(minValue, maxValue)) return 0;
    return Mathf::inverseLerp(minValue, maxValue, value_);
}

void Slider::setNormalizedValue(float t) { setValue(Mathf::lerp(minValue, maxValue, t)); }

void Slider::awake() {
    Selectable::awake();
    // Fits the initial value to the range set by now, without an event.
    setValueWithoutNotify(value_);
}

// Picks up minValue/maxValue edits made since the last frame.
void Slider::lateUpdate() { updateVisuals(); }

void Slider::pointerDown(Vec2 position) {
    // The base runs first, so onPress handlers still see the value from before the jump to the
    // pointer.
    Selectable::pointerDown(position);
    setFromPointer(position);
}

void Slider::pointerDrag(Vec2 position) { setFromPointer(position); }

void Slider::setFromPointer(Vec2 position) {
    const Rect r = rectTransform().screenRect();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const float extent = horizontal ? r.width : r.height;
    if (extent <= 0) return;
    float t = horizontal ? (position.x - r.x) / extent : (position.y - r.y) / extent;
    // With RightToLeft, a pointer a quarter of the way from the left edge gives 1 - 0.25 = 0.75.
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
    setNormalizedValue(Mathf::clamp01(t));
}

void Slider::updateVisuals() {
    const float t = normalizedValue();
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    // For t = 0.3 reversed, this is 0.7: the fill spans 0.7..1 and the handle sits at 0.7. Anchors
    // on the other axis are left alone.
    const float at = reversed ? 1 - t : t;
    if (RectTransform* f = fillRect.get()) {
        f->anchorMin[axis] = reversed ? at : 0.0f;
        f->anchorMax[axis] = reversed ? 1.0f : at;
    }
    if (RectTransform* h = handleRect.get()) h->anchorMin[axis] = h->anchorMax[axis] = at;
}

}  // namespace sextet::ui
