#pragma once
// The shop's variant carousel (MoveColor), under the items: gun cards on "ColorPlayers",
// colour swatches on "ColorBall". A selected swatch colours the selected ball model.
#include "games/brakka/shop_carousel.hpp"

namespace sextet::brakka {

class MoveColor final : public ShopCarousel {
public:
    static Ref<GameObject> tempColor;   // the selected gun card or swatch
    bool swatches = false;
    float length = 10;                  // offset of the last slot
    float height = -3.5f;

    void TransformZ(const Vec3& position);
    void refreshOtherPositions();
    void prepare();   // as MovePlayers::prepare
    int chosenSlot() const;

protected:
    void start() override;
    void update() override;

private:
    void colourTheBall();
};

}  // namespace sextet::brakka
