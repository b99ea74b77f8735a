/*
 * Checks the analytics service: its dependency check, the collection switch, the JSON lines it
 * writes and the names it refuses. Tests log events through the shared instance, then flush and
 * read the file back from the harness's data folder.
 */
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/services/support.hpp"

namespace sextet::test {
namespace {

struct AnalyticsTest : ServicesTest {
    Analytics& analytics = Analytics::instance();
    std::string file() const { return h.dataDir() + "/analytics.jsonl"; }
    // Flushes first, as events may not have reached the file yet. A missing file gives an empty
    // list, and a line that is not valid JSON throws and so fails the test.
    std::vector<nlohmann::json> lines() {
        analytics.flush();
        std::vector<nlohmann::json> out;
        std::ifstream in(file());
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

TEST_F(AnalyticsTest, TheDependencyCheckAnswersOffTheMainThread) {
    for (auto status : {DependencyStatus::Available, DependencyStatus::Missing}) {
        SCOPED_TRACE(toString(status));
        analytics.setDependencyStatusForTests(status);
        EventLog log;
        // -1 stands for no answer yet. It is atomic because the callback runs on another thread
        // while the test polls it.
        std::atomic<int> answer{-1};
        analytics.checkDependencies([&](DependencyStatus s) {
            // Recorded before the answer is set, so the log is complete by the time the wait below
            // ends.
            log.record("answer");
            answer = static_cast<int>(s);
        });
        ASSERT_TRUE(waitFor([&] { return answer >= 0; }));
        EXPECT_EQ(answer, static_cast<int>(status));
        EXPECT_FALSE(log.anyOnMain());
    }
}

TEST_F(AnalyticsTest, NothingIsWrittenWhileCollectionIsOff) {
    // Collection has not been switched on yet, so this checks the default; the second attempt
    // checks switching it off again.
    EXPECT_FALSE(analytics.logEvent("game_Numora", "start_Numora", "Numora"));
    analytics.setCollectionEnabled(true);
    analytics.setCollectionEnabled(false);
    EXPECT_FALSE(analytics.logEvent("game_Brakka", "start_Brakka", "Brakka"));
    analytics.flush();
    // Not even an empty file may be created.
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(AnalyticsTest, EventsWhileCollectingAreAppendedAsJsonLines) {
    analytics.setCollectionEnabled(true);
    EXPECT_TRUE(analytics.logEvent("game_Numora", "start_Numora", "Numora"));
    EXPECT_TRUE(analytics.logEvent("game_Lintaro", "start_Lintaro", "Lintaro"));
    auto written = lines();
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0]["event"], "game_Numora");
    EXPECT_EQ(written[0]["params"]["start_Numora"], "Numora");
    EXPECT_EQ(written[1]["event"], "game_Lintaro");
    EXPECT_TRUE(written[1]["time"].is_string());
}

TEST_F(AnalyticsTest, InvalidNamesAreRefusedWithAnErrorLine) {
    analytics.setCollectionEnabled(true);
    const struct {
        std::string name, parameter, value;
    } bad[] = {
        {"", "p", "v"},
        {"1starts_with_digit", "p", "v"},
        {"has space", "p", "v"},
        {"ok", "../param", "v"},
        {std::string(41, 'a'), "p", "v"},
        {"ok", "p", std::string(101, 'v')},
    };
    for (const auto& b : bad) {
        // Cleared each round, so the count of 1 belongs to this call alone. The long cases, 41 and
        // 101 characters, are refused for their length only.
        h.log().clear();
        EXPECT_FALSE(analytics.logEvent(b.name, b.parameter, b.value)) << b.name;
        EXPECT_EQ(h.log().count(LogLevel::Error), 1);
    }
    EXPECT_TRUE(lines().empty());
}

}  // namespace
}  // namespace sextet::test
