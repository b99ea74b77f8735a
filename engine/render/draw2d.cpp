#include "engine/render/draw2d.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/render_system.hpp"

namespace sextet {
namespace {

std::vector<Draw2DCommand>& queue() {
    static std::vector<Draw2DCommand> q;
    return q;
}

// Without an engine nothing would ever take the queue; keep it from growing without bound.
constexpr std::size_t kMaxQueued = 200000;

}  // namespace

void Draw2D::roundedRect(const Rect& r, float radius, const Color& c, int layer) {
    Draw2DCommand cmd;
    cmd.kind = Draw2DCommand::Kind::RoundedRect;
    cmd.rect = r;
    cmd.radius = radius;
    cmd.color = c;
    cmd.layer = layer;
    push(std::move(cmd));
}

void Draw2D::disc(const Vec2& center, float radius, const Color& c, int layer) {
    Draw2DCommand cmd;
    cmd.kind = Draw2DCommand::Kind::Disc;
    cmd.rect = {center.x - radius, center.y - radius, radius * 2, radius * 2};
    cmd.radius = radius;
    cmd.color = c;
    cmd.layer = layer;
    push(std::move(cmd));
}

void Draw2D::text(const std::string& s, const Rect& box, float fontSize, const Color& c, TextAlign align,
                  TextVAlign valign, bool bold, int layer) {
    if (s.empty()) return;
    Draw2DCommand cmd;
    cmd.kind = Draw2DCommand::Kind::Text;
    cmd.rect = box;
    cmd.text = s;
    cmd.fontSize = fontSize;
    cmd.color = c;
    cmd.align = align;
    cmd.valign = valign;
    cmd.bold = bold;
    cmd.layer = layer;
    push(std::move(cmd));
}

void Draw2D::image(const Rect& r, std::uint32_t texture, const Color& c, float radius, int layer) {
    Draw2DCommand cmd;
    cmd.kind = Draw2DCommand::Kind::Image;
    cmd.rect = r;
    cmd.texture = texture;
    cmd.color = c;
    cmd.radius = radius;
    cmd.layer = layer;
    push(std::move(cmd));
}

void Draw2D::line(const Vec2& from, const Vec2& to, float width, const Color& c, int layer) {
    Draw2DCommand cmd;
    cmd.kind = Draw2DCommand::Kind::Line;
    cmd.rect = {from.x, from.y, to.x - from.x, to.y - from.y};
    cmd.radius = width;
    cmd.color = c;
    cmd.layer = layer;
    push(std::move(cmd));
}

void Draw2D::push(Draw2DCommand cmd) {
    auto& q = queue();
    if (q.empty() && Engine::exists()) ensurePresentSystem(Engine::get());
    if (q.size() >= kMaxQueued) {
        Log::warning("Draw2D: ", q.size(), " commands were never drawn; dropping them");
        q.clear();
    }
    q.push_back(std::move(cmd));
}

std::vector<Draw2DCommand> Draw2D::take() {
    std::vector<Draw2DCommand> out;
    out.swap(queue());
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.layer < b.layer; });
    return out;
}

const std::vector<Draw2DCommand>& Draw2D::pending() { return queue(); }

void Draw2D::discard() { queue().clear(); }

}  // namespace sextet
