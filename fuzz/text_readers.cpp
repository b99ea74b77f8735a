// The JSON readers: the preference store, the leaderboard file and queue, and the services
// configuration.
#include "engine/services/config.hpp"
#include "engine/services/leaderboard.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/prefs.hpp"
#include "engine/storage/records.hpp"
#include "fuzz/fuzz_target.hpp"

using namespace sextet;

SEXTET_FUZZ_TARGET(prefs) {
    fuzz::scratchFolder();
    Prefs::reloadForTests();
    fuzz::replaceFile(Prefs::filePath(), data, size);
    // Asks for an int, a float and a string, so a file with the wrong type under a key meets each
    // getter.
    fuzz::keep(Prefs::getInt("HasPlayed10") + static_cast<long>(Prefs::getFloat("volume")) +
               static_cast<long>(Prefs::getString("name").size()));
    // What was read is written back the way a session would.
    Prefs::setInt("round", Prefs::getInt("round") + 1);
    // If this save is queued, replaceFile() waits for it before writing the next input, so it
    // cannot land on top of that one.
    fuzz::keep(Prefs::save());
    return 0;
}

SEXTET_FUZZ_TARGET(leaderboard) {
    fuzz::scratchFolder();
    // Runs once per process, on the first input.
    static const bool configured = [] {
        ServiceConfig::setForTests(ServiceConfig{});
        return true;
    }();
    fuzz::keep(configured);
    Leaderboard::resetForTests();
    // Put in place between the reset and the first instance() call, so the store finds this input
    // whichever later call reads it.
    fuzz::replaceFile(dataFolder() + "/leaderboards.json", data, size);
    // The remainder keeps the sum small whatever score the file holds: a score of 23 by a
    // three-letter player keeps 2 + 3 = 5.
    for (const auto& e : Leaderboard::instance().entries("sextet.numora.best_score"))
        fuzz::keep(static_cast<long>(e.score % 7) + static_cast<long>(e.player.size()));
    return 0;
}

SEXTET_FUZZ_TARGET(services_config) {
    fuzz::scratchFolder();
    // Parsed straight from memory, with no file involved; passing the size keeps zero bytes inside
    // the input.
    const ServiceConfig c = ServiceConfig::parse(std::string(reinterpret_cast<const char*>(data), size));
    fuzz::keep(c.leaderboard.maxEntries + static_cast<long>(c.adverts.fillRate * 100) +
               static_cast<long>(c.adverts.loadDelaySeconds) + static_cast<long>(c.privacyLink(2).size()));
    return 0;
}

// Only the queue file is replaced here. The scratch folder is shared by the whole process, so a
// leaderboards.json from an earlier target may still lie beside it.
SEXTET_FUZZ_TARGET(leaderboard_queue) {
    fuzz::scratchFolder();
    Leaderboard::resetForTests();
    fuzz::replaceFile(dataFolder() + "/leaderboard_queue.json", data, size);
    fuzz::keep(static_cast<long>(Leaderboard::instance().pendingForServer()));
    return 0;
}
