#pragma once
// Presses on 3D colliders: when the primary pointer goes down on no screen widget, the first
// collider under it, seen through the main camera, gets onPointerDown on every enabled
// component of its object. Runs after the physics steps of the frame, before update().
namespace sextet {

// Installs pointer picking into the running engine (done by the app and the test harness).
void installPointerPicking();

}  // namespace sextet
