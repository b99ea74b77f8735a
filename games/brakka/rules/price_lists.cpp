/*
 * Builds the shop's price lists afresh on each call, with the first entry of each list free.
 */
#include "games/brakka/rules/price_lists.hpp"

namespace sextet::brakka {

std::string characterName(int index) {
    // The padding gives indices below 10 the two digits that characterSlot requires when it reads
    // a name back.
    return index < 10 ? "Player_0" + std::to_string(index) : "Player_" + std::to_string(index);
}

std::string ballName(int index) { return "Ball_" + std::to_string(index); }

std::vector<CharacterToBuy> builtinCharacters() {
    std::vector<CharacterToBuy> list;
    for (int i = 0; i < kCharacterCount; ++i) {
        // Indices 1 to 3 cost 10000, 4 and 5 cost 100000, and the rest 1000000.
        const std::int32_t cost = i == 0 ? 0 : i <= 3 ? 10000 : i <= 5 ? 100000 : 1000000;
        list.emplace_back(characterName(i), cost);
    }
    return list;
}

std::vector<ItemToBuy> builtinBalls() { return {{"Ball_0", 0}, {"Ball_1", 10000}, {"Ball_2", 10000}}; }

std::vector<ShootToBuy> builtinGuns() { return {{1, 0}, {2, 10000}, {3, 80000}, {4, 250000}, {5, 500000}}; }

std::vector<ColorToBuy> builtinBallColors() { return {{4, 0}, {0, 1000}, {2, 1000}, {3, 1000}}; }

}  // namespace sextet::brakka
