#pragma once
// What the shop's two carousel kinds share (the item carousel and the variant carousel under
// it): the arrows they hide at their ends, the drag and its snap to a slot, the arrow steps
// (which do not clamp; the arrows are hidden at the ends), and the items parked behind.
#include <array>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/math/math.hpp"

namespace sextet::brakka {

// Which carousel a drag moves: the items' or the variants'.
enum class WhichMove { player = 0, color = 1 };

class ShopCarousel : public Component {
public:
    std::array<Ref<GameObject>, 2> arrow;
    Vec3 tempPos{0, 0, 0}, targetPos{0, 0, 0}, tempX{0, 0, 0};

    void ButtonMoveLeft();    // previous item: x + 2.5
    void ButtonMoveRight();   // next item: x - 2.5
    void move() {}            // the drag runs in the frame update

protected:
    // Touch-down, hold and snap of a carousel whose x runs from -last to 0; `ours` when the
    // drag belongs to this carousel.
    void drive(bool ours, float last, float height);
    void showArrows(bool previous, bool next);
    // Every item with the tag sends all but `chosen` to the row behind, at (x, y, z). The
    // items are found once (the shop builds them with its scene), by prepare() as the shop
    // starts or else on first use: a carousel first shown in the middle of play finds them there.
    void parkOthers(std::string_view tag, const GameObject* chosen, float y, float z);
    void findParked(std::string_view tag);

private:
    std::vector<Ref<GameObject>> tagged_;
    bool taggedFound_ = false;
};

// The colour of a shop model's shared material; clear for none.
Color colourOf(const Ref<GameObject>& go);
// Gives the model a colour of its own (its first colour forks its material).
void setColour(GameObject& go, const Color& c);
// Tipped toward the camera, as the shop shows its items.
void tipTowardCamera(Transform& t, Vec3 base);

}  // namespace sextet::brakka
