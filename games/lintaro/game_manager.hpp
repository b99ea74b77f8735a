#pragma once
// Runs a Lintaro level: loads the level list, builds and shuffles the pieces, counts links,
// fades the level number in and out, and on a solved level fades the win panel in and
// advances the profile's level counters.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.hpp"
#include "games/common/pool.hpp"
#include "games/lintaro/rules/board.hpp"

namespace sextet {
class AudioSource;
class AudioClip;
using ClipRef = std::shared_ptr<const AudioClip>;
class Camera;
class Bloom;
namespace ui {
class CanvasGroup;
class Text;
}
}  // namespace sextet

namespace sextet::lintaro {

class Piece;

// The level being played: pieces by [column][row].
struct Puzzle {
    int winValue = 0;
    int curValue = 0;
    int width = 0;
    int height = 0;
    std::vector<std::vector<Ref<Piece>>> pieces;

    // The piece of a cell, or null outside the grid or once it is gone.
    Piece* at(int c, int r) const;
};

class GameManager final : public Component {
public:
    static bool canClick;             // false from a solved level until the next is set up
    Ref<ui::CanvasGroup> winPanel;
    std::vector<Template> pieceTemplates;   // by piece type
    std::vector<Color> colors;
    Puzzle puzzle;
    std::vector<Level> levelList;
    float speed = 1;                  // fade speed, alpha per second
    bool newLevel = true;             // the level label is fading in
    bool newLevelEnd = false;         // the current level has been built

    Ref<Camera> camera;               // set by the scene
    Ref<AudioSource> turnSound;       // played on each tap that turns a piece, sound allowed
    ClipRef solveClip;                // played on turnSound's source when a level is solved
    Color levelColor = Color::white();   // the glow of the current level

    static Color hexToColor(const std::string& hex);
    // Builds and shuffles the level `levelLintaro`.
    void init();
    int GetWinValue() const;
    int Sweep() const;
    int QuickSweep(int w, int h) const;
    void Shuffle();
    void Win();
    void NextLevel();
    void playTurnSound();
    // Lights each arm that meets a neighbour's arm, for the piece at (c, r) and its neighbours.
    void refreshLinks(int c, int r);
    void refreshAllLinks();
    // The level arrows work only while a level stands still: not during the label's fade-in
    // and fade-out, nor during the win fade.
    bool arrowsLive() const { return canClick && newLevelEnd; }
    // The level the screen shows: a solved level's counters already moved on during its fade.
    int levelOnScreen() const;
    // Grids built in this scene so far; the keyboard cursor re-centres when it changes.
    int builds() const { return builds_; }

    // The level of that index: from the list, or generated past its end; null when none.
    const Level* levelAt(int index);
    // The level list as loaded for this scene, and its set-up, for the scene and tests.
    void setUp();

    static constexpr const char* kLeaderboardTitle = "Lintaro";

protected:
    void awake() override;
    void start() override;
    void update() override;

private:
    void loadLevelList();
    void advanceProgress();
    void placeCamera();
    void updateLevelLabel();
    void updateWinFade();
    Bloom* bloom() const;
    void setBloom(float intensity) const;

    void lightPiece(int c, int r);
    Ref<ui::Text> textLevel_;
    bool advancedAtWin_ = false;   // the solve already saved the next level's counters
    int labelLevel_ = -1;          // the level the label's text was built for
    Level beyondList_;    // the last level generated past the end of the list
    int beyondIndex_ = -1;
    int builds_ = 0;
    // Hidden pieces by type, shown again for each level: enough for this level and the next
    // three, made ahead, so building a level (and turning its pieces) builds no object while
    // the levels keep a size already seen.
    std::vector<Pool> piecePools_;
    void preparePieces(int fromLevel);
    void releasePieces();
    void placePieces(const Level& l);
};

}  // namespace sextet::lintaro
