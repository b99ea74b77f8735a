#include "engine/input/input.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"

namespace sextet {
namespace {

struct RawEvent {
    enum class Kind {
        Down, Move, Up, Cancel, KeyDown, KeyUp, ButtonDown, ButtonUp, Scroll,
        PadConnected, PadDisconnected, PadDown, PadUp, PadStick
    } kind;
    int id = 0;
    Vec2 pos{0, 0};
    Key key = Key::Escape;
    PadButton pad = PadButton::A;
};

// lastPos is the position at the start of the frame, or at touch-down for a new finger, so pos -
// lastPos is the frame's movement.
struct FingerState {
    int id;
    Vec2 pos;
    Vec2 lastPos;
    TouchPhase phase;
};

constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
// The key slots, and one more for the "Jump" button, which Space and a pad's A both hold.
constexpr std::size_t kJump = kKeys;
constexpr std::size_t kSlots = kKeys + 1;
constexpr std::size_t kPadButtons = static_cast<std::size_t>(PadButton::Count);
constexpr int kMouseButtons = 3;   // 0 is the primary pointer; 1 right, 2 middle
constexpr std::size_t kNoSlot = kSlots;
// A repeat is due once its time is this close: float sums of frame times land a hair short.
constexpr float kRepeatTolerance = 1e-4f;

constexpr std::size_t slotOf(Key k) { return static_cast<std::size_t>(k); }

struct PadState {
    bool connected = false;
    std::array<bool, kPadButtons> held{};
    std::size_t stickSlot = kNoSlot;   // the arrow the stick holds
};

struct State {
    // Room for a busy frame's events and fingers, made once; the two event lists trade their
    // buffers each frame, so input takes nothing from the heap.
    State() {
        incoming.reserve(64);
        sampling.reserve(64);
        fingers.reserve(16);
        touches.reserve(16);
    }
    std::mutex mutex;                 // sources may push from the event thread
    std::vector<RawEvent> incoming;
    std::vector<RawEvent> sampling;   // the events being folded in
    std::vector<FingerState> fingers; // live this frame, including ones that just ended
    std::vector<Touch> touches;
    // A slot is held while the keyboard or any pad holds it, unless it was consumed: then it
    // stays hidden until every source has let go.
    std::array<bool, kSlots> keyboard{}, consumed{}, held{}, down{}, up{};
    std::array<bool, kSlots> downWithCtrl{};   // went down while a Ctrl was held
    std::array<float, kSlots> repeatLeft{};   // real seconds to a pad arrow's next repeat; < 0: none
    std::array<PadState, kMaxPads> pads{};
    std::array<bool, kMouseButtons> buttonHeld{}, buttonDown{}, buttonUp{};   // index 0 unused
    int primaryId = -1;
    bool primaryDown = false, primaryHeld = false, primaryUp = false;
    Vec2 pointer{0, 0};
    float horizontal = 0.0f;
    float scroll = 0.0f;              // wheel notches this frame
    bool overWidget = false;
};

State& state() {
    static State s;
    return s;
}

void push(RawEvent e) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.incoming.push_back(e);
}

// Skips fingers that have ended, so an id that lifts and lands again within one frame gets a
// second entry instead of reviving the first.
FingerState* finger(State& s, int id) {
    for (auto& f : s.fingers)
        if (f.id == id && f.phase != TouchPhase::Ended && f.phase != TouchPhase::Canceled) return &f;
    return nullptr;
}

// The slot a pad button holds, and whether it also holds "Jump" (A, and whatever is Space).
bool feeds(PadButton b, std::size_t slot) {
    const Key k = padKey(b);
    return slot == slotOf(k) || (slot == kJump && (b == PadButton::A || k == Key::Space));
}

bool padsHold(const State& s, std::size_t slot) {
    for (const PadState& p : s.pads) {
        if (!p.connected) continue;
        if (p.stickSlot == slot) return true;
        for (std::size_t b = 0; b < kPadButtons; ++b)
            if (p.held[b] && feeds(static_cast<PadButton>(b), slot)) return true;
    }
    return false;
}

// Applies a change of what the sources hold and turns it into this frame's presses and
// releases.
template <class F> void change(State& s, F&& mutate) {
    const bool ctrl = s.held[slotOf(Key::LeftCtrl)] || s.held[slotOf(Key::RightCtrl)];   // before this change
    mutate();
    for (std::size_t i = 0; i < kSlots; ++i) {
        const bool raw = s.keyboard[i] || padsHold(s, i);
        if (!raw) s.consumed[i] = false;
        const bool now = raw && !s.consumed[i];
        if (now && !s.held[i]) {
            s.down[i] = true;
            s.downWithCtrl[i] = ctrl;
        }
        if (!now && s.held[i]) s.up[i] = true;
        s.held[i] = now;
    }
}

// The arrow the stick holds: past the press threshold its main axis chooses; a held arrow
// stays while the stick leans its way past the release threshold and no more than about 60
// degrees off it, so a stick resting near a threshold or a diagonal does not chatter.
std::size_t stickSlot(Vec2 v, std::size_t current) {
    auto along = [&](std::size_t slot) {
        if (slot == slotOf(Key::Right)) return v.x;
        if (slot == slotOf(Key::Left)) return -v.x;
        if (slot == slotOf(Key::Up)) return v.y;
        return -v.y;
    };
    if (current != kNoSlot) {
        const bool horizontal = current == slotOf(Key::Left) || current == slotOf(Key::Right);
        const float across = std::fabs(horizontal ? v.y : v.x);
        if (along(current) >= kStickRelease && along(current) >= across * 0.5f) return current;
    }
    if (glm::length(v) < kStickPress) return kNoSlot;
    if (std::fabs(v.x) >= std::fabs(v.y)) return slotOf(v.x > 0 ? Key::Right : Key::Left);
    return slotOf(v.y > 0 ? Key::Up : Key::Down);
}

void applyPadEvent(State& s, const RawEvent& e) {
    if (e.id < 0 || e.id >= kMaxPads) return;
    PadState& p = s.pads[static_cast<std::size_t>(e.id)];
    change(s, [&] {
        switch (e.kind) {
        case RawEvent::Kind::PadConnected: p.connected = true; break;
        case RawEvent::Kind::PadDisconnected: p = PadState{}; break;
        case RawEvent::Kind::PadDown:
        case RawEvent::Kind::PadUp:
            p.connected = true;
            p.held[static_cast<std::size_t>(e.pad)] = e.kind == RawEvent::Kind::PadDown;
            break;
        case RawEvent::Kind::PadStick:
            p.connected = true;
            p.stickSlot = stickSlot(e.pos, p.stickSlot);
            break;
        default: break;
        }
    });
}

// Arrows a pad holds repeat like a held key, on real time; at most one press a frame.
void repeatPadArrows(State& s, float dt) {
    for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right}) {
        const std::size_t i = slotOf(k);
        if (!s.held[i] || !padsHold(s, i)) {
            s.repeatLeft[i] = -1;
            continue;
        }
        if (s.down[i] || s.repeatLeft[i] < 0) {
            s.repeatLeft[i] = kPadRepeatDelay;
            continue;
        }
        s.repeatLeft[i] -= dt;
        if (s.repeatLeft[i] > kRepeatTolerance) continue;
        s.down[i] = true;
        s.repeatLeft[i] += kPadRepeatInterval;
        if (s.repeatLeft[i] <= kRepeatTolerance) s.repeatLeft[i] = kPadRepeatInterval;
    }
}

