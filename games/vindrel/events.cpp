/*
 * Each overload forwards its message to the bus, where the argument's type picks the listeners.
 * Senders need only the message structs, not the bus templates; a new message type needs an
 * overload of its own here.
 */
#include "games/vindrel/events.hpp"

#include "games/vindrel/event_bus.hpp"

namespace sextet::vindrel::events {

void publish(const OnStartPlay& message) { EventBus::Global().DispatchEvent(message); }
void publish(const OnFailGame& message) { EventBus::Global().DispatchEvent(message); }
void publish(const OnPoint& message) { EventBus::Global().DispatchEvent(message); }
void publish(const OnChangeSide& message) { EventBus::Global().DispatchEvent(message); }
void publish(const OnSlowMotion& message) { EventBus::Global().DispatchEvent(message); }
void publish(const OnNewHighScore& message) { EventBus::Global().DispatchEvent(message); }
void publish(const OnPause& message) { EventBus::Global().DispatchEvent(message); }

}  // namespace sextet::vindrel::events
