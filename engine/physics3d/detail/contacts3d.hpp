#pragma once
// Turns the touching pairs of each step into enter / stay / exit callbacks on components.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics3d/detail/geometry.hpp"
#include "engine/physics3d/physics3d.hpp"

namespace sextet::detail {

struct Touch;

class ContactTracker {
public:
    // Contact points of this step's solid pairs, filled before collect(); normals from b to a.
    std::vector<Contact>& points() { return points_; }
    // Queues the events of this step's touching pairs (and of the pairs that stopped).
    void collect(const std::vector<Touch>& touches);
    // Delivers the queued events. Callbacks may destroy or deactivate anything.
    void dispatch();
    // The collider leaves the world now: its pairs end, with an exit to the sides still
    // alive when `deliverExits` is set.
    void removeCollider(Collider& c, bool deliverExits);
    // Forgets every pair without callbacks (the scene is going away).
    void clear();
    std::size_t pairCount() const { return pairs_.size(); }

private:
    enum class Kind : std::uint8_t { Enter, Stay, Exit };
    struct Pair {
        Collider* a;
        Collider* b;
        std::uint64_t stamp;
        bool trigger;     // fixed when the pair begins, so its exit matches its enter
        bool notified;    // the enter was delivered; only then is an exit owed
    };
    struct Event {
        std::uint64_t key;
        Kind kind;
        std::uint32_t firstPoint;
        std::uint32_t pointCount;
    };

    void deliver(const Pair& p, Kind kind, const Event* e);
    void deliverSide(Collider& self, Collider& other, Kind kind, bool trigger, const Event* e, bool selfIsA);

    std::unordered_map<std::uint64_t, Pair> pairs_;
    std::vector<Event> events_;
    std::vector<Contact> points_;
    std::uint64_t stamp_ = 0;
};

}  // namespace sextet::detail
