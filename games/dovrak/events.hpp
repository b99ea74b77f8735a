#pragma once
// The game-over broadcast. Listeners live for the whole process (it is class-level state), so
// every component that adds itself removes itself again when it is disabled.
#include <cstdint>
#include <functional>
#include <vector>

namespace sextet::dovrak {

using Call = std::function<void()>;

// A combined callback: listeners run in the order they were added.
class CallList {
public:
    using Id = std::uint64_t;

    Id add(Call call);
    void remove(Id id);   // unknown or already removed ids are ignored
    // Runs the listeners registered at this moment; adding or removing during the call
    // changes only later calls.
    void invoke() const;
    int count() const { return static_cast<int>(entries_.size()); }

private:
    struct Entry {
        Id id;
        Call call;
    };
    std::vector<Entry> entries_;
    Id nextId_ = 1;
};

class Events {
public:
    static CallList GameOverEvent;
    static void CallGameOver() { GameOverEvent.invoke(); }
};

// Adds a listener on creation and removes it on destruction, for components that subscribe
// in onEnable and unsubscribe in onDisable.
class GameOverListener {
public:
    GameOverListener() = default;
    GameOverListener(const GameOverListener&) = delete;
    GameOverListener& operator=(const GameOverListener&) = delete;
    ~GameOverListener() { stop(); }

    void listen(Call call) {
        stop();
        id_ = Events::GameOverEvent.add(std::move(call));
    }
    void stop() {
        if (id_ != 0) Events::GameOverEvent.remove(id_);
        id_ = 0;
    }
    bool listening() const { return id_ != 0; }

private:
    CallList::Id id_ = 0;
};

}  // namespace sextet::dovrak
