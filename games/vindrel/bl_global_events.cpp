/*
 * The member initialisers run before each constructor body, so a message handed to DispatchEvent
 * already holds its final field values; creating a temporary is enough to send one, and creating
 * one just to keep it sends it too.
 */
#include "games/vindrel/bl_global_events.hpp"

#include "games/vindrel/bl_event.hpp"

namespace sextet::vindrel::bl_GlobalEvents {

OnFailGame::OnFailGame() { bl_Event::Global().DispatchEvent(*this); }
OnPoint::OnPoint(std::int32_t points) : Point(points) { bl_Event::Global().DispatchEvent(*this); }
OnChangeSide::OnChangeSide(LevelSides side, bool flip) : Side(side), byFlip(flip) {
    bl_Event::Global().DispatchEvent(*this);
}
OnSlowMotion::OnSlowMotion(float duration) : Duration(duration) { bl_Event::Global().DispatchEvent(*this); }
OnNewHighScore::OnNewHighScore(bool finish) : OnFinish(finish) { bl_Event::Global().DispatchEvent(*this); }
OnPause::OnPause(bool pause) : Pause(pause) { bl_Event::Global().DispatchEvent(*this); }

}  // namespace sextet::vindrel::bl_GlobalEvents
