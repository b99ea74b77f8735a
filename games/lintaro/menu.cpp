#include "games/lintaro/menu.hpp"

#include "engine/audio/audio.hpp"
#include "engine/input/input.hpp"
#include "engine/services/config.hpp"
#include "engine/services/share.hpp"
#include "engine/ui/ui.hpp"
#include "games/lintaro/game_manager.hpp"
#include "shell/user.hpp"

namespace sextet::lintaro {

namespace {
constexpr const char* kMainMenu = "MainMenu";
// An arrow that cannot step fades, label and all: a darker tint alone read as a live button.
constexpr float kDeadArrowAlpha = 0.3f;

void setLive(ui::Button& arrow, bool live) {
    arrow.interactable = live;
    if (auto* group = arrow.getComponent<ui::CanvasGroup>()) group->alpha = live ? 1.0f : kDeadArrowAlpha;
}
}  // namespace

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
    // The back key closes the open panel first, as it closes any top card.
    if (Input::getKeyDown(Key::Escape)) {
        if (panelOpen_) MenuButton();
        else SceneManager::loadScene(kMainMenu);
    }
    GameManager* gm = manager();
    const int shown = (gm ? gm->levelOnScreen() : User::Instance().levelLintaro) + 1;
    // The "Solved!" banner takes the caption's place during the win fade.
    if (ui::Text* caption = levelCaption.get()) {
        const bool show = GameManager::canClick;
        if (caption->gameObject().activeSelf() != show) caption->gameObject().setActive(show);
    }
    if (ui::Text* caption = levelCaption.get(); caption && shown != captionLevel_) {
        caption->text = "Level " + std::to_string(shown);
        captionLevel_ = shown;
    }
}

// After every update: a level built this frame lights the arrows for the next press, whatever
// order the components updated in.
void Menu::lateUpdate() { updateArrows(); }

GameManager* Menu::manager() {
    if (!gameManager)
        if (GameObject* go = GameObject::findWithTag("GameController")) gameManager = go->getComponent<GameManager>();
    return gameManager.get();
}

void Menu::MenuButton() {
    panelOpen_ = !panelOpen_;
    if (GameObject* panel = menuPanel_.get()) panel->setActive(panelOpen_);
}

// An arrow during a fade would build the level twice or skip the solved one.
void Menu::LeftButton() {
    GameManager* gm = manager();
    if (!gm || !gm->arrowsLive()) return;
    User& user = User::Instance();
    if (user.levelLintaro - 1 < 0) return;
    user.levelLintaro -= 1;
    gm->init();
}

void Menu::RightButton() {
    Log::debug("Lintaro: right arrow");
    GameManager* gm = manager();
    if (!gm || !gm->arrowsLive()) return;
    User& user = User::Instance();
    if (user.levelUnlock < user.levelLintaro + 1) return;
    user.levelLintaro += 1;
    gm->init();
}

void Menu::updateArrows() {
    GameManager* gm = manager();
    const bool live = gm && gm->arrowsLive();
    const User& user = User::Instance();
    if (ui::Button* left = leftArrow.get()) setLive(*left, live && user.levelLintaro > 0);
    if (ui::Button* right = rightArrow.get()) setLive(*right, live && user.levelUnlock >= user.levelLintaro + 1);
}

void Menu::StarButton() {
    const std::string& url = ServiceConfig::get().links.rateUs;
    if (url.empty()) Log::error("Lintaro: no store link in the services configuration");
    else openURL(url);   // a refused address logs its own line
}

void Menu::ExitButton() { SceneManager::loadScene(kMainMenu); }

}  // namespace sextet::lintaro
