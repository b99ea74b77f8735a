#pragma once
// SDL events into the engine's input: the mouse is touch 0 and the primary pointer, real
// touchscreen fingers are touches 1, 2, ...; keys map to the runtime's Key set; game
// controllers (SDL's game-controller API, plugged in before or during the run) are the
// input's pads, each in the lowest free slot.
#include <SDL.h>

#include <array>
#include <map>
#include <optional>
#include <vector>

#include "engine/input/input.hpp"

namespace sextet {

class SdlInput {
public:
    SdlInput() = default;
    ~SdlInput();   // closes the controllers it opened
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Window size in points, drawable size in pixels and the game's viewport inside the
    // drawable (its lower-left corner and height), for converting positions.
    void setSizes(int windowW, int windowH, int drawableW, int drawableH, int viewX = 0, int viewY = 0,
                  int viewH = -1);
    // True when the event was input (consumed here).
    bool handle(const SDL_Event& e);
    // Ends every touch and key still held (focus lost), so nothing stays stuck down.
    void releaseAll();

    static std::optional<Key> keyOf(SDL_Scancode sc);
    static std::optional<PadButton> padButtonOf(Uint8 sdlButton);
    int padsOpen() const { return static_cast<int>(pads_.size()); }

private:
    Vec2 fromWindow(float x, float y) const;
    Vec2 fromNormalized(float x, float y) const;
    bool handlePad(const SDL_Event& e);
    void openPad(int deviceIndex);
    void closePad(SDL_JoystickID id);
    int freeSlot() const;   // -1 when every slot is taken

    struct Pad {
        SDL_GameController* controller = nullptr;
        int slot = 0;
        Vec2 stick{0, 0};
        std::array<bool, static_cast<std::size_t>(PadButton::Count)> held{};
    };

    float scaleX_ = 1, scaleY_ = 1;
    int drawableH_ = 0, drawableW_ = 0;
    int viewX_ = 0, viewTop_ = 0;   // viewport offset: from the left, and from the top
    int viewHeight_ = 0;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 1;
    std::vector<Key> held_;
    std::map<SDL_JoystickID, Pad> pads_;
};

}  // namespace sextet
