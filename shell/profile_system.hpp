#pragma once
// Every scene runs on the player's profile, however the process started (the menu or a direct
// `--scene`): before the first scene of a data folder is built, the profile is loaded from it,
// and every scene plays at the stored volume level.
// A process that shares its data folder with another running Sextet says on every screen that
// it saves nothing.
namespace sextet::shell {

// Registers the system; the app and the test harness call it once per engine.
void installProfile();

}  // namespace sextet::shell
