#pragma once
// What each platform's file tells the shared SDL code about the GL context it needs.
namespace sextet::platform::detail {

// Asks SDL for the GL context the renderer is written for, before the window opens.
void requestGlContext();
// That context's name, for the message when it cannot be had.
const char* glContextName();

}  // namespace sextet::platform::detail
