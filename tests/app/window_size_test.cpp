// The window opens where the player left it: the size is kept in the preference store.
#include <gtest/gtest.h>

#include "app/boot.hpp"
#include "engine/storage/storage.hpp"
#include "tests/harness/harness.hpp"

namespace sextet::app {
namespace {

TEST(WindowSize, TheLastSizeIsRememberedAcrossRuns) {
    test::Harness h;
    WindowConfig first;
    rememberWindowSize(first);
    EXPECT_EQ(std::pair(first.width, first.height), std::pair(540, 960)) << "the first start's size";
    EXPECT_TRUE(first.firstWindow && first.fitToDesktop) << "fitted to the screen it opens on";
    ASSERT_TRUE(first.sizeChanged);
    first.sizeChanged(720, 1000);   // the player resized the window
    Prefs::save();
    Prefs::reloadForTests();        // the next run
    WindowConfig next;
    rememberWindowSize(next);
    EXPECT_EQ(std::pair(next.width, next.height), std::pair(720, 1000));
    EXPECT_FALSE(next.firstWindow) << "a size the player chose keeps its shape";
}

}  // namespace
}  // namespace sextet::app
