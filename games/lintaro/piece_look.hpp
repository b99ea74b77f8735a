#pragma once
// The six piece templates: a dark tile with glowing connector arms reaching its sides, a
// collider for taps, and the Piece component with the template's connectors.
#include <array>

#include "engine/core/core.hpp"

namespace sextet::lintaro {

// The template of one piece type, named "Lintaro/Piece_<type>".
Template makePieceTemplate(int type);
// Lights the glowing parts of a piece (or of the cursor frame) in the level colour and sets
// their glow colour.
void paintPiece(GameObject& piece, const Color& levelColor);
// Lit arms (by their template side) glow in the level colour; the others are dim and without
// glow. The hub follows `hubLit`.
void lightArms(GameObject& piece, const std::array<bool, 4>& litByTemplateSide, bool hubLit, const Color& levelColor);

// The keyboard cursor: an outline around one cell, drawn over the pieces, hidden until used.
GameObject& makeCursorFrame();

}  // namespace sextet::lintaro
