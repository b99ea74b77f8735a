#pragma once
// The Tollamo game's public header.

// Registers "Game_Tollamo" and its templates ("Tollamo/HitCircle", "Tollamo/MenuButton",
// "Tollamo/HitSplash", "Tollamo/BreakSplash").
void register_tollamo_scenes();
