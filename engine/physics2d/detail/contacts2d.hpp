#pragma once
// Turns the touching pairs of each 2D step into enter / stay / exit callbacks on components.
#include <cstdint>
#include <vector>

#include "engine/physics2d/physics2d.hpp"
#include "engine/physics_common/contact_pairs.hpp"

namespace sextet::detail {

struct Touch2D;

// A pair's payload is the index of its touch in this step's list, for contact points.
class ContactTracker2D final : public ContactPairs<ContactTracker2D, Collider2D, std::uint32_t> {
public:
    // Queues the events of this step's touching pairs (and of the pairs that stopped).
    void collect(std::vector<Touch2D>& touches);

private:
    friend ContactPairs;
    static PairLinks& links(Collider2D& c);
    static const void* stateOf(const Collider2D& c);
    void deliverSide(Collider2D& self, Collider2D& other, ContactKind kind, bool trigger, const std::uint32_t* touchIndex,
                     bool selfIsA);

    std::vector<Touch2D>* touches_ = nullptr;
};

}  // namespace sextet::detail
