// One Numora move plus its evaluation on 4x4 and 5x5 boards: the rules alone, then in a
// headless scene with the tile views (queue lookups, slides, spawned and removed tiles).
// Targets, printed beside the figures: a plain move under 5 microseconds, a move that sets a
// new best (profile save handed to the writer thread, leaderboard post) under 20 on the main
// thread.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

#include "engine/core/core.hpp"
#include "games/numora/game_manager.hpp"
#include "games/numora/numora.hpp"
#include "games/numora/rules/board.hpp"
#include "shell/user.hpp"
#include "tests/harness/harness.hpp"

namespace {
using namespace sextet;
using numora::Direction;

constexpr Direction kDirections[] = {Direction::Up, Direction::Down, Direction::Right, Direction::Left};

struct Draws {
    std::mt19937 gen{42};
    int range(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi - 1)(gen); }
    float value() { return std::uniform_real_distribution<float>(0, 1)(gen); }
};

// The model only: move, spawn when changed, lose check; a lost board starts over.
void BM_RulesMoveAndCheck(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    numora::Board board(size);
    Draws draws;
    std::mt19937 pick(7);
    for (auto _ : state) {
        board.move(kDirections[pick() % 4]);
        if (board.changedByLastMove()) numora::addRandomTile(board, draws);
        if (!board.canMove()) board.clear();
        benchmark::DoNotOptimize(board.cells().data());
    }
}
BENCHMARK(BM_RulesMoveAndCheck)->Arg(4)->Arg(5);

// With `recordToBeat` high, no move raises the best score, so none writes the profile or posts
// to the leaderboard: the figures are the board and its views. A move that sets a new best
// adds a profile save (a file write) and a leaderboard post; BM_SceneNewBestMove shows that.
struct SceneBoard {
    explicit SceneBoard(int size, int recordToBeat = 1 << 30) {
        register_numora_scenes();
        User::Instance().modeNumora = size == 5 ? ModeNumora::x5 : ModeNumora::x4;
        User::Instance().highScoreNumoraX4 = User::Instance().highScoreNumoraX5 = recordToBeat;
        User::Instance().saveUser();
        h.loadScene("Game_Numora");
        h.step();
    }
    numora::GameManager& board() { return *h.findComponent<numora::GameManager>(); }
    void restartIfLost() {
        if (!board().lose) return;
        board().ButtonNewGame();
        h.step();
    }
    test::Harness h;
};

// makeMove + makeCheck as the input handler calls them, timed alone; a frame runs after each
// move (untimed) so removed tiles leave and slides play as in a game.
void BM_SceneMoveAndCheck(benchmark::State& state) {
    SceneBoard scene(static_cast<int>(state.range(0)));
    std::mt19937 pick(7);
    double moveSeconds = 0, checkSeconds = 0;
    for (auto _ : state) {
        numora::GameManager& b = scene.board();
        const Direction d = kDirections[pick() % 4];
        const auto t0 = std::chrono::steady_clock::now();
        b.makeMove(d);
        const auto t1 = std::chrono::steady_clock::now();
        b.makeCheck();
        const auto t2 = std::chrono::steady_clock::now();
        moveSeconds += std::chrono::duration<double>(t1 - t0).count();
        checkSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
        scene.h.step();
        scene.restartIfLost();
    }
    // Nanoseconds per move of the slide-and-merge with its tile moves, and of the evaluation
    // (spawn with its new tile, lose check, refresh of every tile).
    const double n = static_cast<double>(state.iterations());
    state.counters["move_ns"] = moveSeconds / n * 1e9;
    state.counters["check_ns"] = checkSeconds / n * 1e9;
    state.SetLabel("plain move, target < 5 us");
}
BENCHMARK(BM_SceneMoveAndCheck)->Arg(4)->Arg(5)->UseManualTime();

// The same with the frame that follows the move timed too (tile removal, slides, animators).
void BM_SceneMoveCheckAndFrame(benchmark::State& state) {
    SceneBoard scene(static_cast<int>(state.range(0)));
    std::mt19937 pick(7);
    for (auto _ : state) {
        numora::GameManager& b = scene.board();
        b.makeMove(kDirections[pick() % 4]);
        b.makeCheck();
        scene.h.step();
        if (b.lose) {
            state.PauseTiming();
            scene.restartIfLost();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_SceneMoveCheckAndFrame)->Arg(4)->Arg(5);

// Moves that raise the best score every time: evaluation saves the profile and posts the score.
void BM_SceneNewBestMove(benchmark::State& state) {
    SceneBoard scene(static_cast<int>(state.range(0)), 0);
    std::mt19937 pick(7);
    for (auto _ : state) {
        numora::GameManager& b = scene.board();
        User::Instance().highScoreNumoraX4 = User::Instance().highScoreNumoraX5 = -1;
        const Direction d = kDirections[pick() % 4];
        const auto t0 = std::chrono::steady_clock::now();
        b.makeMove(d);
        b.makeCheck();
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        scene.h.step();
        scene.restartIfLost();
    }
    state.SetLabel("new best, target < 20 us on the main thread");
}
BENCHMARK(BM_SceneNewBestMove)->Arg(4)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
