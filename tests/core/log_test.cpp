// Debug lines: put together only when someone takes them.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/log.hpp"

namespace sextet {
namespace {

// Counts how often it is written into a line.
struct Written {
    // A pointer, so that the temporaries passed to the log all count into the test's one variable.
    int* times;
};
std::ostream& operator<<(std::ostream& out, const Written& w) {
    ++*w.times;
    return out << "x";
}

TEST(Log, ADebugLineIsPutTogetherOnlyWhenSomeoneTakesIt) {
    Log::setDebugEnabled(false);
    int times = 0;
    Log::debug("nobody takes this: ", Written{&times});
    EXPECT_EQ(times, 0) << "no capture, debug lines off";
    {
        Log::Capture all;
        Log::debug("a test takes this: ", Written{&times});
        EXPECT_EQ(times, 1);
        EXPECT_TRUE(all.contains("a test takes this: x"));
        {
            // The innermost capture alone decides: the debug line is not even built, although the
            // outer capture would take it. The warning raises the count from 1 to 2.
            Log::Capture noDebug(false);
            Log::debug("the innermost capture leaves debug lines out: ", Written{&times});
            Log::warning("warnings it takes: ", Written{&times});
            EXPECT_EQ(times, 2);
            EXPECT_FALSE(noDebug.contains("innermost"));
            EXPECT_TRUE(noDebug.contains("warnings it takes: x"));
        }
        // The inner capture ended with its scope, so the outer one is in charge again.
        Log::debug("and the outer one takes them again: ", Written{&times});
        EXPECT_EQ(times, 3);
    }
    Log::setDebugEnabled(true);
    // Quiet does not stop a debug line from being put together once debug lines are on; hence 4.
    Log::setQuiet(true);
    Log::debug("--verbose: ", Written{&times});
    EXPECT_EQ(times, 4);
    // These settings are global and would otherwise carry over into later tests.
    Log::setDebugEnabled(false);
    Log::setQuiet(false);
}

}  // namespace
}  // namespace sextet
