// When and what the generator drops: the first drop, the gaps at two speeds, the order of the
// obstacle kinds over a long run, and the number of copies a long run keeps.
#include <algorithm>
#include <cmath>
#include <map>

#include "engine/render/renderer.hpp"
#include "games/dovrak/rules/obstacle.hpp"
#include "games/dovrak/obstacles.hpp"
#include "games/dovrak/speed_controllers.hpp"
#include "tests/dovrak/dovrak_fixture.hpp"

namespace sextet::dovrak::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kEps = 1e-4;

class DovrakGenerator : public DovrakTest {};

// A wait of `gap` ends on the first frame at or after it.
void expectGap(double measured, double gap, const char* what) {
    // For a gap of 1.1 the measured time must lie from 1.0999 up to about 1.1168: one frame late
    // at most, with kEps for rounding.
    EXPECT_GE(measured, gap - kEps) << what;
    EXPECT_LT(measured, gap + kFrame + kEps) << what;
}

TEST_F(DovrakGenerator, FirstDropComesAfterTheStartDelay) {
    boot(false);
    removePlayer();
    const double entry = Time::time();   // the first frame, where the generator started
    auto drops = watchDrops(1);
    ASSERT_EQ(drops.size(), 1u);
    expectGap(drops[0].time - entry, kFirstDropDelay, "first drop");
    EXPECT_EQ(generator().spikesGenerated, 1);
}

TEST_F(DovrakGenerator, GapsFollowTheKindsAndTheSpeed) {
    boot(false);
    removePlayer();
    struct Case {
        float speed;
        double gap, crossingGap;
    };
    const Case cases[] = {{5.5f, 1.1, 1.3}, {10.5f, 0.57619, 0.68095}};
    for (const auto& c : cases) {
        holdSpeed(c.speed);
        auto drops = watchDrops(40);
        ASSERT_EQ(drops.size(), 40u);
        int crossings = 0;
        double due = 0;   // since drop 1: each drop is due a gap after the last one was due
        // The first gap was already waiting when the speed changed.
        for (size_t k = 2; k < drops.size(); ++k) {
            const bool crossing = drops[k].id == kSpikeCenter && drops[k - 1].id < kSpikeBoth;
            crossings += crossing ? 1 : 0;
            const double gap = crossing ? c.crossingGap : c.gap;
            const char* what = crossing ? "centre after a side spike" : "plain gap";
            // Drops land on the first frame at or past their due time, so a gap measured between
            // frames is within a frame of its length, and the lateness does not add up.
            EXPECT_NEAR(drops[k].time - drops[k - 1].time, gap, kFrame + kEps) << what;
            due += gap;
            EXPECT_NEAR(drops[k].time - drops[1].time, due, kFrame + kEps) << what << ", drop " << k;
        }
        EXPECT_GT(crossings, 0) << "the run should have held a centre spike after a side spike";
    }
}

// From 5.5, 35 s at one seventh per second adds 5, giving 10.5.
TEST_F(DovrakGenerator, SpeedRisesOneSeventhPerSecondOfPlay) {
    boot(false);
    removePlayer();
    h().stepSeconds(35.0);
    EXPECT_NEAR(SpeedController::Speed, 10.5f, 0.03f);
    auto drops = watchDrops(3);
    ASSERT_EQ(drops.size(), 3u);
    const bool crossing = drops[2].id == kSpikeCenter && drops[1].id < kSpikeBoth;
    // The ramp is left running here, so the gap is worked out for 10.5 and the tolerance is 0.01
    // wider than a frame.
    const double want = (crossing ? 1.3 : 1.1) / 10.5 * 5.5;
    EXPECT_NEAR(drops[2].time - drops[1].time, want, 0.01 + kFrame);
}

