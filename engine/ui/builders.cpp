/*
 * Assembles widgets from GameObjects: a builder creates the object, lays out its RectTransform,
 * adds components, and returns a reference for further adjustment. Sizes and positions are in
 * canvas units. Composite widgets put one raycast target on their outer object and keep it off
 * their child parts, so a pointer hit lands on the object that carries the control. Initial values
 * are set before the caller's listener is attached, so building a widget does not call it.
 */
#include "engine/ui/ui.hpp"

namespace sextet::ui {
namespace {

GameObject& makeChild(GameObject& parent, const std::string& name) {
    return GameObject::create(name, &parent.transform());
}

RectTransform& stretched(GameObject& go) {
    RectTransform& rt = rectOf(go);
    rt.stretch();
    return rt;
}

}  // namespace

// The anchor doubles as the pivot, so an anchor of (1, 0.5) makes the widget's right edge meet the
// parent's right edge at position 0, with no half-width correction.
RectTransform& place(GameObject& go, Vec2 anchor, Vec2 position, Vec2 size) {
    RectTransform& rt = rectOf(go);
    rt.place(anchor, position, size);
    return rt;
}

GameObject& makeCanvas(const std::string& name, int sortingOrder) {
    GameObject& go = GameObject::create(name);
    stretched(go);
    go.addComponent<Canvas>().sortingOrder = sortingOrder;
    return go;
}

// Anchors are fractions of the parent. The stretch comes first because it resets the anchors too;
// setAnchors then replaces only those and keeps the centred pivot. The Image stays a raycast
// target, so a panel blocks whatever lies beneath it.
GameObject& makePanel(GameObject& parent, const std::string& name, Anchors anchors, Color color) {
    GameObject& go = makeChild(parent, name);
    RectTransform& rt = stretched(go);
    rt.setAnchors(anchors.min, anchors.max);
    Image& img = go.addComponent<Image>();
    img.color = color;
    // Exact comparison: only a panel anchored from (0, 0) to (1, 1) gets square corners, and one
    // ending at 0.99 is rounded.
    const bool fillsParent = anchors.min == Vec2(0, 0) && anchors.max == Vec2(1, 1);
    img.cornerRadius = fillsParent ? 0.0f : theme::cornerRadius;
    return go;
}

Text& makeText(GameObject& parent, const std::string& name, const std::string& text, float size, Color color) {
    GameObject& go = makeChild(parent, name);
    stretched(go);
    Text& t = go.addComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    return t;
}

Text& makeLabel(GameObject& parent, const std::string& name, const std::string& text, float size, Color color,
                Vec2 anchor, Vec2 position, Vec2 box, bool bold) {
    Text& t = makeText(parent, name, text, size, color);
    // Replaces the stretched layout from makeText completely: anchors, pivot, position and size
    // are all overwritten.
    place(t.gameObject(), anchor, position, box);
    t.bold = bold;
    return t;
}

Image& makeImage(GameObject& parent, const std::string& name, Color color, Vec2 size) {
    GameObject& go = makeChild(parent, name);
    place(go, kCenter, {0, 0}, size);
    Image& img = go.addComponent<Image>();
    img.color = color;
    // Decoration must not swallow taps meant for widgets under it; turn this back on if the image
    // should catch the pointer.
    img.raycastTarget = false;
    return img;
}

// The Image is both the background and the hit area, since Text turns its own raycastTarget off.
// An empty onClick is allowed and simply adds no listener.
Button& makeButton(GameObject& parent, const std::string& name, const std::string& label,
                   std::function<void()> onClick) {
    GameObject& go = makeChild(parent, name);
    place(go, kCenter, {0, 0}, {520, 150});
    Image& img = go.addComponent<Image>();
    img.color = theme::accent;
    img.cornerRadius = theme::cornerRadius;
    img.shadow = true;
    Button& b = go.addComponent<Button>();
    b.targetGraphic = &img;
    if (onClick) b.onClick.addListener(std::move(onClick));
    Text& t = makeText(go, "Text", label, theme::labelSize);
    t.bold = true;
    t.bestFit = true;
    // Insets of 24 on the left and right leave 520 - 48 = 472 units, and best fit shrinks a long
    // label into that width.
    rectOf(t.gameObject()).stretch(24, 0, 24, 0);
    return b;
}

Slider& makeSlider(GameObject& parent, const std::string& name, float minValue, float maxValue, float value,
                   std::function<void(float)> onValueChanged) {
    GameObject& go = makeChild(parent, name);
    place(go, kCenter, {0, 0}, {640, 100});
    Image& hitArea = go.addComponent<Image>();   // invisible, so a finger need not land on the thin track
    hitArea.color = Color::clear();

    GameObject& track = makeChild(go, "Background");
    RectTransform& trackRt = rectOf(track);
    // Both anchors sit at half height, so the width comes from the parent and the height from
    // sizeDelta alone: 640 by 28 units at the default size.
    trackRt.setAnchors({0, 0.5f}, {1, 0.5f});
    trackRt.sizeDelta = {0, 28};
    Image& trackImg = track.addComponent<Image>();
    trackImg.color = theme::track;
    trackImg.cornerRadius = 14;
    trackImg.raycastTarget = false;

    // Parented to the track, so the fill's anchors are fractions of the track and not of the
    // taller hit area.
    GameObject& fill = makeChild(track, "Fill");
    RectTransform& fillRt = stretched(fill);
    Image& fillImg = fill.addComponent<Image>();
    fillImg.color = theme::accent;
    fillImg.cornerRadius = 14;
    fillImg.raycastTarget = false;

    GameObject& handle = makeChild(go, "Handle");
    RectTransform& handleRt = place(handle, kCenter, {0, 0}, {84, 84});
    Image& handleImg = handle.addComponent<Image>();
    handleImg.shape = Image::Shape::Disc;
    handleImg.shadow = true;
    handleImg.raycastTarget = false;

    Slider& s = go.addComponent<Slider>();
    s.targetGraphic = &handleImg;
    s.fillRect = &fillRt;
    s.handleRect = &handleRt;
    // The range is stored before the value, so setValueWithoutNotify works with the final limits
    // and not the defaults.
    s.minValue = minValue;
    s.maxValue = maxValue;
    s.setValueWithoutNotify(value);
    if (onValueChanged) s.onValueChanged.addListener(std::move(onValueChanged));
    return s;
}

Toggle& makeToggle(GameObject& parent, const std::string& name, const std::string& label, bool isOn,
                   std::function<void(bool)> onValueChanged) {
    GameObject& go = makeChild(parent, name);
    place(go, kCenter, {0, 0}, {720, 110});
    Image& hitArea = go.addComponent<Image>();
    hitArea.color = Color::clear();

    Text& text = makeText(go, "Label", label, 48);
    text.align = TextAlign::Left;
    // The right inset reserves the 150-unit pill plus a gap of 40, leaving 720 - 190 = 530 units
    // for the label.
    rectOf(text.gameObject()).stretch(0, 0, 190, 0);

    GameObject& pill = makeChild(go, "Background");
    place(pill, kRight, {0, 0}, {150, 84});
    Image& pillImg = pill.addComponent<Image>();
    pillImg.color = theme::switchOff;
    // Half the pill's height of 84, which gives fully round ends; change the two together, along
    // with the radius of the overlay below.
    pillImg.cornerRadius = 42;
    pillImg.raycastTarget = false;

    GameObject& on = makeChild(pill, "Checkmark");
    stretched(on);
    Image& onImg = on.addComponent<Image>();
    onImg.color = theme::positive;
    onImg.cornerRadius = 42;
    onImg.raycastTarget = false;

    GameObject& knob = makeChild(pill, "Knob");
    RectTransform& knobRt = place(knob, kLeft, {0, 0}, {68, 68});
    Image& knobImg = knob.addComponent<Image>();
    knobImg.shape = Image::Shape::Disc;
    knobImg.shadow = true;
    knobImg.raycastTarget = false;

    Toggle& t = go.addComponent<Toggle>();
    t.targetGraphic = &pillImg;
    t.graphic = &onImg;
    t.knob = &knobRt;
    // Set while there is still no listener, so the caller hears only about later changes.
    t.setIsOnWithoutNotify(isOn);
    if (onValueChanged) t.onValueChanged.addListener(std::move(onValueChanged));
    return t;
}

}  // namespace sextet::ui
