#pragma once
// One listener list for every event in the runtime and the games: widgets' clicks, game-wide
// broadcasts, message buses. `connect` returns a Connection that disconnects when it goes away;
// `add` returns a plain id for listeners that live as long as the signal.
//
// During an emit, a listener may connect, disconnect itself or others, or emit again; each
// emit calls the listeners connected when it began, so changes made during it count from the
// next emit on (a listener's function stays alive until no emit can reach it). A listener that
// throws is logged (guardedCall) and the others still run. Emitting allocates nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/guarded_call.hpp"

namespace sextet {

namespace detail {
// The part of a signal a connection needs: it outlives the signal while a connection or an
// emit still refers to it, so neither ever dangles.
class SignalCore {
public:
    virtual ~SignalCore() = default;
    virtual void disconnect(std::uint64_t id) = 0;
    virtual bool connected(std::uint64_t id) const = 0;
};
}  // namespace detail

// Owns one listener's place in a signal; movable, disconnects on destruction.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::SignalCore> core, std::uint64_t id) : core_(std::move(core)), id_(id) {}
    Connection(Connection&& o) noexcept : core_(std::move(o.core_)), id_(std::exchange(o.id_, 0)) {}
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            disconnect();
            core_ = std::move(o.core_);
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { disconnect(); }

    // Removes the listener; harmless when already gone or when the signal no longer exists.
    void disconnect() {
        if (auto core = core_.lock(); core && id_ != 0) core->disconnect(id_);
        core_.reset();
        id_ = 0;
    }
    bool connected() const {
        auto core = core_.lock();
        return core && id_ != 0 && core->connected(id_);
    }

private:
    std::weak_ptr<detail::SignalCore> core_;
    std::uint64_t id_ = 0;
};

template <class... Args> class Signal {
public:
    using Listener = std::function<void(Args...)>;
    using Id = std::uint64_t;

    // `site` names the signal in the error line of a listener that throws.
    explicit Signal(std::string site = "signal listener") : core_(std::make_shared<Core>(std::move(site))) {}
    Signal(Signal&&) noexcept = default;
    Signal& operator=(Signal&&) noexcept = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // Adds a listener for as long as the returned connection lives. An empty listener gets an
    // empty connection.
    [[nodiscard]] Connection connect(Listener listener) {
        Id id = add(std::move(listener));
        return id ? Connection(core_, id) : Connection();
    }
    // Adds a listener until remove(id); 0 (and nothing added) for an empty listener.
    Id add(Listener listener) { return core_->add(std::move(listener)); }
    void remove(Id id) { core_->disconnect(id); }
    void clear() { core_->clear(); }
    int count() const { return core_->live; }

    // Calls the listeners in the order they were added.
    void emit(Args... args) const {
        std::shared_ptr<Core> keep = core_;   // a listener may destroy the signal's owner
        keep->emit(args...);
    }

private:
    struct Slot {
        Id id;
        Listener fn;
        bool live = true;
        std::uint64_t removedAt = 0;   // the emit clock when it was disconnected
    };

    struct Core final : detail::SignalCore {
        explicit Core(std::string s) : site(std::move(s)) {}

        Id add(Listener fn) {
            if (!fn) return 0;
            Id id = nextId++;
            // Appending while an emit walks `slots` could move the listener that is running.
            (depth > 0 ? joining : slots).push_back({id, std::move(fn)});
            ++live;
            return id;
        }
        void disconnect(Id id) override {
            if (Slot* s = find(id); s && s->live) {
                s->live = false;
                s->removedAt = clock;
                --live;
                if (depth == 0) compact();
            }
        }
        bool connected(Id id) const override {
            const Slot* s = const_cast<Core*>(this)->find(id);
            return s && s->live;
        }
        void clear() {
            for (auto* list : {&slots, &joining})
                for (Slot& s : *list)
                    if (s.live) s.live = false, s.removedAt = clock;
            live = 0;
            if (depth == 0) compact();
        }
        void emit(Args... args) {
            ++depth;
            const std::uint64_t began = ++clock;
            const std::size_t n = slots.size();
            for (std::size_t i = 0; i < n; ++i)
                if (slots[i].live || slots[i].removedAt >= began) guardedCall([&] { slots[i].fn(args...); }, site);
            if (--depth == 0) compact();
        }
        Slot* find(Id id) {
            for (auto* list : {&slots, &joining})
                for (Slot& s : *list)
                    if (s.id == id) return &s;
            return nullptr;
        }
        void compact() {
            std::erase_if(slots, [](const Slot& s) { return !s.live; });
            for (Slot& s : joining)
                if (s.live) slots.push_back(std::move(s));
            joining.clear();
        }

        std::string site;
        std::vector<Slot> slots;
        std::vector<Slot> joining;   // connected during an emit
        Id nextId = 1;
        std::uint64_t clock = 0;     // counts emits begun
        int depth = 0;
        int live = 0;
    };

    std::shared_ptr<Core> core_;
};

}  // namespace sextet
