#include "tests/tollamo/tollamo_fixture.hpp"

namespace sextet::tollamo::test {

void TollamoTest::boot(sextet::test::HarnessOptions options) {
    harness_.reset();
    harness_ = std::make_unique<sextet::test::Harness>(options);
    register_tollamo_scenes();
    ASSERT_TRUE(h().loadScene("Game_Tollamo"));
    h().step();
}

void TollamoTest::settle() {
    h().stepUntil([&] {
        for (const HitCircle* c : circles().circles)
            if (c->isSpawning || c->startingValue.isZero()) return false;
        return true;
    });
    h().step();
}

}  // namespace sextet::tollamo::test
