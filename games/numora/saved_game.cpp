#include "games/numora/saved_game.hpp"

#include <limits>

#include "engine/core/log.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/files.hpp"
#include "engine/storage/records.hpp"

namespace sextet::numora {
namespace {
constexpr std::string_view kMagic = "SXNG";
constexpr int kVersion = 1;

std::string slotName(int size) { return size == 5 ? "x5" : "x4"; }

nlohmann::json toJson(const SavedGame& g) {
    return {{"size", g.size}, {"cells", g.cells}, {"score", g.score}, {"win", g.win}, {"keep", g.keep}};
}

std::optional<SavedGame> fromJson(const nlohmann::json& j) {
    if (!j.is_object()) return std::nullopt;
    SavedGame g;
    RecordReader r(j);
    r.field("size", g.size).field("score", g.score).field("win", g.win).field("keep", g.keep);
    const nlohmann::json* cells = r.find("cells");
    if (!r.ok() || !cells || !cells->is_array()) return std::nullopt;
    for (const auto& c : *cells) {
        if (!c.is_number_integer()) return std::nullopt;
        // Read as 64 bits so that a number beyond the 32-bit range is refused below rather than
        // cut down by the cast: 4294967298 would otherwise turn into 2, a valid tile.
        const auto v = c.get<std::int64_t>();
        if (v < 0 || v > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
        g.cells.push_back(static_cast<std::int32_t>(v));
    }
    return g;
}

// A stored slot as a game of that size, if it is one the board can play.
std::optional<SavedGame> soundGame(const nlohmann::json& slot, int size) {
    auto game = fromJson(slot);
    if (!game || game->size != size || !isPlayable(*game)) return std::nullopt;
    return game;
}

bool holdsSlot(const nlohmann::json& slots, int size) {
    auto it = slots.find(slotName(size));
    return it != slots.end() && !it->is_null();
}

// What the file holds. `bytes` are its bytes as read, kept for a refused file or slot.
struct Stored {
    enum class State { Absent, Read, Unreadable, Damaged } state = State::Absent;
    nlohmann::json slots = nlohmann::json::object();
    std::vector<std::uint8_t> bytes;
    std::string error;
};

Stored readSlots() {
    RecordFile file = inspectRecordFile(savedGamePath(), kMagic);
    Stored s;
    s.bytes = std::move(file.bytes);
    s.error = std::move(file.error);
    switch (file.state) {
    case RecordFile::State::Absent: s.state = Stored::State::Absent; break;
    case RecordFile::State::Unreadable: s.state = Stored::State::Unreadable; break;
    case RecordFile::State::Refused: s.state = Stored::State::Damaged; break;
    case RecordFile::State::Read:
        s.state = Stored::State::Read;
        s.slots = std::move(file.record.fields);
        break;
    }
    return s;
}

// Puts the game in its size's slot, or empties the slot, keeping the other one. A file that
// could not be read is left as it is; a damaged file, or a bad board about to be replaced, is
// kept as the damaged copy first.
void replaceSlot(int size, const std::optional<SavedGame>& game) {
    const std::string path = savedGamePath();
    if (isHeldForThisProcess(path)) return;
    Stored stored = readSlots();
    if (stored.state == Stored::State::Unreadable) return;
    const bool damaged = stored.state == Stored::State::Damaged;
    const bool held = holdsSlot(stored.slots, size);
    if (!game && !held && !damaged) return;   // nothing to empty
    // Leaving right after quitting (or pausing) stores the same board again: nothing to write.
    if (game && held && !damaged && stored.slots[slotName(size)] == toJson(*game)) return;
    if (damaged || (held && !soundGame(stored.slots[slotName(size)], size))) keepRefusedFile(path, stored.bytes);
    if (game) stored.slots[slotName(size)] = toJson(*game);
    else stored.slots.erase(slotName(size));
    saveRecordInBackground(path, kMagic, kVersion, stored.slots, [](bool ok, const std::string& error) {
        if (!ok) Log::error("saving error ", error);
    });
}
}  // namespace

std::string savedGamePath() { return persistentDataPath() + "/" + kSavedGameFile; }

std::int32_t largestPlayableTile(int size) { return std::int32_t{1} << (size * size + 1); }

bool isPlayable(const SavedGame& g) {
    if ((g.size != 4 && g.size != 5) || g.score < 0) return false;
    if (g.cells.size() != static_cast<std::size_t>(g.size * g.size)) return false;
    int tiles = 0;
    for (std::int32_t v : g.cells) {
        if (v == 0) continue;
        if (v < 2 || (v & (v - 1)) != 0 || v > largestPlayableTile(g.size)) return false;
        ++tiles;
    }
    return tiles > 0;
}

std::optional<SavedGame> loadSavedGame(int size) {
    const Stored stored = readSlots();
    // Unreadable: readFile said so in its line, and the game starts anew in memory.
    if (stored.state == Stored::State::Damaged)
        Log::error("the saved Numora game is damaged, starting a new one: ", stored.error);
    if (!holdsSlot(stored.slots, size)) return std::nullopt;
    auto game = soundGame(stored.slots.at(slotName(size)), size);
    if (!game) Log::error("the saved Numora game is damaged, starting a new one: bad ", slotName(size), " board");
    return game;
}

void storeSavedGame(const SavedGame& game) {
    // What the loader would refuse is never stored: the game stored before stays.
    if (!isPlayable(game)) return;
    replaceSlot(game.size, game);
}

void clearSavedGame(int size) { replaceSlot(size, std::nullopt); }

}  // namespace sextet::numora
