/*
 * Translates SDL events into InputEvents calls and remembers what is down, so that it can be let
 * go later. An event enters through handle(), which deals with mouse, fingers and keys and passes
 * the rest to handlePad(); only an event type that neither knows comes back false. Pointer
 * positions pass through fromWindow() or fromNormalized(), which rely on the numbers from the last
 * setSizes(), so that call must come before the first pointer event and again after a resize. The
 * records of held input are shared with releaseAll(), which empties them.
 */
#include "engine/window/sdl_input.hpp"

#include <algorithm>

namespace sextet {

// Scancodes name physical key positions, so W, A, S and D keep their places on other keyboard
// layouts. Keys with no entry give nullopt; handle() still consumes their events but forwards
// nothing.
std::optional<Key> SdlInput::keyOf(SDL_Scancode sc) {
    switch (sc) {
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return Key::Escape;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_F1: return Key::F1;
    case SDL_SCANCODE_F11: return Key::F11;
    case SDL_SCANCODE_F12: return Key::F12;
    case SDL_SCANCODE_Z: return Key::Z;
    case SDL_SCANCODE_P: return Key::P;
    case SDL_SCANCODE_B: return Key::B;
    case SDL_SCANCODE_C: return Key::C;
    case SDL_SCANCODE_1: case SDL_SCANCODE_KP_1: return Key::Num1;
    case SDL_SCANCODE_2: case SDL_SCANCODE_KP_2: return Key::Num2;
    case SDL_SCANCODE_3: case SDL_SCANCODE_KP_3: return Key::Num3;
    case SDL_SCANCODE_PAGEUP: return Key::PageUp;
    case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
    case SDL_SCANCODE_COMMA: return Key::Comma;
    case SDL_SCANCODE_PERIOD: return Key::Period;
    case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
    default: return std::nullopt;
    }
}

// The value returned also indexes Pad::held in handlePad(), so a button added here needs a
// PadButton below PadButton::Count.
std::optional<PadButton> SdlInput::padButtonOf(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::Right;
    default: return std::nullopt;
    }
}

// Sends no padDisconnected: this only gives the handles back to SDL.
SdlInput::~SdlInput() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
}

// The viewport arrives measured from the drawable's bottom, but SDL positions count from the top,
// so its top offset is worked out here. With drawableH 1000, viewY 50 and viewH 800, viewTop_ is
// 150.
void SdlInput::setSizes(int windowW, int windowH, int drawableW, int drawableH, int viewX, int viewY, int viewH) {
    // A window size of zero would divide by zero, so the scale falls back to 1.
    scaleX_ = windowW > 0 ? static_cast<float>(drawableW) / static_cast<float>(windowW) : 1.0f;
    scaleY_ = windowH > 0 ? static_cast<float>(drawableH) / static_cast<float>(windowH) : 1.0f;
    drawableW_ = drawableW;
    drawableH_ = drawableH;
    // A negative height means the whole drawable; it must be resolved before viewTop_ is computed
    // from it.
    if (viewH < 0) viewH = drawableH;
    viewX_ = viewX;
    viewTop_ = drawableH - viewY - viewH;
    viewHeight_ = viewH;
}

// SDL counts from the top-left in window points; the runtime from the lower-left in pixels.
Vec2 SdlInput::fromWindow(float x, float y) const {
    // With scaleY_ 2, viewTop_ 150 and viewHeight_ 800, a y of 100 points is 200 pixels down, 50
    // into the viewport, and so 750 up from its bottom. Nothing is clamped: a point on the bars
    // beside the picture comes out negative or beyond its size.
    return {x * scaleX_ - static_cast<float>(viewX_), static_cast<float>(viewHeight_) - (y * scaleY_ - static_cast<float>(viewTop_))};
}

// SDL gives finger positions as fractions of the window, 0 to 1, so they are multiplied by the
// drawable size directly and the point-to-pixel scale plays no part.
Vec2 SdlInput::fromNormalized(float x, float y) const {
    return {x * static_cast<float>(drawableW_) - static_cast<float>(viewX_),
            static_cast<float>(viewHeight_) - (y * static_cast<float>(drawableH_) - static_cast<float>(viewTop_))};
}

namespace {
// The left button is absent because handle() reports it as touch 0.
std::optional<int> otherButtonOf(Uint8 sdlButton) {
    if (sdlButton == SDL_BUTTON_RIGHT) return 1;
    if (sdlButton == SDL_BUTTON_MIDDLE) return 2;
    return std::nullopt;
}
}  // namespace

