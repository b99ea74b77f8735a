/*
 * Checks analytics events and appends them as JSON lines to a file in the data folder. logEvent()
 * validates and formats on the calling thread, then posts the finished text to the analytics
 * thread, where appendLine() writes it. Dependency answers go through the same thread after a
 * configured delay, and flush() waits for the queue to catch up. Collection starts switched off,
 * so events are refused until it is enabled.
 */
#include "engine/services/analytics.hpp"

#include <atomic>
#include <cctype>
#include <chrono>
#include <ctime>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/services/config.hpp"
#include "engine/services/detail/services_system.hpp"
#include "engine/storage/data_folder.hpp"
#include "engine/storage/records.hpp"

namespace sextet {
namespace {

// Both limits count bytes, so a UTF-8 character outside ASCII uses up more than one.
constexpr std::size_t kMaxName = 40;
constexpr std::size_t kMaxValue = 100;

std::atomic<bool> collecting{false};
std::optional<DependencyStatus> statusOverride;   // main thread

DependencyStatus parseStatus(const std::string& s) {
    if (s == "available") return DependencyStatus::Available;
    if (s == "missing") return DependencyStatus::Missing;
    if (s == "disabled") return DependencyStatus::Disabled;
    // Unrecognised text, including different capitalisation, maps to Other.
    return DependencyStatus::Other;
}

bool validName(const std::string& n) {
    // The first character must be a letter: "level_1" passes, "1level" and "_level" don't. The
    // cast matters because isalpha is undefined for negative char values.
    if (n.empty() || n.size() > kMaxName || !std::isalpha(static_cast<unsigned char>(n[0]))) return false;
    for (unsigned char c : n)
        if (!std::isalnum(c) && c != '_') return false;
    return true;
}

std::string isoNow() {
    const std::time_t t = std::chrono::system_clock::to_time_t(Time::now());
    std::tm tm{};
    // gmtime_r fills a local struct, whereas gmtime shares a static one between callers. The
    // result is UTC, as the Z suffix says.
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// One line per event, written in a single call: a crash can cost at most the last line, and
// a reader skips a torn one.
void appendLine(const std::string& path, const std::string& line) {
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << line << '\n';
    // Flushing before the check brings buffered write errors to light; a failed open is caught by
    // the same test.
    out.flush();
    if (!out) Log::error("analytics: cannot write ", path);
}

}  // namespace

const char* toString(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available: return "available";
    case DependencyStatus::Missing: return "missing";
    case DependencyStatus::Disabled: return "disabled";
    case DependencyStatus::Other: return "other";
    }
    return "other";
}

Analytics& Analytics::instance() {
    static Analytics a;
    return a;
}

void Analytics::resetForTests() {
    collecting = false;
    statusOverride.reset();
}

void Analytics::setDependencyStatusForTests(DependencyStatus status) { statusOverride = status; }

void Analytics::checkDependencies(std::function<void(DependencyStatus)> done) {
    const auto& cfg = ServiceConfig::get().analytics;
    // A test override wins over the configuration. The status is fixed now, so changes during the
    // delay don't alter the answer.
    const DependencyStatus status = statusOverride.value_or(parseStatus(cfg.dependencyStatus));
    auto* s = detail::services();
    // Without running services `done` is never called, so callers can't count on an answer.
    if (!s || !done) return;
    s->analyticsThread().post([status, done = std::move(done)] { done(status); }, cfg.answerDelaySeconds);
}

void Analytics::setCollectionEnabled(bool on) { collecting = on; }
bool Analytics::collectionEnabled() const { return collecting; }

bool Analytics::logEvent(const std::string& name, const std::string& parameter, const std::string& value) {
    // Checked before the collection switch, so a malformed event is reported even while collection
    // is off.
    if (!validName(name) || !validName(parameter) || value.size() > kMaxValue) {
        Log::error("analytics: event \"", name, "\" with parameter \"", parameter, "\" is not valid; not logged");
        return false;
    }
    if (!collecting) {
        Log::debug("analytics: collection is off; ", name, " not logged");
        return false;
    }
    auto* s = detail::services();
    if (!s) return false;
    // The time is taken here, so it marks the event and not the later write. The double braces
    // around the parameter make an object; a single pair would make a two-element array.
    nlohmann::json line = {{"time", isoNow()}, {"event", name}, {"params", {{parameter, value}}}};
    const std::string path = dataFolder() + "/" + ServiceConfig::get().analytics.file;
    // The dump escapes line breaks, keeping one event per line, and replaces invalid UTF-8 where
    // the default would throw. Returning true means queued, not yet written.
    s->analyticsThread().post([path, text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)] { appendLine(path, text); });
    return true;
}

void Analytics::flush() {
    auto* s = detail::services();
    // On the worker itself, waiting would block the very thread that has to run the marker.
    if (!s || s->analyticsThread().onWorker()) return;
    if (s->analyticsThread().runDueNow()) return;   // no worker thread to wait for
    // Shared with the job because the marker may still run after this wait has timed out and
    // returned.
    auto done = std::make_shared<std::promise<void>>();
    auto written = done->get_future();
    // The marker is queued behind the earlier writes, so its completion shows that they have run.
    s->analyticsThread().post([done] { done->set_value(); });
    if (written.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
        Log::error("analytics: events still unwritten after 10 s");
}

}  // namespace sextet
