#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/storage/storage.hpp"
#include "fuzz/fuzz_target.hpp"

using namespace sextet;
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<fs::path> inputs(const std::string& kind, const std::string& target) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(SEXTET_FUZZ_DIR) / kind / target, ec))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzReplay : public ::testing::Test {
protected:
    void TearDown() override {
        waitForSaves();
        setDataFolderOverride("");
        std::error_code ec;
        fs::remove_all(fuzz::scratchFolder(), ec);
    }
};

// Every target the build makes a fuzzer of is registered and has seeds to start from.
TEST_F(FuzzReplay, EveryTargetIsRegisteredWithASeedCorpus) {
    std::stringstream names(SEXTET_FUZZ_NAMES);
    std::string name;
    int listed = 0;
    while (std::getline(names, name, ',')) {
        ++listed;
        const bool registered = std::any_of(fuzz::targets().begin(), fuzz::targets().end(),
                                            [&](const fuzz::Target& t) { return t.name == name; });
        EXPECT_TRUE(registered) << name;
        EXPECT_FALSE(inputs("corpus", name).empty()) << name << " has no seeds";
    }
    EXPECT_EQ(listed, static_cast<int>(fuzz::targets().size()));
}

// The seeds and every crash a fuzzer ever found run through their reader: a sanitized build
// turns any memory fault or undefined behaviour into a failure here.
TEST_F(FuzzReplay, SeedsAndKeptCrashesRunCleanly) {
    for (const auto& target : fuzz::targets()) {
        for (const char* kind : {"corpus", "crashes"}) {
            for (const auto& file : inputs(kind, target.name)) {
                SCOPED_TRACE(file.string());
                const auto bytes = bytesOf(file);
                EXPECT_EQ(target.entry(bytes.data(), bytes.size()), 0);
            }
        }
    }
}

}  // namespace
