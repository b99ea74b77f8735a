/*
 * Turns touches and keys into a slide along the current wall and flips to the opposite one, while
 * a helper eases the box's scale towards a target for its state. A controlled update reads input
 * first, then moves and clamps the position, and eases the scale last. Flips go through the shared
 * changer, whose current side is handed to the slide and placement rules. The intro routine hands
 * control over at its end, and a failed game takes it away and deactivates the object. Placement,
 * scale holds and the intro are routines on this object, so whatever stops them all also resets
 * the stored scale handle.
 */
#include "games/vindrel/player_controller.hpp"

#include "engine/core/log.hpp"
#include "engine/core/screen.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/light.hpp"
#include "games/vindrel/changer_manager.hpp"
#include "games/vindrel/event_bus.hpp"
#include "games/vindrel/game_manager.hpp"
#include "games/vindrel/stored_keys.hpp"

namespace sextet::vindrel {

using namespace events;

namespace {
constexpr float kIntroWait = 0.1f;
constexpr float kIntroLength = 0.4f;   // without an intro animation
constexpr float kSnapDistance = 0.005f;
constexpr float kReferenceFrameRate = 60.0f;

TouchStage stageOf(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return TouchStage::Began;
        case TouchPhase::Moved: return TouchStage::Moved;
        case TouchPhase::Stationary: return TouchStage::Stationary;
        case TouchPhase::Ended: return TouchStage::Ended;
        case TouchPhase::Canceled: return TouchStage::Canceled;
    }
    return TouchStage::Canceled;
}

bool leftKey() { return Input::getKey(Key::Left) || Input::getKey(Key::A); }
bool rightKey() { return Input::getKey(Key::Right) || Input::getKey(Key::D); }
}  // namespace

// ---- scale ----------------------------------------------------------------------------

void PlayerScale::Init(Transform& box) {
    m_Transform = &box;
    // The resting scale comes from the manager's cache, or without a manager from the box as it
    // stands now, so then Init must run before anything squashes it.
    if (auto* gm = GameManager::instance()) DefaultScale = gm->CacheDefaultPlayerScale;
    else DefaultScale = box.localScale();
    Changer = ChangerManager::findOrCreate();
}

// Flip and Move have a scale for each wall orientation, and without a changer the horizontal ones
// apply. Idle leaves the switch and gets the resting scale.
Vec3 PlayerScale::target() const {
    const bool vertical = Changer && Changer->IsVertical();
    switch (m_State) {
        case State::Change: return OnChangeSide;
        case State::Flip: return vertical ? FlipScaleVertical : FlipScaleHorizontal;
        case State::Move: return vertical ? OnMoveVertical : OnMoveHorizontal;
        case State::Death: return OnDeath;
        case State::Idle: break;
    }
    return DefaultScale;
}

void PlayerScale::OnUpdate() {
    // There is nothing to scale until Init has stored the transform, which start() sees to.
    if (!m_Transform) return;
    const float speed = m_State == State::Move ? Lerp * 0.5f : Lerp;
    const float fraction = Time::deltaTime() * easeFraction(speed);
    m_Transform->setLocalScale(lerp(m_Transform->lossyScale(), target(), fraction));
}

// ---- controller -----------------------------------------------------------------------

void PlayerController::awake() {
    if (!m_Anim) m_Anim = getComponentInChildren<Animator>(true);
    SideChanger = ChangerManager::findOrCreate();
    m_Transform = &transform();
    HoldRepeatFlip = stored::readHoldFlip();
    QualitySettings::antiAliasing = 1;
}

void PlayerController::start() { m_Scale.Init(transform()); }

void PlayerController::onEnable() {
    // Registers once, however often the object is enabled. OnFailGame deactivates the object but
    // its listeners stay on the bus until onDestroy removes them.
    if (isRegister) return;
    isRegister = true;
    auto& bus = EventBus::Global();
    bus.AddListener(this, &PlayerController::OnStartPlay);
    bus.AddListener(this, &PlayerController::OnFailGame);
    bus.AddListener(this, &PlayerController::OnChangeSide);
    bus.AddListener(this, &PlayerController::OnPoint);
}

