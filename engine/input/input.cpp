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
    enum class Kind { Down, Move, Up, Cancel, KeyDown, KeyUp, ButtonDown, ButtonUp, Scroll } kind;
    int id = 0;
    Vec2 pos{0, 0};
    Key key = Key::Escape;
};

struct FingerState {
    int id;
    Vec2 pos;
    Vec2 lastPos;
    TouchPhase phase;
};

constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
constexpr int kMouseButtons = 3;   // 0 is the primary pointer; 1 right, 2 middle

struct State {
    std::mutex mutex;                 // sources may push from the event thread
    std::vector<RawEvent> incoming;
    std::vector<FingerState> fingers; // live this frame, including ones that just ended
    std::vector<Touch> touches;
    std::array<bool, kKeys> held{}, down{}, up{};
    std::array<bool, kKeys> downWithCtrl{};   // went down while a Ctrl was held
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

FingerState* finger(State& s, int id) {
    for (auto& f : s.fingers)
        if (f.id == id && f.phase != TouchPhase::Ended && f.phase != TouchPhase::Canceled) return &f;
    return nullptr;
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
    case RawEvent::Kind::KeyDown: {
        auto k = static_cast<std::size_t>(e.key);
        if (!s.held[k]) {
            s.down[k] = true;
            s.downWithCtrl[k] = s.held[static_cast<std::size_t>(Key::LeftCtrl)] ||
                                s.held[static_cast<std::size_t>(Key::RightCtrl)];
        }
        s.held[k] = true;
        break;
    }
    case RawEvent::Kind::Scroll: s.scroll += e.pos.y; break;
    case RawEvent::Kind::KeyUp: {
        auto k = static_cast<std::size_t>(e.key);
        if (s.held[k]) s.up[k] = true;
        s.held[k] = false;
        break;
    }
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
    auto h = [&](Key k) { return s.held[static_cast<std::size_t>(k)]; };
    float v = 0.0f;
    if (h(Key::Right) || h(Key::D)) v += 1.0f;
    if (h(Key::Left) || h(Key::A)) v -= 1.0f;
    return v;
}

// Advances phases and folds this frame's raw events in.
void sample() {
    auto& s = state();
    std::vector<RawEvent> events;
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
    for (auto& f : s.fingers)
        if (f.phase == TouchPhase::Stationary && f.pos != f.lastPos) f.phase = TouchPhase::Moved;

    s.touches.clear();
    for (const auto& f : s.fingers)
        s.touches.push_back(Touch{f.id, f.pos, f.phase == TouchPhase::Began ? Vec2(0) : f.pos - f.lastPos, f.phase, 1});

    // The classic smoothed axis: move toward the raw value at 3 units/s, snapping through 0.
    float target = rawHorizontal(s);
    float dt = Engine::exists() ? Time::unscaledDeltaTime() : 1.0f / 60.0f;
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

bool Input::getKeyDown(Key k) { return state().down[static_cast<std::size_t>(k)]; }
bool Input::getKey(Key k) { return state().held[static_cast<std::size_t>(k)]; }
bool Input::getKeyUp(Key k) { return state().up[static_cast<std::size_t>(k)]; }
bool Input::getKeyDownWithCtrl(Key k) { return state().downWithCtrl[static_cast<std::size_t>(k)]; }

float Input::getAxis(std::string_view name) { return isHorizontal(name) ? state().horizontal : 0.0f; }
float Input::getAxisRaw(std::string_view name) { return isHorizontal(name) ? rawHorizontal(state()) : 0.0f; }
bool Input::getButtonDown(std::string_view name) { return isJump(name) && getKeyDown(Key::Space); }
bool Input::getButton(std::string_view name) { return isJump(name) && getKey(Key::Space); }
bool Input::getButtonUp(std::string_view name) { return isJump(name) && getKeyUp(Key::Space); }

void Input::consumeKey(Key k) {
    auto& s = state();
    auto i = static_cast<std::size_t>(k);
    s.down[i] = s.up[i] = s.held[i] = s.downWithCtrl[i] = false;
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

void InputEvents::reset() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.incoming.clear();
    s.fingers.clear();
    s.touches.clear();
    s.held.fill(false);
    s.down.fill(false);
    s.up.fill(false);
    s.downWithCtrl.fill(false);
    s.buttonHeld.fill(false);
    s.buttonDown.fill(false);
    s.buttonUp.fill(false);
    s.primaryId = -1;
    s.primaryDown = s.primaryHeld = s.primaryUp = false;
    s.horizontal = 0.0f;
    s.overWidget = false;
}

void installInput() {
    InputEvents::reset();
    Engine::get().system<InputSystem>();
}

}  // namespace sextet
