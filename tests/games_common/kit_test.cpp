// One-per-scene components and typed preference keys.
#include <gtest/gtest.h>

#include "games/common/pref_key.hpp"
#include "games/common/scene_singleton.hpp"
#include "tests/harness/harness.hpp"

namespace sextet::test {
namespace {

// Passes itself to its base, so instance() returns a Board. The type name matters too:
// findOrCreate() gives it to the object it makes.
struct Board final : SceneSingleton<Board> {};

TEST(SceneSingleton, PublishedWhileItLivesAndClearedWhenDestroyed) {
    Harness h;
    // The builder runs when the scene is loaded, not here, so registering a scene creates no
    // Board.
    SceneManager::registerScene("One", [](Scene&) { GameObject::create("Board").addComponent<Board>(); });
    SceneManager::registerScene("Two", [](Scene&) {
        GameObject::create("A").addComponent<Board>();
        GameObject::create("B").addComponent<Board>();
    });
    SceneManager::registerScene("None", [](Scene&) {});

    ASSERT_TRUE(h.loadScene("One"));
    ASSERT_NE(Board::instance(), nullptr);
    EXPECT_EQ(Board::instance()->name(), "Board");

    // The object is only marked at this point; the step below completes the removal, yet
    // instance() must already be null before that frame.
    Object::destroy(Board::instance()->gameObject());
    EXPECT_EQ(Board::instance(), nullptr) << "gone as soon as its destroy is pending";
    h.step();

    ASSERT_TRUE(h.loadScene("Two"));
    ASSERT_NE(Board::instance(), nullptr);
    EXPECT_EQ(Board::instance()->name(), "A") << "the first one stays in use";
    EXPECT_TRUE(h.log().contains("a second"));

    // Goes through the scene manager rather than the harness, which boots at once, so the change
    // needs the frame that follows.
    SceneManager::loadScene("None");
    h.step();
    EXPECT_EQ(Board::instance(), nullptr) << "nothing of an unloaded scene is reached";
}

TEST(SceneSingleton, FindOrCreateMakesOneNamedAfterTheTypeOnlyWhenNoneIsInUse) {
    Harness h;
    SceneManager::registerScene("Placed", [](Scene&) { GameObject::create("Placed").addComponent<Board>(); });
    SceneManager::registerScene("Empty", [](Scene&) {});

    ASSERT_TRUE(h.loadScene("Placed"));
    EXPECT_EQ(Board::findOrCreate()->name(), "Placed") << "the one built is in use";

    ASSERT_TRUE(h.loadScene("Empty"));
    Board* made = Board::findOrCreate();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "Board");
    // A second call must return the same pointer; a new object each time would leave two Boards in
    // the scene.
    EXPECT_EQ(Board::findOrCreate(), made);
    EXPECT_EQ(Board::instance(), made);
}

TEST(PrefKey, TypedValuesWithTheirDefaults) {
    Harness h;
    constexpr PrefKey<int> best{"best", 10};
    constexpr PrefKey<float> speed{"speed", 1.5f};
    const PrefKey<std::string> name{"name", "Player_00"};
    EXPECT_EQ(best.get(), 10);
    EXPECT_EQ(speed.get(), 1.5f);
    EXPECT_EQ(name.get(), "Player_00");
    // Three reads have gone by, so this shows that get() hands out the default without storing it.
    EXPECT_FALSE(best.exists());

    best.set(42);
    // 1.5 and 2.25 have exact binary forms, which is why the floats can be compared with plain
    // equality.
    speed.set(2.25f);
    name.set("Player_07");
    Prefs::save();
    Prefs::reloadForTests();
    EXPECT_EQ(best.get(), 42);
    EXPECT_EQ(speed.get(), 2.25f);
    EXPECT_EQ(name.get(), "Player_07");
    EXPECT_EQ(Prefs::getInt("best"), 42) << "the same entry the store holds under that name";

    Prefs::setString("best", "not a number");
    // The result is 10, the key's own default, neither 0 nor the 42 stored earlier.
    EXPECT_EQ(best.get(), 10) << "another type reads as the default";
    // The entry holds a string by now, and erasing through the int key must still remove it.
    best.erase();
    EXPECT_FALSE(best.exists());
}

}  // namespace
}  // namespace sextet::test
