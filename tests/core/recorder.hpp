/*
 * Turns engine callbacks into entries of the form label.callback, such as "r.awake", appended in
 * call order to one list that all recorders share, so the order across components can be compared
 * too.
 */
#pragma once
// A component that writes every lifecycle callback into a shared journal.
#include <string>
#include <vector>

#include "engine/core/core.hpp"

namespace sextet::test {

// The static local is one list for all source files that include this header; tests must clear it
// themselves.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

class Recorder : public Component {
public:
    Recorder() = default;
    explicit Recorder(std::string l) : label(std::move(l)) {}
    std::string label = "r";
    bool logFrames = true;

protected:
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override {
        if (logFrames) note("update");
    }
    void fixedUpdate() override {
        if (logFrames) note("fixedUpdate");
    }
    void lateUpdate() override {
        if (logFrames) note("lateUpdate");
    }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

private:
    void note(const char* what) {
        std::string line = label;
        line.append(".").append(what);
        journal().push_back(std::move(line));
    }
};

}  // namespace sextet::test
