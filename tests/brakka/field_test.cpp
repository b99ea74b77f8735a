// The box field in the scene: rows by the row count, one marker per row, values and bands,
// bonus placement, widening, falling into gaps, sweeping and bobbing, breaking.
#include <set>

#include "engine/physics3d/physics3d.hpp"
#include "engine/camera/camera.hpp"
#include "engine/render/particles.hpp"
#include "engine/storage/storage.hpp"
#include "games/brakka/rules/field.hpp"
#include "tests/brakka/brakka_fixture.hpp"

namespace sextet::brakka::test {
namespace {

using Field = BrakkaTest;

// Steps until the marker of the current row has brought the next one.
void untilRows(sextet::test::Harness& h, int rows) {
    // 60 * 120 frames are two minutes of game time. A failed ASSERT returns only from this helper,
    // so the calling test carries on with its next line.
    ASSERT_TRUE(h.stepUntil([rows] { return SpawnBox::countOfSpawnedLines >= rows; }, 60 * 120)) << rows;
}

// The turret out of the way, so runs go on while the field is watched.
void keepRunning() {
    // Only the colliders go, those on inactive children included. Boxes then pass through without
    // ending the run, while the turret itself stays and can still shoot; tests that want no balls
    // destroy it as well.
    for (GameObject* go : GameObject::findGameObjectsWithTag(tags::Player))
        for (auto* c : go->getComponentsInChildren<BoxCollider>(true)) c->setEnabled(false);
}

TEST_F(Field, EachMarkerBringsOneRowAndTheCountGrowsByOne) {
    boot();
    play();
    keepRunning();
    EXPECT_EQ(SpawnBox::countOfSpawnedLines, 1);
    // One box for each of the four columns a run starts with.
    EXPECT_EQ(count(tags::Box), 4);
    for (int rows = 2; rows <= 6; ++rows) {
        untilRows(h(), rows);
        EXPECT_EQ(SpawnBox::countOfSpawnedLines, rows);
        EXPECT_EQ(count(tags::EmptyBox), 1) << "one marker travels at a time";
    }
}

TEST_F(Field, ANewPlayersRowsHoldOnesThenOnesAndTwos) {
    boot();
    play();
    keepRunning();
    for (auto* go : GameObject::findGameObjectsWithTag(tags::Player)) Object::destroy(go);   // no balls
    std::set<std::int64_t> early, later;
    for (int rows = 2; rows <= 19; ++rows) {
        untilRows(h(), rows);
        h().step();
        // While a widening is pending the lane has to empty before the game goes on, and nothing
        // shoots here, so the test clears it by hand. The widening itself then moves the row count
        // from 15 to 16.
        if (spawner().upSizeLine) {   // row 15 waits for an empty lane to widen
            clearLane();
            ASSERT_TRUE(h().stepUntil([&] { return !spawner().upSizeLine; }, 600));
        }
        for (GameObject* go : GameObject::findGameObjectsWithTag(tags::Box)) {
            const auto* box = go->getComponent<BoxScript>();
            // Only boxes still near the far end are read, which picks out the newest row. Older
            // rows have slid closer and were read in earlier rounds; counting them again would put
            // early values among the later ones.
            if (go->transform().position().z > 18.5f) (rows <= 14 ? early : later).insert(box->pointNumber);
        }
    }
    EXPECT_EQ(early, (std::set<std::int64_t>{1}));
    for (std::int64_t v : later) EXPECT_TRUE(v == 1 || v == 2) << v;
    EXPECT_TRUE(later.count(2)) << "rows 15 to 19 draw 1 or 2";
}

TEST_F(Field, ValuesOfABetterPlayerAndTheirBands) {
    SavedProgress::Instance().powerLevel = 10;
    SavedProgress::Instance().speedLevel = 10;   // D = 15
    Prefs::setInt("BrakkaBandsByValue", 1);    // the bands of the value range
    boot();
    play();
    holdRows();
    SpawnBox::countOfSpawnedLines = 20;
    BoxScript::range = 0;
    std::set<std::int64_t> seen;
    for (int i = 0; i < 200; ++i) {
        Ref<GameObject> go(instantiate(spawner().box, {2.5f, 0.5f, 12}, identityQuat()));   // off the turret's line
        h().step();
        ASSERT_TRUE(go) << i;
        seen.insert(go->getComponent<BoxScript>()->pointNumber);
        Object::destroy(go.get());
    }
    seen.erase(0);
    EXPECT_EQ(*seen.begin(), 4);     // 1 + 20 x 15 / 100
    EXPECT_EQ(*seen.rbegin(), 62);   // 59 + 3
    EXPECT_NEAR(BoxScript::range, 60.0f, 1e-3);
    BoxScript& hot = placeBox({2.5f, 0.5f, 12}, 62);
    EXPECT_EQ(hot.colorIndex, 4);
    EXPECT_EQ(hot.rendererMain->sharedMaterial(), hot.c4);
    const int firstBand = hot.colorIndexSave;
    hot.pointNumber = 10;
    hot.color();
    EXPECT_EQ(hot.colorIndex, 1);
    EXPECT_EQ(hot.rendererMain->sharedMaterial(), hot.c1);
    EXPECT_EQ(hot.colorIndexSave, firstBand) << "the first band is kept for the burst";
    EXPECT_EQ(hot.number->text, "10");
}

TEST_F(Field, FewerThanFiveRowsLeaveTheRangeAtZeroBetweenStarts) {
    SavedProgress::Instance().powerLevel = 15;   // D = 3 + 1 + 1
    Prefs::setInt("BrakkaBandsByValue", 1);    // the bands of the value range
    boot();
    play();
    holdRows();
    BoxScript& box = placeBox({0.5f, 0.5f, 12}, 9);
    h().step();
    EXPECT_EQ(BoxScript::range, 0.0f);
    struct Case {
        std::int64_t value;
        int band;
    };
    const std::int64_t d = SavedProgress::Instance().getCurrentDifficulty();
    const Case cases[] = {{d + 1, 4}, {d - 1, 1}, {d, 4}, {1, 1}};
    for (const auto& c : cases) {
        box.pointNumber = c.value;
        box.color();
        EXPECT_EQ(box.colorIndex, c.band) << c.value << " with D " << d;
    }
}

// By default a box's colour tells the hits it needs of the turret as it is now: one, up to
// three, up to eight, more; quad damage recolours the lane, and the option on the menu card
// (kept across visits) brings back the bands of the value range.
TEST_F(Field, ColoursTellTheHitsABoxNeeds) {
    SavedProgress::Instance().powerLevel = 10;
    boot();
    play();
    quietRun();
    struct Case {
        std::int64_t value;
        int band, quadBand;
    };
    const Case cases[] = {{1, 1, 1}, {10, 1, 1}, {11, 2, 1}, {30, 2, 1}, {31, 3, 1}, {80, 3, 2}, {81, 4, 2}, {200, 4, 3}, {5000, 4, 4}};
    for (const auto& c : cases) {
        BoxScript& box = placeBox({2.5f, 0.5f, 14}, c.value);
        EXPECT_EQ(box.colorIndex, c.band) << c.value;
        EXPECT_EQ(box.rendererMain->sharedMaterial(), box.bandMaterial());
        BonusManager::bonusDamageBall = true;
        h().step();
        EXPECT_EQ(box.colorIndex, c.quadBand) << c.value << " under quad damage";
        BonusManager::bonusDamageBall = false;
        h().step();
        EXPECT_EQ(box.colorIndex, c.band) << c.value;
        Object::destroy(box.gameObject());
    }
    BoxScript& box = placeBox({2.5f, 0.5f, 14}, 81);
    GameManager::isGameOver = true;   // the option is on the menu card
    h().step(2);
    manager().SkipMoment();
    tapWidget("BandsButton");
    EXPECT_TRUE(BoxScript::bandsByValue);
    EXPECT_EQ(manager().bandsLabel->text, "COLOURS: VALUE RANGE");
    h().step();
    EXPECT_EQ(box.colorIndex, colorBand(81, SavedProgress::Instance().getCurrentDifficulty(), BoxScript::range));
    BoxScript::bandsByValue = false;
    boot();
    EXPECT_TRUE(BoxScript::bandsByValue) << "kept for the next visit";
}

// As the widenings move the camera back, its lens tips up: the turret's line stays where the
// four-column lane shows it (low on screen) and the spawn row stays in view.
TEST_F(Field, TheCameraKeepsTheTurretLowAndTheSpawnRowInViewWhenWide) {
    boot();
    play();
    quietRun();
    GameObject* rig = GameObject::find("Main Camera");
    Camera* cam = Camera::main();
    ASSERT_TRUE(rig && cam);
    auto seen = [&](Vec3 at) { return cam->worldToScreenPoint(at).y / static_cast<float>(Screen::height()); };
    h().step();
    const float turretAt = seen({1.05f, 0.2f, 0});
    for (int widenings = 1; widenings <= 3; ++widenings) {
        rig->transform().setPosition(SpawnBox::kCameraStart + SpawnBox::kWidenCamera * static_cast<float>(widenings));
        h().step();
        const float middle = 1.05f + 0.5f * static_cast<float>(widenings);
        EXPECT_NEAR(seen({middle, 0.2f, 0}), turretAt, 0.02f) << widenings;
        EXPECT_LT(seen({middle, 0.5f, 19}), 0.97f) << "the spawn row in view, " << widenings;
        EXPECT_GT(seen({middle, 0.5f, 19}), seen({middle, 0.5f, 10}));
    }
}

TEST_F(Field, ABonusIsNeverPlacedInTheLastColumn) {
    boot();
    runningClock();
    play();
    keepRunning();
    std::set<float> columns;
    for (int i = 0; i < 200; ++i) {
        spawner().SpawnBonus();
        h().step();
    }
    for (GameObject* go : GameObject::findGameObjectsWithTag(tags::BonusP)) columns.insert(go->transform().position().x);
    EXPECT_EQ(columns, (std::set<float>{-0.5f, 0.5f, 1.5f}));
}

TEST_F(Field, TheLaneWidensAtFifteenThirtyAndFortyFiveOnlyWhenClearAndNeverPastSeven) {
    boot();
    play();
    keepRunning();
    // No markers bring rows from here on, so the row count changes only when the test sets it or a
    // widening moves it on.
    holdRows();
    Player* turret = player();
    ASSERT_NE(turret, nullptr);
    GameObject* wall = GameObject::find("stoper/RightBox");
    ASSERT_NE(wall, nullptr);
    const float wallX = wall->transform().position().x;
    for (int widening = 1; widening <= 3; ++widening) {
        SpawnBox::countOfSpawnedLines = 15 * widening;
        h().step();
        // The request is raised at once, but transformMap stays false until the lane is empty.
        // That is why each round needs a box on the lane at its start.
        EXPECT_TRUE(spawner().upSizeLine);
        EXPECT_FALSE(spawner().transformMap) << "boxes are still on the lane";
        SCOPED_TRACE(widening);
        clearLane();
        ASSERT_TRUE(h().stepUntil([&] { return !spawner().upSizeLine; }, 300));
        EXPECT_EQ(SpawnBox::sizeLine, 4 + widening);
        // The widening also moves the count on by one, from 15 to 16 for example, so the same
        // threshold is not met again in the next frame.
        EXPECT_EQ(SpawnBox::countOfSpawnedLines, 15 * widening + 1);
        // The wall and the turret's right limit each move one unit per widening, in step with the
        // new column.
        EXPECT_FLOAT_EQ(wall->transform().position().x, wallX + static_cast<float>(widening));
        EXPECT_FLOAT_EQ(turret->endRightMove, 2.65f + static_cast<float>(widening));
        placeBox({0.5f, 0.5f, 12}, 5);   // something on the lane again
    }
    // 60 is the next multiple of 15 and the lane is empty, so only the limit of seven columns
    // stops a fourth widening.
    SpawnBox::countOfSpawnedLines = 60;
    clearLane();
    h().step(200);
    EXPECT_EQ(SpawnBox::sizeLine, 7);
    EXPECT_FALSE(spawner().upSizeLine);
}

// play() is not called, so the run still counts as over, and reaching row 15 must not raise the
// request.
TEST_F(Field, NoWideningWhileTheRunIsOver) {
    boot();
    SpawnBox::countOfSpawnedLines = 15;
    h().step(5);
    EXPECT_FALSE(spawner().upSizeLine);
    EXPECT_EQ(SpawnBox::sizeLine, 4);
}

TEST_F(Field, ANewRunPutsTheLaneBackToFourColumns) {
    boot();
    play();
    keepRunning();
    holdRows();
    SpawnBox::countOfSpawnedLines = 15;
    clearLane();
    h().stepUntil([&] { return SpawnBox::sizeLine == 5; }, 300);
    GameManager::isGameOver = true;
    h().step(3);
    manager().restart();
    h().step(2);
    EXPECT_EQ(SpawnBox::sizeLine, 4);
    EXPECT_EQ(SpawnBox::countOfSpawnedLines, 1);
    EXPECT_EQ(GameObject::find("Main Camera")->transform().position(), SpawnBox::kCameraStart);
    for (GameObject* piece : GameObject::findGameObjectsWithTag(tags::Background))
        EXPECT_FLOAT_EQ(piece->transform().localScale().x, SpawnBox::kFloorStart);
    EXPECT_EQ(count(tags::Box), 4);
}

TEST_F(Field, AnUnsupportedBoxFallsOneLayerAndASweeperStopsSweeping) {
    boot();
    play();
    keepRunning();
    holdRows();
    BoxScript& below = placeBox({0.5f, 0.5f, 12}, 5);
    BoxScript& top = placeBox({0.5f, 1.5f, 12}, 5, tags::Moving_Box);
    Ref<BoxScript> topRef(top);
    h().step(3);
    // A box in the layer below keeps the upper one from falling, and while it is held up it keeps
    // its sweeping tag.
    EXPECT_FALSE(top.downTransform) << "held up by the box below";
    EXPECT_EQ(top.tag(), "Moving_Box");
    Object::destroy(below.gameObject());
    // It sweeps until it is over a column centre with nothing under it, then drops.
    ASSERT_TRUE(h().stepUntil([&] { return topRef && topRef->transform().position().y < 0.51f; }, 600));
    // Landing turns the sweeper into a plain box, one layer down from 1.5 to 0.5, so it does not
    // start to sweep again.
    EXPECT_EQ(topRef->tag(), "Box");
    EXPECT_FLOAT_EQ(topRef->transform().position().y, 0.5f);
}

TEST_F(Field, SweepersAndBobbersStayInTheirRanges) {
    boot();
    play();
    keepRunning();
    holdRows();
    BoxScript& sweeper = placeBox({2.5f, 0.5f, 14}, 50, tags::Moving_Box);
    BoxScript& bobber = placeBox({1.5f, 0.5f, 14}, 50, tags::DownUp_Box);
    float minX = 9, maxX = -9, minY = 9, maxY = -9;
    for (int i = 0; i < 600; ++i) {
        h().step();
        minX = std::min(minX, sweeper.transform().position().x);
        maxX = std::max(maxX, sweeper.transform().position().x);
        minY = std::min(minY, bobber.transform().position().y);
        maxY = std::max(maxY, bobber.transform().position().y);
        GameManager::boxSpeed = 0;   // hold them where the test watches
    }
    EXPECT_NEAR(minX, -0.5f, 0.02f);
    EXPECT_NEAR(maxX, 2.5f, 0.02f);
    EXPECT_LT(minY, 0.5f);
    EXPECT_GT(minY, 0.4f);
    EXPECT_GT(maxY, 4.5f);
    EXPECT_LT(maxY, 4.6f);
}

TEST_F(Field, AUsedUpBoxBreaksIntoABurstUnlessGraphicsAreLow) {
    for (GraphicSettings quality : {GraphicSettings::High, GraphicSettings::Low}) {
        SetUp();
        User::Instance().graphicSettings = quality;
        boot();
        play();
        holdRows();
        for (auto* go : GameObject::findGameObjectsWithTag(tags::Player)) Object::destroy(go);   // no balls
        clearLane();
        BoxScript& box = placeBox({0.5f, 0.5f, 12}, 4);
        Ref<BoxScript> ref(box);
        box.pointNumber = 0;
        h().step();
        EXPECT_FALSE(ref);
        bool burst = false;
        for (auto& o : SceneManager::activeScene().objects())
            if (!o->isDestroying() && o->activeInHierarchy() && o->getComponent<DestroyBoxEffect>()) burst = true;
        EXPECT_EQ(burst, quality != GraphicSettings::Low);
        // The burst leaves after about three seconds (back to the scene's pool).
        h().stepSeconds(3.2);
        bool left = false;
        for (auto& o : SceneManager::activeScene().objects())
            if (!o->isDestroying() && o->activeInHierarchy() && o->getComponent<DestroyBoxEffect>()) left = true;
        EXPECT_FALSE(left);
    }
}

// The lane's boxes come from a pool: a broken moving box hidden, then taken again for a plain
// row, is a new plain box there (its tag, value, motion and speed as if just made).
TEST_F(Field, ABoxTakenAgainFromThePoolStartsOverAsANewBox) {
    boot();
    play();
    holdRows();
    clearLane();
    h().step();
    spawner().SpawnMovingBox(1, 0.5f, 0);
    h().step();
    GameObject* moving = GameObject::findWithTag(tags::Moving_Box);
    ASSERT_NE(moving, nullptr);
    Ref<GameObject> copy(*moving);
    moving->getComponent<BoxScript>()->pointNumber = 0;   // used up: it breaks
    h().step();
    ASSERT_TRUE(copy) << "kept for the next rows";
    EXPECT_FALSE(copy->activeInHierarchy());
    spawner().SpawnUpLine(0.5f);
    h().step(2);
    ASSERT_TRUE(copy->activeInHierarchy()) << "the first free copy is taken first";
    EXPECT_TRUE(copy->compareTag(tags::Box));
    const BoxScript& box = *copy->getComponent<BoxScript>();
    EXPECT_GT(box.pointNumber, 0);
    EXPECT_FALSE(box.downTransform);
    EXPECT_FLOAT_EQ(copy->getComponent<Rigidbody>()->velocity().z, -box.ownSpeed);
    EXPECT_GT(box.ownSpeed, 0);
}

TEST_F(Field, BoxesStandWhileTheRunIsOver) {
    boot();
    play();
    holdRows();
    BoxScript& box = placeBox({0.5f, 0.5f, 12}, 4);
    GameManager::isGameOver = true;
    h().step(2);
    const float z = box.transform().position().z;
    h().step(30);
    EXPECT_FLOAT_EQ(box.transform().position().z, z);
}

// Boxes, markers and bursts come back from the scene's pool: a long run builds no new ones
// once the pool holds enough.
TEST_F(Field, RowsAndBurstsReuseTheirObjects) {
    SavedProgress::Instance().powerLevel = 50;
    SavedProgress::Instance().speedLevel = 30;
    boot();
    play();
    runningClock();
    auto built = [] {
        std::size_t n = 0;
        for (auto& o : SceneManager::activeScene().objects())
            if (o->getComponent<BoxScript>() || o->getComponent<DestroyBoxEffect>()) ++n;
        return n;
    };
    // The turret stands but nothing ends the run.
    for (auto* c : player()->gameObject().getComponentsInChildren<BoxCollider>(true)) c->setEnabled(false);
    h().stepSeconds(20);
    const std::size_t warm = built();
    const std::int32_t rows = SpawnBox::countOfSpawnedLines;
    h().stepSeconds(20);
    EXPECT_GT(SpawnBox::countOfSpawnedLines, rows + 5) << "rows kept coming";
    EXPECT_LE(built(), warm + warm / 10) << "from the pool, not built anew";
}

}  // namespace
}  // namespace sextet::brakka::test
