#pragma once
// Widgets the pointer operates: buttons, toggles and sliders, with colour-tint states.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/math/math.hpp"
#include "engine/ui/event.hpp"

namespace sextet::ui {

class Graphic;
class RectTransform;
namespace detail {
class UiSystem;
}

// Tints of the target graphic per state, multiplied into its colour.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;   // real seconds from one tint to the next
    bool operator==(const ColorBlock&) const = default;
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Component {
public:
    bool interactable = true;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;   // tinted by `colors`; the object's own graphic when unset
    float pressedScale = 1.0f;    // drawn size while pressed (the hit area stays)

    Event<> onPress;     // the pointer went down on this widget
    Event<> onRelease;   // the pointer that went down here came up (anywhere)

    // interactable, enabled, active, and no CanvasGroup above forbids it.
    bool isInteractable() const;
    SelectionState currentSelectionState() const;
    bool isPressed() const { return currentSelectionState() == SelectionState::Pressed; }
    // Makes this the selected widget (EventSystem::currentSelectedGameObject).
    void select();
    RectTransform& rectTransform() const;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    // Pointer hooks, called by the widget system on the main thread at the start of the frame.
    virtual void pointerDown(Vec2 position);
    virtual void pointerDrag(Vec2 position) { (void)position; }
    virtual void pointerUp(Vec2 position);
    virtual void pointerClick() {}

private:
    friend class detail::UiSystem;
    void updateTransition(float dt);
    Color tintFor(SelectionState state) const;

    bool pointerDown_ = false;
    bool pointerInside_ = false;
    bool hovered_ = false;
    bool transitionStarted_ = false;   // the first tint after enabling is applied at once
    Color tintFrom_, tintTo_, tint_;
    float tintT_ = 1;
    float visualScale_ = 1;
};

class Button final : public Selectable {
public:
    Button() { pressedScale = 0.95f; }
    Event<> onClick;   // pressed and released on this button while interactable

protected:
    void pointerClick() override;
};

class Toggle final : public Selectable {
public:
    Event<bool> onValueChanged;
    Ref<Graphic> graphic;       // the check mark (or "on" fill), shown only while on
    Ref<RectTransform> knob;    // optional switch knob, slid to the right while on
    float knobInset = 8;        // canvas units between the knob and the track's ends

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);               // notifies when the value changes
    void setIsOnWithoutNotify(bool on);

protected:
    void start() override;
    void lateUpdate() override;
    void pointerClick() override;

private:
    void showState();
    bool isOn_ = false;
    float knobPos_ = -1;   // eased knob position 0..1; -1 until first shown
};

class Slider final : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Event<float> onValueChanged;
    Ref<RectTransform> fillRect;     // stretched from the start to the value
    Ref<RectTransform> handleRect;   // placed at the value

    float value() const { return value_; }
    void setValue(float v);               // clamped (and rounded); notifies on a change
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t);

protected:
    void awake() override;
    void lateUpdate() override;
    void pointerDown(Vec2 position) override;
    void pointerDrag(Vec2 position) override;

private:
    float clampValue(float v) const;
    void setFromPointer(Vec2 position);
    void updateVisuals();
    float value_ = 0;
};

// The pointer's view of the widgets: the selected widget, and what lies under a point.
class EventSystem {
public:
    // The widget last pressed (or selected in code); null when none or it is gone.
    static GameObject* currentSelectedGameObject();
    static void setSelectedGameObject(GameObject* go);
    // The object of the topmost widget graphic at a screen point, or null.
    static GameObject* raycast(Vec2 screenPoint);
};

}  // namespace sextet::ui
