#pragma once
// Turns the touching pairs of each 2D step into enter / stay / exit callbacks on components.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics2d/physics2d.hpp"

namespace sextet::detail {

struct Touch2D;

class ContactTracker2D {
public:
    // Queues the events of this step's touching pairs (and of the pairs that stopped).
    void collect(std::vector<Touch2D>& touches);
    // Delivers the queued events. Callbacks may destroy or deactivate anything.
    void dispatch();
    // The collider leaves the world now: its pairs end, with an exit to the sides still
    // alive when `deliverExits` is set.
    void removeCollider(Collider2D& c, bool deliverExits);
    void clear();

private:
    enum class Kind : std::uint8_t { Enter, Stay, Exit };
    struct Pair {
        Collider2D* a;
        Collider2D* b;
        std::uint64_t stamp;
        bool trigger;     // fixed when the pair begins, so its exit matches its enter
        bool notified;    // the enter was delivered; only then is an exit owed
    };
    struct Event {
        std::uint64_t key;
        Kind kind;
        std::uint32_t touch;   // index into touches_, for contact points
    };

    void deliver(const Pair& p, Kind kind, const Touch2D* t);
    void deliverSide(Collider2D& self, Collider2D& other, Kind kind, bool trigger, const Touch2D* t, bool selfIsA);

    std::unordered_map<std::uint64_t, Pair> pairs_;
    std::vector<Event> events_;
    std::vector<Touch2D>* touches_ = nullptr;
    std::uint64_t stamp_ = 0;
};

}  // namespace sextet::detail
