#include "shell/menu/manager_main_menu.hpp"

#include "engine/core/guarded_call.hpp"
#include "engine/input/input.hpp"
#include "engine/render/particles.hpp"
#include "engine/services/services.hpp"
#include "engine/storage/prefs.hpp"
#include "shell/menu/menu.hpp"
#include "shell/menu/menu_widgets.hpp"
#include "shell/menu/move_box_game_menu.hpp"
#include "shell/user.hpp"
#include "shell/volume_level.hpp"

namespace sextet::menu {

bool ManagerMainMenu::wasCheckLeaderboard = false;

namespace {
constexpr const char* kHasPlayed = "HasPlayed10";
constexpr float kDoubleEscapeWindow = 0.3f;
constexpr float kFrameRateCheckDelay = 2.0f;
const Color kSelectedButton = Color::yellow();
const Color kOtherButton{0, 1, 1, 1};   // cyan
const Color kConsentOn{1.0f, 0.84f, 0.3f, 1};
const Color kConsentOff{0.55f, 0.58f, 0.68f, 1};

void show(const Ref<GameObject>& go, bool on) {
    if (go) go->setActive(on);
}

void tintNamedChildren(Transform& t, const Color& c) {
    for (Transform* child : t.children()) {
        GameObject& go = child->gameObject();
        if (go.name() == "Image") {
            if (auto* img = go.getComponent<ui::Image>()) img->color = c;
        } else if (go.name() == "Particle System") {
            if (auto* ps = go.getComponent<ParticleSystem>()) ps->startColor = c;
        } else if (go.name() == "Text") {
            if (auto* text = go.getComponent<ui::Text>()) text->color = c;
        }
        tintNamedChildren(*child, c);
    }
}
}  // namespace

std::string ManagerMainMenu::getNameGame(int index) { return menu::getNameGame(index); }

void ManagerMainMenu::awake() {
    User::Instance().loadUser();
    // Games that keep their own files read them here (Brakka's progress).
    for (const GameEntry* game : registeredGames())
        if (game->onMenuLoad) guardedCall(game->onMenuLoad, "menu load of ", game->title);
}

void ManagerMainMenu::start() {
    if (GameObject* root = GameObject::find("Carousel")) carousel = root->getComponent<MoveBoxGameMenu>();
    m_FpsNextPeriod = Time::realtimeSinceStartup() + fpsMeasurePeriod;
    startRoutine(frameRateCheck());
    // The answer comes on the analytics thread; act on it on the main thread.
    Analytics::instance().checkDependencies([](DependencyStatus status) {
        MainThread::post([status] {
            if (status == DependencyStatus::Available) Analytics::instance().setCollectionEnabled(true);
            else Log::error("Could not resolve all analytics dependencies: ", toString(status));
        });
    });
    show(panelPopup, Prefs::getInt(kHasPlayed) == 0);
    Screen::setOrientation(ScreenOrientation::Portrait);
    if (nameGame) nameGame->text = "Name Game";
    show(panelSettings, false);
    show(panelGraphics, false);
    show(panelLinks, false);
    show(quitHint, false);
    if (bonusText) bonusText->text = "";
    if (volumeText) volumeText->text = User::Instance().volume ? "Volume On" : "Volume Off";
    stepVolumeLevel(0);
    startServices();
}

void ManagerMainMenu::startServices() {
    if (wasCheckLeaderboard) return;
    Leaderboard& board = Leaderboard::instance();
    board.initialize(true);
    board.activate();
    // The welcome note sits just under the title bar, clear of the dock and its hint.
    board.setPopupGravity(PopupGravity::Top, kTopBarShare);
    board.signIn([](bool, const std::string&) {});
    wasCheckLeaderboard = true;
}

void ManagerMainMenu::update() {
    int index = MoveBoxGameMenu::indexGameBox;
    if (Prefs::getInt(kHasPlayed) == 0 && index > 0) {
        Prefs::setInt(kHasPlayed, 1);
        show(panelPopup, false);
    }
    if (nameGame) nameGame->text = getNameGame(index);
    const User& user = User::Instance();
    if (user.bonusPoint > 1 && bonusText && user.bonusPoint != bonusShown_) {   // no text rebuilt per frame
        bonusText->text = "Bonus Score: " + std::to_string(user.bonusPoint);
        bonusShown_ = user.bonusPoint;
    }
    if (nameGame && buttonName) {
        if (nameGame->text.empty()) buttonName->setActive(false);
        else if (!buttonName->activeSelf()) buttonName->setActive(true);
    }
    measureFrameRate();
    if (Input::getKeyUp(Key::Escape)) onEscapeReleased();
    const bool consent = consentKeys();
    if (!consent) wheel();
    focus.update(*this, !consent && !Leaderboard::instance().leaderboardVisible());
    refreshBest();
    if (soonUntil_ >= 0 && Time::realtimeSinceStartup() >= soonUntil_) {
        soonUntil_ = -1.0f;
        show(comingSoon, false);
    }
    if (quitHintUntil_ >= 0 && Time::realtimeSinceStartup() >= quitHintUntil_) {
        quitHintUntil_ = -1.0f;
        show(quitHint, false);
    }
}

bool ManagerMainMenu::bareMenu() const {
    auto shown = [](const Ref<GameObject>& go) { return go && go->activeSelf(); };
    return !shown(panelSettings) && !shown(panelGraphics) && !shown(panelLinks) && !shown(panelPopup) &&
           !Leaderboard::instance().leaderboardVisible();
}

// The consent card by keyboard: Left/Right (or Tab) choose, Enter or Space accepts. True while
// the card is up, so the keys reach nothing behind it (not even in the frame it closes).
bool ManagerMainMenu::consentKeys() {
    if (!panelPopup || !panelPopup->activeSelf()) return false;
    if (sliderAccept) {
        float choice = sliderAccept->value();
        if (Input::getKeyDown(Key::Left)) choice = 0;
        if (Input::getKeyDown(Key::Right)) choice = 1;
        if (Input::getKeyDown(Key::Tab)) choice = choice == 1.0f ? 0.0f : 1.0f;
        if (choice != sliderAccept->value()) sliderAccept->setValue(choice);
    }
    lightConsentChoice();
    if (Input::getKeyDown(Key::Return) || Input::getKeyDown(Key::Space)) ButtonAccept();
    return true;
}

// The end the slider stands at is lit, so the choice reads without looking at the knob.
void ManagerMainMenu::lightConsentChoice() {
    const bool personal = sliderAccept && sliderAccept->value() == 1.0f;
    if (labelGeneric) labelGeneric->color = personal ? kConsentOff : kConsentOn;
    if (labelPersonal) labelPersonal->color = personal ? kConsentOn : kConsentOff;
}

// The wheel steps the carousel, on the bare menu only (the keys are the focus's).
void ManagerMainMenu::wheel() {
    if (!bareMenu() || !carousel) return;
    const float notches = Input::mouseScrollDelta();
    if (notches > 0) carousel->step(-1);
    else if (notches < 0) carousel->step(1);
}

std::string ManagerMainMenu::bestScoreLabel(int index) {
    const GameEntry* game = registeredGame(index);
    return game && game->bestScore ? game->bestScore() : std::string();
}

// Rebuilt when the selection changes (scores change only in the games, and the menu is
// rebuilt on the way back), so the idle menu builds no text.
void ManagerMainMenu::refreshBest() {
    if (!bestText) return;
    const int index = MoveBoxGameMenu::indexGameBox;
    if (index == bestIndex_) return;
    bestIndex_ = index;
    std::string label = bestScoreLabel(index);
    if (label == bestShown_) return;
    bestShown_ = std::move(label);
    bestText->text = bestShown_;
}

void ManagerMainMenu::measureFrameRate() {
    ++m_FpsAccumulator;
    if (Time::realtimeSinceStartup() > m_FpsNextPeriod) {
        m_CurrentFps = static_cast<int>(static_cast<float>(m_FpsAccumulator) / fpsMeasurePeriod);
        m_FpsAccumulator = 0;
        m_FpsNextPeriod += fpsMeasurePeriod;
    }
}

// The back key closes the topmost panel or card first; only the bare menu quits.
bool ManagerMainMenu::closeTopmost() {
    auto shown = [](const Ref<GameObject>& go) { return go && go->activeSelf(); };
    // The consent card opens over the settings, so it goes first.
    if (shown(panelPopup)) ButtonExitPopup();
    else if (shown(panelGraphics)) ReturnToSettings();
    else if (shown(panelLinks)) ReturnFromLinks();
    else if (shown(panelSettings)) ExitPanel();
    else return false;
    return true;
}

void ManagerMainMenu::onEscapeReleased() {
    if (closeTopmost()) {
        DisableDoubleClick();
        return;
    }
    if (_IsEscape) {
        Application::quit();
        return;
    }
    _IsEscape = true;
    show(comingSoon, false);   // the hint takes its place
    soonUntil_ = -1.0f;
    show(quitHint, true);
    quitHintUntil_ = Time::realtimeSinceStartup() + kQuitHintSeconds;
    if (!escapeReset_) escapeReset_ = startRoutine(disableDoubleClickLater());
}

Routine ManagerMainMenu::disableDoubleClickLater() {
    co_await WaitSeconds{kDoubleEscapeWindow};
    escapeReset_ = {};
    DisableDoubleClick();
}

// Ends the double-press window only; the hint stays up on its own, longer, timer.
void ManagerMainMenu::DisableDoubleClick() { _IsEscape = false; }

Routine ManagerMainMenu::frameRateCheck() {
    co_await WaitSeconds{kFrameRateCheckDelay};
    // Held for this process only: the next profile load restores the saved choice.
    if (m_CurrentFps < kSlowFps) User::Instance().holdGraphicsForThisProcess(GraphicSettings::Medium);
    Log::debug("menu frame rate: ", m_CurrentFps, " fps");
}

void ManagerMainMenu::buttonPlay() {
    const int index = MoveBoxGameMenu::indexGameBox;
    std::string title = getNameGame(index);
    if (title.empty()) return;
    if (!SceneManager::isRegistered(sceneOfGame(index))) {
        // Not in this build yet: say so on screen instead of trying to load it.
        Log::debug("Game_", title, " is not in this build");
        if (soonText) soonText->text = title + " is coming soon";
        show(comingSoon, true);
        soonUntil_ = Time::realtimeSinceStartup() + kSoonSeconds;
        return;
    }
    guardedCall([&] { Analytics::instance().logEvent("game_" + title, "start_" + title, title); }, "analytics event");
    SceneManager::loadScene(sceneOfGame(MoveBoxGameMenu::indexGameBox));
}

void ManagerMainMenu::PanelSettings() { show(panelSettings, true); }
void ManagerMainMenu::ExitPanel() { show(panelSettings, false); }

void ManagerMainMenu::ButtonVolume() {
    User& user = User::Instance();
    // The label, not the field, decides the direction.
    bool wasOn = volumeText && volumeText->text == "Volume On";
    user.volume = !wasOn;
    if (volumeText) volumeText->text = wasOn ? "Volume Off" : "Volume On";
    user.saveUser();
}

void ManagerMainMenu::VolumeLevelDown() { stepVolumeLevel(-1); }
void ManagerMainMenu::VolumeLevelUp() { stepVolumeLevel(1); }

void ManagerMainMenu::stepVolumeLevel(int steps) {
    const int level = shell::volumeLevel();
    if (steps != 0) shell::setVolumeLevel(level + steps * shell::kVolumeLevelStep);
    if (volumeLevelText) volumeLevelText->text = std::to_string(shell::volumeLevel()) + "%";
}

void ManagerMainMenu::PanelGraphics() {
    show(panelGraphics, true);
    buttonGraphics.clear();
    for (GameObject* b : GameObject::findGameObjectsWithTag("bGraphics")) buttonGraphics.emplace_back(b);
    SelectedColorButton();
}

void ManagerMainMenu::ReturnToSettings() { show(panelGraphics, false); }
void ManagerMainMenu::PanelLinks() { show(panelLinks, true); }
void ManagerMainMenu::ReturnFromLinks() { show(panelLinks, false); }

void ManagerMainMenu::GraphicButton() {
    GameObject* pressed = ui::EventSystem::currentSelectedGameObject();
    std::string name = pressed ? pressed->name() : "";
    User& user = User::Instance();
    if (name == "ButtonHigh") user.graphicSettings = GraphicSettings::High;
    else if (name == "ButtonMedium") user.graphicSettings = GraphicSettings::Medium;
    else if (name == "ButtonLow") user.graphicSettings = GraphicSettings::Low;
    else Log::warning("no graphics setting for a button named '", name, "'");
    if (name == "ButtonHigh" || name == "ButtonMedium" || name == "ButtonLow") user.keepGraphicsChoice();
    user.saveUser();
    SelectedColorButton();
}

std::string ManagerMainMenu::GetNameButtonGraphics() const {
    switch (User::Instance().graphicSettings) {
    case GraphicSettings::High: return "ButtonHigh";
    case GraphicSettings::Medium: return "ButtonMedium";
    case GraphicSettings::Low: return "ButtonLow";
    }
    return "";   // a stored value outside the enumeration selects no button
}

void ManagerMainMenu::SelectedColorButton() {
    std::string selected = GetNameButtonGraphics();
    for (auto& b : buttonGraphics)
        if (b) tintNamedChildren(b->transform(), b->name() == selected ? kSelectedButton : kOtherButton);
}

void ManagerMainMenu::ButtonPopup() {
    show(panelPopup, true);
    if (sliderAccept) sliderAccept->setValue(User::Instance().acceptPrivacy ? 1.0f : 0.0f);
}

void ManagerMainMenu::ButtonAccept() {
    bool accept = sliderAccept && sliderAccept->value() == 1.0f;
    AuroraNetwork::setHasUserConsent(accept);
    BorealNetwork::setConsent(accept ? "1" : "0", accept);
    CobaltNetwork::setConsentStatus(accept ? ConsentStatus::Accepted : ConsentStatus::Denied);
    DoradoNetwork::setUserConsent(accept);
    User::Instance().acceptPrivacy = accept;
    User::Instance().saveUser();
    answerConsent();
}

void ManagerMainMenu::ButtonExitPopup() { answerConsent(); }

// Accepting or closing the card answers it: the stored answer stays, and the card no longer
// opens by itself at start.
void ManagerMainMenu::answerConsent() {
    show(panelPopup, false);
    if (Prefs::getInt(kHasPlayed) == 0) Prefs::setInt(kHasPlayed, 1);
}

}  // namespace sextet::menu
