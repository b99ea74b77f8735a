#pragma once
// States of a scene that the bench sets up itself, for figures of play rather than of a menu:
// "Game_Brakka:late" is a late Brakka run (five barrels, speed and damage levels up, seven
// columns, layered rows), with a turret that sweeps the lane and never dies.
#include <functional>
#include <string>

namespace sextet::bench {

// Whether the name is a staged state, and the registered scene it runs in.
bool isStaged(const std::string& name);
std::string sceneOf(const std::string& name);
// Before the scene boots: the progress it starts from.
void prepareStaged(const std::string& name);
// After it booted: plays into the state, one `step` a frame.
void stage(const std::string& name, const std::function<void()>& step);
// The staged states the bench runs beside the registered scenes.
inline const char* const kStagedStates[] = {"Game_Brakka:late"};

}  // namespace sextet::bench
