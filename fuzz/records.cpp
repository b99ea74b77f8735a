// The record readers: the profile (usrData33), Brakka's progress (usrData11512), Lintaro's
// level list (lvls7) and the saved Numora game, each from bytes as a damaged or crafted file
// would hold them.
#include "fuzz/fuzz_target.hpp"
#include "games/brakka/user_brakka.hpp"
#include "games/lintaro/level_record.hpp"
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

SEXTET_FUZZ_FILE_READER(brakka_progress, brakka::User_Brakka::PATH_TO_SAVE(), {
    brakka::User_Brakka& u = brakka::User_Brakka::Instance();
    u = brakka::User_Brakka{};
    u.loadUser();
    fuzz::keep(u.overallScore % 7 + u.getSpeedUpCost() % 5 + u.getcurrentDifficult() % 3);
})
