#pragma once
// How Lintaro looks: the level colours, the tiles and their arms, and the six piece
// templates (a dark tile with glowing connector arms reaching its sides, a collider for taps,
// and the Piece component with the template's connectors).
#include <array>
#include <string_view>

#include "engine/core/core.hpp"

namespace sextet::lintaro {

// The glow every piece of a level takes, one chosen per level: hexadecimal red-green-blue(-alpha)
// strings, in the order the set-up fills `colors`.
inline constexpr std::array<std::string_view, 8> kLevelColors = {
    "767373AF", "004BDDFF", "6122E7FF", "BA3019FF", "3DAB3EFF", "A53DABFF", "379898FF", "A6AE17F5",
};

// A dim arm shows against its tile, and a lit arm against a dim one, at 3:1 or more (the
// accessibility guidelines' bar for shapes that carry meaning), whatever the level colour.
inline constexpr Color kTileColor{0.09f, 0.1f, 0.16f, 1};
inline constexpr Color kDimArm{0.38f, 0.4f, 0.52f, 1};
inline constexpr float kArmContrast = 3.1f;   // 3:1 with room for the rounding to bytes

// A lit arm: the level colour lifted toward white, no further than the contrast needs.
Color litArmColor(const Color& levelColor);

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
