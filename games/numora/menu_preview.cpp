#include "games/numora/menu_preview.hpp"

#include <algorithm>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "games/numora/game_manager.hpp"
#include "games/numora/numora.hpp"
#include "games/numora/scene_parts.hpp"
#include "shell/user.hpp"

namespace sextet::numora {

void MenuDemo::start() {
    nextMove = 0;
    ticks_.restart();
    timeMove = kDemoMoveSeconds;
}

void MenuDemo::update() {
    GameManager* b = board.get();
    if (!b || !b->isDemo()) return;
    // Each tick timeMove after the last one fell due, not after the frame that saw it.
    ticks_.advance(Time::deltaTime());
    if (!ticks_.take(timeMove)) return;
    nextMove = Time::time() + static_cast<float>(ticks_.left());
    const int pick = Random::range(0, b->sizeBoard);
    if (pick > 3) return;   // only on the 5x5 board: a tick without a move
    static constexpr Direction kOrder[] = {Direction::Up, Direction::Down, Direction::Right, Direction::Left};
    b->makeMove(kOrder[pick]);
    b->makeCheck();
}

GameObject& addNumoraMenuDemo(Transform* parent, GameObject* camera) {
    GameManager& board = buildBoard(parent, kDemoOffsetX, camera);
    board.gameObject().addComponent<MenuDemo>().board = &board;
    return board.gameObject();
}

void addMenuPreview(Transform& area, Vec2 size) {
    // The board decides its size from the profile when it is made; read it the same way here.
    User::Instance().loadUser();
    const int n = User::Instance().modeNumora == ModeNumora::x5 ? 5 : 4;
    const float middle = static_cast<float>(n - 1) * 0.5f;
    const float scale = std::min(size.x, size.y) / (static_cast<float>(n) + 0.4f);
    GameObject& holder = GameObject::create("NumoraDemo", &area);
    holder.transform().setLocalScale({scale, scale, scale});
    holder.transform().setLocalPosition({-(kDemoOffsetX + middle) * scale, middle * scale, -0.01f});
    addNumoraMenuDemo(&holder.transform());
}

}  // namespace sextet::numora
