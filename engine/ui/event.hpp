#pragma once
// A list of listeners a widget calls when something happens (a click, a new value).
#include <exception>
#include <functional>
#include <vector>

#include "engine/core/log.hpp"

namespace sextet::ui {

template <class... Args> class Event {
public:
    using Listener = std::function<void(Args...)>;

    // Adds a listener; the returned id removes it again.
    int addListener(Listener listener) {
        if (!listener) return 0;
        listeners_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    void removeListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void removeAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    // Calls every listener in the order added. Listeners may add or remove listeners (the call
    // runs over a copy); one that throws logs an error and the others still run.
    void invoke(Args... args) const {
        const std::vector<Entry> snapshot = listeners_;
        for (const Entry& e : snapshot) {
            try {
                e.fn(args...);
            } catch (const std::exception& ex) {
                Log::error("widget event listener failed: ", ex.what());
            } catch (...) {
                Log::error("widget event listener failed");
            }
        }
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace sextet::ui
