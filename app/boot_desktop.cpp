// The desktop needs nothing before the first scene.
#include "app/boot.hpp"

namespace sextet::app {

void preparePlatform(const Options&) {}

}  // namespace sextet::app
