/*
 * Builds on the engine's button maker, then sets the button's place and look, and reaches its
 * label through the child named "Text".
 */
#include "games/brakka/ui_parts.hpp"

namespace sextet::brakka {

ui::Button& roundButton(GameObject& parent, const std::string& name, const std::string& label,
                        std::function<void()> onClick, Vec2 anchor, Vec2 position, Vec2 size, Color color) {
    ui::Button& b = ui::makeButton(parent, name, label, std::move(onClick));
    ui::place(b.gameObject(), anchor, position, size);
    auto* image = b.gameObject().getComponent<ui::Image>();
    image->color = color;
    image->cornerRadius = 36;
    return b;
}

ui::Text& labelOf(ui::Button& button) {
    // The child is found by name on each call, so the button must have it, with a ui::Text on it.
    return *button.gameObject().transform().find("Text")->gameObject().getComponent<ui::Text>();
}

}  // namespace sextet::brakka
