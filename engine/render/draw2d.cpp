#include "engine/render/draw2d.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/render_system.hpp"

namespace sextet {
namespace {

// The frame's commands in slots kept from frame to frame: a text keeps its string's capacity,
// so a screen that draws what it drew before allocates nothing.
struct Queue {
    // Slots for a busy screen, each with room for a label's text, made with the queue.
    static constexpr std::size_t kSlotsAhead = 512, kTextAhead = 96;
    Queue() : slots(kSlotsAhead) {
        for (auto& c : slots) c.text.reserve(kTextAhead);
    }
    std::vector<Draw2DCommand> slots;
    std::size_t used = 0;
    std::uint32_t group = 0;

    Draw2DCommand& next() {
        if (used == slots.size()) slots.emplace_back().text.reserve(kTextAhead);
        Draw2DCommand& c = slots[used++];
        std::string keep = std::move(c.text);
        c = Draw2DCommand{};
        keep.clear();
        c.text = std::move(keep);
        return c;
    }

    // Stable by layer; commands mostly arrive in order, so this is one pass.
    void sortByLayer() {
        // Insertion sort: layers 0, 5, 0 need one swap, and the strict comparison stops at the
        // equal 0, keeping issue order.
        for (std::size_t i = 1; i < used; ++i)
            for (std::size_t j = i; j > 0 && slots[j].layer < slots[j - 1].layer; --j) std::swap(slots[j], slots[j - 1]);
    }

    std::span<const Draw2DCommand> commands() const { return {slots.data(), used}; }
};

Queue& queue() {
    static Queue q;
    return q;
}

// Without an engine nothing would ever take the queue; keep it from growing without bound.
constexpr std::size_t kMaxQueued = 200000;

Draw2DCommand& nextCommand(Draw2DCommand::Kind kind, const Rect& r, const Color& c, int layer) {
    auto& q = queue();
    // Checked only when the queue is empty, so normally once per frame rather than per command.
    if (q.used == 0 && Engine::exists()) ensurePresentSystem(Engine::get());
    if (q.used >= kMaxQueued) {
        Log::warning("Draw2D: ", q.used, " commands were never drawn; dropping them");
        q.used = 0;
    }
    Draw2DCommand& cmd = q.next();
    cmd.kind = kind;
    cmd.rect = r;
    cmd.color = c;
    cmd.layer = layer;
    cmd.group = q.group;
    return cmd;
}

}  // namespace

void Draw2D::roundedRect(const Rect& r, float radius, const Color& c, int layer) {
    nextCommand(Draw2DCommand::Kind::RoundedRect, r, c, layer).radius = radius;
}

void Draw2D::disc(const Vec2& center, float radius, const Color& c, int layer) {
    const Rect r{center.x - radius, center.y - radius, radius * 2, radius * 2};
    nextCommand(Draw2DCommand::Kind::Disc, r, c, layer).radius = radius;
}

void Draw2D::text(const std::string& s, const Rect& box, float fontSize, const Color& c, TextAlign align,
                  TextVAlign valign, bool bold, int layer) {
    if (s.empty()) return;
    Draw2DCommand& cmd = nextCommand(Draw2DCommand::Kind::Text, box, c, layer);
    cmd.text.assign(s);
    cmd.fontSize = fontSize;
    cmd.align = align;
    cmd.valign = valign;
    cmd.bold = bold;
}

void Draw2D::image(const Rect& r, std::uint32_t texture, const Color& c, float radius, int layer) {
    Draw2DCommand& cmd = nextCommand(Draw2DCommand::Kind::Image, r, c, layer);
    cmd.texture = texture;
    cmd.radius = radius;
}

void Draw2D::line(const Vec2& from, const Vec2& to, float width, const Color& c, int layer) {
    // The rectangle carries a signed offset: (10, 40) to (30, 10) gives width 20 and height -30.
    const Rect r{from.x, from.y, to.x - from.x, to.y - from.y};
    nextCommand(Draw2DCommand::Kind::Line, r, c, layer).radius = width;
}

void Draw2D::push(const Draw2DCommand& cmd) {
    Draw2DCommand& slot = nextCommand(cmd.kind, cmd.rect, cmd.color, cmd.layer);
    // This overwrites the whole slot, including the group nextCommand stamped, so the current
    // group is set again and the one in `cmd` is ignored.
    slot = cmd;
    slot.group = queue().group;
}

// The group outlives discard(), so it applies until the next beginGroup call.
void Draw2D::beginGroup(std::uint32_t group) { queue().group = group; }

Draw2DCommand& Draw2D::add(Draw2DCommand::Kind kind, int layer) { return nextCommand(kind, {}, {}, layer); }

std::span<const Draw2DCommand> Draw2D::frame() {
    queue().sortByLayer();
    return queue().commands();
}

std::vector<Draw2DCommand> Draw2D::take() {
    auto commands = frame();
    // Copied rather than moved, so the slots keep their text buffers for reuse.
    std::vector<Draw2DCommand> out(commands.begin(), commands.end());
    discard();
    return out;
}

std::span<const Draw2DCommand> Draw2D::pending() { return queue().commands(); }

void Draw2D::discard() { queue().used = 0; }

}  // namespace sextet
