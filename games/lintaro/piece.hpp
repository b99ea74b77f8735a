#pragma once
// One square piece of the grid: its connectors, the angle it is turning to, and the tap that
// turns it a quarter.
#include <array>

#include "engine/core/core.hpp"
#include "games/lintaro/rules/board.hpp"

namespace sextet::lintaro {

class GameManager;

class Piece final : public Component {
public:
    int type = -1;
    Connectors values{};       // top, right, bottom, left; the template sets its own
    float realRotation = 0;    // target angle about the view axis: 0, 90, 180 or 270
    static float speed;        // fraction of the remaining angle covered per frame at 60 fps
    Ref<GameManager> gameManager;

    // A quarter turn counter-clockwise as the player sees it.
    void RotatePiece();
    // The player's turn of this piece (a tap, or the keyboard on the selected piece): only
    // while taps are allowed; keeps the link count and tests the win.
    void tap();
    void RotateValues() { rotateValues(values); }
    // The cell the piece stands on (its world x and y truncated).
    int column() const { return static_cast<int>(transform().position().x); }
    int row() const { return static_cast<int>(transform().position().y); }
    // Lights the arms whose current side (top, right, bottom, left) meets a neighbour's arm;
    // the others stay dim. The hub lights once every arm is linked.
    void showLinks(const std::array<bool, 4>& linkedSides, const Color& levelColor);
    // Whether the arm the piece shows on that current side is lit (false without an arm).
    bool armLit(int side) const { return lit_[static_cast<size_t>((side + quarterTurns()) % 4)]; }

protected:
    void start() override;
    void update() override;
    void onPointerDown() override;

private:
    int quarterTurns() const { return static_cast<int>(realRotation / 90.0f + 0.5f) % 4; }
    std::array<bool, 4> lit_{};   // by the side the arm had in the template
};

}  // namespace sextet::lintaro
