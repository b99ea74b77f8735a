#pragma once
// The carousel root: dragged by the primary pointer, snapped to a box every 5 units in the
// physics step; the nearest box is selected, comes forward, and tints the arrows.
#include <string>
#include <vector>

#include "engine/core/core.hpp"

namespace sextet::menu {

class MoveBoxGameMenu : public Component {
public:
    // The selected carousel index; class-level, so the menu reopens on the last game.
    static int indexGameBox;
    // The selected box, found by name "BoxGame_" + index.
    static Ref<GameObject> BoxGame;

    std::vector<Ref<GameObject>> strzalki;   // the arrows, tagged "strzalki"
    Vec3 tempPos{0}, targetPos{0}, tempY{0};
    float length = 0.0f;                     // set to 30 on the first frame
    float speedMove = 1.5f;

    void move();
    float PositionChange(float posY) const;
    void TransformZ(const Vec3& position);
    void refreshOtherPosytion();
    void changeColor(const Color& c);

protected:
    void start() override;
    void update() override;
    void fixedUpdate() override;

private:
    Vec3 fingerWorldPoint() const;
    // The boxes, tagged "BoxGame": built with the scene, found once instead of every step.
    std::vector<Ref<GameObject>> boxes_;
    static Color boxColor(GameObject& box);
};

}  // namespace sextet::menu
