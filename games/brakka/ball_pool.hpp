#pragma once
// The balls of a scene, kept hidden between shots instead of built for each one: a turret at
// a shot a frame with five barrels would otherwise build and tear down hundreds a second.
#include <map>
#include <string>

#include "engine/core/resources.hpp"
#include "engine/math/math.hpp"
#include "games/common/pool.hpp"
#include "games/common/scene_singleton.hpp"

namespace sextet::brakka {

class BallPool final : public SceneSingleton<BallPool> {
public:
    int prewarmCount = 48;

    // A ball of the template at a place, shown; from the pool when the scene has one.
    static GameObject& launch(const Template& ball, const Vec3& position);
    // Ends a ball: hidden for the next shot if pooled, else destroyed.
    static void retire(GameObject& ball);

private:
    std::map<std::string, Pool> pools_;   // by the template's name
};

}  // namespace sextet::brakka
