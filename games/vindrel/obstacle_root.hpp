#pragma once
// An obstacle holder coming down the tunnel: it shows one of its variants and retires once past
// the box.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/resources.hpp"
#include "engine/math/math.hpp"
#include "games/vindrel/obstacle.hpp"

namespace sextet::vindrel {

class Obstacle;

// One spawned obstacle: several variants, of which the ones sharing the selected id show.
class ObstacleRoot final : public Component {
public:
    Vec2 HorizontalLimit{-1, 1};
    Vec2 VerticalLimit{-1, 1};
    Template explosion;
    Ref<GameObject> PickupEffect;
    Template ItemTemplate;
    std::vector<Ref<Obstacle>> AllObstacles;
    bool PassPlayer = false;
    Ref<ObstacleRoot> self;
    Ref<Obstacle> ActiveObstacle;
    float distance = 0;
    bool pooled = false;

    Obstacle* TheObstacle() const { return ActiveObstacle.get(); }
    void OnPickUp(Transform& item);
    void DoExplosion(const Vec3& at);
    void Destroy();   // retire: hidden when pooled, destroyed otherwise

    static constexpr float kPassDistance = 10.0f;
    static constexpr float kRetireDistance = 1.0f;
    static constexpr float kExplosionLife = 5.0f;

protected:
    void awake() override;
    void onEnable() override;
    void update() override;

private:
    void selectVariant();
    std::vector<Obstacle*> variants_;   // scratch
};

}  // namespace sextet::vindrel
