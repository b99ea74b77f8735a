// Pools: prewarming, reuse of hidden copies in creation order, the bound, copies hidden or
// destroyed by others.
#include <gtest/gtest.h>

#include "games/common/pool.hpp"
#include "tests/harness/harness.hpp"

namespace sextet::test {
namespace {

// Counts how often each copy woke, so a reused copy is told apart from a new one.
struct Woken final : Component {
    // Goes up each time the copy is switched on, including once while it is being built.
    int enables = 0;

protected:
    void onEnable() override { ++enables; }
};

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::registerScene("PoolScene", [](Scene&) {});
        ASSERT_TRUE(h.loadScene("PoolScene"));
    }
    Template ball{"Ball", [](GameObject& go) { go.addComponent<Woken>(); }};
    Harness h;
};

// Free copies are searched from the oldest on, so a released early copy is handed out before later
// ones that are also free.
TEST_F(PoolTest, PrewarmedCopiesAreHiddenAndReusedInCreationOrder) {
    Pool pool(ball, 3);
    ASSERT_EQ(pool.size(), 3);
    EXPECT_EQ(pool.available(), 3);
    for (auto& copy : pool.objects()) {
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_EQ(copy->name(), "Ball(Clone)");
    }
    GameObject* first = pool.get();
    EXPECT_EQ(first, pool.objects()[0].get());
    // get() neither shows nor reserves the copy. Two calls in a row return the same object, and
    // only show() takes it out of the free ones.
    EXPECT_EQ(pool.get(), first) << "not shown yet, so still the first free one";

    GameObject* a = pool.show({1, 2, 3}, Quat{1, 0, 0, 0});
    GameObject* b = pool.show({0, 0, 0}, Quat{1, 0, 0, 0});
    EXPECT_EQ(a, first);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->transform().position(), Vec3(1, 2, 3));
    EXPECT_EQ(b, pool.objects()[1].get());
    EXPECT_EQ(pool.available(), 1);

    pool.release(*a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool.show({}, Quat{1, 0, 0, 0}), a) << "the released copy comes back first";
    // One for the build during prewarming plus one for each of the two show() calls makes 3. A
    // rebuilt copy would have started again from zero.
    EXPECT_EQ(a->getComponent<Woken>()->enables, 3) << "built once, shown twice: reused, not rebuilt";
    EXPECT_EQ(pool.size(), 3);
}

// A copy is free exactly when it is switched off, whoever did that. The pool needs no release()
// call, and it must not hand out a copy that someone else has switched back on.
TEST_F(PoolTest, ACopyThatHidesItselfIsFreeAgain) {
    Pool pool(ball, 2);
    GameObject* a = pool.show({}, Quat{1, 0, 0, 0});
    pool.show({}, Quat{1, 0, 0, 0});
    a->setActive(false);   // the way an obstacle leaves the screen
    EXPECT_EQ(pool.get(), a);
    a->setActive(true);    // shown by someone else: no longer free
    // Both copies are showing, so the pool has to build a third.
    GameObject* grown = pool.get();
    EXPECT_NE(grown, a);
    EXPECT_EQ(pool.size(), 3);
}

TEST_F(PoolTest, GrowsUntilItsBoundThenHandsOutNothing) {
    struct Case {
        int prewarm, maxSize, shows, wantSize, wantNulls;
    };
    // With 2 prewarmed and a bound of 4, the first four shows use two old and two new copies and
    // the fifth gets null. With 6 asked for and a bound of 3, only 3 are built, so two of the five
    // shows get null.
    const Case cases[] = {
        {2, Pool::kUnbounded, 5, 5, 0},
        {2, 2, 5, 2, 3},
        {2, 4, 5, 4, 1},
        {6, 3, 5, 3, 2},   // prewarming never passes the bound
    };
    for (const Case& c : cases) {
        Pool pool(ball, c.prewarm, c.maxSize);
        int nulls = 0;
        for (int i = 0; i < c.shows; ++i)
            if (!pool.show({}, Quat{1, 0, 0, 0})) ++nulls;
        EXPECT_EQ(pool.size(), c.wantSize) << c.prewarm << "/" << c.maxSize;
        EXPECT_EQ(nulls, c.wantNulls) << c.prewarm << "/" << c.maxSize;
    }
}

TEST_F(PoolTest, DestroyedCopiesAreForgottenAndOthersCopiesIgnored) {
    Pool pool(ball, 2);
    Pool other(ball, 1);
    GameObject* a = pool.get();
    Object::destroy(a);
    // The destroy is carried out during this frame.
    h.step();
    EXPECT_EQ(pool.size(), 1);
    GameObject* next = pool.get();
    ASSERT_NE(next, nullptr);
    // The surviving copy keeps index 1 although size() is now 1, so size() counts living copies
    // and must not be used as the end of the index range.
    EXPECT_EQ(next, pool.objects()[1].get());

    GameObject* foreign = other.show({}, Quat{1, 0, 0, 0});
    pool.release(*foreign);
    EXPECT_TRUE(foreign->activeSelf()) << "a copy of another pool is not ours to hide";
}

TEST_F(PoolTest, InitOnlyOnceAndNotWithoutATemplate) {
    Pool pool;
    pool.init(Template{}, 3);
    // A refused init leaves the pool open for a later one with a real template. Once that has
    // worked, further calls change nothing, so the size stays 2 and does not become 5.
    EXPECT_FALSE(pool.initialised());
    EXPECT_EQ(pool.get(), nullptr);
    pool.init(ball, 2);
    pool.init(ball, 5);   // ignored
    EXPECT_EQ(pool.size(), 2);
}

}  // namespace
}  // namespace sextet::test
