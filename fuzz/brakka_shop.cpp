// Brakka's progress as the shop reads it. The input is a list of edits to a played progress
// (a field dropped, or given another value of any type, a list cut or grown, a map entry or a
// price-list member changed), so that every record a crafted file could hold behind a good
// checksum is a few bytes away. The record goes where the game keeps it and is loaded as the
// game scene does; the shop scene is built on it (and loads it again) and is played for a few
// frames in both modes, both buttons pressed.
#include <array>
#include <limits>
#include <memory>

#include "engine/core/core.hpp"
#include "engine/input/input.hpp"
#include "engine/storage/storage.hpp"
#include "fuzz/fuzz_target.hpp"
#include "games/brakka/shop_manager.hpp"
#include "games/brakka/saved_progress.hpp"

void register_brakka_scenes();

using namespace sextet;
using nlohmann::json;

namespace {

// The input, read a byte at a time as the edits to make; zeros once it runs out.
struct Edits {
    const std::uint8_t* data;
    std::size_t size;
    std::uint8_t next() {
        if (size == 0) return 0;
        --size;
        return *data++;
    }
    std::size_t pick(std::size_t count) { return count == 0 ? 0 : next() % count; }
};

constexpr std::array<std::int64_t, 12> kNumbers = {
    0, 1, 2, 3, 4, 5, -1, 10000, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(),
    std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()};
constexpr std::array<const char*, 8> kTexts = {"Player_00", "Player_13", "Player_14", "Ball_2", "Ball_3", "", "-1", "x"};

json anyValue(Edits& in, int depth = 0) {
    switch (in.pick(depth < 2 ? 7 : 5)) {
    case 0: return nullptr;
    case 1: return in.next() % 2 == 1;
    case 2: return kNumbers[in.pick(kNumbers.size())];
    case 3: return static_cast<double>(static_cast<std::int8_t>(in.next())) / 4;
    case 4: return kTexts[in.pick(kTexts.size())];
    case 5: {
        json list = json::array();
        for (std::size_t n = in.pick(4); n > 0; --n) list.push_back(anyValue(in, depth + 1));
        return list;
    }
    default: return {{kTexts[in.pick(kTexts.size())], anyValue(in, depth + 1)}};
    }
}

// One edit of one field of the record.
void edit(json& fields, Edits& in) {
    static const std::vector<std::string> names = [] {
        const json fields = recordFields(brakka::SavedProgress{});
        std::vector<std::string> all;
        for (const auto& [name, value] : fields.items()) all.push_back(name);
        return all;
    }();
    const std::string& name = names[in.pick(names.size())];
    json& field = fields[name];
    switch (in.pick(6)) {
    case 0: fields.erase(name); return;
    case 1: field = anyValue(in); return;
    case 2: field = kNumbers[in.pick(kNumbers.size())]; return;
    case 3:   // a list cut short or grown by copies of its first entry
        if (field.is_array()) {
            const std::size_t size = in.pick(8);
            const json first = field.empty() ? json(nullptr) : field.front();
            while (field.size() > size) field.erase(field.size() - 1);
            while (field.size() < size) field.push_back(first);
        }
        return;
    case 4:   // one member of one entry of a list
        if (field.is_array() && !field.empty()) {
            json& entry = field[in.pick(field.size())];
            if (entry.is_object() && !entry.empty()) {
                auto member = entry.begin();
                std::advance(member, static_cast<long>(in.pick(entry.size())));
                *member = in.next() % 4 == 0 ? anyValue(in) : json(kNumbers[in.pick(kNumbers.size())]);
            }
        }
        return;
    default:   // an ownership entry, keyed by a name or a number written as text
        if (field.is_object())
            field[in.next() % 2 ? kTexts[in.pick(kTexts.size())] : std::to_string(kNumbers[in.pick(kNumbers.size())])] =
                kNumbers[in.pick(kNumbers.size())];
        return;
    }
}

// Both buttons on the selection, a step along both carousels, and a frame that reads it all.
void pressAndStep(Engine& engine, brakka::ManagerChangePlayer& m) {
    m.ButtonToBuyDown();
    m.ButtonToBuyUp();
    m.stepItems(1);
    m.stepVariants(1);
    engine.frame();
}

brakka::SavedProgress playedProgress() {
    brakka::SavedProgress p;
    p.overallScore = 1'000'000;
    p.namePlayer = "Player_03";
    p.countShotPlayer = 3;
    p.colorBall = 2;
    p.ownedCharacters = {{"Player_00", brakka::TypeOwn::Bought}, {"Player_03", brakka::TypeOwn::Chosen}};
    p.ownedGuns = {{0, brakka::TypeOwn::Bought}, {2, brakka::TypeOwn::Chosen}};
    p.ownedColorToBalls = {{4, brakka::TypeOwn::Bought}, {2, brakka::TypeOwn::Chosen}};
    return p;
}

}  // namespace

SEXTET_FUZZ_TARGET(brakka_shop) {
    fuzz::scratchFolder();
    static const bool registered = [] {
        register_brakka_scenes();
        return true;
    }();
    fuzz::keep(registered);
    json fields = recordFields(playedProgress());
    Edits in{data, size};
    while (in.size > 0) edit(fields, in);
    const auto bytes = encodeRecord("SXBK", 1, fields);
    fuzz::replaceFile(brakka::SavedProgress::PATH_TO_SAVE(), bytes.data(), bytes.size());
    // Loaded as the game scene leaves it for the shop, which builds its cards from the lists.
    brakka::SavedProgress::Instance() = brakka::SavedProgress{};
    brakka::SavedProgress::Instance().loadUser();

    auto engine = std::make_unique<Engine>(EngineOptions{});
    installInput();
    engine->boot("Shop_Brakka");   // the shop's manager loads the progress as it wakes
    engine->frame();
    if (GameObject* manager = GameObject::find("Manager"))
        if (auto* m = manager->getComponent<brakka::ManagerChangePlayer>()) {
            pressAndStep(*engine, *m);
            m->BallShowButton();
            pressAndStep(*engine, *m);
        }
    engine.reset();
    InputEvents::reset();
    return 0;
}