TEST_F(DovrakGenerator, LongRunKeepsTheOrderRulesAndFewCopies) {
    boot(false);
    removePlayer();
    auto early = watchDrops(60);
    // The count after 60 drops is the baseline: 190 more drops may add at most 40 objects, which
    // holds only if fallen copies are reused.
    const size_t objectsEarly = SceneManager::activeScene().objects().size();
    auto late = watchDrops(190);
    ASSERT_EQ(early.size() + late.size(), 250u);
    // Both lists are joined so the order rules are checked across the seam as well.
    std::vector<int> ids;
    for (const auto& d : early) ids.push_back(d.id);
    for (const auto& d : late) ids.push_back(d.id);

    for (size_t i = 0; i < ids.size(); ++i) {
        ASSERT_GE(ids[i], kSpikeLeft);
        ASSERT_LE(ids[i], kBlocks);
        if (i >= 1) {
            ASSERT_FALSE(ids[i] == kSpikeCenter && ids[i - 1] == kSpikeCenter) << "drop " << i + 1;
        }
        // Two of a kind in a row are allowed and three are not; centre spikes may not even come
        // twice.
        if (i >= 2) {
            ASSERT_FALSE(ids[i] == ids[i - 1] && ids[i - 1] == ids[i - 2]) << "drop " << i + 1;
        }
    }
    const auto firstBlocks = std::find(ids.begin(), ids.end(), kBlocks);
    ASSERT_NE(firstBlocks, ids.end()) << "the swinging blocks never came";
    // The index counts from 0, so adding 1 gives the drop's number: blocks at index 41 are drop 42
    // and pass, at index 40 they fail.
    EXPECT_GE(firstBlocks - ids.begin() + 1, 42) << "blocks join after 40 drops";

    // Obstacles that reach the kill zone go back to their pools.
    for (auto& [id, pool] : generator().objectPoolers) EXPECT_LE(pool.size(), 5) << "pool " << id;
    EXPECT_LE(SceneManager::activeScene().objects().size(), objectsEarly + 40);
}

TEST_F(DovrakGenerator, DroppedCopiesTakeTheirColourAndTheBlocksSwing) {
    boot(false);
    removePlayer();
    holdSpeed(kStartSpeed);
    int shown = 0;
    GameObject* blocks = nullptr;
    // The blocks join late, so up to 80 drops are allowed; the loop ends after the drop that
    // brings them.
    for (int drop = 0; drop < 80 && !blocks; ++drop) {
        watchDrops(1);
        for (auto& [id, pool] : generator().objectPoolers) {
            for (auto& copy : pool.objects()) {
                // Pools also hold copies waiting for reuse, and a slot may be null; both are
                // passed over.
                if (!copy || !copy->activeInHierarchy()) continue;
                // The swinging blocks are the one kind named for the second colour.
                const Color32 want = colorSpawn(id == kBlocks ? 1 : 0);
                for (Transform* child : copy->transform().children())
                    EXPECT_EQ(Color32(child->gameObject().getComponent<Renderer>()->material().color()), want)
                        << copy->name();
                ++shown;
                if (id == kBlocks) blocks = copy.get();
            }
        }
    }
    EXPECT_GT(shown, 0);
    ASSERT_NE(blocks, nullptr);
    EXPECT_EQ(blocks->name(), "Enemy1(Clone)");

    h().step();   // its first frame after the drop
    auto* swing = blocks->getComponentInChildren<BlockController>();
    ASSERT_NE(swing, nullptr);
    EXPECT_NEAR(swing->meanX, 0.0f, 1e-4f);
    EXPECT_NEAR(swing->radius, 1.4f, 1e-4f);
    const float theta = swing->theta;
    h().stepSeconds(0.5);   // 25 physics steps
    // 25 steps of 0.02 s make 0.5 s, so the angle grows by half of kSwingRate.
    EXPECT_NEAR(swing->theta - theta, 0.5f * BlockController::kSwingRate, 1e-3f);
    // The two blocks mirror each other about x = 0: at an angle of 0 they stand at -1.4 and 1.4,
    // and they meet where the cosine is 0.
    const float c = std::cos(swing->theta);
    EXPECT_NEAR(swing->leftTransform->transform().position().x, -1.4f * c, 1e-3f);
    EXPECT_NEAR(swing->rightTransform->transform().position().x, 1.4f * c, 1e-3f);
}

}  // namespace
}  // namespace sextet::dovrak::test
