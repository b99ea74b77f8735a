#pragma once
// The puzzle's pure rules, shared by the game and the level generator: connector sets of the
// six piece types, quarter turns, link counting and the level record. No runtime header here.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sextet::lintaro {

// Connectors of one piece in side order top, right, bottom, left; 1 = connector.
using Connectors = std::array<int, 4>;
enum Side { Top = 0, Right = 1, Bottom = 2, Left = 3 };

// Piece types; the values index the piece templates and are what a level stores.
enum PieceType { Blank = 0, End = 1, Straight = 2, Tee = 3, Cross = 4, Corner = 5 };
inline constexpr int kPieceTypeCount = 6;

// The connectors a piece of that type has before any turn (its template's `values`).
Connectors templateValues(int type);
// One quarter turn counter-clockwise as seen by the player: the right connector moves to the top.
void rotateValues(Connectors& values);
// The type whose template can be turned into these connectors.
int typeOf(const Connectors& values);
int connectorCount(const Connectors& values);

// One entry of the level list: piece types by [column][row], orientations not stored.
struct Level {
    int winValue = 0;
    int width = 0;
    int height = 0;
    std::vector<std::vector<int>> pieces;

    int typeAt(int c, int r) const { return pieces[static_cast<size_t>(c)][static_cast<size_t>(r)]; }
    bool sameLayout(const Level& other) const {
        return width == other.width && height == other.height && pieces == other.pieces;
    }
};

// Empty when the level can be built; otherwise why not (bad size, grid shape or piece type).
std::string validateLevel(const Level& level);

// Links of a grid whose pieces are reached through `at(c, r)` -> const Connectors&.
// Each link is counted once, from its lower or left piece.
template <class At> int sweep(int width, int height, At&& at) {
    int links = 0;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const Connectors& v = at(c, r);
            if (r < height - 1 && v[Top] == 1 && at(c, r + 1)[Bottom] == 1) ++links;
            if (c < width - 1 && v[Right] == 1 && at(c + 1, r)[Left] == 1) ++links;
        }
    }
    return links;
}

// Links of the piece at (w, h) with its existing neighbours, 0 to 4.
template <class At> int quickSweep(int width, int height, int w, int h, At&& at) {
    const Connectors& v = at(w, h);
    int links = 0;
    if (h < height - 1 && v[Top] == 1 && at(w, h + 1)[Bottom] == 1) ++links;
    if (w < width - 1 && v[Right] == 1 && at(w + 1, h)[Left] == 1) ++links;
    if (w > 0 && v[Left] == 1 && at(w - 1, h)[Right] == 1) ++links;
    if (h > 0 && v[Bottom] == 1 && at(w, h - 1)[Top] == 1) ++links;
    return links;
}

// Half the connectors of the whole grid: the links of the solved layout.
template <class At> int winValueOf(int width, int height, At&& at) {
    int sum = 0;
    for (int c = 0; c < width; ++c)
        for (int r = 0; r < height; ++r) sum += connectorCount(at(c, r));
    return sum / 2;
}

// A grid cell: column from the left, row from the bottom.
struct Cell {
    int c = 0;
    int r = 0;
    bool operator==(const Cell&) const = default;
};
// Where the keyboard cursor starts on a new level: the middle cell (left and lower of the two
// middles of an even side).
Cell centreCell(int width, int height);
// The cursor moved by (dc, dr), held inside the grid; an empty grid keeps it where it is.
Cell stepCell(Cell from, int dc, int dr, int width, int height);

// Connectors of every cell, [c + r * width]; the form the generator builds layouts in.
struct PieceGrid {
    int width = 0;
    int height = 0;
    std::vector<Connectors> cells;

    PieceGrid() = default;
    PieceGrid(int w, int h) : width(w), height(h), cells(static_cast<size_t>(w * h), Connectors{}) {}
    Connectors& at(int c, int r) { return cells[static_cast<size_t>(c + r * width)]; }
    const Connectors& at(int c, int r) const { return cells[static_cast<size_t>(c + r * width)]; }
    int Sweep() const;
    int GetWinValue() const;
    Level toLevel() const;   // winValue from the connectors, types per cell
};

}  // namespace sextet::lintaro
