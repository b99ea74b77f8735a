#pragma once
// The main menu with every game of the build registered, driven like a player: drags that
// start on the boxes, taps on the widgets, keys.
#include <string>

#include "app/boot.hpp"
#include "engine/camera/camera.hpp"
#include "engine/services/services.hpp"
#include "engine/storage/storage.hpp"
#include "engine/ui/ui.hpp"
#include "shell/menu/carousel_rules.hpp"
#include "shell/menu/manager_main_menu.hpp"
#include "shell/menu/menu.hpp"
#include "shell/menu/move_box_game_menu.hpp"
#include "shell/user.hpp"
#include "tests/harness/harness.hpp"

namespace sextet::menu::test {

using sextet::test::Harness;

// A fresh start for the menu under a new harness: first box, services and games unregistered
// and registered again.
inline void resetMenuForTests() {
    MoveBoxGameMenu::indexGameBox = 0;
    ManagerMainMenu::wasCheckLeaderboard = false;
    Leaderboard::resetForTests();
    Analytics::resetForTests();
    AdvertsForTests::reset();
    resetOpenedURLsForTests();
    unregisterGamesForTests();
    app::registerBuiltinScenes();
}

class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resetMenuForTests();
        // Most tests start on the bare menu: the consent card was answered on an earlier start.
        if (consentAnswered()) Prefs::setInt("HasPlayed10", 1);
        boot();
    }
    void TearDown() override { Application::clearQuitRequest(); }
    virtual bool consentAnswered() const { return true; }

    void boot() {
        ASSERT_TRUE(h.loadScene("MainMenu"));
        h.step();
    }
    void reopen() {
        SceneManager::loadScene("MainMenu");
        h.step(2);
    }
    ManagerMainMenu& manager() { return *h.findComponent<ManagerMainMenu>(); }
    Transform& carousel() { return h.find("Carousel")->transform(); }
    int index() const { return MoveBoxGameMenu::indexGameBox; }
    // A drag's worth of height that ends past the last box from anywhere: 40 for six games.
    static float pastTheLastBox() { return carouselLength(gameCount() + 1) + 10; }

    // Screen pixels for a drag that moves the carousel by `units` of height.
    float pixelsFor(float units) {
        Camera* cam = Camera::main();
        float depth = glm::dot(carousel().position() - cam->transform().position(), cam->transform().forward());
        float a = cam->worldToScreenPoint({0, 0, cam->transform().position().z + depth}).y;
        float b = cam->worldToScreenPoint({0, 1, cam->transform().position().z + depth}).y;
        return units / 1.5f * (b - a);
    }
    // On the boxes, away from the arrows and every widget.
    static constexpr Vec2 kOnTheBoxes{200, 1100};
    void dragBy(float units, Vec2 from = kOnTheBoxes) {
        h.drag(from, {from.x, from.y + pixelsFor(units)}, 10);
    }
    void settle() { h.stepSeconds(4.0); }
    void dragTo(int target) {
        dragBy(static_cast<float>(target - index()) * 5.0f);
        settle();
    }
    Vec2 widgetCentre(const std::string& name) {
        GameObject* go = h.findAny(name);
        EXPECT_NE(go, nullptr) << name;
        return go ? ui::rectOf(*go).screenCenter() : Vec2{};
    }
    void tapWidget(const std::string& name) { h.tap(widgetCentre(name)); }
    Vec2 arrowOnScreen(const char* name) {
        return Vec2(Camera::main()->worldToScreenPoint(h.findAny(name)->transform().position()));
    }
    bool shown(const std::string& name) {
        GameObject* go = h.findAny(name);
        return go && go->activeInHierarchy();
    }
    std::optional<nlohmann::json> stored() {
        auto rec = readRecordFile(User::PATH_TO_SAVE(), "SXUP");
        if (!rec) return std::nullopt;
        return rec->fields;
    }

    Harness h;
};

}  // namespace sextet::menu::test
