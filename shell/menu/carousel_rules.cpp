/*
 * Snaps a height to the grid of boxes and turns its distance from that snap point into depth.
 */
#include "shell/menu/carousel_rules.hpp"

namespace sextet::menu {

float PositionChange(float posY, float length) {
    for (float e = 0.0f; e <= length; e += kBoxSpacing) {
        if (posY >= e && posY < e + kBoxSpacing) {
            float below = posY - e;
            float above = e + kBoxSpacing - posY;
            // At 7.5 both distances are 2.5, so the strict comparison picks 10.
            return below < above ? e : e + kBoxSpacing;
        }
    }
    return 0.0f;
}

float selectedDepth(float posY, float snap) {
    if (snap <= 0.0f) return posY * kDepthPerUnit;
    return (posY > snap ? posY - snap : snap - posY) * kDepthPerUnit;
}

}  // namespace sextet::menu
