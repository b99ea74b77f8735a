#pragma once
// Shared set-up for the service tests: a booted headless engine, every service back at its
// process-start state, and a known configuration.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/services.hpp"
#include "tests/harness/harness.hpp"

namespace sextet::test {

inline ServiceConfig testConfig() {
    ServiceConfig c;
    c.leaderboard.ids = {{"Numora", "board.numora"}, {"Brakka", "board.brakka"}};
    c.leaderboard.titles = {{"board.numora", "Numora - Best Score"}};
    c.leaderboard.maxEntries = 5;
    c.analytics.answerDelaySeconds = 0;
    c.adverts.appId = "app-under-test";
    c.adverts.testDevice = "TEST-DEVICE";
    c.adverts.units = {{"Touch", "unit-touch"}, {"Power", "unit-power"}};
    c.adverts.loadDelaySeconds = 0;
    c.adverts.fillRate = 1;
    c.adverts.watchSeconds = 1;
    c.adverts.endCardSeconds = 2;
    c.adverts.rewardAmount = 3;
    c.adverts.rewardType = "coins";
    return c;
}

inline void resetServices() {
    Leaderboard::resetForTests();
    Analytics::resetForTests();
    AdvertsForTests::reset();
    ShareSheet::resetForTests();
    resetOpenedURLsForTests();
}

struct ServicesTest : ::testing::Test {
    ServicesTest() {
        resetServices();
        ServiceConfig::setForTests(testConfig());
        SceneManager::registerScene("ServicesTest", [](Scene&) { GameObject::create("Root"); });
        h.loadScene("ServicesTest");
    }
    ~ServicesTest() override { resetServices(); }

    // Steps frames until the condition holds; the SDK threads work in real time, so this
    // waits (up to a generous limit) rather than counting frames.
    template <class F> bool waitFor(F&& condition, std::chrono::seconds limit = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            h.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // The SDK's worker threads as in the app: these tests check what arrives on which thread.
    Harness h{HarnessOptions{.serviceThreads = true}};
};

// Keeps stderr clean in tests that provoke error lines; captures still see them.
struct QuietLog {
    QuietLog() { Log::setQuiet(true); }
    ~QuietLog() { Log::setQuiet(false); }
};

// Which events arrived, and whether each arrived on the main thread.
class EventLog {
public:
    void record(const std::string& name) {
        std::lock_guard lock(mutex_);
        names_.push_back(name);
        onMain_.push_back(MainThread::isMainThread());
    }
    std::vector<std::string> names() const {
        std::lock_guard lock(mutex_);
        return names_;
    }
    bool has(const std::string& name) const {
        std::lock_guard lock(mutex_);
        return std::find(names_.begin(), names_.end(), name) != names_.end();
    }
    bool anyOnMain() const {
        std::lock_guard lock(mutex_);
        return std::find(onMain_.begin(), onMain_.end(), true) != onMain_.end();
    }
    bool allOnMain() const {
        std::lock_guard lock(mutex_);
        return std::find(onMain_.begin(), onMain_.end(), false) == onMain_.end();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> names_;
    std::vector<bool> onMain_;
};

}  // namespace sextet::test
