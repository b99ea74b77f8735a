#include "games/vindrel/event_bus.hpp"

namespace sextet::vindrel {

EventBus& EventBus::Global() {
    static EventBus bus;   // created on first use, kept across scene loads
    return bus;
}

}  // namespace sextet::vindrel