bool SdlInput::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        // Touchscreens also send emulated mouse events; the finger events already count.
        if (e.button.which == SDL_TOUCH_MOUSEID) return true;
        if (e.button.button != SDL_BUTTON_LEFT) {
            if (auto b = otherButtonOf(e.button.button)) InputEvents::mouseButtonDown(*b);
            return true;
        }
        mouseDown_ = true;
        InputEvents::touchDown(0, fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        return true;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) return true;
        if (e.button.button != SDL_BUTTON_LEFT) {
            if (auto b = otherButtonOf(e.button.button)) InputEvents::mouseButtonUp(*b);
            return true;
        }
        // releaseAll() may already have cancelled this press; without the check the touch would
        // end a second time.
        if (!mouseDown_) return true;
        mouseDown_ = false;
        InputEvents::touchUp(0, fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        return true;
    case SDL_MOUSEMOTION:
        // Also while no button is held: the primary pointer follows the mouse.
        if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
        InputEvents::touchMove(0, fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        return true;
    case SDL_MOUSEWHEEL: {
        const float notches = static_cast<float>(e.wheel.y);
        // A flipped wheel (natural scrolling) reports the opposite sign, so negating it gives both
        // settings the same meaning.
        InputEvents::scroll(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
        return true;
    }
    case SDL_FINGERDOWN: {
        // Numbers are not reused while a finger remains down: if 1 and 2 are down and 1 lifts, the
        // next finger is 3. Counting restarts at 1 once the last one lifts.
        int id = nextFinger_++;
        fingers_[e.tfinger.fingerId] = id;
        InputEvents::touchDown(id, fromNormalized(e.tfinger.x, e.tfinger.y));
        return true;
    }
    case SDL_FINGERMOTION:
        // A finger that releaseAll() cancelled may still be on the glass; its later motion finds
        // no entry and is dropped.
        if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end())
            InputEvents::touchMove(it->second, fromNormalized(e.tfinger.x, e.tfinger.y));
        return true;
    case SDL_FINGERUP:
        if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
            InputEvents::touchUp(it->second, fromNormalized(e.tfinger.x, e.tfinger.y));
            fingers_.erase(it);
        }
        if (fingers_.empty()) nextFinger_ = 1;
        return true;
    case SDL_KEYDOWN:
        // Auto-repeat is filtered out, so holding a key gives one keyDown.
        if (auto k = keyOf(e.key.keysym.scancode); k && !e.key.repeat) {
            // Two physical keys can map to one Key, such as Return and keypad Enter; listing it
            // once makes releaseAll() send a single keyUp.
            if (std::find(held_.begin(), held_.end(), *k) == held_.end()) held_.push_back(*k);
            InputEvents::keyDown(*k);
        }
        return true;
    case SDL_KEYUP:
        if (auto k = keyOf(e.key.keysym.scancode)) {
            std::erase(held_, *k);
            InputEvents::keyUp(*k);
        }
        return true;
    default: return handlePad(e);
    }
}

// SDL reports every controller already plugged in as added once the subsystem starts, so
// start-up and hot-plug take the same road.
void SdlInput::openPad(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    // The device index is good only for opening; later events carry the instance id, so pads_ is
    // keyed by that.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (pads_.count(id)) {   // told twice about one device: drop the second reference
        SDL_GameControllerClose(controller);
        return;
    }
    const int slot = freeSlot();
    // A controller beyond the last slot is not recorded, so handlePad() finds no entry for its
    // events and ignores them.
    if (slot < 0) {
        SDL_GameControllerClose(controller);
        return;
    }
    pads_[id] = Pad{controller, slot, {0, 0}, {}};
    InputEvents::padConnected(slot);
}

// Slots are searched from 0, so a gap is filled first: with 0 and 2 taken, the next pad gets 1.
int SdlInput::freeSlot() const {
    for (int slot = 0; slot < kMaxPads; ++slot)
        if (std::none_of(pads_.begin(), pads_.end(), [&](const auto& p) { return p.second.slot == slot; })) return slot;
    return -1;
}

void SdlInput::closePad(SDL_JoystickID id) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    InputEvents::padDisconnected(it->second.slot);
    SDL_GameControllerClose(it->second.controller);
    pads_.erase(it);
}

namespace {
// Sint16 reaches -32768, which would give slightly less than -1, hence the clamp; 32767 gives
// exactly 1.
float axisValue(Sint16 raw) { return std::max(-1.0f, static_cast<float>(raw) / 32767.0f); }
}  // namespace

bool SdlInput::handlePad(const SDL_Event& e) {
    switch (e.type) {
    // SDL puts a device index in `which` for an added device but an instance id for a removed one.
    case SDL_CONTROLLERDEVICEADDED: openPad(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: closePad(e.cdevice.which); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        auto it = pads_.find(e.cbutton.which);
        auto b = padButtonOf(e.cbutton.button);
        if (it == pads_.end() || !b) return true;
        Pad& pad = it->second;
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        pad.held[static_cast<std::size_t>(*b)] = down;
        if (down) InputEvents::padButtonDown(pad.slot, *b);
        else InputEvents::padButtonUp(pad.slot, *b);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        auto it = pads_.find(e.caxis.which);
        if (it == pads_.end()) return true;
        Pad& pad = it->second;
        // SDL's y grows downward; the input's grows upward, as on screen.
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) pad.stick.x = axisValue(e.caxis.value);
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) pad.stick.y = -axisValue(e.caxis.value);
        else return true;
        // An axis event changes one coordinate, so the stored stick supplies the other and both
        // are sent together.
        InputEvents::padStick(pad.slot, pad.stick);
        return true;
    }
    default: return false;
    }
}

void SdlInput::releaseAll() {
    // Right and middle presses are not recorded, so their releases are sent whether or not they
    // were down.
    InputEvents::mouseButtonUp(1);
    InputEvents::mouseButtonUp(2);
    if (mouseDown_) InputEvents::touchCancel(0);
    mouseDown_ = false;
    // Touches are cancelled rather than ended with touchUp, which keeps an interrupted press
    // distinct from a finished one.
    for (auto& [sdlId, id] : fingers_) InputEvents::touchCancel(id);
    fingers_.clear();
    nextFinger_ = 1;
    for (Key k : held_) InputEvents::keyUp(k);
    held_.clear();
    // Pads stay open and keep their slots; only their buttons and stick return to rest.
    for (auto& [id, pad] : pads_) {
        for (std::size_t b = 0; b < pad.held.size(); ++b)
            if (pad.held[b]) InputEvents::padButtonUp(pad.slot, static_cast<PadButton>(b));
        pad.held.fill(false);
        pad.stick = {0, 0};
        InputEvents::padStick(pad.slot, pad.stick);
    }
}

}  // namespace sextet