void applyEvent(State& s, const RawEvent& e) {
    switch (e.kind) {
    case RawEvent::Kind::Down:
        if (!finger(s, e.id)) s.fingers.push_back({e.id, e.pos, e.pos, TouchPhase::Began});
        if (s.primaryId < 0) {
            s.primaryId = e.id;
            s.primaryDown = s.primaryHeld = true;
            s.pointer = e.pos;
        }
        break;
    case RawEvent::Kind::Move:
        if (auto* f = finger(s, e.id)) {
            f->pos = e.pos;
            if (f->phase != TouchPhase::Began) f->phase = TouchPhase::Moved;
        }
        if (e.id == s.primaryId || s.primaryId < 0) s.pointer = e.pos;
        break;
    case RawEvent::Kind::Up:
    case RawEvent::Kind::Cancel:
        if (auto* f = finger(s, e.id)) {
            if (e.kind == RawEvent::Kind::Up) f->pos = e.pos;
            f->phase = e.kind == RawEvent::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        }
        if (e.id == s.primaryId) {
            if (e.kind == RawEvent::Kind::Up) s.pointer = e.pos;
            s.primaryUp = true;
            s.primaryHeld = false;
            s.primaryId = -1;
        }
        break;
    case RawEvent::Kind::KeyDown:
    case RawEvent::Kind::KeyUp: {
        const bool on = e.kind == RawEvent::Kind::KeyDown;
        change(s, [&] {
            s.keyboard[slotOf(e.key)] = on;
            if (e.key == Key::Space) s.keyboard[kJump] = on;
        });
        break;
    }
    case RawEvent::Kind::Scroll: s.scroll += e.pos.y; break;
    case RawEvent::Kind::PadConnected:
    case RawEvent::Kind::PadDisconnected:
    case RawEvent::Kind::PadDown:
    case RawEvent::Kind::PadUp:
    case RawEvent::Kind::PadStick: applyPadEvent(s, e); break;
    case RawEvent::Kind::ButtonDown: {
        auto b = static_cast<std::size_t>(e.id);
        if (!s.buttonHeld[b]) s.buttonDown[b] = true;
        s.buttonHeld[b] = true;
        break;
    }
    case RawEvent::Kind::ButtonUp: {
        auto b = static_cast<std::size_t>(e.id);
        if (s.buttonHeld[b]) s.buttonUp[b] = true;
        s.buttonHeld[b] = false;
        break;
    }
    }
}

