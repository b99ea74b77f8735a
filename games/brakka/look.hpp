#pragma once
// Brakka's palette: the lane, the box bands, the widgets and the pick-ups. The balls' colours
// are stored by index and live with the progress rules (rules/progress.hpp).
#include "engine/math/math.hpp"

namespace sextet::brakka::look {

inline constexpr Color sky{0.055f, 0.06f, 0.13f, 1};
inline constexpr Color floorA{0.16f, 0.17f, 0.27f, 1};
inline constexpr Color floorB{0.13f, 0.14f, 0.23f, 1};
inline constexpr Color ground{0.085f, 0.09f, 0.17f, 1};
// Box bands, from "almost broken" to "full of points".
inline constexpr Color band1{0.22f, 0.80f, 0.52f, 1};
inline constexpr Color band2{0.98f, 0.78f, 0.18f, 1};
inline constexpr Color band3{1.00f, 0.47f, 0.16f, 1};
inline constexpr Color band4{0.92f, 0.20f, 0.36f, 1};
inline constexpr Color ink{1, 1, 1, 1};
inline constexpr Color panel{0.09f, 0.10f, 0.19f, 0.94f};
inline constexpr Color accent{0.16f, 0.62f, 1.0f, 1};
inline constexpr Color gold{1.0f, 0.80f, 0.22f, 1};
// The pick-up gem, apart from every box band; and the bonuses' icons.
inline constexpr Color gem{0.72f, 0.42f, 1.0f, 1};
inline constexpr Color bonusDouble{0.35f, 0.85f, 1.0f, 1};
inline constexpr Color bonusQuad{1.0f, 0.42f, 0.32f, 1};
inline constexpr Color bonusSlow{0.62f, 0.58f, 1.0f, 1};
inline constexpr Color bonusSpeed{0.72f, 1.0f, 0.35f, 1};

}  // namespace sextet::brakka::look
