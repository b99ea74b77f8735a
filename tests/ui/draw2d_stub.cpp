// Temporary stand-in for the renderer's 2D queue while engine/render is not built yet.
#include <algorithm>

#include "engine/render/draw2d.hpp"

namespace sextet {
namespace {
// A function-local static exists from its first use, whatever the initialisation order. It has no
// lock, so all callers must share one thread.
std::vector<Draw2DCommand>& queue() {
    static std::vector<Draw2DCommand> q;
    return q;
}
}  // namespace

void Draw2D::push(Draw2DCommand cmd) { queue().push_back(std::move(cmd)); }
void Draw2D::roundedRect(const Rect& r, float radius, const Color& c, int layer) {
    Draw2DCommand cmd;
    cmd.rect = r;
    cmd.radius = radius;
    cmd.color = c;
    cmd.layer = layer;
    push(cmd);
}
void Draw2D::disc(const Vec2& center, float radius, const Color& c, int layer) {
    Draw2DCommand cmd;
    cmd.kind = Draw2DCommand::Kind::Disc;
    // The box starts at the corner: centre (270, 480) with radius 50 gives {220, 430, 100, 100}.
    cmd.rect = Rect{center.x - radius, center.y - radius, radius * 2, radius * 2};
    cmd.radius = radius;
    cmd.color = c;
    cmd.layer = layer;
    push(cmd);
}
void Draw2D::text(const std::string& s, const Rect& box, float fontSize, const Color& c, TextAlign align,
                  TextVAlign valign, bool bold, int layer) {
    Draw2DCommand cmd;
    cmd.kind = Draw2DCommand::Kind::Text;
    cmd.text = s;
    cmd.rect = box;
    cmd.fontSize = fontSize;
    cmd.color = c;
    cmd.align = align;
    cmd.valign = valign;
    cmd.bold = bold;
    cmd.layer = layer;
    push(cmd);
}
std::vector<Draw2DCommand> Draw2D::take() {
    std::vector<Draw2DCommand> out;
    // Swapping also empties the queue, so the next frame starts clean.
    out.swap(queue());
    // A stable sort keeps push order within a layer, which keeps children above their parents.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.layer < b.layer; });
    return out;
}
// Push order, not yet sorted by layer.
const std::vector<Draw2DCommand>& Draw2D::pending() { return queue(); }
Vec2 Font::measure(const std::string& s, float fontSize, bool bold) {
    // An estimate by byte count: "Hello" at 48 is 5 * 48 * 0.58 = 139.2 wide.
    return {static_cast<float>(s.size()) * fontSize * (bold ? 0.62f : 0.58f), fontSize * 1.17f};
}
std::string Font::path(bool) { return {}; }
}  // namespace sextet