float rawHorizontal(const State& s) {
    auto h = [&](Key k) { return s.held[slotOf(k)]; };
    float v = 0.0f;
    if (h(Key::Right) || h(Key::D)) v += 1.0f;
    if (h(Key::Left) || h(Key::A)) v -= 1.0f;
    return v;
}

// Advances phases and folds this frame's raw events in.
void sample() {
    auto& s = state();
    std::vector<RawEvent>& events = s.sampling;
    events.clear();
    {
        std::lock_guard lock(s.mutex);
        events.swap(s.incoming);
    }
    std::erase_if(s.fingers, [](const FingerState& f) {
        return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled;
    });
    for (auto& f : s.fingers) {
        f.phase = TouchPhase::Stationary;
        f.lastPos = f.pos;
    }
    s.down.fill(false);
    s.up.fill(false);
    s.downWithCtrl.fill(false);
    s.buttonDown.fill(false);
    s.buttonUp.fill(false);
    s.primaryDown = s.primaryUp = false;
    s.scroll = 0.0f;
    for (const auto& e : events) applyEvent(s, e);
    const float dt = Engine::exists() ? Time::unscaledDeltaTime() : 1.0f / 60.0f;
    repeatPadArrows(s, dt);
    for (auto& f : s.fingers)
        if (f.phase == TouchPhase::Stationary && f.pos != f.lastPos) f.phase = TouchPhase::Moved;

    s.touches.clear();
    for (const auto& f : s.fingers)
        s.touches.push_back(Touch{f.id, f.pos, f.phase == TouchPhase::Began ? Vec2(0) : f.pos - f.lastPos, f.phase, 1});

    // The classic smoothed axis: move toward the raw value at 3 units/s, snapping through 0.
    float target = rawHorizontal(s);
    if (target != 0.0f && s.horizontal != 0.0f && (target > 0) != (s.horizontal > 0)) s.horizontal = 0.0f;
    float rate = 3.0f * dt;
    if (target == 0.0f) s.horizontal = std::fabs(s.horizontal) <= rate ? 0.0f : s.horizontal - std::copysign(rate, s.horizontal);
    else s.horizontal = std::clamp(s.horizontal + std::copysign(rate, target), -1.0f, 1.0f);
    // The flag tells of the current press only: a new press starts without it, whoever had
    // taken the last one (an overlay that takes this one sets it again before anyone reads it).
    if ((!s.primaryHeld && !s.primaryUp) || s.primaryDown) s.overWidget = false;
}

class InputSystem final : public System {
public:
    int order() const override { return SystemPhase::kSampleInput; }
    void frameStart() override { sample(); }
    void sceneWillUnload(Scene&) override { state().overWidget = false; }
};

bool isHorizontal(std::string_view n) { return n == "Horizontal"; }
bool isJump(std::string_view n) { return n == "Jump"; }

}  // namespace

int Input::touchCount() { return static_cast<int>(state().touches.size()); }
// Throws std::out_of_range for a bad index. The reference is good only until the next sample
// rebuilds the list.
const Touch& Input::getTouch(int index) { return state().touches.at(static_cast<std::size_t>(index)); }
const std::vector<Touch>& Input::touches() { return state().touches; }

namespace {
bool otherButton(int button) { return button > 0 && button < kMouseButtons; }
}  // namespace

bool Input::getMouseButtonDown(int button) {
    if (button == 0) return state().primaryDown;
    return otherButton(button) && state().buttonDown[static_cast<std::size_t>(button)];
}
bool Input::getMouseButton(int button) {
    if (button == 0) return state().primaryHeld;
    return otherButton(button) && state().buttonHeld[static_cast<std::size_t>(button)];
}
bool Input::getMouseButtonUp(int button) {
    if (button == 0) return state().primaryUp;
    return otherButton(button) && state().buttonUp[static_cast<std::size_t>(button)];
}
Vec2 Input::mousePosition() { return state().pointer; }
float Input::mouseScrollDelta() { return state().scroll; }

bool Input::getKeyDown(Key k) { return state().down[slotOf(k)]; }
bool Input::getKey(Key k) { return state().held[slotOf(k)]; }
bool Input::getKeyUp(Key k) { return state().up[slotOf(k)]; }
bool Input::getKeyDownWithCtrl(Key k) { return state().downWithCtrl[slotOf(k)]; }

