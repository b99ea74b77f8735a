#pragma once
// A ball: three short rays per physics step find the box in front (or just beside) it; a hit
// takes the shooting damage off the box, pays run score and ends the ball. In the shop the
// same component ends preview balls after a short flight.
#include <string>

#include "engine/core/component.hpp"
#include "engine/math/math.hpp"

namespace sextet::brakka {

class BallScript final : public Component {
public:
    static const std::string Shop_Brakka;
    Vec3 temp{0, 0, 0};        // launch point
    std::string sceneName;
    float distanceToDestroy = 2;

    static constexpr float kForwardReach = 0.4f;
    static constexpr float kSideReach = 0.1f;
    static constexpr float kEndOfLane = 15;

protected:
    void onEnable() override;
    void fixedUpdate() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

private:
    bool spent() const;   // it hit already, or ended
};

}  // namespace sextet::brakka
