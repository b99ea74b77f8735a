#pragma once
// The numbering of the colliders in a physics world: a collider's slot is its index here and
// keys its contact pairs. Private to the physics modules.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sextet::detail {

inline constexpr std::uint32_t kNoSlot = ~0u;

// `State` is a world's side of one collider, with a `slot` member.
template <class State> class ColliderSlots {
public:
    // Gives the collider a slot, a freed one first.
    void assign(State& s) {
        if (free_.empty()) {
            s.slot = static_cast<std::uint32_t>(states_.size());
            states_.push_back(&s);
        } else {
            s.slot = free_.back();
            free_.pop_back();
            states_[s.slot] = &s;
        }
    }

    // Takes the slot back at once, so a callback that follows (a contact exit) may hand it out
    // again, even to the same collider.
    void release(State& s) {
        states_[s.slot] = nullptr;
        free_.push_back(s.slot);
        s.slot = kNoSlot;
    }

    // Slots in use.
    std::size_t count() const { return states_.size() - free_.size(); }
    // Every slot, null where free.
    std::size_t size() const { return states_.size(); }
    State* operator[](std::size_t slot) const { return states_[slot]; }
    auto begin() const { return states_.begin(); }
    auto end() const { return states_.end(); }

private:
    std::vector<State*> states_;
    std::vector<std::uint32_t> free_;
};

}  // namespace sextet::detail
