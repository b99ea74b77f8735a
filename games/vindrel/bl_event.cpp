#include "games/vindrel/bl_event.hpp"

namespace sextet::vindrel {

bl_Event& bl_Event::Global() {
    static bl_Event bus;   // created on first use, kept across scene loads
    return bus;
}

}  // namespace sextet::vindrel
