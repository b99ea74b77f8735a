#pragma once
// The usage analytics service, answered locally: a dependency check, a collection switch and
// events with one string parameter, appended as JSON lines to a file in the data folder.
#include <functional>
#include <string>

namespace sextet {

enum class DependencyStatus { Available, Missing, Disabled, Other };
const char* toString(DependencyStatus status);   // "available", "missing", ...

class Analytics {
public:
    static Analytics& instance();

    // Answers on the analytics thread after a short delay, as the real check does: hand
    // anything that touches game state to MainThread::post.
    void checkDependencies(std::function<void(DependencyStatus)> done);
    void setCollectionEnabled(bool on);   // any thread
    bool collectionEnabled() const;

    // Records the event while collection is on; false when it is off or the names are not
    // valid (letters, digits and '_', starting with a letter, at most 40 characters; the
    // value at most 100), with a line in the log.
    bool logEvent(const std::string& name, const std::string& parameter, const std::string& value);
    // Waits until every recorded event is in the file (tests and shutdown).
    void flush();

    static void resetForTests();
    void setDependencyStatusForTests(DependencyStatus status);

private:
    Analytics() = default;
};

}  // namespace sextet
