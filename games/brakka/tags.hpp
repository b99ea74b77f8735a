#pragma once
// Tags and collision layers of Brakka's objects.
#include <string_view>

namespace sextet::brakka {

namespace tags {
inline constexpr std::string_view Box = "Box";
inline constexpr std::string_view Moving_Box = "Moving_Box";
inline constexpr std::string_view DownUp_Box = "DownUp_Box";
inline constexpr std::string_view EmptyBox = "EmptyBox";
inline constexpr std::string_view BonusP = "BonusP";
inline constexpr std::string_view Player = "Player";
inline constexpr std::string_view Background = "Background";

// A box the balls hit and the turret dies on: plain, sweeping or bobbing.
inline bool isBox(std::string_view tag) { return tag == Box || tag == Moving_Box || tag == DownUp_Box; }
}  // namespace tags

// Layers keep the pairs that can never matter (box with box, ball with ball) out of the
// physics world, and let the balls' rays see only what they may hit.
namespace layers {
inline constexpr int Lane = 0;      // floor, walls
inline constexpr int Box = 8;
inline constexpr int Marker = 9;    // the invisible row markers
inline constexpr int Ball = 10;
inline constexpr int Player = 11;
inline constexpr int Bonus = 12;
inline constexpr int Spawner = 13;  // the row trigger volume
inline constexpr int Sweeper = 14;  // the clear-all sweeper
inline constexpr unsigned bit(int layer) { return 1u << layer; }
}  // namespace layers

}  // namespace sextet::brakka
