/*
 * Each call walks the menu's registry afresh, so results follow registration at that moment;
 * control texts are joined as they stand, without separators.
 */
#include "app/lineup.hpp"

#include "shell/menu/menu.hpp"

namespace sextet::app {

std::vector<Rgb> iconTiles() {
    std::vector<Rgb> tiles;
    for (const menu::GameEntry* game : menu::registeredGames())
        tiles.push_back({game->color.r, game->color.g, game->color.b});
    return tiles;
}

std::string gameControls() {
    std::string lines;
    for (const menu::GameEntry* game : menu::registeredGames()) lines += game->controls;
    return lines;
}

}  // namespace sextet::app
