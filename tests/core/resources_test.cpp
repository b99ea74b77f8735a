/*
 * Checks that an asset that cannot be read gives an empty result and exactly one log line, and
 * that a readable file returns its content. The asset root is shared state, so each test sets it
 * and resets it afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "tests/harness/harness.hpp"

using namespace sextet;

namespace {

// Points the asset root at a scratch folder for one test.
struct AssetRootScope {
    std::string root = test::makeTempDir("sextet-assets-");
    AssetRootScope() { Resources::setAssetRoot(root); }
    ~AssetRootScope() {
        Resources::setAssetRoot("");
        std::error_code ec;
        // Passing an error_code keeps a failed cleanup from throwing out of the destructor, which
        // would end the process.
        std::filesystem::remove_all(root, ec);
    }
};

TEST(Resources, LoadBytesGivesNothingAndOneLineForWhatIsNotAFile) {
    AssetRootScope assets;
    std::filesystem::create_directories(assets.root + "/config/services.json");
    std::filesystem::create_directories(assets.root + "/lvls7");
    std::ofstream(assets.root + "/ok.txt") << "content";
    ::symlink("loop-b", (assets.root + "/loop-a").c_str());
    ::symlink("loop-a", (assets.root + "/loop-b").c_str());
    // loop-a and loop-b point at each other and cannot be resolved, and ok.txt/below uses a plain
    // file as a folder. Both must be reported differently from a name that is absent.
    const struct {
        const char* name;
        const char* line;
    } cases[] = {
        {"config/services.json", "is not a file"},
        {"lvls7", "is not a file"},
        {"missing", "not found"},
        {"loop-a", "cannot be opened"},
        {"ok.txt/below", "cannot be opened"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture per case makes the count of one cover this load alone.
        Log::Capture log;
        Log::setQuiet(true);
        EXPECT_FALSE(Resources::loadBytes(c.name));
        Log::setQuiet(false);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains(c.line)) << log.lines()[0].text;
    }
    auto text = Resources::loadText("ok.txt");
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "content");
}

TEST(Resources, AnAssetRootTooLongForThePlatformIsOneLineNotACrash) {
    Resources::setAssetRoot("/tmp/" + std::string(120000, 'a'));
    Log::Capture log;
    Log::setQuiet(true);
    EXPECT_FALSE(Resources::loadBytes("config/services.json"));
    Log::setQuiet(false);
    Resources::setAssetRoot("");
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
