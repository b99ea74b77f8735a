#pragma once
// The numbering of the colliders in a physics world: small numbers, freed ones handed out
// again first, that order the two sides of every contact pair. Private to the physics modules.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace sextet::detail {

inline constexpr std::uint32_t kNoSlot = ~0u;

class ColliderSlots {
public:
    // Gives the collider (anything with a `slot` member) a number, a freed one first.
    template <class State> void assign(State& s) {
        if (free_.empty()) {
            s.slot = next_++;
        } else {
            s.slot = free_.back();
            free_.pop_back();
        }
    }

    // Takes the number back at once, so a callback that follows (a contact exit) may hand it
    // out again, even to the same collider.
    template <class State> void release(State& s) {
        free_.push_back(s.slot);
        s.slot = kNoSlot;
    }

    // Room for this many freed numbers, made ahead of play.
    void reserve(std::size_t n) {
        if (free_.capacity() < n) free_.reserve(std::max(n, 2 * free_.capacity()));
    }

private:
    std::vector<std::uint32_t> free_;
    std::uint32_t next_ = 0;
};

}  // namespace sextet::detail
