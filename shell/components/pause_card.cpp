#include "shell/components/pause_card.hpp"

#include "engine/audio/audio.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/gameobject.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/ui.hpp"

namespace sextet::shell {
namespace {
constexpr int kPauseCanvasOrder = 900;   // above a game's widgets, below the services' overlays
const Color kCard{0.05f, 0.06f, 0.13f, 1};
const Color kSoft{0.78f, 0.82f, 0.95f, 1};

PauseCard* showingCard = nullptr;

// Keys that end the pause; the back key is among them, since it closes the topmost card first.
constexpr Key kContinueKeys[] = {Key::Space, Key::Return, Key::P, Key::Escape};

// Runs right after input is sampled, before any component reads a key.
class PauseCardKeys final : public System {
public:
    int order() const override { return SystemPhase::kHoldKeys; }
    void frameStart() override {
        PauseCard* card = showingCard;
        if (!card) return;
        bool resume = false;
        for (Key k : kContinueKeys) resume = resume || Input::getKeyDown(k);
        // While the card shows, the game behind it hears no key at all: it is frozen, but its
        // update still runs and would act on a press.
        for (int k = 0; k < static_cast<int>(Key::Count); ++k) Input::consumeKey(static_cast<Key>(k));
        if (resume) card->Continue();
    }
};
}  // namespace

void PauseCard::onApplicationPause(bool paused) {
    // Coming back does nothing by itself: the card waits for the player.
    if (paused) Pause();
}

void PauseCard::Pause() {
    if (showing_) return;
    showing_ = true;
    showingCard = this;
    timeScale_ = Time::timeScale();
    audioPaused_ = AudioListener::pause();
    Time::setTimeScale(0);
    AudioListener::setPause(true);
    if (card) card->setActive(true);
}

void PauseCard::Continue() {
    if (!showing_) return;
    showing_ = false;
    if (showingCard == this) showingCard = nullptr;
    Time::setTimeScale(timeScale_);
    AudioListener::setPause(audioPaused_);
    if (card) card->setActive(false);
}

// Leaving the scene while paused (the back key) must not leave the next one frozen.
void PauseCard::onDestroy() { Continue(); }

PauseCard& makePauseCard(const char* name) {
    Engine::get().system<PauseCardKeys>();
    GameObject& canvas = ui::makeCanvas(name, kPauseCanvasOrder);
    PauseCard& pause = canvas.addComponent<PauseCard>();
    GameObject& card = ui::makePanel(canvas, "Card", {}, kCard);
    ui::Text& title = ui::makeText(card, "Title", "Paused", 110, Color::white());
    title.bold = true;
    ui::place(title.gameObject(), ui::kCenter, {0, 120}, {900, 150});
    ui::Text& hint = ui::makeText(card, "Hint", "tap, or press Space, to continue", 56, kSoft);
    ui::place(hint.gameObject(), ui::kCenter, {0, -40}, {900, 90});
    // The whole card is the button: any tap continues, and nothing under it sees the press.
    ui::Button& button = ui::makeButton(card, "ButtonContinue", "", [ref = Ref<PauseCard>(pause)] {
        if (ref) ref->Continue();
    });
    ui::rectOf(button.gameObject()).stretch();
    if (auto* img = button.getComponent<ui::Image>()) img->color = Color(0, 0, 0, 0);
    pause.card = card;
    card.setActive(false);
    return pause;
}

}  // namespace sextet::shell
