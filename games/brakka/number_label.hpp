#pragma once
// The big number on a box's front face, sized down as its digits grow so it stays inside.
#include <string>

#include "engine/core/gameobject.hpp"
#include "engine/render/renderer.hpp"

namespace sextet::brakka {

// A child "Number" lying on the box's top face, in bold dark ink.
TextMesh& makeNumberLabel(GameObject& box, float boxSize);
// Writes the value and fits it to the face.
void showNumber(TextMesh& label, const std::string& digits);

}  // namespace sextet::brakka
