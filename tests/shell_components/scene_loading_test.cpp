// The splash's timed hand-over and the scene loader.
#include "shell/components/scene_loading.hpp"
#include "tests/shell_components/fixture.hpp"

namespace sextet::shell::test {
namespace {

// The scene gets a splash and a frame counter side by side, so one run shows both when the scene
// changes and that updates go on until then.
TEST_F(ComponentsTest, SplashGoesToVindrelAfterThreeSecondsWithoutBlockingFrames) {
    SceneManager::registerScene(Splash::kNextScene, [](Scene&) { GameObject::create("VindrelRoot"); });
    int framesRun = 0;
    // The count pointer must be set before the first update, which dereferences it; the scene
    // builder below does so right after adding the component.
    struct FrameCounter final : Component {
        int* count = nullptr;
        void update() override { ++*count; }
    };
    scene([&] {
        GameObject& go = GameObject::create("Splash");
        go.addComponent<Splash>();
        go.addComponent<FrameCounter>().count = &framesRun;
    });
    Time::setTimeScale(0);   // real time, not game time, decides
    h->step(179);            // 2.98 s
    EXPECT_EQ(h->sceneName(), kTestScene);
    EXPECT_EQ(framesRun, 179) << "the scene kept running while it waited";
    // Three more frames make 182, about 3.03 s at 60 frames a second, so the change may fall on
    // any of them.
    h->step(3);
    EXPECT_EQ(h->sceneName(), "Game_Vindrel");
    EXPECT_NE(h->find("VindrelRoot"), nullptr);
}

TEST_F(ComponentsTest, SceneLoaderAsksForMainGameAndStaysWhenItIsMissing) {
    SceneLoader* loader = nullptr;
    scene([&] { loader = &GameObject::create("Loader").addComponent<SceneLoader>(); });
    ASSERT_FALSE(SceneManager::isRegistered(SceneLoader::kScene)) << "this suite never builds a MainGame scene";
    // The error expected below names MainGame although 4 is passed here.
    loader->LoadScene(4);
    h->step();
    EXPECT_EQ(h->sceneName(), kTestScene);
    EXPECT_TRUE(h->log().contains("'MainGame' is not registered"));
    EXPECT_EQ(h->log().count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace sextet::shell::test
