/*
 * Ends the run when the player's collider enters this trigger.
 */
#include "games/vindrel/obstacle_collision.hpp"

#include <string>

#include "engine/physics3d/physics3d.hpp"
#include "games/vindrel/game_manager.hpp"
#include "games/vindrel/obstacle_root.hpp"

namespace sextet::vindrel {

namespace {
// Matches by name: any object with "Player" in its name counts, case included.
bool isPlayer(const Collider& c) { return c.gameObject().name().find("Player") != std::string::npos; }
}  // namespace

void ObstacleCollision::onTriggerEnter(Collider& other) {
    if (!isPlayer(other)) return;
    // The explosion is optional; the game ends even without a holder above this part.
    if (auto* root = getComponentInParent<ObstacleRoot>()) root->DoExplosion(other.transform().position());
    if (auto* gm = GameManager::findOrCreate()) gm->GameOver();
}

}  // namespace sextet::vindrel
