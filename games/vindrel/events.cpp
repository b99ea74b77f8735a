#include "games/vindrel/events.hpp"

#include "games/vindrel/event_bus.hpp"

namespace sextet::vindrel::events {

OnFailGame::OnFailGame() { EventBus::Global().DispatchEvent(*this); }
OnPoint::OnPoint(std::int32_t points) : Point(points) { EventBus::Global().DispatchEvent(*this); }
OnChangeSide::OnChangeSide(LevelSides side, bool flip) : Side(side), byFlip(flip) {
    EventBus::Global().DispatchEvent(*this);
}
OnSlowMotion::OnSlowMotion(float duration) : Duration(duration) { EventBus::Global().DispatchEvent(*this); }
OnNewHighScore::OnNewHighScore(bool finish) : OnFinish(finish) { EventBus::Global().DispatchEvent(*this); }
OnPause::OnPause(bool pause) : Pause(pause) { EventBus::Global().DispatchEvent(*this); }

}  // namespace sextet::vindrel::events
