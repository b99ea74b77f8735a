#pragma once
// The player profile shared by the shell and all six games: best scores, Lintaro's progress,
// the Numora board size, the shell's settings and the score multiplier. One per process; it
// lives across scenes and is read from and written to "usrData33" in the data folder only
// when a caller asks.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace sextet {

enum class GraphicSettings : std::int32_t { High = 0, Medium = 1, Low = 2 };
enum class ModeNumora : std::int32_t { x4 = 0, x5 = 1 };

class User {
public:
    // Every field is persisted. Callers read and write them directly and save when they want
    // a change kept.
    // The stored field names keep their spelling ("hightScore..."), the members do not.
    std::int64_t highScoreBrakka = 0;
    std::int32_t highScoreDovrak = 0;   // the game's score truncated
    std::int32_t highScoreVindrel = 0;
    std::int32_t highScoreNumoraX4 = 0;
    std::int32_t highScoreNumoraX5 = 0;
    std::int32_t levelLintaro = 0;       // zero-based; shown as levelLintaro + 1
    std::int32_t levelUnlock = 0;        // highest selectable Lintaro level
    GraphicSettings graphicSettings = GraphicSettings::High;
    ModeNumora modeNumora = ModeNumora::x4;
    bool volume = true;
    std::int32_t bonusPoint = 1;         // multiplies every point a game awards
    std::int32_t countGameDovrak = 0;
    std::int32_t countGameVindrel = 0;
    bool acceptPrivacy = false;

    // Every persisted field, once, for both reading and writing the record.
    template <class Fields> void describe(Fields& f) {
        f.field("hightScoreNumora_x4", highScoreNumoraX4)
            .field("hightScoreNumora_x5", highScoreNumoraX5)
            .field("hightScoreBrakka", highScoreBrakka)
            .field("hightScoreVindrel", highScoreVindrel)
            .field("hightScoreDovrak", highScoreDovrak)
            .field("bonusPoint", bonusPoint)
            .field("volume", volume)
            .field("modeNumora", modeNumora)
            .field("levelLintaro", levelLintaro)
            .field("levelUnlock", levelUnlock)
            .field("graphicSettings", graphicSettings)
            .field("countGameVindrel", countGameVindrel)
            .field("countGameDovrak", countGameDovrak)
            .field("acceptPrivacy", acceptPrivacy);
    }

    // The single profile, with the defaults above until a load; never touches the file.
    static User& Instance();
    // The profile file: the data folder followed by "/usrData33", fixed on first use.
    static const std::string& PATH_TO_SAVE();

    // Copies the stored profile into this one. A missing file changes nothing; a damaged one
    // logs one line, changes nothing and is kept as "usrData33.damaged"; a field absent from
    // the file, or of the wrong type (one line each), keeps its value.
    void loadUser();
    // Loads the profile unless it was loaded from the current data folder already: every
    // scene runs on the player's profile, however the process started (see installProfile).
    static void loadOncePerDataFolder();
    // Replaces the stored profile with this one through the writer thread (a load reads the
    // new content at once); a failure logs "saving error <reason>".
    void saveUser() const;

    // Sets graphicSettings for this process only (the menu's slow-device drop): saves keep
    // the stored choice until the player picks one (keepGraphicsChoice) or a load restores it.
    void holdGraphicsForThisProcess(GraphicSettings lower);
    // Makes the current graphicSettings the one saves write.
    void keepGraphicsChoice() { storedGraphics_.reset(); }
    bool graphicsHeld() const { return storedGraphics_.has_value(); }

    // Recomputes PATH_TO_SAVE from the current data folder and restores the defaults.
    static void resetForTests();

private:
    std::optional<GraphicSettings> storedGraphics_;   // the saved choice while a hold is in force

    static void followDataFolder();

    static std::unique_ptr<User> mInstance;
};

}  // namespace sextet
