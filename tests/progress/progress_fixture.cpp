/*
 * Makes a data folder by saving through the games' own storage code, copies its files into other
 * folders, and reads a folder back into fresh state to name what is gone. The writer and the
 * checker share the constants below, so the two cannot drift apart. The files travel as bytes in
 * memory, which lets a test start many runs from one played folder.
 */
#include "tests/progress/progress_fixture.hpp"

#include <filesystem>
#include <fstream>

#include "app/boot.hpp"
#include "engine/storage/storage.hpp"
#include "games/brakka/saved_progress.hpp"
#include "games/numora/saved_game.hpp"
#include "shell/user.hpp"

namespace sextet::test {
namespace {

// progress_test.cpp repeats 777 and 12 as literals, so change them there too.
constexpr std::int64_t kBestBrakka = 777;
constexpr std::int32_t kBestDovrak = 55, kBestVindrel = 66, kLevelLintaro = 12;
constexpr int kTollamoLevel = 50, kNumoraScore = 120;
constexpr std::int64_t kBrakkaBank = 1000;

numora::SavedGame numoraInProgress() {
    numora::SavedGame game;
    game.size = 4;
    game.cells = {2, 4, 0, 0, 0, 8, 0, 0, 0, 0, 16, 0, 2, 0, 0, 0};
    game.score = kNumoraScore;
    return game;
}

}  // namespace

FolderFiles playedFolder() {
    Harness h;
    User& user = User::Instance();
    user.highScoreBrakka = kBestBrakka;
    user.highScoreDovrak = kBestDovrak;
    user.highScoreVindrel = kBestVindrel;
    user.levelLintaro = kLevelLintaro;
    user.levelUnlock = kLevelLintaro;
    user.saveUser();
    Prefs::setInt("GAME_LEVEL", kTollamoLevel);
    // These two bests are stored in the profile as well; lostProgress() checks both copies.
    Prefs::setInt("KT-RV-BestScore", kBestVindrel);
    Prefs::setInt("highscore", kBestDovrak);
    (void)Prefs::save();
    brakka::SavedProgress::Instance().overallScore = kBrakkaBank;
    brakka::SavedProgress::Instance().saveUser();
    numora::storeSavedGame(numoraInProgress());
    // Saves may still be under way here, and listing the folder too early could miss a file or
    // catch old contents.
    waitForSaves();
    FolderFiles files;
    for (const auto& entry : std::filesystem::directory_iterator(h.dataDir())) {
        const std::string name = entry.path().filename().string();
        if (name == ".lock") continue;
        auto bytes = readFile(entry.path().string());
        if (bytes) files[name] = std::move(*bytes);
    }
    return files;
}

// An existing file of the same name is overwritten, but files not in the map stay where they are.
void restoreFolder(const FolderFiles& files, const std::string& folder) {
    for (const auto& [name, bytes] : files)
        std::ofstream(folder + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string lostProgress() {
    waitForSaves();
    releaseHoldsForTests();
    std::string lost;
    auto expect = [&](bool kept, const char* what) {
        if (!kept) lost += std::string(lost.empty() ? "" : ", ") + what;
    };
    // Without the resets, the checks could pass on values still in memory instead of what the
    // folder holds.
    User::resetForTests();
    User& user = User::Instance();
    user.loadUser();
    expect(user.highScoreBrakka == kBestBrakka && user.highScoreDovrak == kBestDovrak &&
               user.highScoreVindrel == kBestVindrel,
           "the profile's bests");
    expect(user.levelLintaro == kLevelLintaro, "Lintaro's level");
    Prefs::reloadForTests();
    expect(Prefs::getInt("GAME_LEVEL") == kTollamoLevel, "Tollamo's level");
    expect(Prefs::getInt("KT-RV-BestScore") == kBestVindrel, "Vindrel's best");
    expect(Prefs::getInt("highscore") == kBestDovrak, "Dovrak's best");
    brakka::SavedProgress::resetForTests();
    brakka::SavedProgress::Instance().loadUser();
    expect(brakka::SavedProgress::Instance().overallScore == kBrakkaBank, "Brakka's bank");
    // A board that doesn't load counts as lost; of one that does, only the score is compared, not
    // the cells.
    const auto game = numora::loadSavedGame(4);
    expect(game && game->score == kNumoraScore, "Numora's board");
    return lost;
}

std::vector<std::string> everyScene() {
    app::registerBuiltinScenes();
    std::vector<std::string> scenes = SceneManager::registeredScenes();
    // Taking the menu out before putting it in front keeps it from being listed twice.
    std::erase(scenes, "MainMenu");
    scenes.insert(scenes.begin(), "MainMenu");
    return scenes;
}

// The result always differs from the scene given, so leaving is a real change of scene.
std::string sceneAfter(const std::string& scene) { return scene == "MainMenu" ? "Game_Numora" : "MainMenu"; }

}  // namespace sextet::test
