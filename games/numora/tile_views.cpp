// The board's queue of tile records: creating, finding, moving, removing and refreshing the
// tile objects that show the grid.
#include "engine/core/resources.hpp"
#include "games/numora/game_manager.hpp"
#include "games/numora/tile_controller.hpp"
#include "games/numora/translate_script.hpp"

namespace sextet::numora {

TileController* controllerOf(const TileObject& t) { return t.tile ? t.controller : nullptr; }
translateScript* moverOf(const TileObject& t) { return t.tile ? t.mover : nullptr; }

// In the board's own space: the game's board sits at the origin, the menu's rides a carousel box.
Vec3 GameManagerNumora::cellPosition(int row, int column) const {
    return {static_cast<float>(column) + transformXForMiniGame, static_cast<float>(-row), 0};
}

void GameManagerNumora::AddTile(int row, int column) {
    if (!Tile) return;
    GameObject& tile =
        instantiate(Tile, transform().transformPoint(cellPosition(row, column)), transform().rotation(), &transform());
    tilegrid.push({Ref<GameObject>(tile), row, column, tile.getComponent<TileController>(),
                   tile.getComponent<translateScript>()});
}

std::optional<TileObject> GameManagerNumora::FindTile(int row, int column) { return tilegrid.take(row, column); }

void GameManagerNumora::MoveTile(int row, int column, std::optional<TileObject> t) {
    if (!t) return;
    if (translateScript* mover = moverOf(*t)) mover->MoveTo(cellPosition(row, column));
    t->x = row;
    t->y = column;
    tilegrid.push(std::move(*t));
}

void GameManagerNumora::DeleteTile(int row, int column) {
    if (auto t = tilegrid.take(row, column))
        if (GameObject* go = t->tile.get()) Object::destroy(go);
}

void GameManagerNumora::AminateTile(int row, int column) {
    tilegrid.forEachAt(row, column, [](const TileObject& t) {
        if (TileController* c = controllerOf(t)) c->Fusion();
    });
}

void GameManagerNumora::UpdateTiles() {
    tilegrid.forEach([this](const TileObject& t) {
        if (TileController* c = controllerOf(t)) c->SetValue(grid.at(t.x, t.y));
    });
}

}  // namespace sextet::numora
