#pragma once
// Screen-space drawing queued during the frame and drawn over the 3D scene by the active
// backend (discarded by the null backend). Coordinates are pixels from the lower-left corner.
// Commands are drawn in the order issued; `layer` lets overlays (adverts, leaderboards) sit on
// top of the widgets regardless of when they are issued.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/math.hpp"

namespace sextet {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

// Line runs from (rect.x, rect.y) to (rect.xMax(), rect.yMax()) with `radius` as its width and
// round ends. Edges are anti-aliased by about one pixel; `softness` widens that feather (soft
// shadows and glows); `outline` > 0 draws a ring of that width instead of a filled shape.
struct Draw2DCommand {
    enum class Kind { RoundedRect, Disc, Text, Image, Line };
    Kind kind = Kind::RoundedRect;
    Rect rect;                 // target rectangle (text: the box it is aligned in)
    Color color;
    float radius = 0;          // corner radius in pixels (RoundedRect), outline width (Line)
    float rotation = 0;        // degrees, about the rect centre
    std::string text;
    float fontSize = 0;        // pixels
    bool bold = false;
    TextAlign align = TextAlign::Center;
    TextVAlign valign = TextVAlign::Middle;
    std::uint32_t texture = 0; // Image: a texture id from the backend, 0 = white
    Rect uv{0, 0, 1, 1};
    float fill = 1;            // Image filled mode: 0..1 horizontal fill
    Rect clip{0, 0, 0, 0};     // empty = no clipping
    int layer = 0;
    float outline = 0;         // RoundedRect, Disc, Image: ring width in pixels, 0 = filled
    float softness = 0;        // extra edge feather in pixels
    bool wrap = false;         // Text: break lines between words to fit rect.width
    std::uint32_t group = 0;   // set by Draw2D::beginGroup (the widget canvas it belongs to)

    bool operator==(const Draw2DCommand&) const = default;
};

class Draw2D {
public:
    static void roundedRect(const Rect& r, float radius, const Color& c, int layer = 0);
    static void disc(const Vec2& center, float radius, const Color& c, int layer = 0);
    static void text(const std::string& s, const Rect& box, float fontSize, const Color& c,
                     TextAlign align = TextAlign::Center, TextVAlign valign = TextVAlign::Middle,
                     bool bold = false, int layer = 0);
    static void image(const Rect& r, std::uint32_t texture, const Color& c, float radius = 0, int layer = 0);
    static void line(const Vec2& from, const Vec2& to, float width, const Color& c, int layer = 0);
    static void push(const Draw2DCommand& cmd);
    // A command to fill in place; its text keeps the capacity it had in earlier frames, so
    // redrawing the same screen allocates nothing. Valid until the next command.
    static Draw2DCommand& add(Draw2DCommand::Kind kind, int layer = 0);
    // The frame's commands sorted by layer (stable); valid until the next command or discard().
    static std::span<const Draw2DCommand> frame();
    static std::vector<Draw2DCommand> take();             // a sorted copy, and the queue emptied
    static std::span<const Draw2DCommand> pending();      // tests inspect what a frame drew
    static void discard();   // after drawing (the null backend drops each frame's commands)
    // Commands issued from now on belong to `group` (0: none). The widgets give each canvas
    // its own group; a backend may keep a group's drawing while its commands stay the same.
    static void beginGroup(std::uint32_t group);
};

// Text measurement with the bundled DejaVu fonts; works headless (SDL_ttf needs no window).
class Font {
public:
    static Vec2 measure(const std::string& s, float fontSize, bool bold = false);
    static std::string path(bool bold = false);
};

}  // namespace sextet
