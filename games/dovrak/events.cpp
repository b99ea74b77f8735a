#include "games/dovrak/events.hpp"

#include <algorithm>

namespace sextet::dovrak {

CallList Events::GameOverEvent;

CallList::Id CallList::add(Call call) {
    Id id = nextId_++;
    entries_.push_back({id, std::move(call)});
    return id;
}

void CallList::remove(Id id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void CallList::invoke() const {
    // A copy, so listeners may subscribe or unsubscribe while the broadcast runs.
    const std::vector<Entry> snapshot = entries_;
    for (const auto& e : snapshot)
        if (e.call) e.call();
}

}  // namespace sextet::dovrak
