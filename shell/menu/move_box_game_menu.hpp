#pragma once
// The carousel root: dragged by the primary pointer, snapped to a box every 5 units in the
// physics step; the nearest box is selected, comes forward, and tints the arrows.
#include <optional>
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
    float length = 0.0f;                     // travel to the last box, set on the first frame: 30 for six games
    float speedMove = 1.5f;
    Ref<GameObject> arrowUp, arrowDown;      // clicked to step; hidden at the first and last box

    // Steps the selection by `delta` boxes (within the carousel), gliding in the physics step.
    void step(int delta);
    static constexpr float kStepRate = 12.0f;   // of the remaining distance per second
    bool dragging() const { return dragging_; }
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
    int arrowUnder(Vec2 screen) const;   // -1 the up arrow, 1 the down arrow, 0 neither
    void showArrows();

    bool dragging_ = false;                // a press that began on the bare menu is held
    std::optional<float> stepTarget_;      // the height a step glides to
};

}  // namespace sextet::menu
