#include "shell/user.hpp"

#include "engine/core/log.hpp"
#include "engine/storage/storage.hpp"

namespace sextet {
namespace {

constexpr const char* kFileName = "/usrData33";
constexpr std::string_view kMagic = "SXUP";
constexpr int kVersion = 1;

std::string savePath;                 // empty until first asked for
std::uint64_t folderGeneration = 0;   // of the data folder savePath was taken from

nlohmann::json toFields(const User& u) {
    return {
        {"hightScoreBrakka", u.hightScoreBrakka},
        {"hightScoreDovrak", u.hightScoreDovrak},
        {"hightScoreVindrel", u.hightScoreVindrel},
        {"hightScoreNumora_x4", u.hightScoreNumora_x4},
        {"hightScoreNumora_x5", u.hightScoreNumora_x5},
        {"levelLintaro", u.levelLintaro},
        {"levelUnlock", u.levelUnlock},
        {"graphicSettings", static_cast<std::int32_t>(u.graphicSettings)},
        {"modeNumora", static_cast<std::int32_t>(u.modeNumora)},
        {"volume", u.volume},
        {"bonusPoint", u.bonusPoint},
        {"countGameDovrak", u.countGameDovrak},
        {"countGameVindrel", u.countGameVindrel},
        {"acceptPrivacy", u.acceptPrivacy},
    };
}

// Every persisted field; values are taken as stored, with no range checks.
void readFields(RecordReader& r, User& u) {
    r.field("hightScoreNumora_x4", u.hightScoreNumora_x4)
        .field("hightScoreNumora_x5", u.hightScoreNumora_x5)
        .field("hightScoreBrakka", u.hightScoreBrakka)
        .field("hightScoreVindrel", u.hightScoreVindrel)
        .field("hightScoreDovrak", u.hightScoreDovrak)
        .field("bonusPoint", u.bonusPoint)
        .field("volume", u.volume)
        .field("modeNumora", u.modeNumora)
        .field("levelLintaro", u.levelLintaro)
        .field("levelUnlock", u.levelUnlock)
        .field("graphicSettings", u.graphicSettings)
        .field("countGameVindrel", u.countGameVindrel)
        .field("countGameDovrak", u.countGameDovrak)
        .field("acceptPrivacy", u.acceptPrivacy);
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
    if (!fileExists(path)) return;
    std::string error;
    auto bytes = readFile(path, &error);
    if (!bytes) {
        Log::error("loading error ", error);
        return;
    }
    if (bytes->empty()) {
        Log::warning("the profile file ", path, " is empty; keeping the current profile");
        return;
    }
    auto record = decodeRecord(*bytes, kMagic, &error);
    if (!record) {
        Log::error("loading error ", path, ": ", error);
        return;
    }
    // Read into a copy so a bad field leaves every field of this profile as it was.
    User loaded = *this;
    RecordReader reader(record->fields);
    readFields(reader, loaded);
    if (!reader.ok()) {
        Log::error("loading error ", path, ": ", reader.error());
        return;
    }
    *this = loaded;
}

void User::saveUser() const {
    std::string error;
    if (!writeRecordFile(PATH_TO_SAVE(), kMagic, kVersion, toFields(*this), &error))
        Log::error("saving error ", error);
}

void User::resetForTests() {
    folderGeneration = dataFolderGeneration();
    savePath.clear();
    if (mInstance) *mInstance = User{};
}

}  // namespace sextet
