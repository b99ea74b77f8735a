/*
 * Checks that collisions keep or absorb a ball's speed as its material says, and that walls,
 * circles and edge loops hold it in. The long runs look at position after every step, so an escape
 * is reported at the step where it happens. The short ones work out when the ball meets a single
 * wall and check its velocity afterwards. Contacts are counted as well, since a ball that hit
 * nothing would keep its speed too.
 */
#include <cmath>

#include "tests/physics2d/physics2d_fixture.hpp"

namespace sextet::test {
namespace {

class Bounce : public Physics2DTest {
protected:
    // A closed 10 x 10 field with walls 1 thick and a few circles in it.
    void buildField() {
        // The centre at -5.5 with half a unit of thickness puts the inner face at -5. The length
        // of 12 makes the walls overlap at the corners and leaves no gap there.
        wall("left", {-5.5f, 0}, {1, 12});
        wall("right", {5.5f, 0}, {1, 12});
        wall("top", {0, 5.5f}, {12, 1});
        wall("bottom", {0, -5.5f}, {12, 1});
        disc("c1", {-2, 1.5f}, 0.8f);
        disc("c2", {2.5f, -1}, 1.1f);
        disc("c3", {0.5f, 3}, 0.5f);
    }
};

TEST_F(Bounce, AnElasticFrictionlessBallKeepsItsSpeedFor10000Steps) {
    buildField();
    const float speed = 6.5f;
    Rigidbody2D& rb = ball("ball", {0, -2}, 0.25f, glm::normalize(Vec2(0.83f, 0.55f)) * speed);
    // The lowest and highest speeds are kept over the whole run, so a brief gain or loss is caught
    // even if it evens out by the end.
    float lo = speed, hi = speed;
    for (int i = 0; i < 10000; ++i) {
        h->step();
        const float s = glm::length(rb.velocity());
        lo = std::min(lo, s);
        hi = std::max(hi, s);
        const Vec3 p = rb.transform().position();
        ASSERT_LT(std::fabs(p.x), 5.0f) << "escaped at step " << i;
        ASSERT_LT(std::fabs(p.y), 5.0f) << "escaped at step " << i;
    }
    EXPECT_NEAR(lo, speed, speed * 1e-3f);
    EXPECT_NEAR(hi, speed, speed * 1e-3f);
    // It met walls and circles alike, many times.
    int walls = 0, circles = 0;
    for (const auto& l : journal) {
        // A match at position 0 means the line starts with that text. Circles are tested first,
        // because the general prefix fits their lines as well; no wall has a name starting with c.
        if (l.rfind("ball collision-enter c", 0) == 0) ++circles;
        else if (l.rfind("ball collision-enter ", 0) == 0) ++walls;
    }
    EXPECT_GT(walls, 100);
    EXPECT_GT(circles, 20);
}

TEST_F(Bounce, AnEdgeLoopHoldsTheBallAsWell) {
    GameObject& loop = object("loop", {1, 1});
    loop.transform().setLocalScale({2, 2, 1});   // the points are scaled with the object
    // The fifth point repeats the first to close the loop. Doubled by the scale and moved to (1,
    // 1), its sides lie 4 units from that centre.
    loop.addComponent<EdgeCollider2D>().points = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}, {-2, -2}};
    Rigidbody2D& rb = ball("ball", {1, 0}, 0.2f, {5, 3});
    for (int i = 0; i < 3000; ++i) {
        h->step();
        const Vec3 p = rb.transform().position();
        ASSERT_LT(std::fabs(p.x - 1), 4.0f) << "escaped at step " << i;
        ASSERT_LT(std::fabs(p.y - 1), 4.0f) << "escaped at step " << i;
    }
    // The starting speed is the length of (5, 3), the root of 25 + 9.
    EXPECT_NEAR(glm::length(rb.velocity()), std::sqrt(34.0f), 1e-2f);
    EXPECT_GT(count("ball collision-enter loop"), 30);
}

TEST_F(Bounce, WithoutBouncinessTheBallStops) {
    wall("right", {2, 0}, {1, 4});
    Rigidbody2D& rb = ball("ball", {0, 0}, 0.25f, {5, 0}, false);
    // The ball's front is 1.25 units from the wall and gets there after 0.25 s, well within the
    // 0.6 s stepped here.
    h->step(30);
    EXPECT_LT(std::fabs(rb.velocity().x), 0.1f);
    // Staying against the wall is one contact, so it must not be entered again.
    EXPECT_EQ(count("ball collision-enter right"), 1);
}

TEST_F(Bounce, ABounceReflectsTheNormalPartAndKeepsTheRest) {
    wall("floor", {0, -1}, {20, 1});   // top face at y = -0.5
    Rigidbody2D& rb = ball("ball", {0, 0}, 0.25f, {3, -4});
    // The gap of 0.25 closes in about 0.06 s, so the bounce is over long before these 0.4 s are.
    // The floor turns y from -4 to 4 and leaves x at 3.
    h->step(20);
    EXPECT_NEAR(rb.velocity().x, 3.0f, 1e-3f);
    EXPECT_NEAR(rb.velocity().y, 4.0f, 1e-3f);
    EXPECT_EQ(count("ball collision-enter floor"), 1);
}

}  // namespace
}  // namespace sextet::test