void PlayerController::onDestroy() {
    if (!isRegister) return;
    auto& bus = EventBus::Global();
    bus.RemoveListener(this, &PlayerController::OnStartPlay);
    bus.RemoveListener(this, &PlayerController::OnFailGame);
    bus.RemoveListener(this, &PlayerController::OnChangeSide);
    bus.RemoveListener(this, &PlayerController::OnPoint);
    isRegister = false;
}

void PlayerController::OnStartPlay(const events::OnStartPlay&) {
    // Ends an intro, placement or scale hold left from the last run; the handle is cleared because
    // its routine went with them.
    stopAllRoutines();
    scaleRoutine_ = {};
    CanControl = true;
    CanControl = false;
    if (m_Anim) m_Anim->setEnabled(true);
    if (gameObject().activeInHierarchy()) startRoutine(intro());
}

// Without an animator control returns after 0.1 + 0.4 = 0.5 seconds; with one, the state's own
// length replaces the 0.4. OnStartPlay switched the animator on, and it is switched off again here
// before control returns.
Routine PlayerController::intro() {
    co_await WaitSeconds{kIntroWait};
    // Control comes back as the pop-in ends, not a whole second per clip later.
    float seconds = kIntroLength;
    if (m_Anim) {
        m_Anim->play("InitGame", 0, 0);
        seconds = m_Anim->currentStateLength();
    }
    co_await WaitSeconds{seconds};
    if (m_Anim) m_Anim->setEnabled(false);
    CanControl = true;
}

void PlayerController::OnFailGame(const events::OnFailGame&) {
    // Slide and control are cleared before the object goes inactive, so neither is left over when
    // it is next activated.
    MoveDirection = 0;
    CanControl = false;
    gameObject().setActive(false);
}

void PlayerController::OnChangeSide(const events::OnChangeSide& e) {
    if (Trail) Trail->transform().setLocalPosition(trailOffset(e.Side));
    // Flip() asks for its own scale state, so only a side change from another cause starts the
    // Change one.
    if (!e.byFlip) ChangeScaleState(PlayerScale::State::Change);
}

void PlayerController::update() {
    const auto* gm = GameManager::instance();
    if (CanControl && !(gm && gm->isPause)) {
        readInput();
        const LevelSides side = SideChanger ? SideChanger->Side() : LevelSides::Down;
        Vec3 p = m_Transform->position();
        // MoveSpeed is a step per frame at 60 frames a second; the step follows the frame's
        // length so a faster screen does not slide faster (in slow motion it shrinks with it).
        const float frames = Time::deltaTime() * kReferenceFrameRate;
        // At 30 frames a second frames is 2 and the step doubles; at 120 it is 0.5 and the step
        // halves.
        if (MoveDirection != 0) p = slide(p, side, MoveDirection, MoveSpeed, frames);
        // Clamped even when nothing slides, so a position set by a placement routine passes
        // through the limits too.
        m_Transform->setPosition(clampToTunnel(p, HorizontalClamp, VerticalClamp));
    } else {
        // A direction held before a pause or failure is dropped, so the box stays put until input
        // sets it again.
        MoveDirection = 0;
    }
    if (UseScale) m_Scale.OnUpdate();
}

// Works on a copy of the slide direction and the flip cadence, lets touches and then keys change
// it, and stores both before flipping. The cadence advances once a frame, ahead of both readers,
// so they share one repeat timer.
void PlayerController::readInput() {
    DriveState state{MoveDirection, buttonRate};
    state.buttonRate.advance(Time::deltaTime());
    std::size_t n = 0;
    // A press a screen widget took (the pause button) is no flip.
    const bool widget = Input::pointerOverWidget();
    for (const Touch& t : Input::touches()) {
        // Only finger 0 is dropped, so a second finger can still steer while a widget is pressed.
        if (widget && t.fingerId == 0) continue;
        // The buffer holds 10 samples; further touches are ignored.
        if (n == samples_.size()) break;
        samples_[n++] = {t.position.x, t.position.y, stageOf(t.phase)};
    }
    const FlipHold hold = HoldRepeatFlip ? FlipHold::Repeat : FlipHold::Once;
    bool flip = readTouches({samples_.data(), n}, Screen::width(), Screen::height(), state, hold);
    KeySample keys;
    keys.leftHeld = leftKey();
    keys.rightHeld = rightKey();
    keys.slideReleased = Input::getKeyUp(Key::Left) || Input::getKeyUp(Key::A) || Input::getKeyUp(Key::Right) ||
                         Input::getKeyUp(Key::D);
    // A tap quicker than a frame reads as down but not held: it flips too.
    for (Key k : {Key::Up, Key::W, Key::Down, Key::S, Key::Space}) {
        keys.flipPressed = keys.flipPressed || Input::getKeyDown(k);
        keys.flipHeld = keys.flipHeld || Input::getKey(k);
    }
    // readKeys stands left of the || so that it runs even when a touch has already flipped; the
    // other way round its changes to state would be skipped. Touch and key together still make one
    // flip.
    flip = readKeys(keys, state, hold) || flip;
    MoveDirection = state.moveDirection;
    buttonRate = state.buttonRate;
    if (flip) Flip();
}

