#pragma once
// The boxes, row markers and break bursts of a scene, kept hidden between uses instead of
// built for each: late in a run rows of up to 35 boxes arrive every second or two and boxes
// break by the dozen, and building them frame after frame took the heap a thousand times in
// a frame.
#include <map>
#include <string>

#include "engine/core/resources.hpp"
#include "engine/math/math.hpp"
#include "games/common/pool.hpp"
#include "games/common/scene_singleton.hpp"

namespace sextet::brakka {

class FieldPool final : public SceneSingleton<FieldPool> {
public:
    // A copy of the template at a place, shown; from the pool when the scene has one.
    static GameObject& launch(const Template& t, const Vec3& position);
    // Ends a copy: hidden for the next use if pooled, else destroyed.
    static void retire(GameObject& go);
    // Hidden copies of the template up to `count`, made now (as the lane starts) rather than
    // by the launches of play; the first of them, or null without a pool.
    static GameObject* prepare(const Template& t, int count);
    // Whether the copy is out of play: ended already, or on its way out.
    static bool retired(const GameObject& go) { return go.isDestroying() || !go.activeInHierarchy(); }

private:
    std::map<std::string, Pool> pools_;   // by the template's name
};

}  // namespace sextet::brakka
