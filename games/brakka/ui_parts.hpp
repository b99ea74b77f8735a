#pragma once
// Widget helpers both Brakka canvases use.
#include <functional>
#include <string>

#include "engine/ui/ui.hpp"

namespace sextet::brakka {

// A rounded button of a colour, placed at a point of its parent.
ui::Button& roundButton(GameObject& parent, const std::string& name, const std::string& label,
                        std::function<void()> onClick, Vec2 anchor, Vec2 position, Vec2 size, Color color);
// The label child a button builder gives every button.
ui::Text& labelOf(ui::Button& button);

}  // namespace sextet::brakka