void PlayerController::Flip() {
    if (auto* cm = ChangerManager::findOrCreate()) cm->Flip();
    ChangeScaleState(PlayerScale::State::Flip);
}

// The returned span looks into pushes_, so the next call overwrites what it shows.
std::span<const TouchZone> PlayerController::pushesThisStep() {
    std::size_t n = 0;
    for (const Touch& t : Input::touches()) {
        // Stops at 10 touches (10 + 2 reaches the array's 12), which leaves room for the key's
        // entry below.
        if (n + 2 >= pushes_.size()) break;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        pushes_[n++] = touchZone(t.position.x, t.position.y, Screen::width(), Screen::height());
    }
    // Both slide keys held together cancel out and push nothing.
    if (leftKey() != rightKey()) pushes_[n++] = leftKey() ? TouchZone::SlideLeft : TouchZone::SlideRight;
    return {pushes_.data(), n};
}

// Side and offset are read at the moment of the call, so the changer must already be on the new
// side.
void PlayerController::DoChanger(bool smooth) {
    const float v = SideChanger ? SideChanger->CurrentSide.YOffset : 0.0f;
    if (smooth) {
        // Two placements running together would pull the box to different targets, so the earlier
        // one is ended first.
        stopAllRoutines();
        scaleRoutine_ = {};
        SetYOffsetSmooth(v);
    } else {
        SetYOffset(v);
    }
}

void PlayerController::SetYOffset(float v) {
    const LevelSides side = SideChanger ? SideChanger->Side() : LevelSides::Down;
    m_Transform->setPosition(placeOnWall(m_Transform->position(), side, v));
}

void PlayerController::SetYOffsetSmooth(float v) {
    // An inactive object runs no placement routine, so the box is put there at once.
    if (!gameObject().activeInHierarchy()) {
        SetYOffset(v);
        return;
    }
    const LevelSides side = SideChanger ? SideChanger->Side() : LevelSides::Down;
    startRoutine(smoothPlacement(placeOnWall(m_Transform->position(), side, v)));
}

// The target is fixed when the routine starts. At a FlipLerp of 6 and 60 frames a second the box
// moves 0.1 units a frame; once within 0.005 it lands exactly on the target and the routine ends.
Routine PlayerController::smoothPlacement(Vec3 target) {
    for (;;) {
        const Vec3 p = moveTowards(m_Transform->position(), target, Time::deltaTime() * FlipLerp);
        if (distance(p, target) < kSnapDistance) {
            m_Transform->setPosition(target);
            co_return;
        }
        m_Transform->setPosition(p);
        co_await WaitNextFrame{};
    }
}

void PlayerController::ChangeScaleState(PlayerScale::State state) {
    // Returning before the stop below means a Move request cannot cut short a flip or change hold.
    if (state == PlayerScale::State::Move) return;
    // An older hold left running would set Idle in the middle of the new state.
    stopRoutine(scaleRoutine_);
    if (!gameObject().activeInHierarchy()) return;
    scaleRoutine_ = startRoutine(scaleState(state));
}

// Holds the state for TimeMaintain seconds; after Idle is set, OnUpdate eases the box back to its
// resting scale.
Routine PlayerController::scaleState(PlayerScale::State state) {
    m_Scale.ChangeState(state);
    co_await WaitSeconds{m_Scale.TimeMaintain};
    m_Scale.ChangeState(PlayerScale::State::Idle);
}

}  // namespace sextet::vindrel
