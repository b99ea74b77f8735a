#pragma once
// Boots "Game_Lintaro" headless, optionally over a level list of the test's own, and plays it
// through screen taps.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/camera/camera.hpp"
#include "engine/storage/storage.hpp"
#include "games/lintaro/game_manager.hpp"
#include "games/lintaro/level_record.hpp"
#include "games/lintaro/stored_keys.hpp"
#include "games/lintaro/piece.hpp"
#include "shell/user.hpp"
#include "tests/harness/harness.hpp"

void register_lintaro_scenes();

namespace sextet::lintaro::test {

// A level of the given [column][row] types; winValue as the game computes it.
inline Level levelOf(std::vector<std::vector<int>> pieces) {
    Level l;
    l.width = static_cast<int>(pieces.size());
    l.height = static_cast<int>(pieces.front().size());
    l.pieces = std::move(pieces);
    int sum = 0;
    for (int c = 0; c < l.width; ++c)
        for (int r = 0; r < l.height; ++r) sum += connectorCount(templateValues(l.typeAt(c, r)));
    l.winValue = sum / 2;
    return l;
}

class LintaroScene : public ::testing::Test {
protected:
    void SetUp() override {
        register_lintaro_scenes();
        if (!SceneManager::isRegistered("MainMenu"))
            SceneManager::registerScene("MainMenu", [](Scene&) { GameObject::create("Menu placeholder"); });
        savedRoot_ = Resources::assetRoot();
    }
    void TearDown() override { shutdown(); }
    // Ends the running scene, so a table of cases can boot one per case.
    void shutdown() {
        harness_.reset();
        Resources::setAssetRoot(savedRoot_);
        if (!assetDir_.empty()) std::filesystem::remove_all(assetDir_);
        assetDir_.clear();
    }

    // Serves `bytes` as the "lvls7" resource (no value: the file is absent).
    void serveList(const std::optional<std::vector<std::uint8_t>>& bytes) {
        assetDir_ = sextet::test::makeTempDir("lintaro-assets-");
        if (bytes) {
            std::string error;
            ASSERT_TRUE(writeFileAtomic(assetDir_ + "/" + kLevelListResource, *bytes, &error)) << error;
        }
        Resources::setAssetRoot(assetDir_);
    }
    void serveLevels(const std::vector<Level>& levels) { serveList(encodeLevelList(levels)); }

    // Boots the scene; `profile` runs after the profile was loaded, before the first frame.
    template <class F> void boot(F&& profile) {
        harness_ = std::make_unique<sextet::test::Harness>(sextet::test::HarnessOptions{.frameTime = frameTime_});
        ASSERT_TRUE(harness_->loadScene("Game_Lintaro"));
        profile(User::Instance());
    }
    void boot() {
        boot([](User&) {});
    }
    sextet::test::Harness& h() { return *harness_; }
    GameManager& gm() { return *h().findComponent<GameManager>(); }

    // Steps through the level label's fade until the pieces stand.
    bool stepUntilBuilt() {
        return h().stepUntil([&] { return gm().newLevelEnd; }, 600);
    }
    Piece& piece(int c, int r) { return *gm().puzzle.at(c, r); }
    Vec2 screenOf(int c, int r) {
        const Vec3 p = Camera::main()->worldToScreenPoint(Vec3(static_cast<float>(c), static_cast<float>(r), 0));
        return {p.x, p.y};
    }
    void tapPiece(int c, int r) { h().tap(screenOf(c, r)); }
    // Taps every piece until it shows the solved connectors of `solution`; false if the level
    // was reported solved before the last piece was turned.
    void solveByTaps(const PieceGrid& solution) {
        for (int c = 0; c < solution.width; ++c)
            for (int r = 0; r < solution.height; ++r)
                for (int turn = 0; turn < 4 && piece(c, r).values != solution.at(c, r); ++turn) tapPiece(c, r);
    }
    int piecesInScene() { return static_cast<int>(GameObject::findGameObjectsWithTag("Pieces").size()); }

    double frameTime_ = 1.0 / 60.0;   // of the next boot

private:
    std::unique_ptr<sextet::test::Harness> harness_;
    std::string savedRoot_;
    std::string assetDir_;
};

}  // namespace sextet::lintaro::test
