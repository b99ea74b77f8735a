#include "shell/user.hpp"

#include <limits>

#include "engine/core/log.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/files.hpp"
#include "engine/storage/records.hpp"

namespace sextet {
namespace {

constexpr const char* kFileName = "/usrData33";
constexpr std::string_view kMagic = "SXUP";
constexpr int kVersion = 1;

std::string savePath;                 // empty until first asked for
std::uint64_t folderGeneration = 0;   // of the data folder savePath was taken from
std::uint64_t loadedGeneration = ~std::uint64_t{0};   // of the data folder last loaded from

// The values a profile written by this app can hold. Levels and the multiplier stay far from
// the integer limits so that the games' +1 and points x bonus cannot overflow.
constexpr std::int32_t kMaxInt32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMaxLevel = 1'000'000;
constexpr std::int32_t kMaxBonusPoint = 1'000'000;

template <class T> void keepInRange(const char* name, T& value, T lo, T hi, T fallback, const std::string& path) {
    if (value >= lo && value <= hi) return;
    Log::error("loading error ", path, ": field \"", name, "\" is out of range (", value, "); using ", fallback);
    value = fallback;
}

template <class E> void keepInRange(const char* name, E& value, E last, const std::string& path) {
    auto raw = static_cast<std::int32_t>(value);
    keepInRange(name, raw, 0, static_cast<std::int32_t>(last), 0, path);
    value = static_cast<E>(raw);
}

// An out-of-range field takes its default with one line; the other fields load as stored.
void checkRanges(User& u, const std::string& path) {
    const User d;
    keepInRange<std::int64_t>("hightScoreBrakka", u.highScoreBrakka, 0, std::numeric_limits<std::int64_t>::max(),
                              d.highScoreBrakka, path);
    keepInRange("hightScoreDovrak", u.highScoreDovrak, 0, kMaxInt32, d.highScoreDovrak, path);
    keepInRange("hightScoreVindrel", u.highScoreVindrel, 0, kMaxInt32, d.highScoreVindrel, path);
    keepInRange("hightScoreNumora_x4", u.highScoreNumoraX4, 0, kMaxInt32, d.highScoreNumoraX4, path);
    keepInRange("hightScoreNumora_x5", u.highScoreNumoraX5, 0, kMaxInt32, d.highScoreNumoraX5, path);
    keepInRange("levelLintaro", u.levelLintaro, 0, kMaxLevel, d.levelLintaro, path);
    keepInRange("levelUnlock", u.levelUnlock, 0, kMaxLevel, d.levelUnlock, path);
    keepInRange("bonusPoint", u.bonusPoint, 1, kMaxBonusPoint, d.bonusPoint, path);
    keepInRange("countGameDovrak", u.countGameDovrak, 0, kMaxInt32, d.countGameDovrak, path);
    keepInRange("countGameVindrel", u.countGameVindrel, 0, kMaxInt32, d.countGameVindrel, path);
    keepInRange("graphicSettings", u.graphicSettings, GraphicSettings::Low, path);
    keepInRange("modeNumora", u.modeNumora, ModeNumora::x5, path);
}

}  // namespace

std::unique_ptr<User> User::mInstance;

// The app fixes its data folder before the profile is first used; a later move (a test
// booting a fresh folder) is a different player, so the path and the values start over.
void User::followDataFolder() {
    const std::uint64_t generation = dataFolderGeneration();
    if (generation == folderGeneration) return;
    folderGeneration = generation;
    savePath.clear();
    if (mInstance) *mInstance = User{};
}

User& User::Instance() {
    followDataFolder();
    if (!mInstance) mInstance = std::make_unique<User>();
    return *mInstance;
}

const std::string& User::PATH_TO_SAVE() {
    followDataFolder();
    if (savePath.empty()) savePath = dataFolder() + kFileName;
    return savePath;
}

void User::loadUser() {
    const std::string& path = PATH_TO_SAVE();
    loadedGeneration = dataFolderGeneration();
    std::vector<std::uint8_t> bytes;
    auto record = loadRecordFile(path, kMagic, &bytes);
    if (!record) return;
    // A field of the wrong type keeps its value; the others load, and the bytes are kept.
    User loaded = *this;
    const auto failures = readRecordFieldsLeniently(record->fields, loaded);
    for (const std::string& failure : failures) Log::error("loading error ", path, ": ", failure, "; keeping its value");
    if (!failures.empty()) keepRefusedFile(path, bytes);
    checkRanges(loaded, path);
    *this = loaded;
    storedGraphics_.reset();   // the stored choice is back in force
}

void User::loadOncePerDataFolder() {
    if (loadedGeneration != dataFolderGeneration()) Instance().loadUser();
}

// The writer thread does the disk work; the frame only encodes the record.
void User::saveUser() const {
    nlohmann::json fields = recordFields(*this);
    if (storedGraphics_) fields["graphicSettings"] = static_cast<std::int32_t>(*storedGraphics_);
    saveRecordInBackground(PATH_TO_SAVE(), kMagic, kVersion, std::move(fields),
                           [path = PATH_TO_SAVE()](bool ok, const std::string& error) {
                               // A held file was reported once, when it was held.
                               if (!ok && !isHeldForThisProcess(path)) Log::error("saving error ", error);
                           });
}

void User::holdGraphicsForThisProcess(GraphicSettings lower) {
    if (!storedGraphics_) storedGraphics_ = graphicSettings;
    graphicSettings = lower;
}

void User::resetForTests() {
    loadedGeneration = ~std::uint64_t{0};
    folderGeneration = dataFolderGeneration();
    savePath.clear();
    if (mInstance) *mInstance = User{};
}

}  // namespace sextet
