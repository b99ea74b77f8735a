#pragma once
// A list of listeners a widget calls when something happens (a click, a new value): the
// runtime's Signal, with the widget-style names the scene builders use.
#include <functional>

#include "engine/core/signal.hpp"

namespace sextet::ui {

template <class... Args> class Event : public Signal<Args...> {
public:
    using Listener = std::function<void(Args...)>;

    Event() : Signal<Args...>("widget event listener") {}

    // Adds a listener; the returned id removes it again (0 for an empty listener).
    int addListener(Listener listener) { return static_cast<int>(this->add(std::move(listener))); }
    void removeListener(int id) { this->remove(static_cast<typename Signal<Args...>::Id>(id)); }
    void removeAllListeners() { this->clear(); }
    int listenerCount() const { return this->count(); }
    // Calls every listener in the order added (see Signal for changes made during the call).
    void invoke(Args... args) const { this->emit(args...); }
};

}  // namespace sextet::ui
