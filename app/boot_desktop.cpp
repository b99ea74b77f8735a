// The desktop needs nothing before the first scene: the data folder is a plain one, and
// every write is made durable as it is written (writeFileAtomic).
#include "app/boot.hpp"

namespace sextet::app {

void preparePlatform(const Options&) {}

}  // namespace sextet::app
