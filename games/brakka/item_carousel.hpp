#pragma once
// The shop's item carousel (MovePlayers): characters on "Players", ball models on "Ball". The
// item nearest the middle is the selected one; it stands forward and turns.
#include <string>

#include "games/brakka/shop_carousel.hpp"

namespace sextet::brakka {

class MovePlayers final : public ShopCarousel {
public:
    static Ref<GameObject> tempPlayer;   // the selected character or ball model
    bool ballModels = false;
    float countModel = 32.5f;            // offset of the last slot
    float index = 0, tempIndex = 0;
    Ref<GameObject> activeSpawn;
    int indexShot = 1;
    float height = 0;

    static float PositionChange(float x, float last);
    void TransformZ(const Vec3& position);
    void refreshOtherPositions();
    // What the carousel will need when first shown, found or made as the shop starts.
    void prepare();
    // The chosen item's slot (the first one, with a line in the log, for a name the list lacks).
    int chosenSlot() const;

protected:
    void start() override;
    void update() override;

private:
    void selectCharacter(int newIndex);
    void selectBall(int newIndex);
    GameObject* child(const std::string& name) const;
};

}  // namespace sextet::brakka
