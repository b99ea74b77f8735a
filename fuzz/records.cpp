// The record readers: the profile (usrData33), Brakka's progress (usrData11512), Lintaro's
// level list (lvls7) and the saved Numora game, each from bytes as a damaged or crafted file
// would hold them; and the boards a saved Numora game could hold, played.
#include "engine/storage/storage.hpp"
#include "fuzz/fuzz_target.hpp"
#include "games/brakka/saved_progress.hpp"
#include "games/lintaro/level_record.hpp"
#include "games/numora/rules/board.hpp"
#include "games/numora/saved_game.hpp"
#include "shell/user.hpp"

using namespace sextet;

SEXTET_FUZZ_TARGET(profile) {
    fuzz::scratchFolder();
    User::resetForTests();
    fuzz::replaceFile(User::PATH_TO_SAVE(), data, size);
    User::Instance().loadUser();
    // Whatever loaded is used the way the games use it.
    const User& u = User::Instance();
    fuzz::keep(u.levelLintaro + 1 + u.levelUnlock * static_cast<long>(u.bonusPoint));
    return 0;
}

SEXTET_FUZZ_TARGET(level_list) {
    std::string error;
    auto levels = lintaro::decodeLevelList(std::span(data, size), error);
    fuzz::keep(levels ? static_cast<long>(levels->size()) : 0);
    return 0;
}

SEXTET_FUZZ_FILE_READER(numora_game, numora::savedGamePath(), for (int boardSize : {4, 5}) {
    if (auto game = numora::loadSavedGame(boardSize)) fuzz::keep(numora::isPlayable(*game));
})

// Boards a saved Numora game could hold, each played: the input gives the board size, then
// cell and power-of-two pairs (an exponent of 0 empties the cell, one past 30 writes a value
// that is no power of two). Whatever the loader takes must merge within its integers.
SEXTET_FUZZ_TARGET(numora_board) {
    fuzz::scratchFolder();
    const int boardSize = size > 0 && data[0] % 2 == 1 ? 5 : 4;
    std::vector<std::int64_t> cells(static_cast<std::size_t>(boardSize * boardSize), 0);
    for (std::size_t i = 1; i + 1 < size; i += 2) {
        const int exponent = data[i + 1] % 33;
        cells[data[i] % cells.size()] = exponent == 0 ? 0 : exponent == 32 ? 3 : std::int64_t{1} << exponent;
    }
    const nlohmann::json slot = {{"size", boardSize}, {"cells", cells}, {"score", 0}, {"win", false}, {"keep", false}};
    const auto bytes = encodeRecord("SXNG", 1, {{boardSize == 5 ? "x5" : "x4", slot}});
    fuzz::replaceFile(numora::savedGamePath(), bytes.data(), bytes.size());
    auto game = numora::loadSavedGame(boardSize);
    if (!game) return 0;
    numora::Board board(boardSize);
    board.load(std::vector<int>(game->cells.begin(), game->cells.end()));
    using numora::Direction;
    for (int round = 0; round < 4; ++round)
        for (Direction d : {Direction::Left, Direction::Up, Direction::Right, Direction::Down})
            fuzz::keep(board.move(d) % 7 + board.largestTile() % 5);
    return 0;
}

SEXTET_FUZZ_FILE_READER(brakka_progress, brakka::SavedProgress::PATH_TO_SAVE(), {
    brakka::SavedProgress& u = brakka::SavedProgress::Instance();
    u = brakka::SavedProgress{};
    u.loadUser();
    fuzz::keep(u.overallScore % 7 + u.getSpeedUpCost() % 5 + u.getCurrentDifficulty() % 3);
})
