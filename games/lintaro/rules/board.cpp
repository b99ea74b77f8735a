/*
 * Works out the puzzle's rules on plain connector arrays: what each type connects, how a turn
 * shifts it, and how many links a grid has or needs. Counting goes through the header's templates,
 * to which PieceGrid passes its own cell lookup. A stored level keeps types without orientations,
 * so toLevel drops how each piece is turned.
 */
#include "games/lintaro/rules/board.hpp"

#include <algorithm>

namespace sextet::lintaro {

Connectors templateValues(int type) {
    switch (type) {
        case End: return {1, 0, 0, 0};
        case Straight: return {1, 0, 1, 0};
        case Tee: return {1, 1, 0, 1};
        case Cross: return {1, 1, 1, 1};
        case Corner: return {1, 1, 0, 0};
        default: return {0, 0, 0, 0};
    }
}

void rotateValues(Connectors& values) {
    // Top is overwritten first, so its value is saved for the left: {1, 1, 0, 0} becomes {1, 0, 0,
    // 1}.
    const int top = values[Top];
    values[Top] = values[Right];
    values[Right] = values[Bottom];
    values[Bottom] = values[Left];
    values[Left] = top;
}

int connectorCount(const Connectors& values) {
    return values[Top] + values[Right] + values[Bottom] + values[Left];
}

int typeOf(const Connectors& values) {
    const int n = connectorCount(values);
    // Apart from corners, the type equals the connector count. With two connectors, top and bottom
    // differ only on a corner: {0, 1, 1, 0} gives Corner, {0, 1, 0, 1} gives 2, Straight.
    if (n == 2 && values[Top] != values[Bottom]) return Corner;
    return n;
}

std::string validateLevel(const Level& level) {
    if (level.width <= 0 || level.height <= 0)
        return "bad size " + std::to_string(level.width) + "x" + std::to_string(level.height);
    if (level.pieces.size() != static_cast<size_t>(level.width))
        return "grid has " + std::to_string(level.pieces.size()) + " columns, expected " +
               std::to_string(level.width);
    for (const auto& column : level.pieces) {
        if (column.size() != static_cast<size_t>(level.height))
            return "grid column has " + std::to_string(column.size()) + " rows, expected " +
                   std::to_string(level.height);
        for (int type : column)
            if (type < 0 || type >= kPieceTypeCount) return "unknown piece type " + std::to_string(type);
    }
    if (level.winValue < 0) return "negative winValue";
    return {};
}

int PieceGrid::Sweep() const {
    return sweep(width, height, [this](int c, int r) -> const Connectors& { return at(c, r); });
}

int PieceGrid::GetWinValue() const {
    return winValueOf(width, height, [this](int c, int r) -> const Connectors& { return at(c, r); });
}

Level PieceGrid::toLevel() const {
    Level level;
    level.winValue = GetWinValue();
    level.width = width;
    level.height = height;
    level.pieces.assign(static_cast<size_t>(width), std::vector<int>(static_cast<size_t>(height), 0));
    for (int c = 0; c < width; ++c)
        for (int r = 0; r < height; ++r) level.pieces[static_cast<size_t>(c)][static_cast<size_t>(r)] = typeOf(at(c, r));
    return level;
}

// A width of 4 gives column 1, a width of 5 column 2.
Cell centreCell(int width, int height) { return {width > 0 ? (width - 1) / 2 : 0, height > 0 ? (height - 1) / 2 : 0}; }

Cell stepCell(Cell from, int dc, int dr, int width, int height) {
    // std::clamp needs its low bound no greater than the high one, and a zero size would make the
    // high bound -1.
    if (width <= 0 || height <= 0) return from;
    return {std::clamp(from.c + dc, 0, width - 1), std::clamp(from.r + dr, 0, height - 1)};
}

}  // namespace sextet::lintaro
