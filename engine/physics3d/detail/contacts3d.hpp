#pragma once
// Turns the touching pairs of each step into enter / stay / exit callbacks on components.
#include <cstdint>
#include <vector>

#include "engine/physics3d/detail/geometry.hpp"
#include "engine/physics3d/physics3d.hpp"
#include "engine/physics_common/contact_pairs.hpp"

namespace sextet::detail {

struct Touch;

// Where a pair's contact points of this step stand in points().
struct PointRange {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

class ContactTracker final : public ContactPairs<ContactTracker, Collider, PointRange> {
public:
    // Contact points of this step's solid pairs, filled before collect(); normals from b to a.
    std::vector<Contact>& points() { return points_; }
    // Queues the events of this step's touching pairs (and of the pairs that stopped); the
    // touches come ordered, side a the lower slot.
    void collect(const std::vector<Touch>& touches);

private:
    friend ContactPairs;
    static PairLinks& links(Collider& c);
    static const void* stateOf(const Collider& c);
    void deliverSide(Collider& self, Collider& other, ContactKind kind, bool trigger, const PointRange* range, bool selfIsA);

    std::vector<Contact> points_;
};

}  // namespace sextet::detail