float Input::getAxis(std::string_view name) { return isHorizontal(name) ? state().horizontal : 0.0f; }
float Input::getAxisRaw(std::string_view name) { return isHorizontal(name) ? rawHorizontal(state()) : 0.0f; }
bool Input::getButtonDown(std::string_view name) { return isJump(name) && state().down[kJump]; }
bool Input::getButton(std::string_view name) { return isJump(name) && state().held[kJump]; }
bool Input::getButtonUp(std::string_view name) { return isJump(name) && state().up[kJump]; }

void Input::consumeKey(Key k) {
    auto& s = state();
    auto hide = [&](std::size_t i) {
        s.down[i] = s.up[i] = s.downWithCtrl[i] = false;
        // Hidden until its next press; the keyboard's own release is then no release at all.
        s.keyboard[i] = false;
        if (s.held[i] && padsHold(s, i)) s.consumed[i] = true;
        s.held[i] = false;
    };
    hide(slotOf(k));
    if (k == Key::Space) hide(kJump);
}

int Input::padCount() {
    int n = 0;
    for (const PadState& p : state().pads) n += p.connected ? 1 : 0;
    return n;
}

Key padKey(PadButton b) {
    switch (b) {
    case PadButton::A: return Key::Return;
    case PadButton::B: return Key::Escape;
    case PadButton::X: return Key::Space;
    case PadButton::Y: return Key::Tab;
    case PadButton::Back: return Key::Backspace;
    case PadButton::Start: return Key::P;
    case PadButton::LeftShoulder: return Key::PageUp;
    case PadButton::RightShoulder: return Key::PageDown;
    case PadButton::Up: return Key::Up;
    case PadButton::Down: return Key::Down;
    case PadButton::Left: return Key::Left;
    case PadButton::Right: return Key::Right;
    case PadButton::Count: break;
    }
    return Key::Count;
}

bool Input::pointerOverWidget() { return state().overWidget; }
void Input::setPointerOverWidget(bool over) { state().overWidget = over; }

void InputEvents::touchDown(int id, Vec2 p) { push({RawEvent::Kind::Down, id, p, Key::Escape}); }
void InputEvents::touchMove(int id, Vec2 p) { push({RawEvent::Kind::Move, id, p, Key::Escape}); }
void InputEvents::touchUp(int id, Vec2 p) { push({RawEvent::Kind::Up, id, p, Key::Escape}); }
void InputEvents::touchCancel(int id) { push({RawEvent::Kind::Cancel, id, {0, 0}, Key::Escape}); }
void InputEvents::keyDown(Key k) { push({RawEvent::Kind::KeyDown, 0, {0, 0}, k}); }
void InputEvents::keyUp(Key k) { push({RawEvent::Kind::KeyUp, 0, {0, 0}, k}); }
void InputEvents::mouseButtonDown(int button) {
    if (otherButton(button)) push({RawEvent::Kind::ButtonDown, button, {0, 0}, Key::Escape});
}
void InputEvents::mouseButtonUp(int button) {
    if (otherButton(button)) push({RawEvent::Kind::ButtonUp, button, {0, 0}, Key::Escape});
}
void InputEvents::scroll(float notches) { push({RawEvent::Kind::Scroll, 0, {0, notches}, Key::Escape}); }
void InputEvents::padConnected(int pad) { push({RawEvent::Kind::PadConnected, pad}); }
void InputEvents::padDisconnected(int pad) { push({RawEvent::Kind::PadDisconnected, pad}); }
void InputEvents::padButtonDown(int pad, PadButton b) {
    if (b != PadButton::Count) push({RawEvent::Kind::PadDown, pad, {0, 0}, Key::Escape, b});
}
void InputEvents::padButtonUp(int pad, PadButton b) {
    if (b != PadButton::Count) push({RawEvent::Kind::PadUp, pad, {0, 0}, Key::Escape, b});
}
void InputEvents::padStick(int pad, Vec2 stick) { push({RawEvent::Kind::PadStick, pad, stick}); }

void InputEvents::reset() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.incoming.clear();
    s.fingers.clear();
    s.touches.clear();
    s.keyboard.fill(false);
    s.consumed.fill(false);
    s.held.fill(false);
    s.down.fill(false);
    s.up.fill(false);
    s.downWithCtrl.fill(false);
    s.repeatLeft.fill(-1.0f);
    s.pads.fill(PadState{});
    s.buttonHeld.fill(false);
    s.buttonDown.fill(false);
    s.buttonUp.fill(false);
    s.primaryId = -1;
    s.primaryDown = s.primaryHeld = s.primaryUp = false;
    s.horizontal = 0.0f;
    s.overWidget = false;
}

void installInput() {
    // The state is static and outlives an engine, so leftovers from an earlier run are cleared
    // first.
    InputEvents::reset();
    Engine::get().system<InputSystem>();
}

}  // namespace sextet
