#include "games/lintaro/menu.hpp"

#include "engine/audio/audio.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/ui.hpp"
#include "games/lintaro/game_manager.hpp"
#include "shell/user.hpp"

namespace sextet::lintaro {

namespace {
constexpr const char* kMainMenu = "MainMenu";
}

void Menu::start() {
    if (GameObject* panel = GameObject::find("menuPanel")) {
        menuPanel_ = panel;
        panel->setActive(false);
    }
    panelOpen_ = false;
    if (AudioSource* source = music.get()) {
        if (!User::Instance().volume) {
            source->volume = 0;
            source->stop();
        } else if (!source->isPlaying()) {
            source->play();
        }
    }
}

void Menu::update() {
    if (Input::getKeyDown(Key::Escape)) SceneManager::loadScene(kMainMenu);
    const int shown = User::Instance().levelLintaro + 1;
    if (ui::Text* caption = levelCaption.get(); caption && shown != captionLevel_) {
        caption->text = "Level " + std::to_string(shown);
        captionLevel_ = shown;
    }
}

GameManager* Menu::manager() {
    if (!gameManager)
        if (GameObject* go = GameObject::findWithTag("GameController")) gameManager = go->getComponent<GameManager>();
    return gameManager.get();
}

void Menu::MenuButton() {
    panelOpen_ = !panelOpen_;
    if (GameObject* panel = menuPanel_.get()) panel->setActive(panelOpen_);
}

void Menu::LeftButton() {
    User& user = User::Instance();
    if (user.levelLintaro - 1 < 0) return;
    user.levelLintaro -= 1;
    if (GameManager* gm = manager()) gm->init();
}

void Menu::RightButton() {
    Log::debug("Lintaro: right arrow");
    User& user = User::Instance();
    if (user.levelUnlock < user.levelLintaro + 1) return;
    user.levelLintaro += 1;
    if (GameManager* gm = manager()) gm->init();
}

void Menu::ExitButton() { SceneManager::loadScene(kMainMenu); }

void TutorialLintaro::start() {
    if (GameObject* panel = tutorialPanel.get()) panel->setActive(User::Instance().levelLintaro == 0);
}

void TutorialLintaro::buttonClose() {
    if (GameObject* panel = tutorialPanel.get()) panel->setActive(false);
}

}  // namespace sextet::lintaro
