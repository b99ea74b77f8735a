/*
 * Hands out balls from a pool per template name when the scene has a BallPool and builds them when
 * it has none; retire() tells the two kinds apart by their PoolMember component.
 */
#include "games/brakka/ball_pool.hpp"

#include "engine/core/gameobject.hpp"

namespace sextet::brakka {

GameObject& BallPool::launch(const Template& ball, const Vec3& position) {
    BallPool* self = instance();
    if (!self) return instantiate(ball, position, identityQuat());
    Pool& pool = self->pools_[ball.name];
    if (!pool.initialised()) pool.init(ball, self->prewarmCount);
    if (GameObject* go = pool.show(position, identityQuat())) return *go;
    return instantiate(ball, position, identityQuat());
}

void BallPool::retire(GameObject& ball) {
    if (ball.getComponent<PoolMember>()) ball.setActive(false);
    else Object::destroy(ball);
}

}  // namespace sextet::brakka
