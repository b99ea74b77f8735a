/*
 * Steps the player's leaderboard name through the generated suggestions, rereading it from the
 * board for the label after each change.
 */
#include "shell/menu/display_name_button.hpp"

#include "engine/core/random.hpp"
#include "engine/services/config.hpp"
#include "engine/services/leaderboard.hpp"

namespace sextet::menu {
namespace {
constexpr int kSuggestions = 72;   // the generated names before they repeat
}

void DisplayNameButton::start() {
    if (ServiceConfig::get().leaderboard.server.empty()) gameObject().setActive(false);
    show();
}

void DisplayNameButton::next() {
    Leaderboard& board = Leaderboard::instance();
    // This random start stands only when the current name matches no suggestion; a match at 4
    // makes n 5, and one at 71 makes it 72.
    int n = Random::range(0, kSuggestions);
    for (int i = 0; i < kSuggestions; ++i)
        if (Leaderboard::suggestedName(i) == board.displayName()) n = i + 1;
    board.setDisplayName(Leaderboard::suggestedName(n));
    show();
}

void DisplayNameButton::show() {
    const std::string name = Leaderboard::instance().displayName();
    if (label) label->text = name.empty() ? "Choose a name" : "Name: " + name;
}

}  // namespace sextet::menu
