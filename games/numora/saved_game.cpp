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
        const auto v = c.get<std::int64_t>();
        if (v < 0 || v > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
        g.cells.push_back(static_cast<std::int32_t>(v));
    }
    return g;
}

// The whole file's slots, or an empty map when there is no file; nothing when it is damaged.
std::optional<nlohmann::json> readSlots(bool logMissing = false) {
    const std::string path = savedGamePath();
    if (!fileExists(path)) {
        if (logMissing) Log::debug("no saved Numora game");
        return nlohmann::json::object();
    }
    std::string error;
    auto record = readRecordFile(path, kMagic, &error);
    if (!record) {
        Log::error("the saved Numora game is damaged, starting a new one: ", error);
        return std::nullopt;
    }
    return record->fields;
}

void writeSlots(const nlohmann::json& slots) {
    saveRecordInBackground(savedGamePath(), kMagic, kVersion, slots, [](bool ok, const std::string& error) {
        if (!ok) Log::error("saving error ", error);
    });
}
}  // namespace

std::string savedGamePath() { return persistentDataPath() + "/" + kSavedGameFile; }

bool isPlayable(const SavedGame& g) {
    if ((g.size != 4 && g.size != 5) || g.score < 0) return false;
    if (g.cells.size() != static_cast<std::size_t>(g.size * g.size)) return false;
    int tiles = 0;
    for (std::int32_t v : g.cells) {
        if (v == 0) continue;
        if (v < 2 || (v & (v - 1)) != 0) return false;
        ++tiles;
    }
    return tiles > 0;
}

std::optional<SavedGame> loadSavedGame(int size) {
    auto slots = readSlots();
    if (!slots) return std::nullopt;
    auto it = slots->find(slotName(size));
    if (it == slots->end() || it->is_null()) return std::nullopt;
    auto game = fromJson(*it);
    if (!game || game->size != size || !isPlayable(*game)) {
        Log::error("the saved Numora game is damaged, starting a new one: bad ", slotName(size), " board");
        return std::nullopt;
    }
    return game;
}

void storeSavedGame(const SavedGame& game) {
    nlohmann::json slots = readSlots().value_or(nlohmann::json::object());
    slots[slotName(game.size)] = toJson(game);
    writeSlots(slots);
}

void clearSavedGame(int size) {
    auto slots = readSlots();
    if (slots && !slots->contains(slotName(size))) return;   // nothing to write
    nlohmann::json kept = slots.value_or(nlohmann::json::object());
    kept.erase(slotName(size));
    writeSlots(kept);
}

}  // namespace sextet::numora
