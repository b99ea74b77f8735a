// Reading and writing "usrData11512": one record of every member, in the storage layer's
// self-describing format, written off the frame like the profile.
#include <set>

#include "engine/core/log.hpp"
#include "engine/storage/files.hpp"
#include "engine/storage/records.hpp"
#include "games/brakka/saved_progress.hpp"

namespace sextet::brakka {
namespace {
constexpr std::string_view kMagic = "SXBK";
constexpr int kVersion = 1;

// Reads each member on its own: one that cannot be read keeps its value and is named, and
// every other member loads.
class FieldByField {
public:
    explicit FieldByField(const nlohmann::json& fields) : fields_(fields) {}
    template <class T> FieldByField& field(std::string_view name, T& out) {
        RecordReader reader(fields_);
        reader.field(name, out);
        if (!reader.ok()) failed.emplace(name);
        failures.insert(failures.end(), reader.errors().begin(), reader.errors().end());
        return *this;
    }
    std::set<std::string, std::less<>> failed;
    std::vector<std::string> failures;

private:
    const nlohmann::json& fields_;
};

// A map the record lacks, or that could not be read, gets its default and the default choice;
// a choice that could not be read is the one its map marks as chosen.
template <class Map, class Choice, class ChoiceOf>
void repairKind(bool mapLost, bool choiceLost, Map& map, Map defaults, Choice& choice, Choice defaultChoice,
                ChoiceOf choiceOf) {
    if (mapLost) {
        map = std::move(defaults);
        choice = defaultChoice;
        return;
    }
    if (!choiceLost) return;
    for (const auto& [key, own] : map)
        if (own == TypeOwn::Chosen) {
            choice = choiceOf(key);
            return;
        }
}

// The shop lays out one card per built-in gun and colour and sells them by position: a stored
// list keeps its prices only when it holds the built-in entries in their order, none below 0.
template <class Entry, class Key>
bool builtInShape(const std::vector<Entry>& list, const std::vector<Entry>& builtin, Key key) {
    if (list.size() != builtin.size()) return false;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (key(list[i]) != key(builtin[i]) || list[i].cost < 0) return false;
    return true;
}

}  // namespace

void SavedProgress::repairMaps(const nlohmann::json& fields, const std::set<std::string, std::less<>>& failed) {
    auto lost = [&](std::string_view name) { return !fields.contains(name) || failed.contains(name); };
    auto same = [](const std::string& name) { return name; };
    repairKind(lost("ownedCharacters"), failed.contains("namePlayer"), ownedCharacters,
               {{"Player_00", TypeOwn::Chosen}}, namePlayer, std::string("Player_00"), same);
    repairKind(lost("ownedGuns"), failed.contains("countShotPlayer"), ownedGuns, {{0, TypeOwn::Chosen}},
               countShotPlayer, 1, [](std::int32_t id) { return id + 1; });
    repairKind(lost("ownedBalls"), failed.contains("nameBall"), ownedBalls, {{"Ball_0", TypeOwn::Chosen}}, nameBall,
               std::string("Ball_0"), same);
    repairKind(lost("ownedColorToBalls"), failed.contains("colorBall"), ownedColorToBalls, {{4, TypeOwn::Chosen}},
               colorBall, 4, [](std::int32_t index) { return index; });
}

std::vector<std::string> SavedProgress::repairPriceLists() {
    std::vector<std::string> repaired;
    if (!builtInShape(Player_0, builtinGuns(), [](const ShootToBuy& g) { return g.countShot; })) {
        Player_0 = builtinGuns();
        repaired.emplace_back("field \"Player_0\" is not the list of guns on sale; using the built-in one");
    }
    if (!builtInShape(listBallColor, builtinBallColors(), [](const ColorToBuy& c) { return c.color; })) {
        listBallColor = builtinBallColors();
        repaired.emplace_back("field \"listBallColor\" is not the list of colours on sale; using the built-in one");
    }
    // The characters and balls on sale are always the built-in ones.
    listPlayer = builtinCharacters();
    listBall = builtinBalls();
    return repaired;
}

void SavedProgress::loadUser() {
    const std::string& path = PATH_TO_SAVE();
    std::vector<std::uint8_t> bytes;
    auto record = loadRecordFile(path, kMagic, &bytes);
    if (!record) return;
    SavedProgress loaded = *this;
    FieldByField reader(record->fields);
    loaded.describe(reader);
    loaded.repairMaps(record->fields, reader.failed);
    const std::vector<std::string> repaired = loaded.repairPriceLists();
    for (const std::string& failure : reader.failures)
        Log::error("loading error ", path, ": ", failure, "; keeping its value");
    for (const std::string& repair : repaired) Log::error("loading error ", path, ": ", repair);
    if (!reader.failures.empty() || !repaired.empty()) keepRefusedFile(path, bytes);
    *this = std::move(loaded);
}

void SavedProgress::saveUser() const {
    // A file this process could not read stays as it is; holding it said so once.
    if (isHeldForThisProcess(PATH_TO_SAVE())) return;
    Log::debug("Brakka: saving ", PATH_TO_SAVE());
    saveRecordInBackground(PATH_TO_SAVE(), kMagic, kVersion, recordFields(*this), [](bool ok, const std::string& error) {
        if (!ok) Log::error("saving error ", error);
    });
}

}  // namespace sextet::brakka
