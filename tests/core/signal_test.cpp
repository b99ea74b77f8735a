// Signals: the order of calls, changes made while an emit runs, throwing listeners, and
// connections that outlive or die before their signal.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/guarded_call.hpp"
#include "engine/core/log.hpp"
#include "engine/core/signal.hpp"

namespace sextet {
namespace {

TEST(Signal, ListenersRunInOrderAndConnectionsDisconnectWhenGone) {
    Signal<int> s;
    std::vector<int> seen;
    Connection a = s.connect([&](int v) { seen.push_back(v); });
    {
        Connection b = s.connect([&](int v) { seen.push_back(v * 10); });
        EXPECT_EQ(s.count(), 2);
        s.emit(1);
    }
    s.emit(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 2}));
    EXPECT_TRUE(a.connected());

    Connection moved = std::move(a);   // the listener follows the connection
    EXPECT_FALSE(a.connected());
    EXPECT_TRUE(moved.connected());
    s.emit(3);
    moved.disconnect();
    moved.disconnect();   // twice is harmless
    s.emit(4);
    EXPECT_EQ(seen, (std::vector<int>{1, 10, 2, 3}));
    EXPECT_EQ(s.count(), 0);
    EXPECT_FALSE(s.connect({}).connected()) << "an empty listener is refused";
}

TEST(Signal, ChangesDuringAnEmitCountFromTheNextEmit) {
    Signal<> s;
    std::vector<std::string> calls;
    Connection self, other, late;
    self = s.connect([&] {
        calls.push_back("self");
        self.disconnect();    // itself
        other.disconnect();   // and one after it: it still runs in this emit
        late = s.connect([&] { calls.push_back("late"); });
    });
    other = s.connect([&] { calls.push_back("other"); });
    Connection last = s.connect([&] { calls.push_back("last"); });

    s.emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "other", "last"}));
    calls.clear();
    s.emit();
    EXPECT_EQ(calls, (std::vector<std::string>{"last", "late"}));
    EXPECT_EQ(s.count(), 2);
}

TEST(Signal, ANestedEmitSkipsListenersRemovedBeforeIt) {
    Signal<int> s;
    std::vector<std::string> calls;
    Connection second;
    Connection first = s.connect([&](int depth) {
        calls.push_back("first" + std::to_string(depth));
        if (depth == 0) {
            second.disconnect();
            s.emit(1);   // began after the removal: "second" is gone for it
        }
    });
    second = s.connect([&](int depth) { calls.push_back("second" + std::to_string(depth)); });
    s.emit(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"first0", "first1", "second0"}));
}

TEST(Signal, AThrowingListenerIsLoggedAndTheOthersStillRun) {
    Log::Capture log;
    Log::setQuiet(true);
    Signal<> s("score listener");
    int after = 0;
    s.add([] { throw std::runtime_error("boom"); });
    s.add([] { throw 42; });   // not even an exception class
    s.add([&] { ++after; });
    s.emit();
    Log::setQuiet(false);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(log.count(LogLevel::Error), 2);
    EXPECT_TRUE(log.contains("score listener failed: boom"));
    EXPECT_TRUE(log.contains("score listener failed"));
}

TEST(Signal, ConnectionsOutliveTheSignalAndAListenerMayDestroyIt) {
    Connection c;
    {
        Signal<> s;
        c = s.connect([] {});
    }
    EXPECT_FALSE(c.connected());
    c.disconnect();   // the signal is gone: nothing to do, nothing to crash

    auto owner = std::make_unique<Signal<>>();
    int calls = 0;
    owner->add([&] { owner.reset(); });   // the signal's owner goes away mid-emit
    owner->add([&] { ++calls; });
    owner->emit();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(calls, 1) << "the emit that was running finishes";
}

TEST(GuardedCall, ReportsWhetherTheCallReturnedAndNamesTheSite) {
    Log::Capture log;
    Log::setQuiet(true);
    EXPECT_TRUE(guardedCall([] {}, "quiet"));
    EXPECT_FALSE(guardedCall([] { throw std::logic_error("bad"); }, "hook of '", "Box", "'"));
    Log::setQuiet(false);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "hook of 'Box' failed: bad");
}

}  // namespace
}  // namespace sextet
