// The board's queue of tile records: creating, finding, moving, removing and refreshing the
// tile objects that show the grid.
#include "engine/core/resources.hpp"
#include "games/numora/game_manager.hpp"
#include "games/numora/tile_controller.hpp"
#include "games/numora/tile_mover.hpp"

namespace sextet::numora {

TileController* controllerOf(const TileObject& t) { return t.tile ? t.controller : nullptr; }
TileMover* moverOf(const TileObject& t) { return t.tile ? t.mover : nullptr; }

// In the board's own space: the game's board sits at the origin, the menu's rides a carousel box.
Vec3 GameManager::cellPosition(int row, int column) const {
    return {static_cast<float>(column) + transformXForMiniGame, static_cast<float>(-row), 0};
}

void GameManager::AddTile(int row, int column) {
    if (!Tile) return;
    const Vec3 at = transform().transformPoint(cellPosition(row, column));
    GameObject* tile = pooledTile(at);
    if (!tile) return;
    tilegrid.push({Ref<GameObject>(*tile), row, column, tile->getComponent<TileController>(),
                   tile->getComponent<TileMover>()});
}

// A hidden tile shown again as if new: standing, and born once more. The pool holds a full
// board from the first tile on, all of them children of the board, so moves, undos and new
// games (and the menu's demo) build no tile.
GameObject* GameManager::pooledTile(const Vec3& at) {
    if (!tiles_.initialised()) tiles_.init(Tile, sizeBoard * sizeBoard);
    GameObject* tile = tiles_.get();
    if (!tile) return nullptr;
    for (const Ref<GameObject>& copy : tiles_.objects())
        if (GameObject* c = copy.get(); c && c->transform().parent() != &transform()) c->transform().setParent(&transform(), false);
    tile->transform().setPosition(at);
    tile->transform().setRotation(transform().rotation());
    tile->setActive(true);
    if (auto* mover = tile->getComponent<TileMover>()) mover->reset();
    if (auto* look = tile->getComponent<TileController>()) look->Born();
    return tile;
}

void GameManager::removeTileObject(GameObject& tile) { tiles_.release(tile); }

std::optional<TileObject> GameManager::FindTile(int row, int column) { return tilegrid.take(row, column); }

void GameManager::MoveTile(int row, int column, std::optional<TileObject> t) {
    if (!t) return;
    if (TileMover* mover = moverOf(*t)) mover->MoveTo(cellPosition(row, column));
    t->x = row;
    t->y = column;
    tilegrid.push(std::move(*t));
}

void GameManager::DeleteTile(int row, int column) {
    if (auto t = tilegrid.take(row, column))
        if (GameObject* go = t->tile.get()) removeTileObject(*go);
}

void GameManager::AnimateTile(int row, int column) {
    tilegrid.forEachAt(row, column, [](const TileObject& t) {
        if (TileController* c = controllerOf(t)) c->Fusion();
    });
}

void GameManager::UpdateTiles() {
    tilegrid.forEach([this](const TileObject& t) {
        if (TileController* c = controllerOf(t)) c->SetValue(grid.at(t.x, t.y));
    });
}

}  // namespace sextet::numora
