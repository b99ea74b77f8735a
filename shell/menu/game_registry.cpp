// The games' registrations, kept in carousel order.
#include <algorithm>
#include <cctype>

#include "engine/core/log.hpp"
#include "shell/menu/menu.hpp"

namespace sextet::menu {
namespace {

// The list is built on first use, so a registration made during another file's static
// initialisation still finds it ready.
std::vector<GameEntry>& games() {
    static std::vector<GameEntry> registered;
    return registered;
}

std::string capitals(std::string text) {
    // toupper is undefined for a negative char, hence the cast to unsigned char first.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

bool registerGame(GameEntry entry) {
    if (entry.title.empty() || entry.order < 0) {
        Log::error("a game needs a title and a carousel order to be registered ('", entry.title, "', ", entry.order,
                   ")");
        return false;
    }
    auto& all = games();
    auto same = [&](const GameEntry& g) { return g.title == entry.title; };
    auto taken = std::find_if(all.begin(), all.end(), [&](const GameEntry& g) { return g.order == entry.order; });
    // A title may ask again for the place it already holds; only another title's place is refused.
    if (taken != all.end() && !same(*taken)) {
        Log::error("the carousel place ", entry.order, " of '", taken->title, "' is asked for by '", entry.title, "'");
        return false;
    }
    if (entry.scene.empty()) entry.scene = "Game_" + entry.title;
    if (entry.label.empty()) entry.label = capitals(entry.title);
    // The old entry goes only after every check has passed, so a refused registration leaves it in
    // place. `same` reads entry.title, so this must also come before the move below.
    std::erase_if(all, same);
    // Keeps the list sorted: with orders 0, 1 and 3 present, 2 goes in before 3, and 4 finds
    // nothing larger and goes last.
    auto at = std::find_if(all.begin(), all.end(), [&](const GameEntry& g) { return g.order > entry.order; });
    all.insert(at, std::move(entry));
    return true;
}

int gameCount() { return static_cast<int>(games().size()); }

// The index is a position, not an order: orders 0, 2 and 5 sit at 0, 1 and 2. The pointer leads
// into the list itself, so a later registration or clearing can leave it dangling.
const GameEntry* registeredGame(int index) {
    if (index < 0 || index >= gameCount()) return nullptr;
    return &games()[static_cast<std::size_t>(index)];
}

std::vector<const GameEntry*> registeredGames() {
    std::vector<const GameEntry*> out;
    for (const GameEntry& g : games()) out.push_back(&g);
    return out;
}

std::string getNameGame(int index) {
    const GameEntry* game = registeredGame(index);
    return game ? game->title : std::string();
}

int indexOfGame(const std::string& title) {
    for (int i = 0; i < gameCount(); ++i)
        if (games()[static_cast<std::size_t>(i)].title == title) return i;
    return -1;
}

std::string sceneOfGame(int index) {
    const GameEntry* game = registeredGame(index);
    return game ? game->scene : std::string();
}

std::string bestLine(std::int64_t score) { return "Best: " + std::to_string(score); }

void unregisterGamesForTests() { games().clear(); }

}  // namespace sextet::menu
